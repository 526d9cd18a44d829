# Makes the package again from a copy of the source under a longer path,
# with umask 077, in another time zone, seconds later and without the
# tests, and checks that it is the same: the zip byte for byte; the Debian
# package member by member, since the ar headers around its members carry
# the umask that cpack was run with (CPack gives them the modes of the
# files it wrote) and the rest of the package does not.
#
#   cmake -DCONFIG=PackageConfig.cmake -P CheckReproducible.cmake

cmake_minimum_required(VERSION 3.20)

include("${CONFIG}")
include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")

if(NOT EXISTS "${PACKAGE}")
    message(FATAL_ERROR "there is no package ${PACKAGE}")
endif()
if(NOT GIT OR NOT SH)
    message(FATAL_ERROR "this check needs git and a POSIX shell")
endif()

# The files of the source that git would keep, as they are now, and a
# .git file that points at its repository, for the time of the last commit.
set(work "${REBUILD_DIR}/a/longer/path/to/show/that/paths/do/not/matter")
set(copy "${work}/source")
file(REMOVE_RECURSE "${REBUILD_DIR}")
flacorine_output(files COMMAND "${GIT}" ls-files --cached --others --exclude-standard
                 WORKING_DIRECTORY "${SOURCE_DIR}")
flacorine_output(git_dir COMMAND "${GIT}" rev-parse --absolute-git-dir WORKING_DIRECTORY "${SOURCE_DIR}")
string(STRIP "${git_dir}" git_dir)
string(REGEX MATCHALL "[^\n]+" files "${files}")
foreach(file IN LISTS files)
    if(EXISTS "${SOURCE_DIR}/${file}")
        get_filename_component(directory "${copy}/${file}" DIRECTORY)
        file(COPY "${SOURCE_DIR}/${file}" DESTINATION "${directory}")
    endif()
endforeach()
file(WRITE "${copy}/.git" "gitdir: ${git_dir}\n")

# The same configuration as this build tree's, but for the tests.
set(options "")
foreach(setting IN LISTS SETTINGS)
    string(REPLACE "${SOURCE_DIR}/" "${copy}/" setting "${setting}")
    list(APPEND options "-D${setting}")
endforeach()
set(build "${work}/build")
set(environment "${CMAKE_COMMAND}" -E env TZ=Pacific/Kiritimati --unset=CMAKE_CXX_COMPILER_LAUNCHER
                --unset=CMAKE_C_COMPILER_LAUNCHER)
set(umask "${SH}" -c "umask 077 && exec \"$@\"" sh)
flacorine_output(ignored COMMAND ${umask} ${environment} "${CMAKE_COMMAND}" -S "${copy}" -B "${build}" -G
                         "${CMAKE_GENERATOR}" -DBUILD_TESTING=OFF ${options} ALLOW_ERROR_OUTPUT)
flacorine_output(ignored COMMAND ${umask} ${environment} "${CMAKE_COMMAND}" --build "${build}" ALLOW_ERROR_OUTPUT)
flacorine_output(ignored COMMAND ${umask} ${environment} "${CPACK}" -G "${GENERATOR}" WORKING_DIRECTORY "${build}"
                 ALLOW_ERROR_OUTPUT)
get_filename_component(name "${PACKAGE}" NAME)
set(again "${build}/${name}")
if(NOT EXISTS "${again}")
    message(FATAL_ERROR "the second build made no ${again}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${PACKAGE}" "${again}" RESULT_VARIABLE different)
if(NOT different)
    message(STATUS "${PACKAGE} and ${again} are the same")
    return()
endif()
if(GENERATOR STREQUAL "ZIP")
    message(FATAL_ERROR "${PACKAGE} and ${again} differ (diffoscope shows how)")
endif()
file(MAKE_DIRECTORY "${REBUILD_DIR}/first" "${REBUILD_DIR}/again")
flacorine_output(ignored COMMAND "${CMAKE_COMMAND}" -E tar xf "${PACKAGE}" WORKING_DIRECTORY "${REBUILD_DIR}/first")
flacorine_output(ignored COMMAND "${CMAKE_COMMAND}" -E tar xf "${again}" WORKING_DIRECTORY "${REBUILD_DIR}/again")
string(REPLACE "[" "[[]" pattern "${REBUILD_DIR}")
file(GLOB members RELATIVE "${REBUILD_DIR}/first" "${pattern}/first/*")
set(wrong "")
foreach(member IN LISTS members)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${REBUILD_DIR}/first/${member}"
                            "${REBUILD_DIR}/again/${member}" RESULT_VARIABLE different)
    if(different)
        list(APPEND wrong "${member}")
    endif()
endforeach()
flacorine_report("${PACKAGE} and ${again} differ in (diffoscope shows how)" wrong)
message(STATUS "${PACKAGE} and ${again} have the same ${members}; "
               "only the ar headers differ, by the umask")
