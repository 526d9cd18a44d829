# Read by cpack before it makes a package, so that the package depends on
# the source alone, not on when, where or by whom it is made.
#
# SOURCE_DATE_EPOCH is the time that cpack gives every entry of the
# package and that strip writes into a Windows program's header. A value
# in the environment wins, as Debian's tools export it; otherwise it is the
# newest changelog entry's (Changelog.cmake), in a git checkout and a
# source tarball alike.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_FLACORINE_RELEASE_EPOCH}")
endif()

# A zip stores local times: in UTC they are the same in every time zone.
set(ENV{TZ} UTC)
