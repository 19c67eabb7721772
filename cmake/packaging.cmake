# The Debian package: after a Release build, `cpack -G DEB` in the build
# folder makes kuravel_<version>_<architecture>.deb of what `cmake --install`
# installs, under /usr.
set(CPACK_PACKAGE_NAME kuravel)
set(CPACK_PACKAGE_VENDOR "The Kuravel developers")
# The package's Maintainer field: a name and a mail address.
set(CPACK_PACKAGE_CONTACT "Kuravel developers <kuravel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "forwards messages between bulletin-board nets")
# The lines as the control file shows them (each at most 80 columns there);
# CPack puts a blank before every line.
set(CPACK_PACKAGE_DESCRIPTION
    "Kuravel reads the log a terminal program captured on one bulletin-board
net, decides for every message read there whether it goes to a chosen
destination net, and appends the messages that go to an upload script in
the automatic-operation format of a terminal program (WTERM, XTERM, KTap
or KTXKTBBS). kuravel is the window program, kuravel-run the same run from
the command line. All files are Shift-JIS.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# Installed with DESTDIR, so that what the install step writes into files
# (the desktop entry's Exec) names /usr and not the folder the package is
# staged in.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are in Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
