# Linux on little-endian 64-bit MIPS: without SSE2, and strict alignment. Debian:
# g++-mips64el-linux-gnuabi64 and qemu-user.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(RECKON_TARGET mips64el-linux-gnuabi64)
set(RECKON_QEMU_CPU mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)
