# Linux on 32-bit ARM with software floating point (ARMv5TE): 32-bit size_t, without SSE2, and
# strict alignment. Debian: g++-arm-linux-gnueabi and qemu-user.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(RECKON_TARGET arm-linux-gnueabi)
set(RECKON_QEMU_CPU arm)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)
