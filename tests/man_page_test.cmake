# Renders the manual page with every groff warning on; any message at all fails the test.
#   cmake -DGROFF=... -DPAGE=... -P man_page_test.cmake
execute_process(COMMAND ${GROFF} -ww -z -mandoc ${PAGE} RESULT_VARIABLE status
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "groff -ww -z -mandoc ${PAGE}:\n${output}")
endif()
