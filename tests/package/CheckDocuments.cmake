# Checks the documents that the package carries: the README and the
# licence as they are in the source; in a Debian package, also the
# manual page and the changelog (both compressed with gzip -9n) and the
# machine-readable copyright file.
#
#   cmake -DCONFIG=PackageConfig.cmake -P CheckDocuments.cmake

cmake_minimum_required(VERSION 3.20)

include("${CONFIG}")
include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")

set(wrong "")
function(flacorine_same shipped source)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${shipped}" "${source}" RESULT_VARIABLE different)
    if(different)
        set(wrong ${wrong} "${shipped} is not ${source}" PARENT_SCOPE)
    endif()
endfunction()

if(GENERATOR STREQUAL "ZIP")
    get_filename_component(folder "${PACKAGE}" NAME_WLE)
    flacorine_same("${UNPACKED}/root/${folder}/README.md" "${SOURCE_DIR}/README.md")
    flacorine_same("${UNPACKED}/root/${folder}/LICENSE.txt" "${SOURCE_DIR}/LICENSE")
    flacorine_report("wrong documents in ${PACKAGE}" wrong)
    message(STATUS "${PACKAGE}: README and licence as in the source")
    return()
endif()

if(NOT GROFF)
    message(FATAL_ERROR "groff was not found when configuring (Debian: groff-base)")
endif()
set(doc "${UNPACKED}/root/usr/share/doc/${NAME}")
flacorine_same("${doc}/README.md" "${SOURCE_DIR}/README.md")

# The manual page: clean for groff, the version in its footer, the
# README it names shipped, and the golden transcript as its example.
flacorine_gunzip(page "${UNPACKED}/root/usr/share/man/man1/${NAME}.1.gz")
file(WRITE "${UNPACKED}/${NAME}.1" "${page}")
flacorine_output(ignored COMMAND "${GROFF}" -man -ww -z "${UNPACKED}/${NAME}.1")
if(NOT page MATCHES "\n\\.TH [^\n]* \"${NAME} ${VERSION}\" ")
    list(APPEND wrong "the manual page's footer does not give ${NAME} ${VERSION}")
endif()
if(NOT page MATCHES "\n\\.SH SEE ALSO\n[^\n]*\n[^\n]*\n\\.IR ([^ \n]+) \\.\n" OR NOT EXISTS "${UNPACKED}/root${CMAKE_MATCH_1}")
    list(APPEND wrong "the manual page's SEE ALSO does not name a file of the package: ${CMAKE_MATCH_1}")
endif()
# Escaped as roff wants: ASCII only (\['e] for é), \- for a minus sign.
if(page MATCHES "[^\n -~]")
    list(APPEND wrong "the manual page has a character that is not printable ASCII")
endif()
if(page MATCHES "\n\\.EX\n\\$ ${NAME}\n(.*)\n\\.EE\n")
    set(example "${CMAKE_MATCH_1}")
    if(example MATCHES "(^|[^\\])-")
        list(APPEND wrong "the manual page's example has a - that is not \\-")
    endif()
    string(REPLACE "\n\\&" "\n" example "${example}")
    string(REPLACE "\\-" "-" example "${example}")
    string(REPLACE "\\['e]" "é" example "${example}")
    string(REPLACE "\\e" "\\" example "${example}")
    # .EE ends the last line.
    file(READ "${TRANSCRIPT}" transcript)
    string(REGEX REPLACE "\n$" "" transcript "${transcript}")
    if(NOT example STREQUAL transcript)
        list(APPEND wrong "the manual page's example is not ${TRANSCRIPT}:\n${example}")
    endif()
else()
    list(APPEND wrong "the manual page has no example of a run")
endif()

# The changelog: this version first, signed by the package's maintainer.
flacorine_gunzip(changelog "${doc}/changelog.gz")
if(NOT changelog MATCHES "^${NAME} \\(${VERSION}\\) ")
    list(APPEND wrong "the changelog's newest entry is not ${VERSION}")
endif()
string(REGEX MATCHALL "\n -- [^\n]*" trailers "${changelog}")
foreach(trailer IN LISTS trailers)
    if(NOT trailer MATCHES "^\n -- (.*)  [A-Z][a-z][a-z], [0-9][0-9] [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9] "
       OR NOT CMAKE_MATCH_1 STREQUAL MAINTAINER)
        list(APPEND wrong "a changelog entry is not signed by ${MAINTAINER}:${trailer}")
    endif()
endforeach()
if(NOT trailers)
    list(APPEND wrong "the changelog has no signed entry")
endif()

# The copyright file: the licence's holder and text, as LICENSE has them.
file(READ "${doc}/copyright" copyright)
file(READ "${SOURCE_DIR}/LICENSE" license)
string(REGEX MATCH "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$" ignored "${license}")
set(holder "${CMAKE_MATCH_1}")
set(text "${CMAKE_MATCH_2}")
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
   OR NOT copyright MATCHES "\n\nFiles: \\*\nCopyright: ${holder}\nLicense: Expat\n")
    list(APPEND wrong "the copyright file does not say, in Debian's format, that every file is ${holder}'s under Expat")
endif()
if(copyright MATCHES "\n\nLicense: Expat\n(.*)$")
    string(REGEX REPLACE "\n \\.\n" "\n\n" shipped "${CMAKE_MATCH_1}")
    string(REPLACE "\n " "\n" shipped "\n${shipped}")
    string(REGEX REPLACE "^\n" "" shipped "${shipped}")
    if(NOT shipped STREQUAL text)
        list(APPEND wrong "the copyright file's Expat text is not LICENSE's:\n${shipped}")
    endif()
else()
    list(APPEND wrong "the copyright file has no paragraph with the Expat licence's text")
endif()
flacorine_report("wrong documents in ${PACKAGE}" wrong)
message(STATUS "${PACKAGE}: README, manual page, changelog and copyright as they should be")
