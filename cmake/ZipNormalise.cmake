# Run by cpack on the zip it made (CPACK_PACKAGE_FILES), before it copies
# it out of its staging tree: strip-nondeterminism dates every entry at
# SOURCE_DATE_EPOCH, or where it is not set at the newest entry of
# debian/changelog, as dpkg-buildpackage dates the Debian package.
foreach(tool IN ITEMS STRIP_NONDETERMINISM|strip-nondeterminism DPKG_PARSECHANGELOG|dpkg-dev)
    string(REPLACE "|" ";" tool "${tool}")
    list(GET tool 0 variable)
    list(GET tool 1 package)
    if(NOT CPACK_FLACORINE_${variable})
        message(FATAL_ERROR "The zip is normalised with strip-nondeterminism and dated by dpkg-parsechangelog: "
                            "install ${package} (Debian), then configure again")
    endif()
endforeach()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND "${CPACK_FLACORINE_DPKG_PARSECHANGELOG}" -l "${CPACK_FLACORINE_CHANGELOG}" -S Timestamp
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND "${CPACK_FLACORINE_STRIP_NONDETERMINISM}" --type zip --timestamp "${epoch}" "${package}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
