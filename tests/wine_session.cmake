# Starts or stops the wine server that a run of the Windows tests shares.
#   cmake -DACTION=start|stop -DWINESERVER=... -DPREFIX=... -DEMULATOR=word|word... -P wine_session.cmake
# The first wine program of a session starts the server and the Windows services, which live as
# long as the server and keep that program's standard streams: a test's output pipe, which
# ctest would wait on for seconds after each test. Started here with nothing attached, they
# serve every test of the run; the server stays up to 30 seconds without clients, or until
# the stop.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
if(ACTION STREQUAL "start")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} ${WINESERVER} -p30
        INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
    execute_process(COMMAND ${emulator} wineboot RESULT_VARIABLE status
        INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "wineboot in ${PREFIX}: ${status}")
    endif()
else()
    # A server that has gone already is as good as stopped.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} ${WINESERVER} -k
        OUTPUT_QUIET ERROR_QUIET)
endif()
