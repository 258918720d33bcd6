# Install layout: programs in bin/, the shared libraries in a folder of their own,
# lib/tarvik-controller, and a run path relative to the program, so an installed prefix
# can be moved and the programs still find libcorvane and libvelura.
#
# libcorvane and libvelura have no users outside these programs and promise no stable
# interface, so they stay out of the linker's search path: /usr/lib/tarvik-controller
# in the Debian package, where nothing else can pick them up or collide with them.
include(GNUInstallDirs)

set(TARVIK_INSTALL_LIBDIR lib/tarvik-controller)
file(RELATIVE_PATH TARVIK_BIN_TO_LIB
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
    ${CMAKE_INSTALL_PREFIX}/${TARVIK_INSTALL_LIBDIR})
set(CMAKE_INSTALL_RPATH "$ORIGIN/${TARVIK_BIN_TO_LIB}")
# The build tree keeps its own absolute run path; install replaces it.
set(CMAKE_BUILD_WITH_INSTALL_RPATH OFF)
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH OFF)

# Everything installed belongs to the component Runtime unless it says otherwise; the
# libraries' headers and unversioned links are Devel. The package holds Runtime only.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME Runtime)
