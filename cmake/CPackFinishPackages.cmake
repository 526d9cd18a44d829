# Run by cpack on the packages it made, before it copies them out of its
# staging tree (CPACK_PACKAGE_FILES). Each fix overwrites a few bytes in
# place, and nothing else changes.
#
# A Debian package is an ar archive of three members, whose headers CPack
# gives the modes of the files it wrote them from, and so the builder's
# umask. Every member gets 0644 here, as dpkg-deb writes them.
#
# A zip's entries carry the owner and group of the staged files, and so
# the builder's, in Info-ZIP's "ux" extra field (0x7875): CPack 3.25 has
# no setting for them (CPACK_ARCHIVE_UID came with CMake 4.3). They get 0
# here, in each entry's local header and central directory record alike.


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

# flacorine_zip_read(VAR ZIP OFFSET SIZE): the SIZE bytes at OFFSET, in hex.
function(flacorine_zip_read var zip offset size)
    if(size EQUAL 0)
        set(${var} "" PARENT_SCOPE)
        return()
    endif()
    file(READ "${zip}" hex OFFSET ${offset} LIMIT ${size} HEX)
    string(LENGTH "${hex}" length)
    math(EXPR expected "2 * ${size}")
    if(NOT length EQUAL expected)
        message(FATAL_ERROR "${zip}: ends within the ${size} bytes at byte ${offset}")
    endif()
    set(${var} "${hex}" PARENT_SCOPE)
endfunction()

# flacorine_zip_number(VAR HEX AT SIZE): the little-endian number of SIZE
# (1, 2 or 4) bytes at byte AT of HEX.
function(flacorine_zip_number var hex at size)
    set(digits "")
    foreach(byte RANGE 1 ${size})
        math(EXPR position "2 * (${at} + ${size} - ${byte})")
        string(SUBSTRING "${hex}" ${position} 2 pair)
        string(APPEND digits "${pair}")
    endforeach()
    math(EXPR value "0x${digits}")
    set(${var} ${value} PARENT_SCOPE)
endfunction()

# flacorine_zip_owner(ZIP OFFSET LENGTH WHERE): the owner and group of
# each "ux" field of the extra field of LENGTH bytes at OFFSET set to 0.
# Its subfields: an ID and a data size (2 bytes each), then the data; a
# "ux" field's data is its version, 1, then the owner's size (1 byte) and
# value, and the group's size and value, little-endian.
function(flacorine_zip_owner zip offset length where)
    flacorine_zip_read(extra "${zip}" ${offset} ${length})
    set(at 0)
    while(at LESS length)
        math(EXPR data "${at} + 4")
        if(data GREATER length)
            message(FATAL_ERROR "${zip}: ${where}: an extra field cut short at byte ${offset} + ${at}")
        endif()
        flacorine_zip_number(id "${extra}" ${at} 2)
        math(EXPR size_at "${at} + 2")
        flacorine_zip_number(size "${extra}" ${size_at} 2)
        math(EXPR next "${data} + ${size}")
        if(next GREATER length)
            message(FATAL_ERROR "${zip}: ${where}: an extra field cut short at byte ${offset} + ${at}")
        endif()
        if(id EQUAL 30837) # 0x7875
            if(size LESS 1)
                message(FATAL_ERROR "${zip}: ${where}: an empty \"ux\" field")
            endif()
            flacorine_zip_number(version "${extra}" ${data} 1)
            if(NOT version EQUAL 1)
                message(FATAL_ERROR "${zip}: ${where}: a \"ux\" field of version ${version}, not 1")
            endif()
            math(EXPR field "${data} + 1")
            foreach(what IN ITEMS owner group)
                if(NOT field LESS next)
                    message(FATAL_ERROR "${zip}: ${where}: a \"ux\" field without a ${what}")
                endif()
                flacorine_zip_number(width "${extra}" ${field} 1)
                math(EXPR value_at "${field} + 1")
                math(EXPR field "${value_at} + ${width}")
                if(field GREATER next)
                    message(FATAL_ERROR "${zip}: ${where}: a \"ux\" field whose ${what} is cut short")
                endif()
                if(width GREATER 0)
                    math(EXPR position "2 * ${value_at}")
                    math(EXPR digits "2 * ${width}")
                    string(SUBSTRING "${extra}" ${position} ${digits} value)
                    if(NOT value MATCHES "^0+$")
                        math(EXPR byte "${offset} + ${value_at}")
                        execute_process(
                            COMMAND dd if=/dev/zero "of=${zip}" bs=1 "seek=${byte}" count=${width} conv=notrunc
                                    status=none
                            RESULT_VARIABLE status)
                        if(NOT status EQUAL 0)
                            message(FATAL_ERROR "${zip}: ${where}: could not write the ${what} at byte ${byte}")
                        endif()
                    endif()
                endif()
            endforeach()
            if(NOT field EQUAL next)
                message(FATAL_ERROR "${zip}: ${where}: a \"ux\" field with more than an owner and a group")
            endif()
        endif()
        set(at ${next})
    endwhile()
endfunction()

# The end of central directory record: 22 bytes, signature 50 4b 05 06,
# then a comment of at most 65535 bytes that ends the zip. It gives the
# number of entries (at 10), the central directory's size (12) and offset
# (16). A central directory record: 46 bytes, signature 50 4b 01 02, the
# lengths of the name (at 28), extra field (30) and comment (32), the
# offset of the local header (42), then the name, extra field and
# comment. A local header: 30 bytes, signature 50 4b 03 04, the lengths of
# the name (at 26) and extra field (28), then the name and extra field.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.zip$")
        file(SIZE "${package}" end)
        set(tail_size 65557)
        if(end LESS tail_size)
            set(tail_size ${end})
        endif()
        math(EXPR tail_offset "${end} - ${tail_size}")
        flacorine_zip_read(tail "${package}" ${tail_offset} ${tail_size})
        # The last signature whose record and comment end the zip.
        set(eocd -1)
        set(search "${tail}")
        while(eocd LESS 0)
            string(FIND "${search}" "504b0506" position REVERSE)
            if(position LESS 0)
                message(FATAL_ERROR "${package}: no end of central directory record")
            endif()
            math(EXPR odd "${position} % 2")
            if(odd EQUAL 0)
                math(EXPR at "${position} / 2")
                math(EXPR record_end "${at} + 22")
                if(NOT record_end GREATER tail_size)
                    math(EXPR comment_at "${at} + 20")
                    flacorine_zip_number(comment "${tail}" ${comment_at} 2)
                    math(EXPR record_end "${record_end} + ${comment}")
                    if(record_end EQUAL tail_size)
                        set(eocd ${at})
                    endif()
                endif()
            endif()
            string(SUBSTRING "${search}" 0 ${position} search)
        endwhile()
        # The end record's fields: name, offset, size.
        foreach(record_field IN ITEMS "disk|4|2" "cd_disk|6|2" "disk_entries|8|2" "entries|10|2" "cd_size|12|4"
                                      "cd_offset|16|4")
            string(REPLACE "|" ";" record_field "${record_field}")
            list(GET record_field 0 record_name)
            list(GET record_field 1 record_offset)
            list(GET record_field 2 record_size)
            math(EXPR field "${eocd} + ${record_offset}")
            flacorine_zip_number(${record_name} "${tail}" ${field} ${record_size})
        endforeach()
        math(EXPR eocd "${tail_offset} + ${eocd}")
        math(EXPR cd_end "${cd_offset} + ${cd_size}")
        # Zip64 would put its own record between the two, and 0xffff or
        # 0xffffffff in these fields.
        if(NOT disk EQUAL 0 OR NOT cd_disk EQUAL 0 OR NOT disk_entries EQUAL entries OR NOT cd_end EQUAL eocd)
            message(FATAL_ERROR "${package}: not a zip of one part whose central directory ends at its "
                                "end of central directory record (byte ${eocd})")
        endif()
        flacorine_zip_read(cd "${package}" ${cd_offset} ${cd_size})
        set(at 0)
        set(entry 0)
        while(entry LESS entries)
            math(EXPR entry "${entry} + 1")
            math(EXPR fixed_end "${at} + 46")
            if(fixed_end GREATER cd_size)
                message(FATAL_ERROR "${package}: the central directory ends within entry ${entry}")
            endif()
            math(EXPR position "2 * ${at}")
            string(SUBSTRING "${cd}" ${position} 8 signature)
            if(NOT signature STREQUAL "504b0102")
                math(EXPR byte "${cd_offset} + ${at}")
                message(FATAL_ERROR "${package}: no central directory record of entry ${entry} at byte ${byte}")
            endif()
            foreach(item IN ITEMS name:28 extra:30 comment:32)
                string(REGEX MATCH "[0-9]+$" field "${item}")
                string(REGEX MATCH "^[a-z]+" item "${item}")
                math(EXPR field "${at} + ${field}")
                flacorine_zip_number(${item}_length "${cd}" ${field} 2)
            endforeach()
            math(EXPR field "${at} + 42")
            flacorine_zip_number(local "${cd}" ${field} 4)
            math(EXPR next "${fixed_end} + ${name_length} + ${extra_length} + ${comment_length}")
            if(next GREATER cd_size)
                message(FATAL_ERROR "${package}: the central directory ends within entry ${entry}")
            endif()
            math(EXPR position "2 * ${fixed_end}")
            math(EXPR digits "2 * ${name_length}")
            string(SUBSTRING "${cd}" ${position} ${digits} name)
            math(EXPR extra "${cd_offset} + ${fixed_end} + ${name_length}")
            flacorine_zip_owner("${package}" ${extra} ${extra_length} "the central directory record of entry ${entry}")

            # Its local header, which must name the same file.
            math(EXPR local_end "${local} + 30")
            if(local_end GREATER cd_offset)
                message(FATAL_ERROR "${package}: entry ${entry}'s local header at byte ${local} is not before "
                                    "the central directory")
            endif()
            flacorine_zip_read(header "${package}" ${local} 30)
            string(SUBSTRING "${header}" 0 8 signature)
            if(NOT signature STREQUAL "504b0304")
                message(FATAL_ERROR "${package}: no local header of entry ${entry} at byte ${local}")
            endif()
            flacorine_zip_number(local_name_length "${header}" 26 2)
            flacorine_zip_number(local_extra_length "${header}" 28 2)
            flacorine_zip_read(local_name "${package}" ${local_end} ${local_name_length})
            if(NOT local_name STREQUAL name)
                message(FATAL_ERROR "${package}: entry ${entry}'s local header at byte ${local} names another file")
            endif()
            math(EXPR extra "${local_end} + ${local_name_length}")
            math(EXPR extra_end "${extra} + ${local_extra_length}")
            if(extra_end GREATER cd_offset)
                message(FATAL_ERROR "${package}: entry ${entry}'s local header at byte ${local} runs into the "
                                    "central directory")
            endif()
            flacorine_zip_owner("${package}" ${extra} ${local_extra_length} "the local header of entry ${entry}")
            set(at ${next})
        endwhile()
        if(NOT at EQUAL cd_size)
            message(FATAL_ERROR "${package}: the central directory holds more than its ${entries} entries")
        endif()
    endif()
endforeach()
