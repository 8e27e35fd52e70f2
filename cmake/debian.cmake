# The Debian packages, built by `cmake --workflow --preset package` into build/package/:
#   reckon         the program (dynamically linked, hardened) and its manual page;
#   libreckon-dev  the static calendar library, its header, CMake package and pkg-config file.
# With RECKON_DEBIAN_PACKAGE each carries what Debian wants of a package: the manual page
# compressed (gzip -9n, no name or time in it), the copyright in the machine-readable format
# and the changelog, both made here from LICENSE and CHANGELOG.md.
set(RECKON_MAINTAINER "reckon maintainers <maintainers@users.noreply.c-seed-1cd9f6fb.example>"
    CACHE STRING "The maintainer contact of the packages")
set(RECKON_DEBIAN_PROGRAM_PACKAGE reckon)
set(RECKON_DEBIAN_DEVELOPMENT_PACKAGE libreckon-dev)

if(RECKON_DEBIAN_PACKAGE)
    find_program(GZIP gzip REQUIRED)
    function(reckon_gzip source target)
        execute_process(COMMAND ${GZIP} -9n -c ${source} OUTPUT_FILE ${target}
            COMMAND_ERROR_IS_FATAL ANY)
    endfunction()
    set(debian_dir ${PROJECT_BINARY_DIR}/debian)

    # The copyright: the licence text of LICENSE, as a copyright file's License field holds it
    # (each line indented by one space, an empty line as " .").
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
    string(REGEX REPLACE "^.*Copyright \\(c\\) ([^\n]*)\n\n" "" licence_text "${licence}")
    string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
    set(copyright_holder "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "\n+$" "" licence_text "${licence_text}")
    string(REGEX REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
    string(REGEX REPLACE "\n" "\n " licence_text "${licence_text}")
    file(WRITE ${debian_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${RECKON_MAINTAINER}

Files: *
Copyright: ${copyright_holder}
License: Expat
 ${licence_text}
")

    reckon_gzip(${PROJECT_BINARY_DIR}/doc/reckon.1 ${debian_dir}/reckon.1.gz)
    install(FILES ${debian_dir}/reckon.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
    foreach(component program development)
        string(TOUPPER ${component} COMPONENT)
        set(package ${RECKON_DEBIAN_${COMPONENT}_PACKAGE})
        reckon_debian_changelog(${package} "${RECKON_MAINTAINER}" ${debian_dir}/${package}/changelog)
        reckon_gzip(${debian_dir}/${package}/changelog ${debian_dir}/${package}/changelog.gz)
        install(FILES ${debian_dir}/copyright ${debian_dir}/${package}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
    endforeach()
endif()

set(CPACK_PACKAGE_NAME ${RECKON_DEBIAN_PROGRAM_PACKAGE})
set(CPACK_PACKAGE_VENDOR "the reckon authors")
set(CPACK_PACKAGE_CONTACT ${RECKON_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
find_program(CPACK_STRIP_COMMAND NAMES ${CMAKE_STRIP} strip)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_strip.cmake
    ${CMAKE_CURRENT_LIST_DIR}/debian_modes.cmake)
# The same modes in the package, whatever the umask of the build (the two scripts say how).
set(CPACK_RECKON_AR ${CMAKE_AR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_archive.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program development)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${RECKON_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# Both packages' synopsis is the summary sentence (CPack puts it first); the extended
# descriptions follow, in lines of at most 72 characters (lintian's limit is 80).
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME ${RECKON_DEBIAN_PROGRAM_PACKAGE})
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "reckon turns signed 32-bit counts of minutes into dates and times of the
reckoning calendar: twelve named months of thirty days and a seven-day
named week. It converts the counts given as arguments, or works as a
fast filter over logs whose lines carry a count after 13 characters of
other text.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${RECKON_DEBIAN_DEVELOPMENT_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "The development files of reckon's calendar, a C++ library: the record
calendar_date, the tables of month and weekday names and the conversion
to_calendar, which turns a signed 32-bit count of minutes into the
calendar's fields.
.
This package holds the header <reckon/calendar.hpp> (C++17 or newer)
with the <reckon/calendar_export.hpp> it includes, the static library,
the CMake package (find_package(reckon), target reckon::calendar) and
the pkg-config file reckon.pc.")

# The same packages from every build of the same source: CPack stamps the packages' files, their
# archive members and gzip headers with SOURCE_DATE_EPOCH. Where the user has not set it, this
# file, which CPack reads as it runs, sets it to the newest release's date (and time of day, if
# its heading has one) in CHANGELOG.md, as Debian's tools take it from the changelog.
reckon_epoch_of_date(${RECKON_RELEASE_DATE} ${RECKON_RELEASE_TIME} RECKON_RELEASE_EPOCH)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/cpack_project_config.cmake CONTENT
"if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @RECKON_RELEASE_EPOCH@)
endif()
" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_project_config.cmake)
include(CPack)
