# SPDX-License-Identifier: GPL-2.0-or-later
# cmake --install: the program, its data set, the manual page, and what a
# desktop needs to show and start it (entry, AppStream metainfo, icons).
# The program finds the data in ../share/vantrel beside itself.
include(GNUInstallDirs)

install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VANTREL_DATA_FILES} docs/Vantrel.nfo DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel)
install(FILES ${VANTREL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/vantrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/vantrel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VANTREL_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
