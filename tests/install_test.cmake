# Installs a build as a packager does, with its configured prefix into a DESTDIR, then checks
# that the install is complete and lies under the prefix, and builds and runs programs of
# someone else's against it: the C++ one (tests/consumer) with find_package and with nothing but
# `pkg-config --cflags --libs reckon`, each of which must convert a count, then the C one
# (tests/c_consumer) the same two ways, each of which must pass all its checks.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCOMPILER=...
#         -DFLAGS=... -DBUILD_TYPE=... -DPREFIX=... -DBINDIR=... -DLIBDIR=... -DINCLUDEDIR=...
#         -DMANDIR=... -DPKG_CONFIG=... [-DSHARED=ON|OFF] [-DTOOLCHAIN=...]
#         [-DEMULATOR=word|word...] [-DPROGRAM_SUFFIX=.exe] [-DOPTIONS=-Dname=value]
#         [-DCOMPILER_TARGET=wasm32-wasi] [-DC_COMPILER=... [-DC_LINK_FLAGS=...]
#         [-DSECOND_C_COMPILER=...] [-DLINK_FLAGS=...]] -P install_test.cmake
# C_COMPILER is the C compiler of COMPILER's toolchain, and C_LINK_FLAGS what it needs at the
# end of a C program's link beyond what the library asks for; without it the C consumer is not
# built, and the test says so. SECOND_C_COMPILER, a C compiler of another kind for the build
# machine (clang for a build by gcc, gcc for one by clang), builds the C consumer through
# pkg-config too. LINK_FLAGS are the build's flags for linking a program, which a CMake project
# gets from the toolchain file itself.
# With SHARED given, BUILD_DIR is first configured from SOURCE_DIR as a build of that kind of
# library, so that one build's suite covers both kinds. The consumers are compiled as the build
# was (a sanitized library needs a sanitized program, a cross build's library a program of the
# same toolchain) and run as the build's programs are, through the emulator if there is one.
file(REMOVE_RECURSE ${WORK_DIR})
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(toolchain_option "")
if(TOOLCHAIN)
    set(toolchain_option -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

if(DEFINED SHARED)
    run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
        ${toolchain_option} ${OPTIONS} -DCMAKE_CXX_COMPILER=${COMPILER} "-DCMAKE_CXX_FLAGS=${FLAGS}"
        -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DBUILD_TESTING=OFF -DBUILD_SHARED_LIBS=${SHARED}
        -DCMAKE_INSTALL_PREFIX=${PREFIX} -DCMAKE_INSTALL_LIBDIR=${LIBDIR})
    run(${CMAKE_COMMAND} --build ${BUILD_DIR})
endif()

set(destdir ${WORK_DIR}/root)
run(${CMAKE_COMMAND} -E env DESTDIR=${destdir} ${CMAKE_COMMAND} --install ${BUILD_DIR})
set(root ${destdir}${PREFIX})

# Every file of the install lies under the prefix, and is there in the DESTDIR.
file(STRINGS ${BUILD_DIR}/install_manifest.txt installed)
foreach(file IN LISTS installed)
    string(FIND ${file} ${PREFIX}/ at)
    if(NOT at EQUAL 0 OR NOT EXISTS ${destdir}${file})
        message(FATAL_ERROR "not installed under ${destdir}${PREFIX}: ${file}")
    endif()
endforeach()
foreach(file ${BINDIR}/reckon${PROGRAM_SUFFIX} ${INCLUDEDIR}/reckon/calendar.hpp
        ${INCLUDEDIR}/reckon/reckon.h ${INCLUDEDIR}/reckon/reckon_export.h
        ${LIBDIR}/cmake/reckon/reckon-config.cmake ${LIBDIR}/cmake/reckon/reckon-targets.cmake
        ${LIBDIR}/cmake/reckon/reckon-config-version.cmake ${LIBDIR}/pkgconfig/reckon.pc)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "the install lacks ${file}")
    endif()
endforeach()
if(NOT EXISTS ${root}/${MANDIR}/man1/reckon.1 AND NOT EXISTS ${root}/${MANDIR}/man1/reckon.1.gz)
    message(FATAL_ERROR "the install lacks the manual page in ${MANDIR}/man1")
endif()
# The calendar library and the C library, each static, or shared (what is linked: a .so, a
# .dylib or a DLL's import library).
foreach(name reckon_calendar reckon)
    file(GLOB library LIST_DIRECTORIES false ${root}/${LIBDIR}/lib${name}.a
        ${root}/${LIBDIR}/lib${name}.so ${root}/${LIBDIR}/lib${name}.dylib
        ${root}/${LIBDIR}/lib${name}.dll.a)
    if(NOT library)
        message(FATAL_ERROR "the install lacks the library lib${name} in ${LIBDIR}")
    endif()
endforeach()

# The output of the program last run, which must be `expected`. A Windows program's printf
# writes its line feed as CR LF, which execute_process may or may not have turned back into a
# line feed; the end-to-end tests check those bytes.
function(check_output what expected)
    if(PROGRAM_SUFFIX STREQUAL ".exe")
        string(REPLACE "\r\n" "\n" output "${output}")
    endif()
    if(NOT output STREQUAL expected)
        message(FATAL_ERROR "${what} printed: ${output}")
    endif()
endfunction()
# Each consumer prints the date of 583987 and whether the names that to_calendar gives are the
# tables' entries. They are, by construction, in every build but one: a Windows DLL cannot share
# its tables with its users, whose entries point at texts of their own (the header says so).
file(GLOB dlls LIST_DIRECTORIES false ${root}/${BINDIR}/*.dll)
set(names_line "names: same\n")
if(dlls)
    set(names_line "names: DIFFER\n")
endif()
set(consumer_line "16 Wolf's Eye 405, 13:07, Siveth\n${names_line}")
# Where the programs find a shared library of the install in the DESTDIR, where the system does
# not look; a Windows program finds a DLL beside itself, as the installed reckon.exe does.
set(library_path LD_LIBRARY_PATH=${root}/${LIBDIR} DYLD_LIBRARY_PATH=${root}/${LIBDIR})

# The installed program runs with what the install gave it.
run(${CMAKE_COMMAND} -E env ${library_path} ${emulator} ${root}/${BINDIR}/reckon${PROGRAM_SUFFIX}
    583987)
check_output("the installed reckon" "13:07 Siveth, 16 of Wolf's Eye, 405.\n")

# The consumers are optimised as users build them, at -O2, where a compiler folds a table's
# entry taken by a constant index.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/consumer -G ${GENERATOR}
    ${toolchain_option} ${OPTIONS} -DCMAKE_CXX_COMPILER=${COMPILER} "-DCMAKE_CXX_FLAGS=${FLAGS}"
    -DCMAKE_PREFIX_PATH=${root} -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
if(dlls)
    file(COPY ${dlls} DESTINATION ${WORK_DIR}/consumer)
endif()
foreach(program consumer consumer_run_time_index)
    run(${CMAKE_COMMAND} -E env ${library_path}
        ${emulator} ${WORK_DIR}/consumer/${program}${PROGRAM_SUFFIX})
    check_output("the CMake consumer ${program}" "${consumer_line}")
endforeach()

# The pkg-config consumer gets no path but pkg-config's; the standard is the user's choice, and
# the header needs C++17, as the CMake target says.
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${root}/${LIBDIR}/pkgconfig
    ${PKG_CONFIG} --cflags --libs reckon)
string(STRIP "${output}" pkg_config_flags)
separate_arguments(pkg_config_flags UNIX_COMMAND "${pkg_config_flags}")
# A compiler that serves many targets (clang) is told the build's.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
if(COMPILER_TARGET)
    list(PREPEND flags --target=${COMPILER_TARGET})
endif()
if(dlls)
    file(COPY ${dlls} DESTINATION ${WORK_DIR})
endif()
foreach(index constant run_time)
    set(program ${WORK_DIR}/pkg_config_consumer_${index}_index${PROGRAM_SUFFIX})
    set(definition "")
    if(index STREQUAL "run_time")
        set(definition -DRECKON_CONSUMER_RUN_TIME_INDEX)
    endif()
    run(${COMPILER} ${flags} -O2 -std=c++17 ${definition} ${SOURCE_DIR}/tests/consumer/main.cpp
        -o ${program} ${pkg_config_flags})
    run(${CMAKE_COMMAND} -E env ${library_path} ${emulator} ${program})
    check_output("the pkg-config consumer, ${index} index" "${consumer_line}")
endforeach()

# The C consumer: C99, held to -pedantic, built as the C++ consumers are (the build's flags, its
# toolchain, run the same way) by the C compiler of the build's toolchain. Its last line says
# that all its checks passed; a failed one makes it exit 1, which stops the script with what it
# printed.
function(check_c_consumer what)
    if(NOT output MATCHES "c consumer: all checks passed\r?\n$")
        message(FATAL_ERROR "${what} printed:\n${output}")
    endif()
endfunction()
if(NOT C_COMPILER)
    message(NOTICE "skipped: the C consumer; the build's toolchain has no C compiler")
    return()
endif()

# Through CMake: a project of C alone, to which the package must give whatever the library
# needs, the C++ runtime of a static one too.
set(c_link_option "")
if(C_LINK_FLAGS)
    set(c_link_option "-DCMAKE_C_STANDARD_LIBRARIES=${C_LINK_FLAGS}")
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/c_consumer -B ${WORK_DIR}/c_consumer -G ${GENERATOR}
    ${toolchain_option} ${OPTIONS} -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${FLAGS}"
    ${c_link_option} -DCMAKE_PREFIX_PATH=${root} -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/c_consumer)
if(dlls)
    file(COPY ${dlls} DESTINATION ${WORK_DIR}/c_consumer)
endif()
run(${CMAKE_COMMAND} -E env ${library_path}
    ${emulator} ${WORK_DIR}/c_consumer/c_consumer${PROGRAM_SUFFIX})
check_c_consumer("the CMake C consumer")

# Through pkg-config alone: with --static where the library is static, whose users must link
# the C++ runtime that a C compiler does not (reckon.pc's Libs.private).
file(GLOB shared_library LIST_DIRECTORIES false ${root}/${LIBDIR}/libreckon.so
    ${root}/${LIBDIR}/libreckon.dylib ${root}/${LIBDIR}/libreckon.dll.a)
set(static_option "")
set(link_flags_of_build "")
if(NOT shared_library)
    set(static_option --static)
    # A program linked with the static library is linked as the build's programs are: on
    # Windows with the compiler's runtime static, where gcc would otherwise take the DLL of the
    # C++ library that Libs.private names, which is not beside the program.
    separate_arguments(link_flags_of_build UNIX_COMMAND "${LINK_FLAGS}")
endif()
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${root}/${LIBDIR}/pkgconfig
    ${PKG_CONFIG} ${static_option} --cflags --libs reckon)
string(STRIP "${output}" c_pkg_config_flags)
separate_arguments(c_pkg_config_flags UNIX_COMMAND "${c_pkg_config_flags}")
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${root}/${LIBDIR}/pkgconfig
    ${PKG_CONFIG} --modversion reckon)
string(STRIP "${output}" version)
separate_arguments(c_link_flags UNIX_COMMAND "${C_LINK_FLAGS}")
set(c_compilers ${C_COMPILER})
if(SECOND_C_COMPILER)
    list(APPEND c_compilers ${SECOND_C_COMPILER})
endif()
foreach(compiler IN LISTS c_compilers)
    get_filename_component(name ${compiler} NAME_WE)
    set(program ${WORK_DIR}/pkg_config_c_consumer_${name}${PROGRAM_SUFFIX})
    set(link_flags "")
    if(compiler STREQUAL C_COMPILER)
        set(link_flags ${link_flags_of_build} ${c_link_flags})
    endif()
    run(${compiler} ${flags} -O2 -std=c99 -Wall -Wextra -pedantic -Werror
        "-DRECKON_EXPECTED_VERSION=\"${version}\"" ${SOURCE_DIR}/tests/c_consumer/main.c
        -o ${program} ${c_pkg_config_flags} ${link_flags})
    run(${CMAKE_COMMAND} -E env ${library_path} ${emulator} ${program})
    check_c_consumer("the pkg-config C consumer built by ${compiler}")
endforeach()

# The README's examples as a user copies them, each built with nothing but pkg-config and run:
# what they print is what the README says they print.
file(READ ${SOURCE_DIR}/README.md readme)
function(readme_example opening file)
    string(FIND "${readme}" "${opening}" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "README.md has no example that begins with ${opening}")
    endif()
    string(SUBSTRING "${readme}" ${start} -1 rest)
    string(FIND "${rest}" "\n```" end)
    string(SUBSTRING "${rest}" 0 ${end} code)
    file(WRITE ${file} "${code}\n")
endfunction()
readme_example("// app.cpp" ${WORK_DIR}/readme_app.cpp)
readme_example("/* app.c:" ${WORK_DIR}/readme_app.c)
file(WRITE ${WORK_DIR}/readme_log "ABCDEFGHIJKL 583987\nxx")
set(readme_cpp_compiler ${COMPILER})
set(readme_cpp_options -std=c++17)
set(readme_cpp_libraries ${pkg_config_flags})
set(readme_cpp_expected "13:07 Siveth, 16 of Wolf's Eye, 405.\n583987, a Siveth\n604800\n")
set(readme_c_compiler ${C_COMPILER})
set(readme_c_options -std=c99 -Wall -Wextra -pedantic -Werror)
set(readme_c_libraries ${c_pkg_config_flags} ${link_flags_of_build} ${c_link_flags})
set(readme_c_expected "13:07 Siveth, 16 of Wolf's Eye, 405.\n405/02/16 13:07 Siveth\n"
    "583987, a Siveth\nthe month is not from 1 to 12\n405/02/16 13:07 Siveth\n"
    "404/01/01 00:00 Voreth\n")
foreach(language cpp c)
    string(JOIN "" expected ${readme_${language}_expected})
    set(program ${WORK_DIR}/readme_app_${language}${PROGRAM_SUFFIX})
    run(${readme_${language}_compiler} ${flags} -O2 ${readme_${language}_options}
        ${WORK_DIR}/readme_app.${language} -o ${program} ${readme_${language}_libraries})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${library_path} ${emulator} ${program}
        INPUT_FILE ${WORK_DIR}/readme_log RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the README's ${language} example failed (${status}): ${errors}")
    endif()
    check_output("the README's ${language} example" "${expected}")
endforeach()
