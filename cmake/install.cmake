# Installation and packaging. Two components: `program`, the reckon command and its manual page,
# which the Debian package holds; and `development`, the calendar library, its header and the
# CMake package that finds them.
include(CMakePackageConfigHelpers)

install(TARGETS reckon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/doc/reckon.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

set(RECKON_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/reckon)
install(TARGETS reckon_calendar EXPORT reckon-targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/calendar/include/reckon/calendar.hpp
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/reckon COMPONENT development)
install(EXPORT reckon-targets NAMESPACE reckon:: DESTINATION ${RECKON_CMAKE_DIR}
    COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/reckon-config.cmake.in
    ${PROJECT_BINARY_DIR}/reckon-config.cmake INSTALL_DESTINATION ${RECKON_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/reckon-config-version.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/reckon-config.cmake
    ${PROJECT_BINARY_DIR}/reckon-config-version.cmake
    DESTINATION ${RECKON_CMAKE_DIR} COMPONENT development)

# The Debian package: `cpack -G DEB` in the release build directory.
set(RECKON_MAINTAINER "reckon maintainers <maintainers@users.noreply.c-seed-1cd9f6fb.example>"
    CACHE STRING "The maintainer contact of the packages")
set(CPACK_PACKAGE_NAME reckon)
set(CPACK_PACKAGE_VENDOR "reckon")
set(CPACK_PACKAGE_CONTACT ${RECKON_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print minute counts as dates of the reckoning calendar")
set(CPACK_PACKAGE_DESCRIPTION
    "reckon turns signed 32-bit counts of minutes into dates and times of the reckoning\n\
calendar: twelve named months of thirty days and a seven-day named week. It\n\
converts the counts given as arguments, or works as a fast filter over logs\n\
whose lines carry a count after 13 characters of other text.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${RECKON_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
