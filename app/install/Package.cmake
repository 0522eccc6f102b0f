# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of what `cmake --install` installs: `cpack -G DEB` in
# the build directory writes board_<version>_<arch>.deb. Its dependencies on
# shared libraries are computed by dpkg-shlibdeps from the program itself.
set(BOARD_PACKAGE_MAINTAINER "Seed 963cdffd maintainers <maintainers@users.noreply.c-seed-963cdffd.example>"
  CACHE STRING "Maintainer of the Debian package: a name and an e-mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME board)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shape a board outline and print it at full size")
# Lines of at most 80 characters, as Debian shows them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "For people who build boards by hand: shape a symmetric board outline with\n"
  "seven sliders, read its length and widths in millimetres, look at it\n"
  "magnified, keep designs in a catalogue file and print the outline at full\n"
  "size across several sheets to cut a template. The outline also exports at\n"
  "true size as SVG, DXF or PDF, from the window or from a script.")
set(CPACK_PACKAGE_CONTACT "${BOARD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for DejaVu Sans; any sans-serif face works.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(GNUInstallDirs)
# A native package's changelog, compressed as Debian keeps it; written by
# hand for each release (its entry's version and date are the release's).
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in changelog @ONLY)
add_custom_command(OUTPUT changelog.gz
  COMMAND gzip -9nc changelog > changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(board_changelog ALL DEPENDS changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/board)

include(CPack)
