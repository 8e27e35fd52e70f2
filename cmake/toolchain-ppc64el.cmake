# Linux on little-endian 64-bit POWER: without SSE2. Debian: g++-powerpc64le-linux-gnu and
# qemu-user.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(RECKON_TARGET powerpc64le-linux-gnu)
set(RECKON_QEMU_CPU ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)
