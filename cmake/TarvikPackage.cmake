# The Debian package (scripts/package.sh): everything of the component Runtime under
# /usr, with the dependencies worked out by dpkg-shlibdeps from the programs and
# libraries themselves and the debug information split off into a -dbgsym package.
#   cpack -G DEB --config BUILD/CPackConfig.cmake
set(TARVIK_PACKAGE_MAINTAINER
    "TarvikController maintainers <maintainers@users.noreply.c-seed-3b108c85.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik-controller)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TARVIK_PACKAGE_MAINTAINER}")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Runtime;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME tarvik-controller)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVIK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The first line is the synopsis; CPack indents the rest as the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"configure and drive Tarvik servo grippers over Modbus
TarvikController configures, moves and monitors Tarvik electric servo
grippers over Modbus RTU on a serial line, Modbus TCP and RTU frames over
TCP: parameters, motion programs, live status, alarms and charts,
parameter files and firmware updates.
.
The package also holds tarvikctl, the same device work from a shell for
production lines and service over SSH, tarvik-sim, a virtual gripper for
trying both without hardware, and a udev rule for common USB to RS-485
adapters.")

# Depends: the shared libraries the programs and libraries link, as dpkg-shlibdeps
# finds them. Qt loads its SQLite driver and the SVG image and icon plugins (the
# program's icons) at run time, which no linker sees, so those two are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${TARVIK_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6")
# Qt's own Chinese texts and a font with Chinese characters for the Chinese interface;
# Qt's PostgreSQL driver for a plant database of the write history (without it the
# history stays in the station's own file).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk, libqt6sql6-psql")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
