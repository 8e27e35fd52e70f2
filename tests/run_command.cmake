# Shared by the test scripts that build and run other projects: run(COMMAND...) runs a command,
# stops the script with the command and its output if it fails, and otherwise leaves what it
# printed (standard output and error together) in `output`.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${output}")
    endif()
    set(output ${output} PARENT_SCOPE)
endfunction()
