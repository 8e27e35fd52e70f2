# How the reckon program is linked: every such decision is made here, one branch per platform
# or kind of build, and nowhere else.
#
# By default reckon is linked as CMake projects usually link a program: dynamically and
# position independent (PIE), so that any flags the user brings (a sanitizer, say) link too.
#
# RECKON_STATIC_PIE (on in the release and bench presets) asks for a static-pie program. A
# program that lives at the end of pipes and in shell loops is started often: linked
# statically it starts without the dynamic loader, in under half the time and with a third of
# the memory of a dynamic link, and as static-pie it still gets a random load address. reckon uses
# nothing of the C library that a static link cannot serve (no locales, no name service). The
# static link is chosen only when a check at configure time shows that a program links that
# way with the compiler, flags and hardening in force (and, in a native build, runs); otherwise
# reckon says so in one line and links as by default. Cross compilers whose C library has no
# static-pie start files fail the check the same way.
option(RECKON_STATIC_PIE "Link the reckon program as static-pie, when that links" OFF)

# The program's own code is compiled position independent as a program's is (-fPIE, where a
# library's is -fPIC), whether it is linked -pie or -static-pie. The property that every other
# target of the build has (CMakeLists.txt) would choose the link too (-pie, or -no-pie when
# off), so here it is unset, for the targets and for the check below, and the link chosen.
set_property(TARGET reckon reckon_cli PROPERTY POSITION_INDEPENDENT_CODE)
unset(CMAKE_POSITION_INDEPENDENT_CODE)
foreach(target reckon reckon_cli)
    target_compile_options(${target} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
endforeach()
set(static_pie OFF)

if(NOT RECKON_STATIC_PIE)
    # The default: dynamic, PIE.
elseif(APPLE)
    # Apple's toolchain cannot link a static program at all.
    message(STATUS "reckon: no static link on Apple platforms; the program is linked dynamically")
elseif(WIN32)
    # static-pie is a form of ELF programs. A Windows program gets the compiler's runtime linked
    # in by the toolchain instead (cmake/toolchain-windows.cmake), so that it needs no DLL of it.
    message(STATUS "reckon: no static-pie on Windows; the program is linked as by default")
elseif(CMAKE_SYSTEM_NAME STREQUAL "WASI")
    # static-pie is a form of ELF programs; a WASI program is always one whole module, which
    # the runtime compiles and starts with no loader of its own.
    message(STATUS "reckon: no static-pie for WASI; the program is one WebAssembly module")
elseif(BUILD_SHARED_LIBS)
    message(STATUS
        "reckon: the program uses the shared calendar library; it is linked dynamically")
else()
    include(CheckCXXSourceCompiles)
    include(CheckCXXSourceRuns)
    # Whether `source` links with the CMAKE_REQUIRED_* settings in force and, natively, runs:
    # some runtimes link static-pie and then crash at start-up (AddressSanitizer's does). A
    # cross build can only link it.
    function(reckon_check_program_works source result)
        if(CMAKE_CROSSCOMPILING)
            check_cxx_source_compiles("${source}" ${result})
        else()
            check_cxx_source_runs("${source}" ${result})
        endif()
    endfunction()
    get_target_property(hardening_compile reckon_hardening INTERFACE_COMPILE_OPTIONS)
    get_target_property(hardening_link reckon_hardening INTERFACE_LINK_OPTIONS)
    # The generator expression of FORTIFY means nothing to a check; its plain flags do, in the
    # build types that have them.
    list(FILTER hardening_compile EXCLUDE REGEX "\\$<")
    if(RECKON_HARDENING AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
        list(APPEND hardening_compile ${RECKON_FORTIFY_OPTIONS})
    endif()
    list(REMOVE_ITEM hardening_compile hardening_compile-NOTFOUND)
    list(REMOVE_ITEM hardening_link hardening_link-NOTFOUND)
    set(CMAKE_REQUIRED_FLAGS ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    set(CMAKE_REQUIRED_DEFINITIONS ${hardening_compile})
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie ${hardening_link})
    set(CMAKE_REQUIRED_QUIET ON)
    # The check's flags are those of the build type too; its result is kept for exactly these
    # flags, so that changing them checks again.
    set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
    string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
    string(MD5 flags_hash "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_FLAGS} \
${CMAKE_CXX_FLAGS_${build_type}} ${CMAKE_EXE_LINKER_FLAGS} ${hardening_compile} ${hardening_link}")
    string(SUBSTRING ${flags_hash} 0 12 flags_hash)
    set(probe [[
        #include <cstring>
        #include <unistd.h>
        int main(int, char** argv) { return write(1, argv[0], std::strlen(argv[0])) < 0; }
    ]])
    reckon_check_program_works("${probe}" RECKON_STATIC_PIE_WORKS_${flags_hash})
    if(RECKON_STATIC_PIE_WORKS_${flags_hash})
        set(static_pie ON)
        message(STATUS "reckon: the program is linked static-pie")
    else()
        message(STATUS "reckon: -static-pie does not work with the flags in force; "
            "the program is linked dynamically")
    endif()
endif()

if(static_pie)
    target_link_options(reckon PRIVATE -static-pie)
    include(${CMAKE_CURRENT_LIST_DIR}/startup_layout.cmake)
else()
    # -pie at the link, wherever the toolchain takes it (check_pie_supported, CMakeLists.txt).
    set_target_properties(reckon PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()

# With the shared library, the installed program finds it beside its own prefix wherever the
# prefix is moved to, unless the library lies where the system looks anyway.
if(BUILD_SHARED_LIBS AND NOT WIN32)
    list(FIND CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" system_directory)
    if(system_directory EQUAL -1)
        file(RELATIVE_PATH library_from_program "${CMAKE_INSTALL_FULL_BINDIR}"
            "${CMAKE_INSTALL_FULL_LIBDIR}")
        if(APPLE)
            set_target_properties(reckon PROPERTIES
                INSTALL_RPATH "@loader_path/${library_from_program}")
        else()
            set_target_properties(reckon PROPERTIES
                INSTALL_RPATH "$ORIGIN/${library_from_program}")
        endif()
    endif()
endif()
