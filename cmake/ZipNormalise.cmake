# Run by cpack on the zip it made (CPACK_PACKAGE_FILES), before it copies
# it out of its staging tree: strip-nondeterminism sorts the entries and
# gives them the modes, owner and time (SOURCE_DATE_EPOCH, ZipEpoch.cmake)
# that depend on the source alone.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND "${CPACK_FLACORINE_STRIP_NONDETERMINISM}" --type zip --timestamp "${CPACK_FLACORINE_EPOCH}"
                            "${package}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
