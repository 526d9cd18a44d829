# Checks how a program was built, with readelf (an ELF file) or objdump
# (a PE file), for each property in EXPECT ("|"-separated):
#   pie              ELF: a position-independent executable
#   relro            ELF: a GNU_RELRO segment, and BIND_NOW: full RELRO
#   stack-protector  the program calls the stack protector's handler
#   cf-protection    ELF: OBJECTS (the project's library) marked for CET;
#                    a PE file has no such mark
#   stripped         no symbols, no debugging sections; ELF: nor .comment
#                    and .note, as Debian strips its programs
#   windows-dlls     PE: it imports only DLLs that Windows has
#
#   cmake -DPROGRAM=file [-DOBJECTS=file] -DEXPECT=pie|relro
#         -DREADELF=readelf | -DOBJDUMP=objdump -P CheckProgram.cmake
# or -DCONFIG=PackageConfig.cmake -DMEMBER=path instead of PROGRAM and the
# tools, for a program in the unpacked package.

cmake_minimum_required(VERSION 3.20)

if(CONFIG)
    include("${CONFIG}")
    set(PROGRAM "${UNPACKED}/root/${MEMBER}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
string(REPLACE "|" ";" expect "${EXPECT}")
if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "no program ${PROGRAM}")
endif()

file(READ "${PROGRAM}" magic LIMIT 4 HEX)
set(wrong "")
if(magic STREQUAL "7f454c46")
    flacorine_output(header COMMAND "${READELF}" -hlSdW "${PROGRAM}")
    flacorine_output(symbols COMMAND "${READELF}" -sW --dyn-syms "${PROGRAM}")
    if("pie" IN_LIST expect AND NOT (header MATCHES "Type: +DYN" AND header MATCHES "FLAGS_1.*PIE"))
        list(APPEND wrong "not a position-independent executable")
    endif()
    if("relro" IN_LIST expect)
        if(NOT header MATCHES "GNU_RELRO")
            list(APPEND wrong "no RELRO segment")
        endif()
        if(NOT header MATCHES "\\(FLAGS\\) +[^\n]*BIND_NOW" AND NOT header MATCHES "FLAGS_1[^\n]* NOW")
            list(APPEND wrong "RELRO is not full: no BIND_NOW")
        endif()
    endif()
    if("stripped" IN_LIST expect)
        string(REGEX MATCHALL "\\] (\\.symtab|\\.comment|\\.note|\\.debug_[a-z_]+) " extra "${header}")
        string(REGEX REPLACE "\\] ([^ ;]+) " "\\1" extra "${extra}")
        if(extra)
            list(APPEND wrong "not stripped as Debian strips: it has the sections ${extra}")
        endif()
    endif()
    if("cf-protection" IN_LIST expect)
        flacorine_output(notes COMMAND "${READELF}" -nW "${OBJECTS}")
        if(NOT notes MATCHES "x86 feature: IBT, SHSTK")
            list(APPEND wrong "${OBJECTS} is not marked for IBT and SHSTK (-fcf-protection)")
        endif()
    endif()
elseif(magic MATCHES "^4d5a")
    flacorine_output(header COMMAND "${OBJDUMP}" -p -h "${PROGRAM}")
    flacorine_output(symbols COMMAND "${OBJDUMP}" -t "${PROGRAM}")
    if("stripped" IN_LIST expect AND (header MATCHES "\\.debug_" OR NOT symbols MATCHES "no symbols"))
        list(APPEND wrong "not stripped: it has symbols or debugging sections")
    endif()
    if("windows-dlls" IN_LIST expect)
        # A MinGW DLL (libstdc++, libgcc, libwinpthread, libssp) is not on a
        # bare Windows.
        string(REGEX MATCHALL "DLL Name: [^\n]+" dlls "${header}")
        foreach(dll IN LISTS dlls)
            string(REPLACE "DLL Name: " "" dll "${dll}")
            string(TOLOWER "${dll}" name)
            if(NOT name MATCHES "^(kernel32|msvcrt|user32|advapi32|ucrtbase|api-ms-win-.*)\\.dll$")
                list(APPEND wrong "it needs ${dll}, which Windows does not have")
            endif()
        endforeach()
    endif()
else()
    message(FATAL_ERROR "${PROGRAM} is neither an ELF nor a PE file")
endif()
if("stack-protector" IN_LIST expect AND NOT symbols MATCHES "__stack_chk_fail")
    list(APPEND wrong "no stack protector: it never calls __stack_chk_fail")
endif()
flacorine_report("${PROGRAM}" wrong)
message(STATUS "${PROGRAM}: ${EXPECT}")
