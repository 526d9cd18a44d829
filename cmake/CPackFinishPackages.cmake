# Run by cpack on the packages it made, before it copies them out of its
# staging tree (CPACK_PACKAGE_FILES).
#
# A Debian package is an ar archive of three members, whose headers CPack
# gives the modes of the files it wrote them from, and so the builder's
# umask. Every member gets 0644 here, as dpkg-deb writes them: the mode
# field of each header is overwritten in place, and nothing else changes.


# Header of an ar member: name 16 bytes, time 12, owner 6, group 6, mode 8,
# size 10, then "`\n"; its data follows, padded to an even length.
set(flacorine_ar_mode "100644  ")
set(flacorine_mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${flacorine_mode_file}" "${flacorine_ar_mode}")

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
        file(READ "${package}" magic LIMIT 8)
        if(NOT magic STREQUAL "!<arch>\n")
            message(FATAL_ERROR "${package} is not an ar archive")
        endif()
        file(SIZE "${package}" end)
        set(offset 8)
        while(offset LESS end)
            file(READ "${package}" header OFFSET ${offset} LIMIT 60)
            string(LENGTH "${header}" length)
            if(length EQUAL 60)
                string(SUBSTRING "${header}" 40 8 mode)
                string(SUBSTRING "${header}" 48 10 size)
                string(SUBSTRING "${header}" 58 2 fmag)
            endif()
            if(NOT length EQUAL 60 OR NOT fmag STREQUAL "`\n" OR NOT mode MATCHES "^100[0-7][0-7][0-7] *$"
               OR NOT size MATCHES "^[0-9]+ *$")
                message(FATAL_ERROR "${package}: no ar member header of a file at byte ${offset}")
            endif()
            if(NOT mode STREQUAL flacorine_ar_mode)
                math(EXPR field "${offset} + 40")
                execute_process(
                    COMMAND dd "of=${package}" bs=1 "seek=${field}" count=8 conv=notrunc status=none
                    INPUT_FILE "${flacorine_mode_file}"
                    RESULT_VARIABLE status)
                if(NOT status EQUAL 0)
                    message(FATAL_ERROR "${package}: could not write the mode of the member at byte ${offset}")
                endif()
            endif()
            string(STRIP "${size}" size)
            math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
        endwhile()
    endif()
endforeach()
file(REMOVE "${flacorine_mode_file}")
