# Shared by the toolchain files of the Linux cross builds: Debian's cross compiler for
# RECKON_TARGET (a GNU triple such as s390x-linux-gnu), its libraries under /usr/<triple>, and
# qemu-user for RECKON_QEMU_CPU to run what the build makes (none where the build machine runs
# the target's programs itself). Each test that starts a program starts it through the
# emulator, so no binfmt registration is needed on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${RECKON_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${RECKON_TARGET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${RECKON_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages are found where they are asked for, so that the install test finds the reckon it
# installed in its temporary prefix.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

if(RECKON_QEMU_CPU)
    find_program(RECKON_QEMU qemu-${RECKON_QEMU_CPU} REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RECKON_QEMU} -L /usr/${RECKON_TARGET})
endif()
