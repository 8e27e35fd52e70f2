# Run by CPack on the files staged for the Debian packages: strips them as Debian's dh_strip
# does, which CPack's own stripping does not. The program loses its .comment and .note
# sections; the static library its debugging symbols, those sections, and the compiler's
# link-time-optimisation form (it keeps machine code beside it), so that it serves every
# compiler and linker alike.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(file MATCHES "/bin/[^/]+$")
        set(options --remove-section=.comment --remove-section=.note)
    elseif(file MATCHES "\\.a$")
        set(options --strip-debug --remove-section=.comment --remove-section=.note
            "--remove-section=.gnu.lto_*" "--remove-section=.gnu.debuglto_*"
            --strip-symbol=__gnu_lto_v1 --strip-symbol=__gnu_lto_slim
            --enable-deterministic-archives)
    else()
        continue()
    endif()
    execute_process(COMMAND ${CPACK_STRIP_COMMAND} ${options} ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
