# SPDX-License-Identifier: GPL-2.0-or-later
# cpack -G DEB: a Debian package of the install tree under /usr. Its
# library dependencies (SDL2, libxmp, libpng and what they need) are read
# from the program by dpkg-shlibdeps; ffmpeg is only recommended, as only
# --record runs it.
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_CONTACT "${VANTREL_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL ${VANTREL_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five-scene VGA show in step with its music")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantrel plays an audiovisual show of the 1990s: five scenes of full-screen\n"
    "320x200, 256-colour effects that move in step with a tracker module. It can\n"
    "also run the show headless, as fast as the computer allows, to record it as\n"
    "a video (with ffmpeg) or to study it frame by frame.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ffmpeg)
include(CPack)
