# The release's source tarball, flacorine-VERSION.tar.gz in the build
# tree: `cmake --build BUILD --target dist`. It holds the files git tracks
# as they are in the work tree (uncommitted changes to them included),
# under one folder, and builds as a checkout does, with no git: the
# packages take their dates from the changelog. Made with git archive and
# gzip -n, so that its bytes depend on the files alone. Only in a git
# checkout, where git is found.
find_package(Git QUIET)
if(NOT GIT_FOUND OR NOT EXISTS "${PROJECT_SOURCE_DIR}/.git")
    return()
endif()
set(FLACORINE_SOURCE_TARBALL "${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz")
add_custom_target(
    dist
    COMMAND "${CMAKE_COMMAND}" "-DGIT=${GIT_EXECUTABLE}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
            "-DPREFIX=${PROJECT_NAME}-${PROJECT_VERSION}/" "-DOUTPUT=${FLACORINE_SOURCE_TARBALL}" -P
            "${CMAKE_CURRENT_LIST_DIR}/SourceTarballMake.cmake"
    COMMENT "Making ${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz"
    VERBATIM)
