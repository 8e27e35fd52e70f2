# Installs the build into a fresh prefix, then builds and runs the consumer project against
# it: the installed package must be found, link, and convert a count.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCOMPILER=...
#         -DFLAGS=... [-DTOOLCHAIN=...] [-DEMULATOR=word|word...] [-DPROGRAM_SUFFIX=.exe]
#         [-DOPTIONS=-Dname=value]
#         -P install_test.cmake
# The consumer is compiled as the build was (a sanitized library needs a sanitized program,
# a cross build's library a program of the same toolchain) and run as the build's programs
# are, through the emulator if there is one.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
string(REPLACE "|" ";" emulator "${EMULATOR}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${output}")
    endif()
    set(output ${output} PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file bin/reckon${PROGRAM_SUFFIX} share/man/man1/reckon.1 include/reckon/calendar.hpp
        lib/cmake/reckon/reckon-config.cmake lib/cmake/reckon/reckon-config-version.cmake)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "the install lacks ${file}")
    endif()
endforeach()

set(toolchain_option "")
if(TOOLCHAIN)
    set(toolchain_option -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/consumer -G ${GENERATOR}
    ${toolchain_option} ${OPTIONS} -DCMAKE_CXX_COMPILER=${COMPILER} "-DCMAKE_CXX_FLAGS=${FLAGS}"
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${emulator} ${WORK_DIR}/consumer/consumer${PROGRAM_SUFFIX})
# A Windows program's printf writes its line feed as CR LF, which execute_process may or may
# not have turned back into a line feed; the end-to-end tests check those bytes.
if(PROGRAM_SUFFIX STREQUAL ".exe")
    string(REPLACE "\r\n" "\n" output "${output}")
endif()
if(NOT output STREQUAL "16 Wolf's Eye 405, 13:07, Siveth\n")
    message(FATAL_ERROR "the consumer printed: ${output}")
endif()
