# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the page's timeline: where each phase of the show begins, from the
# phase lines of a headless run of the native program (--trace), as song
# time in milliseconds. The song starts with scene 1's first phase.
#   cmake -DPROGRAM=vantrel -DDATA=DIR -DOUTPUT=timeline.json -P timeline.cmake
execute_process(COMMAND ${PROGRAM} --headless --trace --data ${DATA}
                OUTPUT_QUIET ERROR_VARIABLE trace RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --headless --trace ended with status ${status}")
endif()
string(REGEX MATCHALL "[0-9]+\\.[0-9][0-9][0-9] s  frame [0-9]+  scene [0-9]+ phase [0-9]+" lines "${trace}")
set(phases)
set(first "")
foreach(line ${lines})
  string(REGEX MATCH "^([0-9]+)\\.([0-9]+) s  frame [0-9]+  scene ([0-9]+) phase ([0-9]+)" _ "${line}")
  math(EXPR ms "${CMAKE_MATCH_1} * 1000 + 1${CMAKE_MATCH_2} - 1000")
  if(first STREQUAL "")
    set(first ${ms})
  endif()
  math(EXPR song "${ms} - ${first}")
  list(APPEND phases "{\"scene\": ${CMAKE_MATCH_3}, \"phase\": ${CMAKE_MATCH_4}, \"ms\": ${song}}")
endforeach()
list(LENGTH phases count)
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --headless --trace reported no phase")
endif()
string(JOIN ",\n  " body ${phases})
file(WRITE ${OUTPUT} "{\"phases\": [\n  ${body}\n]}\n")
