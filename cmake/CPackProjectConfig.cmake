# Read by cpack before it makes a package, so that the package depends on
# the source alone, not on when, where or by whom it is made.
#
# SOURCE_DATE_EPOCH is the time that cpack gives every entry of the
# package and that strip writes into a Windows program's header. A value
# in the environment wins; otherwise it is the time of the source's last
# commit, read now rather than when configuring, so that a commit since
# then counts.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(flacorine_epoch "")
    if(CPACK_FLACORINE_GIT)
        execute_process(
            COMMAND "${CPACK_FLACORINE_GIT}" log -1 --format=%ct
            WORKING_DIRECTORY "${CPACK_FLACORINE_SOURCE_DIR}"
            OUTPUT_VARIABLE flacorine_epoch
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(flacorine_epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${flacorine_epoch}")
    else()
        message(WARNING "${CPACK_FLACORINE_SOURCE_DIR} has no git history and SOURCE_DATE_EPOCH is not set: "
                        "the package carries the current time")
    endif()
endif()

# A zip stores local times: in UTC they are the same in every time zone.
set(ENV{TZ} UTC)
