# Installation and packaging, every path from GNUInstallDirs. Two components: `program`, the
# reckon command and its manual page; and `development`, the calendar library and the C
# library, their headers, the CMake package and the pkg-config file. Each becomes one Debian package (cmake/debian.cmake).
# Included with RECKON_INSTALL (on by default at the top level); the program's part only where
# the program is built.
include(CMakePackageConfigHelpers)

option(RECKON_DEBIAN_PACKAGE
    "Install as the Debian packages lay out their files: compressed manual page, copyright \
and changelog in each package's documentation directory" OFF)

if(RECKON_BUILD_PROGRAM)
    install(TARGETS reckon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
    if(NOT RECKON_DEBIAN_PACKAGE)
        install(FILES ${PROJECT_BINARY_DIR}/doc/reckon.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
    endif()
endif()

set(RECKON_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/reckon)
# A shared library (or DLL) is what the program runs with, so it goes with the program; its
# link-time name and the static library are for development.
install(TARGETS reckon_calendar EXPORT reckon-targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT program
        NAMELINK_COMPONENT development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS reckon_library EXPORT reckon-targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT program
        NAMELINK_COMPONENT development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/calendar/include/reckon/calendar.hpp
    ${RECKON_CALENDAR_EXPORT_HEADER} ${PROJECT_SOURCE_DIR}/library/include/reckon/reckon.h
    ${RECKON_C_EXPORT_HEADER}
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

# The pkg-config file finds its prefix from where it lies (${pcfiledir}), so that it stays
# right for an install into another prefix or a DESTDIR, and for any depth of libdir.
file(RELATIVE_PATH RECKON_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
    ${CMAKE_INSTALL_PREFIX})
file(RELATIVE_PATH RECKON_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH RECKON_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
string(REGEX REPLACE "/$" "" RECKON_PC_TO_PREFIX "${RECKON_PC_TO_PREFIX}")
# What a C program linked with the static library needs beyond what its C compiler links: the
# C++ runtime, as this build's C++ compiler links it and its C compiler does not.
set(RECKON_PC_LIBS_PRIVATE "")
if(NOT BUILD_SHARED_LIBS)
    include(CheckLanguage)
    check_language(C)
    set(c_runtime "")
    if(CMAKE_C_COMPILER)
        enable_language(C)
        set(c_runtime ${CMAKE_C_IMPLICIT_LINK_LIBRARIES})
    endif()
    foreach(library IN LISTS CMAKE_CXX_IMPLICIT_LINK_LIBRARIES)
        if(NOT library IN_LIST c_runtime AND NOT library MATCHES "^(c|gcc|gcc_s|gcc_eh)$")
            list(APPEND RECKON_PC_LIBS_PRIVATE -l${library})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES RECKON_PC_LIBS_PRIVATE)
    # The same libraries for a CMake project that links with another language's driver (a
    # project of C alone): the installed target names them where the link is not C++'s.
    set(runtime ${RECKON_PC_LIBS_PRIVATE})
    list(TRANSFORM runtime REPLACE "^-l" "")
    target_link_libraries(reckon_library INTERFACE
        "$<INSTALL_INTERFACE:$<$<NOT:$<LINK_LANGUAGE:CXX>>:${runtime}>>")
    list(JOIN RECKON_PC_LIBS_PRIVATE " " RECKON_PC_LIBS_PRIVATE)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/reckon.pc.in ${PROJECT_BINARY_DIR}/reckon.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/reckon.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
