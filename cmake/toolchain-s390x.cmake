# Linux on IBM Z: big-endian and 64-bit. Debian: g++-s390x-linux-gnu and qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(RECKON_TARGET s390x-linux-gnu)
set(RECKON_QEMU_CPU s390x)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)
