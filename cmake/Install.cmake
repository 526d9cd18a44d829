# What `cmake --install` and the packages install. On Windows one folder:
# the program with its README and licence beside it. Elsewhere the usual
# layout, with the documentation a Debian package carries: the manual
# page, a machine-readable copyright file and the release notes
# (changelog.gz), each compressed file made with gzip -9n (no name, no
# time), so that its bytes depend on its text alone.
# A parent project that wants none of it sets CMAKE_SKIP_INSTALL_RULES; its
# own layout it keeps in any case.
if(CMAKE_SKIP_INSTALL_RULES)
    return()
endif()
if(WIN32 AND PROJECT_IS_TOP_LEVEL)
    set(CMAKE_INSTALL_BINDIR . CACHE PATH "Executables")
    set(CMAKE_INSTALL_DOCDIR . CACHE PATH "Documentation")
endif()
include(GNUInstallDirs)

install(TARGETS flacorine RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")

if(WIN32)
    install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME LICENSE.txt)
    return()
endif()

# A path under the prefix as the install script sees it: cpack installs
# under a prefix of its own (/usr for a Debian package).
function(flacorine_install_path var dir file)
    if(IS_ABSOLUTE "${dir}")
        set(${var} "${dir}/${file}" PARENT_SCOPE)
    else()
        set(${var} "\${CMAKE_INSTALL_PREFIX}/${dir}/${file}" PARENT_SCOPE)
    endif()
endfunction()

# Stripped as Debian strips a program: strip's own pass (--strip, cpack)
# keeps the compiler's .comment and the .note section.
if(CMAKE_STRIP AND NOT APPLE)
    flacorine_install_path(flacorine_program "${CMAKE_INSTALL_BINDIR}" "$<TARGET_FILE_NAME:flacorine>")
    install(
        CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND [[${CMAKE_STRIP}]] --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}${flacorine_program}\" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR \"stripping ${flacorine_program} failed\")
    endif()
endif()")
endif()

find_program(FLACORINE_GZIP gzip REQUIRED)
set(flacorine_docs "${PROJECT_BINARY_DIR}/docs")

# The copyright file, from LICENSE: its copyright line and, as the
# format wants a licence's text, every line indented and empty ones as " .".
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" flacorine_license)
if(NOT flacorine_license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\" followed by the licence's text")
endif()
set(FLACORINE_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" FLACORINE_LICENSE_TEXT "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " FLACORINE_LICENSE_TEXT " ${FLACORINE_LICENSE_TEXT}")
configure_file(docs/copyright.in "${flacorine_docs}/copyright" @ONLY)

# The release notes, written once in docs/changelog.in. Every entry is
# signed by the package's maintainer, and the newest must be this version.
set(FLACORINE_PACKAGE_MAINTAINER
    "Maintainer not set <unset@invalid>"
    CACHE STRING "The Debian package's Maintainer field: Name <address>")
configure_file(docs/changelog.in "${flacorine_docs}/changelog" @ONLY)
file(STRINGS "${flacorine_docs}/changelog" flacorine_release LIMIT_COUNT 1)
if(NOT flacorine_release MATCHES "^${PROJECT_NAME} \\(([^)]+)\\) ")
    message(FATAL_ERROR "docs/changelog.in does not start with \"${PROJECT_NAME} (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "docs/changelog.in's newest entry is ${CMAKE_MATCH_1}, but the project is "
                        "${PROJECT_VERSION}: add an entry for it")
endif()
# The manual page's date is the newest entry's, as YYYY-MM-DD, read from
# its signature line ("... <address>  Tue, 22 Dec 2026 04:30:00 +0000"):
# one date for both, and none from the clock.
file(STRINGS "${flacorine_docs}/changelog" flacorine_signature REGEX "^ -- " LIMIT_COUNT 1)
if(NOT flacorine_signature MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) [0-9]")
    message(FATAL_ERROR "docs/changelog.in's newest entry is not signed with a date "
                        "\"Tue, 22 Dec 2026 04:30:00 +0000\" (RFC 2822)")
endif()
set(flacorine_day "${CMAKE_MATCH_1}")
set(flacorine_year "${CMAKE_MATCH_3}")
set(flacorine_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND flacorine_months "${CMAKE_MATCH_2}" flacorine_month)
if(flacorine_month EQUAL -1)
    message(FATAL_ERROR "docs/changelog.in's newest entry has no month \"${CMAKE_MATCH_2}\"")
endif()
math(EXPR flacorine_month "${flacorine_month} + 1")
foreach(part flacorine_month flacorine_day)
    if(${part} LESS 10)
        set(${part} "0${${part}}")
    endif()
endforeach()
set(FLACORINE_RELEASE_DATE "${flacorine_year}-${flacorine_month}-${flacorine_day}")
execute_process(
    COMMAND "${FLACORINE_GZIP}" -9n -c
    INPUT_FILE "${flacorine_docs}/changelog"
    OUTPUT_FILE "${flacorine_docs}/changelog.gz"
    RESULT_VARIABLE flacorine_status)
if(NOT flacorine_status EQUAL 0)
    message(FATAL_ERROR "gzip -9n on ${flacorine_docs}/changelog failed")
endif()
install(FILES "${flacorine_docs}/copyright" "${flacorine_docs}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The manual page's example is the golden transcript, escaped for roff: a
# backslash, a minus sign, é, and a line that would start a request.
file(READ "${PROJECT_SOURCE_DIR}/tests/data/transcript-lf.txt" FLACORINE_MAN_EXAMPLE)
# Its size, and with CR LF line ends, as the page gives them.
string(LENGTH "${FLACORINE_MAN_EXAMPLE}" FLACORINE_TRANSCRIPT_BYTES)
string(REGEX MATCHALL "\n" flacorine_line_ends "${FLACORINE_MAN_EXAMPLE}")
list(LENGTH flacorine_line_ends FLACORINE_TRANSCRIPT_LINES)
math(EXPR FLACORINE_TRANSCRIPT_CRLF_BYTES "${FLACORINE_TRANSCRIPT_BYTES} + ${FLACORINE_TRANSCRIPT_LINES}")
string(REGEX REPLACE "\n$" "" FLACORINE_MAN_EXAMPLE "${FLACORINE_MAN_EXAMPLE}")
string(REPLACE "\\" "\\e" FLACORINE_MAN_EXAMPLE "${FLACORINE_MAN_EXAMPLE}")
string(REPLACE "-" "\\-" FLACORINE_MAN_EXAMPLE "${FLACORINE_MAN_EXAMPLE}")
string(REPLACE "é" "\\['e]" FLACORINE_MAN_EXAMPLE "${FLACORINE_MAN_EXAMPLE}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" FLACORINE_MAN_EXAMPLE "${FLACORINE_MAN_EXAMPLE}")
if(FLACORINE_MAN_EXAMPLE MATCHES "[^\n -~]")
    message(FATAL_ERROR "tests/data/transcript-lf.txt has a character that the manual page does not escape")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS tests/data/transcript-lf.txt LICENSE)
configure_file(docs/flacorine.1.in "${flacorine_docs}/flacorine.1.in" @ONLY)

# The page names the README where it is installed, known at install time.
flacorine_install_path(flacorine_readme "${CMAKE_INSTALL_DOCDIR}" README.md)
flacorine_install_path(flacorine_mandir "${CMAKE_INSTALL_MANDIR}" man1)
install(
    CODE "file(READ [[${flacorine_docs}/flacorine.1.in]] page)
string(REPLACE [[\${FLACORINE_README}]] \"${flacorine_readme}\" page \"\${page}\")
file(WRITE [[${flacorine_docs}/flacorine.1]] \"\${page}\")
execute_process(COMMAND [[${FLACORINE_GZIP}]] -9n -c INPUT_FILE [[${flacorine_docs}/flacorine.1]]
                OUTPUT_FILE [[${flacorine_docs}/flacorine.1.gz]] RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR [[gzip -9n on ${flacorine_docs}/flacorine.1 failed]])
endif()
file(INSTALL [[${flacorine_docs}/flacorine.1.gz]] DESTINATION \"${flacorine_mandir}\")")
