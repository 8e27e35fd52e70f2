# Builds tests/guest, a project that takes reckon's source into its own build, and checks that
# reckon gave it the calendar and nothing else that was not asked for: no program or tests of
# reckon's built, a program of the guest's that converts a count, an install into an empty
# prefix that holds what `INSTALLED` lists and nothing more, and a package of the guest's own
# (CPack's name, generator and contents) with the same files.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DTAKEN_BY=FetchContent|add_subdirectory
#         -DINSTALLED=regex|regex... -DGENERATOR=... -DCOMPILER=... -DFLAGS=... [-DTOOLCHAIN=...]
#         [-DEMULATOR=word|word...] [-DPROGRAM_SUFFIX=.exe] [-DOPTIONS=-Dname=value|...]
#         [-DC_COMPILER=... [-DC_LINK_FLAGS=...]] -P guest_test.cmake
# C_COMPILER, the C compiler of COMPILER's toolchain, builds the guest's C program, which links
# reckon's C library (with C_LINK_FLAGS at the end of its link) and must pass all its checks;
# without it the test runs no C program, and says so.
# Each of `INSTALLED` is a regular expression of a path under the prefix: every installed file
# must match one, and each must match some file.
file(REMOVE_RECURSE ${WORK_DIR})
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" installed_patterns "${INSTALLED}")
string(REPLACE "|" ";" options "${OPTIONS}")
if(TOOLCHAIN)
    list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

# The files under `dir`, as paths relative to it, sorted.
function(files_under dir result)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
    list(SORT files)
    set(${result} ${files} PARENT_SCOPE)
endfunction()

# `files` (what `what` holds) are exactly those that `installed_patterns` describe.
function(check_files what files)
    foreach(file IN LISTS files)
        set(described OFF)
        foreach(pattern IN LISTS installed_patterns)
            if(file MATCHES "^${pattern}$")
                set(described ON)
            endif()
        endforeach()
        if(NOT described)
            message(FATAL_ERROR "${what} holds ${file}, which is not the guest's to install; "
                "it holds:\n${files}")
        endif()
    endforeach()
    foreach(pattern IN LISTS installed_patterns)
        set(matched ${files})
        list(FILTER matched INCLUDE REGEX "^${pattern}$")
        if(NOT matched)
            message(FATAL_ERROR "${what} lacks ${pattern}; it holds:\n${files}")
        endif()
    endforeach()
endfunction()

set(build ${WORK_DIR}/build)
if(C_COMPILER)
    list(APPEND options -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${FLAGS}")
    if(C_LINK_FLAGS)
        list(APPEND options "-DCMAKE_C_STANDARD_LIBRARIES=${C_LINK_FLAGS}")
    endif()
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/guest -B ${build} -G ${GENERATOR} ${options}
    -DCMAKE_CXX_COMPILER=${COMPILER} "-DCMAKE_CXX_FLAGS=${FLAGS}" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_LIBDIR=lib -DRECKON_SOURCE_DIR=${SOURCE_DIR} -DRECKON_TAKEN_BY=${TAKEN_BY})
run(${CMAKE_COMMAND} --build ${build})

# Nothing of reckon's but the library was built, and the guest's build has no tests of reckon's.
if(TAKEN_BY STREQUAL "FetchContent")
    set(reckon_build ${build}/_deps/reckon-build)
else()
    set(reckon_build ${build}/reckon)
endif()
foreach(path reckon${PROGRAM_SUFFIX} bench/reckon_reference${PROGRAM_SUFFIX} tests doc)
    if(EXISTS ${reckon_build}/${path})
        message(FATAL_ERROR "reckon, taken in by ${TAKEN_BY}, built ${reckon_build}/${path}")
    endif()
endforeach()
run(${CMAKE_CTEST_COMMAND} --test-dir ${build} -N)
if(NOT output MATCHES "Total Tests: 0")
    message(FATAL_ERROR "the guest's build has tests it did not ask for:\n${output}")
endif()

# The guest's programs print the date of 583987 and whether the names are the tables' entries,
# as tests/consumer does; a Windows DLL's users have tables of their own (see install_test.cmake).
file(GLOB dlls LIST_DIRECTORIES false ${build}/*.dll)
set(names_line "names: same\n")
if(dlls)
    set(names_line "names: DIFFER\n")
endif()
foreach(program guest guest_run_time_index)
    run(${emulator} ${build}/${program}${PROGRAM_SUFFIX})
    if(PROGRAM_SUFFIX STREQUAL ".exe")
        string(REPLACE "\r\n" "\n" output "${output}")
    endif()
    if(NOT output STREQUAL "16 Wolf's Eye 405, 13:07, Siveth\n${names_line}")
        message(FATAL_ERROR "the guest's ${program} printed: ${output}")
    endif()
endforeach()

# The guest's C program, built by the toolchain's C compiler, runs all its checks of the C
# library as reckon took it in (and as it installs it, with RECKON_INSTALL).
if(C_COMPILER)
    run(${emulator} ${build}/guest_c${PROGRAM_SUFFIX})
    if(NOT output MATCHES "c consumer: all checks passed\r?\n$")
        message(FATAL_ERROR "the guest's guest_c printed:\n${output}")
    endif()
else()
    message(NOTICE "skipped: the guest's C program; the toolchain has no C compiler")
endif()

set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})
files_under(${prefix} installed)
check_files("the install" "${installed}")

# CPack runs with the guest's configuration: one package of the guest's name, of the same files.
set(packages ${WORK_DIR}/packages)
run(${CMAKE_CPACK_COMMAND} --config ${build}/CPackConfig.cmake -B ${packages})
file(GLOB made LIST_DIRECTORIES false RELATIVE ${packages} ${packages}/*.*)
# A guest whose project() has no version gets CPack's default, 0.1.1, never reckon's.
set(guest_version "2\\.0\\.0")
if(options MATCHES "RECKON_GUEST_UNVERSIONED=ON")
    set(guest_version "0\\.1\\.1")
endif()
if(NOT made MATCHES "^reckon-guest-${guest_version}-[^;/]*\\.tar\\.gz$")
    message(FATAL_ERROR "CPack made ${made}, not the guest's one package")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${packages}/${made}
    WORKING_DIRECTORY ${WORK_DIR}/unpacked COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\\.tar\\.gz$" "" top ${made})
files_under(${WORK_DIR}/unpacked/${top} packaged)
check_files("the package ${made}" "${packaged}")
