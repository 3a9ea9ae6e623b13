# The Debian package, made by `make package` (CPack).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kubrano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kubrano developers <kubrano@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small falling-blocks puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
  "Pieces of four cells enter a well of eight columns and twenty rows one at a
time and fall. The player moves them sideways, turns them a quarter either way
and drops them; a preview shows the next piece. A completely filled row is
crossed out and removed, and the rows above move down.

Every piece that comes to rest scores 100 points, and clearing rows scores 800
times the square of the rows cleared at once. The game speeds up as it goes on
and ends when the stack reaches the top. It plays with the keyboard or a
joystick, on X11 and on Wayland.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL is loaded at run time (2.0.16 brought SDL_TLSCleanup), so no library
# dependency shows it. The menu's German key names are the program's own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.16)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")
include(CPack)
