# Run by CPack on the files staged for the Debian packages: gives every directory and file the
# mode Debian wants, whatever the umask of the build (reproducible builds vary it on purpose):
# directories 0755, programs 0755, every other file 0644. The directories that the install
# makes on its way take the umask, and CPack archives each entry with the mode it has on disk.
set(directory_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE directories LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(REMOVE_ITEM directories ${files})
foreach(directory IN LISTS directories)
    file(CHMOD ${directory} PERMISSIONS ${directory_mode})
endforeach()
foreach(file IN LISTS files)
    if(file MATCHES "/bin/[^/]+$")
        file(CHMOD ${file} PERMISSIONS ${directory_mode})
    else()
        file(CHMOD ${file} PERMISSIONS ${file_mode})
    endif()
endforeach()
