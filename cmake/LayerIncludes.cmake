# SPDX-License-Identifier: GPL-2.0-or-later
# The layer check runs as part of every build: a source that includes what
# its layer may not fails the build (see check_layer_includes.cmake). The
# sources are globbed here only so the check runs again when one changes or
# appears; the libraries themselves list their sources.
file(GLOB_RECURSE VANTREL_LAYERED_SOURCES CONFIGURE_DEPENDS
     ${VANTREL_SOURCE_ROOT}/*.h ${VANTREL_SOURCE_ROOT}/*.cpp ${VANTREL_SOURCE_ROOT}/*.inl)
set(VANTREL_LAYER_STAMP ${CMAKE_BINARY_DIR}/layer-includes.checked)
add_custom_command(
  OUTPUT ${VANTREL_LAYER_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${VANTREL_SOURCE_ROOT} -DSTAMP=${VANTREL_LAYER_STAMP}
          -P ${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake
  DEPENDS ${VANTREL_LAYERED_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake
  COMMENT "Checking the includes against the layers"
  VERBATIM)
add_custom_target(vantrel_layer_includes ALL DEPENDS ${VANTREL_LAYER_STAMP})
# Every library waits for the check, so a forbidden include stops the build
# before anything is compiled.
foreach(library vantrel_host vantrel_host_os vantrel_host_live vantrel_recording_settings vantrel_picture vantrel_host_headless vantrel_host_sdl vantrel_capture vantrel_display
        vantrel_driver_image vantrel_sound vantrel_show vantrel_scenes vantrel_options vantrel_program)
  add_dependencies(${library} vantrel_layer_includes)
endforeach()
