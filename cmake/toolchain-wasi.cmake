# WebAssembly under WASI (wasm32-wasi, preview 1), with Debian's clang 14 and its wasm32
# packages: wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32
# and lld-14. clang finds their headers and libraries by the target alone. What the build makes
# runs under node (cmake/wasi-run.mjs), the emulator of this build as qemu is of the others.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake has no platform file of its own for WASI; this folder has a small one.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/wasi)

set(RECKON_WASI_TARGET wasm32-wasi)
find_program(CMAKE_C_COMPILER NAMES clang-14 clang REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${RECKON_WASI_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${RECKON_WASI_TARGET})
# wasm-ld, which clang names by the target; Debian's lld-14 puts it on the PATH.
# The stack goes first in linear memory, below the data and the heap, so that a stack that
# overflows traps at address 0 rather than writing over them unseen.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--stack-first")
# A try_compile links a program, which a WASI program can be.
set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)

set(CMAKE_FIND_ROOT_PATH /usr/lib/${RECKON_WASI_TARGET} /usr/include/${RECKON_WASI_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

find_program(RECKON_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RECKON_NODE} ${CMAKE_CURRENT_LIST_DIR}/wasi-run.mjs)
