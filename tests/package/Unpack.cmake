# Unpacks the package into UNPACKED for the other checks: UNPACKED/root
# holds its files; for a Debian package, UNPACKED/control its control
# files and UNPACKED/deb its three members.
#
#   cmake -DCONFIG=PackageConfig.cmake -P Unpack.cmake

cmake_minimum_required(VERSION 3.20)

include("${CONFIG}")
include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")

if(NOT EXISTS "${PACKAGE}")
    get_filename_component(directory "${PACKAGE}" DIRECTORY)
    message(FATAL_ERROR "there is no package ${PACKAGE}: make it first, with cpack in ${directory}")
endif()
file(REMOVE_RECURSE "${UNPACKED}")
file(MAKE_DIRECTORY "${UNPACKED}/root")
if(GENERATOR STREQUAL "DEB")
    file(MAKE_DIRECTORY "${UNPACKED}/deb" "${UNPACKED}/control")
    flacorine_output(ignored COMMAND "${CMAKE_COMMAND}" -E tar xf "${PACKAGE}" WORKING_DIRECTORY "${UNPACKED}/deb")
    string(REPLACE "[" "[[]" pattern "${UNPACKED}")
    file(GLOB data "${pattern}/deb/data.tar.*")
    if(NOT EXISTS "${UNPACKED}/deb/control.tar.gz" OR NOT data)
        message(FATAL_ERROR "${PACKAGE} lacks its control or data archive")
    endif()
    flacorine_output(ignored COMMAND "${CMAKE_COMMAND}" -E tar xf ../deb/control.tar.gz
                     WORKING_DIRECTORY "${UNPACKED}/control")
    flacorine_output(ignored COMMAND "${CMAKE_COMMAND}" -E tar xf "${data}" WORKING_DIRECTORY "${UNPACKED}/root")
else()
    flacorine_output(ignored COMMAND "${CMAKE_COMMAND}" -E tar xf "${PACKAGE}" WORKING_DIRECTORY "${UNPACKED}/root")
endif()
message(STATUS "unpacked ${PACKAGE} into ${UNPACKED}")
