# Read by cpack before it makes the zip: the time the zip is made at, as
# Debian's tools give it, SOURCE_DATE_EPOCH. A value in the environment
# wins; otherwise it is the newest entry of debian/changelog's, as
# dpkg-buildpackage sets it. strip writes it into the program's header,
# and strip-nondeterminism dates the zip's entries with it
# (ZipNormalise.cmake).
if(NOT CPACK_FLACORINE_STRIP_NONDETERMINISM)
    message(FATAL_ERROR "The zip is normalised with strip-nondeterminism: install it (Debian: "
                        "strip-nondeterminism), then configure again")
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT CPACK_FLACORINE_DPKG_PARSECHANGELOG)
        message(FATAL_ERROR "Without SOURCE_DATE_EPOCH, the zip is dated by debian/changelog, as "
                            "dpkg-parsechangelog reads it: install it (Debian: dpkg-dev), then configure again")
    endif()
    execute_process(COMMAND "${CPACK_FLACORINE_DPKG_PARSECHANGELOG}" -l "${CPACK_FLACORINE_CHANGELOG}" -S Timestamp
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# For ZipNormalise.cmake, which cpack runs without this environment.
set(CPACK_FLACORINE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
