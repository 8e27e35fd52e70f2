# Included by tests/CMakeLists.txt: the C compilers with which the install and guest tests build
# this folder's program, and what their links need.
#   reckon_c_compiler         the C compiler of the C++ compiler's toolchain: CMake's C compiler
#                             where it is of the same kind and version (a toolchain file names
#                             both), otherwise the C driver beside the C++ one (clang beside
#                             clang++, gcc beside g++); none if neither is there
#   reckon_c_link_flags       what a C program's link needs at its end beyond what the library
#                             asks for: in a build sanitized by clang, the C++ part of the
#                             sanitizers' runtime, which clang leaves out of a C program unless
#                             told, and the C++ library that part needs
#   reckon_second_c_compiler  the other of gcc and clang, for a native build; none for a
#                             sanitized one, whose library needs its own compiler's sanitizers
include(CheckLanguage)
check_language(C)
if(CMAKE_C_COMPILER)
    enable_language(C)
endif()
if(CMAKE_C_COMPILER_ID STREQUAL CMAKE_CXX_COMPILER_ID
        AND CMAKE_C_COMPILER_VERSION VERSION_EQUAL CMAKE_CXX_COMPILER_VERSION)
    set(reckon_c_compiler ${CMAKE_C_COMPILER})
else()
    get_filename_component(reckon_cxx_directory ${CMAKE_CXX_COMPILER} DIRECTORY)
    get_filename_component(reckon_cxx_name ${CMAKE_CXX_COMPILER} NAME)
    string(REGEX REPLACE "clang\\+\\+" "clang" reckon_c_name "${reckon_cxx_name}")
    string(REGEX REPLACE "g\\+\\+" "gcc" reckon_c_name "${reckon_c_name}")
    if(NOT reckon_c_name STREQUAL reckon_cxx_name)
        find_program(reckon_c_compiler ${reckon_c_name} PATHS ${reckon_cxx_directory}
            NO_DEFAULT_PATH NO_CACHE)
    endif()
endif()
set(reckon_c_link_flags "")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(reckon_c_link_flags -fsanitize-link-c++-runtime)
        foreach(library IN LISTS CMAKE_CXX_IMPLICIT_LINK_LIBRARIES)
            if(NOT library IN_LIST CMAKE_C_IMPLICIT_LINK_LIBRARIES)
                list(APPEND reckon_c_link_flags -l${library})
            endif()
        endforeach()
        list(JOIN reckon_c_link_flags " " reckon_c_link_flags)
    endif()
elseif(NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    find_program(reckon_second_c_compiler clang NO_CACHE)
elseif(NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    find_program(reckon_second_c_compiler gcc NO_CACHE)
endif()
