# The Windows package: after a build, `cpack` in the build folder makes
# kuravel-<version>-windows-x86_64.zip, which unpacks into a folder of that
# name holding what `cmake --install` installs: the programs with the
# profiles beside them (profiles\), the help, the licences and a Japanese
# read-me. The programs find everything beside themselves, so the folder
# works wherever it is unpacked.
find_program(KURAVEL_ICONV iconv REQUIRED)

# The read-me in Shift-JIS with CR LF line ends, as every Japanese Windows
# editor opens it (Notepad before Windows 10 1903 takes a text without a
# byte-order mark for the ANSI code page), and as the program's own files
# are. It is kept in UTF-8 beside the manual pages; iconv fails the build on
# a character Shift-JIS cannot hold.
set(readme_source ${PROJECT_SOURCE_DIR}/doc/windows/README.ja.txt)
set(readme_utf8 ${CMAKE_BINARY_DIR}/windows/README.ja.txt)
set(readme ${CMAKE_BINARY_DIR}/windows/README.TXT)
configure_file(${readme_source} ${readme_utf8} @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${readme}
    COMMAND ${KURAVEL_ICONV} -f UTF-8 -t CP932 -o ${readme} ${readme_utf8}
    DEPENDS ${readme_utf8}
    COMMENT "Writing the read-me in Shift-JIS"
    VERBATIM)
add_custom_target(kuravel_windows_readme ALL DEPENDS ${readme})

install(FILES ${readme} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/doc/windows/THIRD-PARTY.txt DESTINATION .)
# The window program's guide, under the name it looks for beside itself.
install(FILES ${PROJECT_SOURCE_DIR}/ui/resources/help.html DESTINATION . RENAME kuravel.HLP)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kuravel)
set(CPACK_PACKAGE_VENDOR "The Kuravel developers")
set(CPACK_PACKAGE_FILE_NAME kuravel-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
