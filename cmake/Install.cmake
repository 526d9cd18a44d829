# What `cmake --install` installs. On Windows one folder: the program with
# its README and licence beside it. Elsewhere the usual layout: the
# program, the README and the manual page, compressed with gzip -9n (no
# name, no time), so that its bytes depend on its text alone. The Debian
# package adds its copyright file and changelog (debian/).
# A parent project that wants none of it sets CMAKE_SKIP_INSTALL_RULES; its
# own layout it keeps in any case.
if(CMAKE_SKIP_INSTALL_RULES)
    return()
endif()
if(PROJECT_IS_TOP_LEVEL)
    if(WIN32)
        set(CMAKE_INSTALL_BINDIR . CACHE PATH "Executables")
        set(CMAKE_INSTALL_DOCDIR . CACHE PATH "Documentation")
    endif()
    include(GNUInstallDirs)
else()
    # As a subproject: the parent's directories where it has them, GNU's
    # defaults otherwise, in variables of this directory alone: nothing
    # lands in the parent's cache.
    foreach(flacorine_dir IN ITEMS "BINDIR|bin" "DOCDIR|share/doc/${PROJECT_NAME}" "MANDIR|share/man")
        string(REPLACE "|" ";" flacorine_dir "${flacorine_dir}")
        list(GET flacorine_dir 0 flacorine_name)
        list(GET flacorine_dir 1 flacorine_default)
        if(NOT DEFINED CMAKE_INSTALL_${flacorine_name})
            set(CMAKE_INSTALL_${flacorine_name} "${flacorine_default}")
        endif()
    endforeach()
endif()

install(TARGETS flacorine RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")

if(WIN32)
    install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME LICENSE.txt)
    return()
endif()

# A path under the prefix as the install script sees it.
function(flacorine_install_path var dir file)
    if(IS_ABSOLUTE "${dir}")
        set(${var} "${dir}/${file}" PARENT_SCOPE)
    else()
        set(${var} "\${CMAKE_INSTALL_PREFIX}/${dir}/${file}" PARENT_SCOPE)
    endif()
endfunction()

find_program(FLACORINE_GZIP gzip REQUIRED)
set(flacorine_docs "${PROJECT_BINARY_DIR}/docs")

# The release is the newest entry of debian/changelog, which must be this
# version; the manual page is dated by the day it is signed on
# ("Tue, 22 Dec 2026 04:30:00 +0000").
set(flacorine_changelog "${PROJECT_SOURCE_DIR}/debian/changelog")
file(STRINGS "${flacorine_changelog}" flacorine_release LIMIT_COUNT 1)
if(NOT flacorine_release MATCHES "^${PROJECT_NAME} \\(([^)]+)\\) ")
    message(FATAL_ERROR "debian/changelog does not start with \"${PROJECT_NAME} (VERSION) ...\"")
endif()
# A packager's own release of it may add "+SUFFIX" (dch --local).
set(flacorine_release "${CMAKE_MATCH_1}")
string(REPLACE "." "\\." flacorine_version_regex "${PROJECT_VERSION}")
if(NOT flacorine_release MATCHES "^${flacorine_version_regex}(\\+[a-z0-9.+~]+)?$")
    message(FATAL_ERROR "debian/changelog's newest entry is ${flacorine_release}, but the project is "
                        "${PROJECT_VERSION}: add an entry for it (dch -v ${PROJECT_VERSION})")
endif()
file(STRINGS "${flacorine_changelog}" flacorine_signature REGEX "^ -- " LIMIT_COUNT 1)
set(flacorine_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(flacorine_month -1)
if(flacorine_signature MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(flacorine_day "${CMAKE_MATCH_1}")
    set(flacorine_year "${CMAKE_MATCH_3}")
    list(FIND flacorine_months "${CMAKE_MATCH_2}" flacorine_month)
endif()
if(flacorine_month EQUAL -1)
    message(FATAL_ERROR "debian/changelog's newest entry is not signed with a date "
                        "\"Tue, 22 Dec 2026 04:30:00 +0000\" (RFC 2822): ${flacorine_signature}")
endif()
math(EXPR flacorine_month "${flacorine_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" flacorine_month "${flacorine_month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" flacorine_day "${flacorine_day}")
set(FLACORINE_RELEASE_DATE "${flacorine_year}-${flacorine_month}-${flacorine_day}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${flacorine_changelog}")

# The manual page's example is the golden transcript, in UTF-8 as the page
# is, escaped for roff: a backslash, a minus sign, and a line that would
# start a request.
file(READ "${PROJECT_SOURCE_DIR}/tests/data/transcript-lf.txt" flacorine_transcript)
# Its size, and with CR LF line ends, as the page gives them.
string(LENGTH "${flacorine_transcript}" FLACORINE_TRANSCRIPT_BYTES)
string(REGEX MATCHALL "\n" flacorine_line_ends "${flacorine_transcript}")
list(LENGTH flacorine_line_ends FLACORINE_TRANSCRIPT_LINES)
math(EXPR FLACORINE_TRANSCRIPT_CRLF_BYTES "${FLACORINE_TRANSCRIPT_BYTES} + ${FLACORINE_TRANSCRIPT_LINES}")
string(REGEX REPLACE "\n$" "" flacorine_transcript "${flacorine_transcript}")
string(REPLACE "\\" "\\e" FLACORINE_MAN_EXAMPLE "${flacorine_transcript}")
string(REPLACE "-" "\\-" FLACORINE_MAN_EXAMPLE "${FLACORINE_MAN_EXAMPLE}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" FLACORINE_MAN_EXAMPLE "${FLACORINE_MAN_EXAMPLE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS tests/data/transcript-lf.txt)
configure_file(docs/flacorine.1.in "${flacorine_docs}/flacorine.1.in" @ONLY)

# The page names the documentation's folder where it is installed, known
# at install time.
flacorine_install_path(flacorine_docdir "${CMAKE_INSTALL_DOCDIR}" "")
flacorine_install_path(flacorine_mandir "${CMAKE_INSTALL_MANDIR}" man1)
install(
    CODE "file(READ [[${flacorine_docs}/flacorine.1.in]] page)
string(REPLACE [[\${FLACORINE_DOCDIR}]] \"${flacorine_docdir}\" page \"\${page}\")
file(WRITE [[${flacorine_docs}/flacorine.1]] \"\${page}\")
execute_process(COMMAND [[${FLACORINE_GZIP}]] -9n -c INPUT_FILE [[${flacorine_docs}/flacorine.1]]
                OUTPUT_FILE [[${flacorine_docs}/flacorine.1.gz]] RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR [[gzip -9n on ${flacorine_docs}/flacorine.1 failed]])
endif()
file(INSTALL [[${flacorine_docs}/flacorine.1.gz]] DESTINATION \"${flacorine_mandir}\")")
