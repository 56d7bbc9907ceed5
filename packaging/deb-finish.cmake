# Run by CPack on the staged files of the Debian package before it packs them:
# finishes them as Debian's own tools (dh_strip, dh_compress) do. The programs
# lose the compiler's notes too; the manual pages and the changelog are
# compressed with gzip -9n (no name and no time in the header, so the bytes are
# the same on every run).
file(GLOB_RECURSE staged LIST_DIRECTORIES false ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
set(programs ${staged})
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
foreach(file IN LISTS programs)
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
list(FILTER staged INCLUDE REGEX "/man/man[1-9]/[^/]+\\.[1-9]$|/doc/[^/]+/changelog$")
foreach(file IN LISTS staged)
    execute_process(COMMAND gzip -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
