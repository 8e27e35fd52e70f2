# Linux on 64-bit ARM: little-endian, without SSE2. Debian: g++-aarch64-linux-gnu and qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(RECKON_TARGET aarch64-linux-gnu)
set(RECKON_QEMU_CPU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)
