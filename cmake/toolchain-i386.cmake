# Linux on 32-bit x86 (i686): 32-bit size_t, without SSE2. Debian: g++-i686-linux-gnu; and
# libc6-i386 and lib32stdc++6 to run the programs natively, or qemu-user.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(RECKON_TARGET i686-linux-gnu)

# An x86-64 kernel with 32-bit support runs the build's programs itself, with the 32-bit C and
# C++ runtime of the build machine: a probe built by the cross compiler tells whether it does.
# Otherwise they run under qemu-i386. RECKON_I386_NATIVE=OFF chooses qemu-i386 anyway. The
# probe is not made again in CMake's own test projects, which run nothing. Natively no emulator
# is set, not even the loader of /usr/i686-linux-gnu started by hand: its --library-path would
# take the place of the LD_LIBRARY_PATH with which the install test finds the library it
# installed.
if(NOT DEFINED RECKON_I386_NATIVE AND NOT CMAKE_IN_TRY_COMPILE)
    set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/i386_probe)
    file(WRITE ${probe}.cpp "#include <iostream>\nint main() { std::cout << \"ok\"; }\n")
    execute_process(COMMAND ${RECKON_TARGET}-g++ ${probe}.cpp -o ${probe}
        RESULT_VARIABLE built OUTPUT_QUIET ERROR_QUIET)
    set(ran 1)
    if(built EQUAL 0)
        execute_process(COMMAND ${probe} RESULT_VARIABLE ran OUTPUT_VARIABLE said ERROR_QUIET)
    endif()
    set(native OFF)
    if(ran EQUAL 0 AND said STREQUAL "ok")
        set(native ON)
    endif()
    set(RECKON_I386_NATIVE ${native} CACHE BOOL
        "Run the programs of the build natively rather than under qemu-i386")
endif()

if(NOT RECKON_I386_NATIVE AND NOT CMAKE_IN_TRY_COMPILE)
    set(RECKON_QEMU_CPU i386)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)

# Under qemu-i386, the cross C library's loader would still read the build machine's
# /etc/ld.so.cache, which lists the 32-bit libraries of libc6-i386 where that is installed: the
# loader would then run with a libc.so.6 of another glibc build, whose idea of the loader's
# data differs (fork in a program so started never returns). The loader runs without the cache,
# and so finds the libraries of its own build.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR /usr/${RECKON_TARGET}/lib/ld-linux.so.2
        --inhibit-cache)
endif()
