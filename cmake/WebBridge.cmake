# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the page's constants of the bridge to the program
# (src/host/web/page_bridge.h): the numbers of the enums the page and the
# program pass each other, read from the C++ headers, as
# window.VantrelBridge = {Enum: {Name: number, ...}, ...}.
#   cmake -DSOURCE_ROOT=src -DOUTPUT=vantrel-bridge.js -P WebBridge.cmake
# An enum is written one enumerator a line, `Name,` or `Name = number,`,
# with comments after `//` (clang-format keeps them so); a name without a
# number is one more than the one before, as in C++.
set(ENUMS ${SOURCE_ROOT}/host/port_keys.h:PortAction ${SOURCE_ROOT}/host/web/page_bridge.h:PageRequest)
set(objects)
foreach(entry ${ENUMS})
  string(REGEX MATCH "^(.+):([A-Za-z_][A-Za-z0-9_]*)$" _ "${entry}")
  set(header ${CMAKE_MATCH_1})
  set(enum ${CMAKE_MATCH_2})
  file(READ ${header} source)
  string(REGEX MATCH "enum class ${enum} : [a-z0-9_]+ {([^}]*)}" body "${source}")
  if(body STREQUAL "")
    message(FATAL_ERROR "${header} has no enum class ${enum}")
  endif()
  string(REGEX REPLACE "//[^\n]*" "" body "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "[ \t\n]" "" body "${body}")
  string(REPLACE "," ";" names "${body}")
  set(next 0)
  set(members)
  foreach(name ${names})
    if(name MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=([0-9]+)$")
      set(name ${CMAKE_MATCH_1})
      set(next ${CMAKE_MATCH_2})
    elseif(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${header}: enum ${enum} has an enumerator this script cannot read: ${name}")
    endif()
    list(APPEND members "${name}: ${next}")
    math(EXPR next "${next} + 1")
  endforeach()
  string(JOIN ", " members ${members})
  list(APPEND objects "  ${enum}: Object.freeze({${members}})")
endforeach()
string(JOIN ",\n" objects ${objects})
file(WRITE ${OUTPUT}.new "// SPDX-License-Identifier: GPL-2.0-or-later\n"
     "// Written by the build from the program's headers (cmake/WebBridge.cmake).\n"
     "\"use strict\";\nwindow.VantrelBridge = Object.freeze({\n${objects},\n});\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
