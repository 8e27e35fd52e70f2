# Windows on x86-64, built with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix) and run under
# wine (wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The compiler's own runtime (libgcc, libstdc++, winpthread) goes into each program, so that
# reckon.exe runs on a Windows machine with nothing beside it and needs only the system's DLLs.
# Every program of the build, the tests included, is linked this way: wine then finds all it
# needs without a search path into the compiler's directories.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# A DLL of the project's (the shared libraries) carries that runtime too, so that a program of
# someone else's loads it with nothing else beside it.
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)

# wine64 is not on the PATH in Debian. The emulator runs each program in a wine prefix of the
# build tree's own (or RECKON_WINE_PREFIX), quietly, and without the offer to install Mono or
# Gecko, which no test needs.
# Its server is started through quiet-wineserver (see there).
find_program(RECKON_WINE wine64 PATHS /usr/lib/wine REQUIRED)
find_program(RECKON_WINESERVER wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
set(RECKON_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "The wine prefix the programs run in")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEPREFIX=${RECKON_WINE_PREFIX} WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml= WINESERVER=${CMAKE_CURRENT_LIST_DIR}/quiet-wineserver
    RECKON_WINESERVER=${RECKON_WINESERVER} ${RECKON_WINE})
# A fresh prefix is made by the first program run in it; make it once at configure time rather
# than by several test programs starting at once. Not in CMake's own test projects (try_compile),
# which run nothing: each reads this file in a new folder, of a prefix of its own, where
# CMAKE_IN_TRY_COMPILE is not yet set; the global property is.
get_property(reckon_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT reckon_in_try_compile AND NOT EXISTS ${RECKON_WINE_PREFIX}/system.reg)
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
        RESULT_VARIABLE reckon_wineboot_status OUTPUT_QUIET ERROR_QUIET)
    if(NOT reckon_wineboot_status EQUAL 0)
        message(WARNING "wineboot --init in ${RECKON_WINE_PREFIX} failed: ${reckon_wineboot_status}")
    endif()
endif()
