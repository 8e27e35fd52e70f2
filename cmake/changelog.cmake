# Reads CHANGELOG.md, the one record of the releases: its newest heading gives the release date
# (RECKON_RELEASE_DATE, for the manual page) and its time of day (RECKON_RELEASE_TIME, 00:00
# unless the heading gives one, as it must for a second release on one day, whose Debian
# changelog entry must be later than the one before), and reckon_debian_changelog() writes the
# same entries in the format of a Debian changelog.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md RECKON_CHANGELOG_LINES ENCODING UTF-8)
set(release_heading
    "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])( [0-9][0-9]:[0-9][0-9] UTC)?$")

# The time of day of a heading's optional " HH:MM UTC" (CMAKE_MATCH_3), 00:00 without one.
function(reckon_release_time heading_time result)
    string(REGEX MATCH "[0-9][0-9]:[0-9][0-9]" time "${heading_time}")
    if(NOT time)
        set(time 00:00)
    endif()
    set(${result} ${time} PARENT_SCOPE)
endfunction()

foreach(line IN LISTS RECKON_CHANGELOG_LINES)
    if(line MATCHES "${release_heading}")
        if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
            message(FATAL_ERROR "CHANGELOG.md begins with ${CMAKE_MATCH_1}, not with this "
                "version, ${PROJECT_VERSION}")
        endif()
        set(RECKON_RELEASE_DATE ${CMAKE_MATCH_2})
        reckon_release_time("${CMAKE_MATCH_3}" RECKON_RELEASE_TIME)
        break()
    endif()
endforeach()
if(NOT RECKON_RELEASE_DATE)
    message(FATAL_ERROR "CHANGELOG.md has no heading `## VERSION - YYYY-MM-DD [HH:MM UTC]`")
endif()

# The date and time of day (HH:MM, UTC) as a time stamp, in seconds since 1970-01-01 00:00 UTC,
# as Debian's tools take SOURCE_DATE_EPOCH from a changelog. The days since 1970 by Hinnant's
# days_from_civil, in years that begin on the first of March.
function(reckon_epoch_of_date iso_date time result)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ ${iso_date})
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR era "${year} / 400")  # a changelog's years are all after the year 0
    math(EXPR year_of_era "${year} - ${era} * 400")                              # [0, 399]
    math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")  # [0, 365]
    math(EXPR day_of_era
        "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    string(REGEX MATCH "^([0-9]+):([0-9]+)$" _ ${time})
    math(EXPR seconds "(${era} * 146097 + ${day_of_era} - 719468) * 86400 + \
        (${CMAKE_MATCH_1} * 60 + ${CMAKE_MATCH_2}) * 60")
    set(${result} ${seconds} PARENT_SCOPE)
endfunction()

# The date and time of day (HH:MM, UTC) in the form of RFC 5322, as a Debian changelog's
# trailer has it.
function(reckon_rfc5322_date iso_date time result)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ ${iso_date})
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    # The weekday by Sakamoto's method: 0 is a Sunday.
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR month_index "${month} - 1")
    list(GET month_offsets ${month_index} offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${month_index} month_name)
    set(${result} "${weekday_name}, ${day} ${month_name} ${year} ${time}:00 +0000" PARENT_SCOPE)
endfunction()

# Writes the Debian changelog of package `package` to `file`: one entry for each release, its
# list items as the entry's items, signed by `maintainer`.
function(reckon_debian_changelog package maintainer file)
    set(text "")
    set(open_entry "")
    foreach(line IN LISTS RECKON_CHANGELOG_LINES)
        if(line MATCHES "${release_heading}")
            string(APPEND text "${open_entry}")
            set(version ${CMAKE_MATCH_1})
            reckon_release_time("${CMAKE_MATCH_3}" time)
            reckon_rfc5322_date(${CMAKE_MATCH_2} ${time} date)
            string(APPEND text "${package} (${version}) unstable; urgency=medium\n\n")
            set(open_entry "\n -- ${maintainer}  ${date}\n\n")
        elseif(open_entry AND line MATCHES "^- (.*)$")
            string(APPEND text "  * ${CMAKE_MATCH_1}\n")
        elseif(open_entry AND line MATCHES "^  (.*)$")
            string(APPEND text "    ${CMAKE_MATCH_1}\n")
        endif()
    endforeach()
    string(REGEX REPLACE "\n\n$" "\n" open_entry "${open_entry}")
    string(APPEND text "${open_entry}")
    file(WRITE ${file} "${text}")
endfunction()
