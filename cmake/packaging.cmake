# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed files: `make package`, or cpack -G DEB
# in the build directory.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tictactoe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tic-Tac-Toe-Team")
set(CPACK_PACKAGE_CONTACT "Tic-Tac-Toe-Team <tictactoe@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Tic-Tac-Toe gegen den Computer / noughts and crosses against the computer")
# The long description; CPack puts the summary above it as the synopsis.
# No ASCII quotes or semicolons: CMake would take them for list syntax.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ein Spiel auf dem 3 x 3 Felder großen Brett mit deutscher Oberfläche: Sie
setzen die Kreuze, der Computer die Kreise. Die Spielstärke des Computers
ist einstellbar, und im Modus „Computer gegen Computer“ spielt er gegen
sich selbst.

A game on the 3 x 3 board with a German user interface: you place the
crosses, the computer places the circles. The computer's strength can be
set, and in the mode „Computer gegen Computer“ it plays against itself.")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the libraries the program links (Qt Widgets, Gui,
# Core, the C++ runtime). It cannot see plugins that Qt loads at run time:
# the window icon is an SVG, and only libqt6svg6's icon engine and image
# plugin can draw it, so that one is named by hand. The X11 platform plugin
# comes with libqt6gui6 itself; the native Wayland one is qt6-wayland, only
# recommended, since without it Qt opens the window through XWayland.
# Qt's German texts (context menus, the command line's help) are in
# qt6-translations-l10n, which Qt itself only recommends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG icon's plugin, Qt's German texts, and the font the window is
# drawn and tested with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Debian ships programs without their debugging symbols.
set(CPACK_STRIP_FILES ON)
# The install rules run with the prefix /usr, which puts the program into
# /usr/games as Debian's games are (data/CMakeLists.txt).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# Every Debian package carries its copyright in Debian's machine-readable
# format and its changelog, compressed. Both are made from packaging/, the
# years and the contact filled in from the changelog and the lines above.
include(GNUInstallDirs)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in
               ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${TICTAC_CHANGELOG} ${PROJECT_BINARY_DIR}/packaging/changelog COPYONLY)
tictac_gzip(${PROJECT_BINARY_DIR}/packaging/changelog)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
