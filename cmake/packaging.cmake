# Installation and the Debian package. `cmake --install` puts the program, its command
# line (hexopal-cli), its menu entry, its icon and its AppStream metainfo under the
# prefix; ./scripts/package turns the same install into a .deb with CPack.

include(GNUInstallDirs)

# The window icon is the application icon, compiled into the program.
target_sources(hexopal PRIVATE app/hexopal.qrc)

set(HEXOPAL_APP_ID io.github.hexopal.Hexopal)
install(TARGETS hexopal hexopal-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS hexopal-metafile-render RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR})
install(FILES packaging/hexopal.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/hexopal.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/${HEXOPAL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexopal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Read the colour of a pixel and copy C++ tests of it")
set(CPACK_PACKAGE_DESCRIPTION
  "Hexopal opens a BMP, ICO, EMF or WMF picture or grabs the top-left 1024x768 area of\n\
the screen; a press on a pixel shows its colour as a TColor number with X, Y, red,\n\
green and blue, a 9x9 grid of its neighbours, and copy buttons that put C++\n\
declarations and tests of the point on the clipboard.")
set(CPACK_PACKAGE_CONTACT "Hexopal developers <hexopal@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the program links come from dpkg-shlibdeps. What it only loads at run
# time is named here: the SVG plugins, which draw the window icon, the condensed
# DejaVu face, without which the window's captions do not fit their controls, the URW
# fonts, without which the WMF library cannot start and draws no metafile, and Qt's
# Wayland platform, without which it runs under XWayland on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-dejavu-extra, fonts-urw-base35, qt6-wayland")
# Under Wayland the screen is taken through the desktop portal, a service of the desktop
# (GNOME and KDE bring theirs); the program itself only talks D-Bus to it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-desktop-portal")
include(CPack)

# The installed tree: program, menu entry, icon and metainfo, checked by their validators.
if(HEXOPAL_TESTS)
  add_test(NAME install_tree COMMAND ${CMAKE_SOURCE_DIR}/packaging/check-install ${CMAKE_BINARY_DIR})
  set_tests_properties(install_tree PROPERTIES SKIP_RETURN_CODE 77)
endif()
