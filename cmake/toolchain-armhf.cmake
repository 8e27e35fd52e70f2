# Linux on 32-bit ARM with hardware floating point (ARMv7, as in a Raspberry Pi): 32-bit
# size_t, without SSE2. Debian: g++-arm-linux-gnueabihf and qemu-user.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(RECKON_TARGET arm-linux-gnueabihf)
set(RECKON_QEMU_CPU arm)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)
