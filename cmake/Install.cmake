# SPDX-License-Identifier: GPL-2.0-or-later
# cmake --install: the program, its data set, the manual page, and what a
# desktop needs to show and start it (entry, AppStream metainfo, icons),
# named by the project's reverse-DNS id. The program goes where a
# distribution keeps games (games/ under the prefix, /usr/games in the
# package) and finds its data in ../share/vantrel beside itself; the desktop
# entry starts it by name, as /usr/games is on a desktop session's PATH.
include(GNUInstallDirs)
set(VANTREL_INSTALL_PROGRAM_DIR games CACHE STRING "Where under the prefix the program is installed")

set(VANTREL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/app.desktop.in ${VANTREL_PACKAGING_DIR}/${VANTREL_APP_ID}.desktop @ONLY)
set(VANTREL_METAINFO_SCREENSHOTS "")
foreach(scene 1 2 3 4 5)
  set(type "")
  if(scene EQUAL 1)
    set(type " type=\"default\"")
  endif()
  string(APPEND VANTREL_METAINFO_SCREENSHOTS
         "    <screenshot${type}>\n"
         "      <caption>Scene ${scene}</caption>\n"
         "      <image>${VANTREL_HOMEPAGE}/screenshots/scene${scene}.png</image>\n"
         "    </screenshot>\n")
endforeach()
configure_file(packaging/app.metainfo.xml.in ${VANTREL_PACKAGING_DIR}/${VANTREL_APP_ID}.metainfo.xml @ONLY)

# Debian wants the manual page and the changelog compressed, and the same
# bytes on every build (gzip -n leaves out the name and time).
# The manual page is written in tools/, so its target orders the work.
foreach(pair "${VANTREL_MAN_PAGE}|vantrel.6.gz|vantrel_man_page_file" "${VANTREL_PACKAGING_DIR}/changelog|changelog.gz|")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  list(GET pair 2 maker)
  add_custom_command(
    OUTPUT ${VANTREL_PACKAGING_DIR}/${name}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${source} ${VANTREL_PACKAGING_DIR}/${name}
    DEPENDS ${source} ${maker}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND VANTREL_COMPRESSED_FILES ${VANTREL_PACKAGING_DIR}/${name})
endforeach()
add_custom_target(vantrel_compressed_docs ALL DEPENDS ${VANTREL_COMPRESSED_FILES})

install(TARGETS vantrel RUNTIME DESTINATION ${VANTREL_INSTALL_PROGRAM_DIR})
install(FILES ${VANTREL_DATA_FILES} docs/Vantrel.nfo DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel)
install(FILES ${VANTREL_PACKAGING_DIR}/vantrel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VANTREL_PACKAGING_DIR}/${VANTREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VANTREL_PACKAGING_DIR}/${VANTREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VANTREL_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES packaging/copyright ${VANTREL_PACKAGING_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
