# SPDX-License-Identifier: GPL-2.0-or-later
# Unpacks the console font at build time and turns it into a C++ byte array,
# so the program never depends on where the font lay when it was built.
add_executable(embed_bytes ${CMAKE_SOURCE_DIR}/tools/embed_bytes.cpp)

set(VANTREL_FONT_PSF ${CMAKE_BINARY_DIR}/generated/font8x16.psf)
set(VANTREL_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font8x16_data.cpp)
add_custom_command(
  OUTPUT ${VANTREL_FONT_PSF}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" ${VANTREL_FONT_FILE} ${VANTREL_FONT_PSF}
  DEPENDS ${VANTREL_FONT_FILE}
  COMMENT "Unpacking the console font"
  VERBATIM)
add_custom_command(
  OUTPUT ${VANTREL_FONT_SOURCE}
  COMMAND embed_bytes ${VANTREL_FONT_PSF} ${VANTREL_FONT_SOURCE} vantrel::kEmbeddedFontPsf
  DEPENDS embed_bytes ${VANTREL_FONT_PSF}
  COMMENT "Embedding the console font"
  VERBATIM)
