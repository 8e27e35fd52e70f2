# The layout of the static-pie program's code, for its start-up (included by
# cmake/program_linking.cmake, where the program is linked static-pie).
#
# A call of reckon with one count spends most of its time before main, in the C library's
# start-up: it self-relocates, reads the CPU's features, resolves the string functions' ifuncs,
# sets up TLS and malloc. Those pieces lie scattered over half a megabyte of code, and each
# stretch of it that they touch costs a page fault at every start. Placed together at the head
# of .text they touch a few pages in a row: some six page faults fewer for each call, about
# 5% of its time. Nothing else changes: the same code, the same segments, RELRO, BIND_NOW and
# separate code as the linker's own script gives, since the script used is that one, taken
# from the linker with the program's link options and with these lines put in front of .text.
#
# The members named are those of glibc's static library (and libstdc++'s guard of function
# statics) that run before main and around exit; one that a C library lacks matches nothing
# and costs nothing. Any linker that gives no such script (not GNU ld), or a script without the
# line of .text this goes before, and the program is linked as before.
set(reckon_startup_members
    # The entry point and the start of the C library: self-relocation, auxiliary vector,
    # tunables, CPU features, TLS, malloc's first use, the dynamic loader's static part.
    rcrt1.o libc.a:libc-start.o libc.a:dl-support.o libc.a:dl-tunables.o
    libc.a:dl-reloc-static-pie.o libc.a:dl-debug.o libc.a:libc-tls.o libc.a:dl-tls_init_tp.o
    libc.a:dl-tls.o libc.a:dl-early_allocate.o libc.a:libc_early_init.o libc.a:ctype-info.o
    libc.a:getrlimit64.o libc.a:pthread_mutex_conf.o libc.a:elision-conf.o libc.a:init-first.o
    libc.a:dl-origin.o libc.a:malloc.o libc.a:getrandom.o libc.a:sbrk.o libc.a:brk.o
    libc.a:dl-object.o libc.a:dl-setup_hash.o libc.a:pthread_mutex_lock.o
    libc.a:pthread_mutex_unlock.o libc.a:dl-lookup.o libc.a:getenv.o libc.a:dl-load.o
    libc.a:dl-find_object.o libc.a:dl-reloc.o libc.a:mprotect.o libc.a:init-misc.o
    libc.a:cxa_atexit.o libc.a:bsd-_setjmp.o libc.a:setjmp.o libc.a:sigjmp.o
    libstdc++.a:guard.o
    # The ifunc resolvers, each of which runs once at start-up, and the string functions that
    # start-up itself calls.
    libc.a:memmove.o libc.a:memcpy.o libc.a:mempcpy.o libc.a:memset.o libc.a:memchr.o
    libc.a:memcmp.o libc.a:rawmemchr.o libc.a:stpcpy.o libc.a:strcasecmp_l.o libc.a:strchr.o
    libc.a:strchrnul.o libc.a:strcmp.o libc.a:strcpy.o libc.a:strcspn.o libc.a:strlen.o
    libc.a:strncmp.o libc.a:strnlen.o libc.a:strrchr.o libc.a:strspn.o libc.a:strstr.o
    libc.a:wcslen.o libc.a:wcsnlen.o libc.a:wmemchr.o libc.a:wmemset.o
    libc.a:memmove-avx512-unaligned-erms.o libc.a:memset-avx512-unaligned-erms.o
    libc.a:strlen-evex.o libc.a:strcmp-evex.o libc.a:strrchr-evex.o
    # The way out: the one write, exit and the flush of stdio's (empty) streams.
    libc.a:write.o libc.a:exit.o libc.a:genops.o libc.a:libc-cleanup.o libc.a:_exit.o)

set(reckon_startup_script "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # The linker's script for exactly this link, as it prints it with --verbose.
    set(probe_source ${CMAKE_CURRENT_BINARY_DIR}/startup_layout_probe.cpp)
    file(WRITE ${probe_source} "int main() { return 0; }\n")
    separate_arguments(exe_linker_flags NATIVE_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
    execute_process(
        COMMAND ${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILE_OPTIONS_PIE} ${exe_linker_flags}
            -static-pie ${hardening_link} -Wl,--verbose ${probe_source}
            -o ${CMAKE_CURRENT_BINARY_DIR}/startup_layout_probe
        OUTPUT_VARIABLE linker_output ERROR_QUIET RESULT_VARIABLE linker_result)
    set(anchor "    *(.text.unlikely .text.*_unlikely .text.unlikely.*)\n")
    string(FIND "${linker_output}" "${anchor}" anchor_at)
    if(linker_result EQUAL 0 AND NOT anchor_at EQUAL -1)
        # The script is the text between the two lines of '=' that --verbose puts around it.
        string(REGEX MATCH "\n=+\n(.*)\n=+\n" script_match "${linker_output}")
        set(script "${CMAKE_MATCH_1}")
        set(startup_lines "")
        foreach(member IN LISTS reckon_startup_members)
            string(APPEND startup_lines "    *${member}(.text .text.*)\n")
        endforeach()
        string(REPLACE "${anchor}" "${startup_lines}${anchor}" script "${script}")
        if(NOT script STREQUAL "")
            set(reckon_startup_script ${CMAKE_CURRENT_BINARY_DIR}/startup_layout.ld)
            file(WRITE ${reckon_startup_script} "${script}\n")
        endif()
    endif()
endif()

if(reckon_startup_script)
    # The script must link a program that runs, as the static-pie link itself must.
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie ${hardening_link} -Wl,-T,${reckon_startup_script})
    file(SHA256 ${reckon_startup_script} script_hash)
    string(SUBSTRING ${script_hash} 0 12 script_hash)
    reckon_check_program_works("${probe}" RECKON_STARTUP_LAYOUT_WORKS_${script_hash})
    if(RECKON_STARTUP_LAYOUT_WORKS_${script_hash})
        target_link_options(reckon PRIVATE -Wl,-T,${reckon_startup_script})
        set_property(TARGET reckon APPEND PROPERTY LINK_DEPENDS ${reckon_startup_script})
        message(STATUS "reckon: the C library's start-up code is placed at the head of .text")
    else()
        set(reckon_startup_script "")
    endif()
endif()
if(NOT reckon_startup_script)
    message(STATUS "reckon: the linker's own layout of the code (no script of GNU ld to add to)")
endif()
