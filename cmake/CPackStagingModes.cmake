# Run by cpack on the staged files before it packs them. The install
# gives files their modes (0755 for programs, 0644 for the rest) but
# leaves the directories it creates to the builder's umask: give them
# 0755, so that the package is the same whatever the umask.
# CPack 3.25's Debian generator finds no file to pack under a path with a
# "[", and makes an empty package: stop instead (measured).
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_TEMPORARY_DIRECTORY MATCHES "\\[")
    message(FATAL_ERROR "CPack makes an empty Debian package under a path with a [: "
                        "${CPACK_TEMPORARY_DIRECTORY}. Build the package in a folder whose path has none.")
endif()
# "[" escaped as "[[]": the path may hold characters a glob takes for its own.
string(REPLACE "[" "[[]" flacorine_pattern "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE flacorine_entries LIST_DIRECTORIES true "${flacorine_pattern}/*")
foreach(entry IN LISTS flacorine_entries)
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
        file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                          WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
