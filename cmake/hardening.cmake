# Hardening, as Debian hardens its programs: the release, bench and package presets turn it on
# for the program and its library (the target reckon_hardening, linked privately by both). Each
# flag is kept only when the compiler and linker in use take it, so that a target without one
# (no -fcf-protection off x86, no -z on Apple's linker) still builds. Position independence,
# the last piece, is part of every build (calendar/CMakeLists.txt, cmake/program_linking.cmake).
option(RECKON_HARDENING
    "Build the program and library with stack protection, FORTIFY, stack-clash protection, \
CET and full RELRO" OFF)

add_library(reckon_hardening INTERFACE)
if(RECKON_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "WASI")
    # A WASI program's code and tables lie outside the memory that it writes, and nothing loads
    # or relocates it: stack clashes (no guard pages to jump), CET (no x86), FORTIFY (wasi-libc
    # has no checked functions) and RELRO (no dynamic section) have nothing to act on. Stack
    # protection would guard its stack in linear memory, but wasi-libc has no canary
    # (__stack_chk_guard) for it to link with.
    message(STATUS "reckon: no hardening flags for WASI; none applies to WebAssembly, and "
        "wasi-libc has no stack protector")
elseif(RECKON_HARDENING)
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "RECKON_HAS${flag}" result)
        check_cxx_compiler_flag(${flag} ${result})
        if(${result})
            target_compile_options(reckon_hardening INTERFACE ${flag})
        endif()
    endforeach()
    # FORTIFY needs the optimiser (glibc warns without it), so a Debug build goes without. Any
    # level the user's flags set is replaced rather than redefined.
    set(RECKON_FORTIFY_OPTIONS -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    target_compile_options(reckon_hardening INTERFACE
        "$<$<NOT:$<CONFIG:Debug>>:${RECKON_FORTIFY_OPTIONS}>")
    # Read-only relocations, all bound at start-up; a static-pie program has a dynamic section
    # for its own relocations, so both apply to it too.
    foreach(flag -Wl,-z,relro -Wl,-z,now)
        string(MAKE_C_IDENTIFIER "RECKON_HAS${flag}" result)
        check_linker_flag(CXX ${flag} ${result})
        if(${result})
            target_link_options(reckon_hardening INTERFACE ${flag})
        endif()
    endforeach()
endif()
