# Install layout: programs in bin/, the shared libraries in lib/ (GNU directory names),
# and a run path relative to the program, so an installed prefix can be moved and the
# programs still find libcorvane and libvelura beside them.
include(GNUInstallDirs)

file(RELATIVE_PATH TARVIK_BIN_TO_LIB
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set(CMAKE_INSTALL_RPATH "$ORIGIN/${TARVIK_BIN_TO_LIB}")
# The build tree keeps its own absolute run path; install replaces it.
set(CMAKE_BUILD_WITH_INSTALL_RPATH OFF)
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH OFF)
