# Lists the DLLs a Windows program imports and fails on any that is not part of Windows itself
# (the C runtime msvcrt.dll and the system's own libraries), such as libstdc++-6.dll,
# libgcc_s_seh-1.dll or libwinpthread-1.dll.
#   cmake -DOBJDUMP=... -DPROGRAM=... -P imports_test.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE headers
    ERROR_VARIABLE headers)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM}:\n${headers}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "no imports found in ${PROGRAM}:\n${headers}")
endif()
set(system_dlls kernel32.dll msvcrt.dll ucrtbase.dll advapi32.dll user32.dll ntdll.dll)
foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
        message(FATAL_ERROR "${PROGRAM} imports ${dll}, which Windows does not have")
    endif()
    message(STATUS "imports ${dll}")
endforeach()
