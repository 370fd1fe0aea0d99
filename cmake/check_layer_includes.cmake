# SPDX-License-Identifier: GPL-2.0-or-later
# Checks every include of the sources against the layers:
#
#   cmake -DSOURCE_ROOT=<src> [-DSTAMP=<file>] -P check_layer_includes.cmake
#
# A folder may include its own headers and those of the folders listed for
# it, nothing else; SDL only in host/sdl, libxmp only in sound, libpng only
# in host; the operating system's process, signal and file-descriptor
# headers nowhere in the emulated PC and the show (their child processes
# and signals are host/'s). Prints each forbidden include and fails; writes STAMP when all
# are allowed.
cmake_minimum_required(VERSION 3.25)

set(below_host host)
set(allowed_host ${below_host})
set(allowed_host/os ${below_host} host/os)
set(allowed_host/live ${below_host} host/live)
set(allowed_host/picture ${below_host} host/os host/picture)
set(allowed_host/headless ${below_host} host/os host/live host/headless)
set(allowed_host/sdl ${below_host} host/os host/live host/picture host/sdl)
set(allowed_host/capture ${below_host} host/os host/picture host/capture)
set(allowed_host/web ${below_host} host/live host/picture host/web)
set(allowed_display ${below_host} display)
set(allowed_sound ${below_host} host/os display sound)
set(allowed_show ${below_host} display sound show)
set(allowed_scenes ${below_host} display sound show scenes)
set(allowed_program ${below_host} host/os host/live host/picture display sound show scenes program host/sdl host/headless host/capture host/web)

# System headers that belong to one folder.
set(library_headers "^SDL[^/]*\\.h$|^SDL2/" "^xmp\\.h$" "^png\\.h$")
set(library_folders host/sdl sound host/picture)
set(platform_headers "^unistd\\.h$|^sys/|^signal\\.h$|^fcntl\\.h$|^poll\\.h$")
set(platform_free_folders display sound show scenes)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*.h ${SOURCE_ROOT}/*.cpp ${SOURCE_ROOT}/*.inl)
list(SORT sources)

set(forbidden 0)
foreach(source ${sources})
  get_filename_component(folder ${source} DIRECTORY)
  if(NOT DEFINED allowed_${folder})
    message("forbidden include: ${source} lies in ${folder}/, which is no layer")
    math(EXPR forbidden "${forbidden} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(kind ${CMAKE_MATCH_1})
    set(header ${CMAKE_MATCH_2})
    if(kind STREQUAL "<")
      foreach(pattern folder_of_library IN ZIP_LISTS library_headers library_folders)
        if(header MATCHES "${pattern}" AND NOT folder STREQUAL folder_of_library)
          message("forbidden include: ${source} includes <${header}> (only ${folder_of_library}/ may)")
          math(EXPR forbidden "${forbidden} + 1")
        endif()
      endforeach()
      if(header MATCHES "${platform_headers}" AND folder IN_LIST platform_free_folders)
        message("forbidden include: ${source} includes <${header}> (processes and signals are host/'s)")
        math(EXPR forbidden "${forbidden} + 1")
      endif()
      continue()
    endif()
    get_filename_component(target ${header} DIRECTORY)
    if(NOT target)
      # A header beside the source is found without its folder; name it anyway.
      message("forbidden include: ${source} includes \"${header}\" without its folder")
      math(EXPR forbidden "${forbidden} + 1")
    elseif(NOT target IN_LIST allowed_${folder})
      string(REPLACE ";" ", " may "${allowed_${folder}}")
      message("forbidden include: ${source} includes \"${header}\" (${folder}/ may include ${may})")
      math(EXPR forbidden "${forbidden} + 1")
    endif()
  endforeach()
endforeach()

if(forbidden GREATER 0)
  message(FATAL_ERROR "layer check: ${forbidden} forbidden includes")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
