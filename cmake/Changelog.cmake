# The release notes, docs/changelog.in: their newest entry must be this
# version, and its signature's date ("Tue, 22 Dec 2026 04:30:00 +0000",
# RFC 2822) dates the release. Sets FLACORINE_RELEASE_DATE (YYYY-MM-DD, the
# manual page's date) and FLACORINE_RELEASE_EPOCH (seconds since 1970, UTC:
# the packages' time stamps where SOURCE_DATE_EPOCH is not set, as
# dpkg-parsechangelog derives it), the same in a git checkout and in a
# source tarball.
include_guard(GLOBAL)

set(flacorine_changelog "${PROJECT_SOURCE_DIR}/docs/changelog.in")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${flacorine_changelog}")
file(STRINGS "${flacorine_changelog}" flacorine_release LIMIT_COUNT 1)
if(NOT flacorine_release MATCHES "^${PROJECT_NAME} \\(([^)]+)\\) ")
    message(FATAL_ERROR "docs/changelog.in does not start with \"${PROJECT_NAME} (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "docs/changelog.in's newest entry is ${CMAKE_MATCH_1}, but the project is "
                        "${PROJECT_VERSION}: add an entry for it")
endif()

file(STRINGS "${flacorine_changelog}" flacorine_signature REGEX "^ -- " LIMIT_COUNT 1)
set(flacorine_date_regex "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) "
                         "([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
string(CONCAT flacorine_date_regex ${flacorine_date_regex})
set(flacorine_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(flacorine_month -1)
set(flacorine_fields whole day month_name year hour minute second sign zone_hours zone_minutes)
if(flacorine_signature MATCHES "${flacorine_date_regex}")
    # Each field before the next regular expression resets the matches;
    # leading zeros would read as octal in math().
    foreach(flacorine_index RANGE 1 9)
        list(GET flacorine_fields ${flacorine_index} flacorine_name)
        set(flacorine_${flacorine_name} "${CMAKE_MATCH_${flacorine_index}}")
    endforeach()
    foreach(flacorine_name IN ITEMS day year hour minute second zone_hours zone_minutes)
        string(REGEX REPLACE "^0([0-9])" "\\1" flacorine_${flacorine_name} "${flacorine_${flacorine_name}}")
    endforeach()
    list(FIND flacorine_months "${flacorine_month_name}" flacorine_month)
endif()
if(flacorine_month EQUAL -1)
    message(FATAL_ERROR "docs/changelog.in's newest entry is not signed with a date "
                        "\"Tue, 22 Dec 2026 04:30:00 +0000\" (RFC 2822): ${flacorine_signature}")
endif()
math(EXPR flacorine_month "${flacorine_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" flacorine_mm "${flacorine_month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" flacorine_dd "${flacorine_day}")
set(FLACORINE_RELEASE_DATE "${flacorine_year}-${flacorine_mm}-${flacorine_dd}")

# Days since 1970-01-01 of the civil date, in a calendar of years that
# begin in March, so that the leap day comes last.
if(flacorine_month LESS_EQUAL 2)
    math(EXPR flacorine_y "${flacorine_year} - 1")
    math(EXPR flacorine_m "${flacorine_month} + 9")
else()
    set(flacorine_y ${flacorine_year})
    math(EXPR flacorine_m "${flacorine_month} - 3")
endif()
math(EXPR flacorine_era "${flacorine_y} / 400")
math(EXPR flacorine_yoe "${flacorine_y} - ${flacorine_era} * 400")
math(EXPR flacorine_doy "(153 * ${flacorine_m} + 2) / 5 + ${flacorine_day} - 1")
math(EXPR flacorine_doe "${flacorine_yoe} * 365 + ${flacorine_yoe} / 4 - ${flacorine_yoe} / 100 + ${flacorine_doy}")
math(EXPR flacorine_days "${flacorine_era} * 146097 + ${flacorine_doe} - 719468")
math(EXPR FLACORINE_RELEASE_EPOCH
     "${flacorine_days} * 86400 + ${flacorine_hour} * 3600 + ${flacorine_minute} * 60 + ${flacorine_second} - (${flacorine_sign}1) * (${flacorine_zone_hours} * 3600 + ${flacorine_zone_minutes} * 60)")
