# Targets for the project's developers: format-check fails on any source
# that clang-format would change, format-fix changes them.
find_program(FLACORINE_CLANG_FORMAT NAMES clang-format)
if(FLACORINE_CLANG_FORMAT)
    foreach(flacorine_action check fix)
        add_custom_target(
            "format-${flacorine_action}"
            COMMAND "${CMAKE_COMMAND}" "-DCLANG_FORMAT=${FLACORINE_CLANG_FORMAT}"
                    "-DACTION=${flacorine_action}" -P "${PROJECT_SOURCE_DIR}/cmake/Format.cmake"
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            COMMENT "clang-format: ${flacorine_action} the C++ sources"
            VERBATIM)
    endforeach()
else()
    message(STATUS "clang-format not found: no format-check or format-fix target")
endif()
