# Linux on 64-bit RISC-V: little-endian, without SSE2. Debian: g++-riscv64-linux-gnu and
# qemu-user.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(RECKON_TARGET riscv64-linux-gnu)
set(RECKON_QEMU_CPU riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)
