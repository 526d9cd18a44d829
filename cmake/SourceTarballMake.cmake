# Makes the source tarball (SourceTarball.cmake says what it holds):
#
#   cmake -DGIT=git -DSOURCE_DIR=DIR -DPREFIX=NAME/ -DOUTPUT=FILE.tar.gz -P SourceTarballMake.cmake
#
# git stash create gives a commit of the tracked files as they are, or
# nothing when none has changed: then HEAD is the tree. It is dated as the
# last commit, which dates the tar's entries, in both cases, and made by
# one fixed author: git archive writes its id into the tarball, which so
# depends on no builder's name, and needs none set.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${GIT}" log -1 --format=%ct WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE time
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{GIT_AUTHOR_DATE} "@${time} +0000")
set(ENV{GIT_COMMITTER_DATE} "@${time} +0000")
foreach(role IN ITEMS AUTHOR COMMITTER)
    set(ENV{GIT_${role}_NAME} "flacorine")
    set(ENV{GIT_${role}_EMAIL} "flacorine@invalid")
endforeach()
execute_process(COMMAND "${GIT}" stash create WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE tree
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT tree)
    set(tree HEAD)
endif()
execute_process(
    COMMAND "${GIT}" -c core.autocrlf=false archive --format=tar "--prefix=${PREFIX}" "${tree}"
    COMMAND gzip -9n
    WORKING_DIRECTORY "${SOURCE_DIR}"
    OUTPUT_FILE "${OUTPUT}.part" COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
message(STATUS "${OUTPUT}")
