# Run by cpack on the zip it made (CPACK_PACKAGE_FILES), before it copies
# it out of its staging tree: strip-nondeterminism sorts the entries and
# gives them the modes, owner and time (SOURCE_DATE_EPOCH, ZipEpoch.cmake)
# that depend on the source alone.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    # CPack 3.25 finds no staged file under a path with a "[", and makes an
    # empty zip (measured): stop rather than ship it.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${package}" OUTPUT_VARIABLE entries
                    COMMAND_ERROR_IS_FATAL ANY)
    if(entries STREQUAL "")
        message(FATAL_ERROR "cpack made an empty zip, ${package}: it finds no file to pack under a path with "
                            "a \"[\". Build the zip in a folder whose path has none.")
    endif()
    execute_process(COMMAND "${CPACK_FLACORINE_STRIP_NONDETERMINISM}" --type zip --timestamp "${CPACK_FLACORINE_EPOCH}"
                            "${package}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
