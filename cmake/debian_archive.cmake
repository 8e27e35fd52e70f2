# Run by CPack on each Debian package it has made: writes the package's three members again
# with the mode 0644, owner 0 and time 0 of ar's deterministic mode. CPack gives each member the
# mode of the file it wrote, which follows the umask of the build (0664 under 002, 0600 under
# 077), and the package's bytes would follow it too. The members keep their order, which dpkg
# requires: debian-binary, then control.tar.gz, then data.tar.gz.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(members_dir ${package}.members)
    file(REMOVE_RECURSE ${members_dir})
    file(MAKE_DIRECTORY ${members_dir})
    execute_process(COMMAND ${CPACK_RECKON_AR} t ${package} OUTPUT_VARIABLE members
        COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" members "${members}")
    string(REPLACE "\n" ";" members "${members}")
    execute_process(COMMAND ${CPACK_RECKON_AR} x ${package} WORKING_DIRECTORY ${members_dir}
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${package})
    execute_process(COMMAND ${CPACK_RECKON_AR} rcD ${package} ${members}
        WORKING_DIRECTORY ${members_dir} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${members_dir})
endforeach()
