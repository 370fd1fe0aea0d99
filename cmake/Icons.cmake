# SPDX-License-Identifier: GPL-2.0-or-later
# The program's icons, drawn by the data set builder: PNGs in a hicolor
# theme tree and a scalable SVG (installed, named by the project's id), and
# the window's icon embedded into the window host.
# VANTREL_ICON_DIR is set at the top, where the install rules read it too.
set(VANTREL_ICON_SIZES 16 24 32 48 64 128 256)
set(VANTREL_ICON_FILES ${VANTREL_ICON_DIR}/window-icon.rgba ${VANTREL_ICON_DIR}/hicolor/scalable/apps/${VANTREL_APP_ID}.svg)
foreach(size ${VANTREL_ICON_SIZES})
  list(APPEND VANTREL_ICON_FILES ${VANTREL_ICON_DIR}/hicolor/${size}x${size}/apps/${VANTREL_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${VANTREL_ICON_FILES}
  COMMAND vantrel-data-builder --icons ${VANTREL_ICON_DIR} ${VANTREL_APP_ID} ${VANTREL_ICON_SIZES}
  DEPENDS vantrel-data-builder
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(vantrel_icons ALL DEPENDS ${VANTREL_ICON_FILES})

set(VANTREL_WINDOW_ICON_SOURCE ${CMAKE_BINARY_DIR}/generated/window_icon_data.cpp)
add_custom_command(
  OUTPUT ${VANTREL_WINDOW_ICON_SOURCE}
  COMMAND embed_bytes ${VANTREL_ICON_DIR}/window-icon.rgba ${VANTREL_WINDOW_ICON_SOURCE} vantrel::kWindowIconRgba
  DEPENDS embed_bytes ${VANTREL_ICON_DIR}/window-icon.rgba
  COMMENT "Embedding the window's icon"
  VERBATIM)
target_sources(vantrel_host_sdl PRIVATE ${VANTREL_WINDOW_ICON_SOURCE})
