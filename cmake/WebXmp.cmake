# SPDX-License-Identifier: GPL-2.0-or-later
# libxmp for the web build, compiled from Debian's source package (unpacked
# by scripts/build-web.sh into the build tree) with the same object list as
# its own makefiles, so the browser plays the module with the very engine
# the native build links.
set(VANTREL_XMP_SOURCE_DIR "" CACHE PATH "Unpacked libxmp source package")
if(NOT EXISTS "${VANTREL_XMP_SOURCE_DIR}/src/Makefile")
  message(FATAL_ERROR "VANTREL_XMP_SOURCE_DIR must name an unpacked libxmp source (scripts/build-web.sh does this)")
endif()

# Asks make itself for the object lists of the four source makefiles.
set(_printer ${CMAKE_BINARY_DIR}/xmp-objects.mk)
file(WRITE ${_printer}
     "include src/Makefile\ninclude src/loaders/Makefile\ninclude src/loaders/prowizard/Makefile\n"
     "include src/depackers/Makefile\nprint:\n\t@echo $(OBJS) $(PROWIZARD_OBJS) $(DEPACKER_OBJS)\n")
execute_process(COMMAND make --no-print-directory -s -f ${_printer} print
                WORKING_DIRECTORY ${VANTREL_XMP_SOURCE_DIR}
                OUTPUT_VARIABLE _objects OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(_objects)
set(_sources)
foreach(object IN LISTS _objects)
  string(REGEX REPLACE "\\.o$" ".c" source "${object}")
  list(APPEND _sources ${VANTREL_XMP_SOURCE_DIR}/${source})
endforeach()

add_library(xmp_web STATIC ${_sources})
target_include_directories(xmp_web PUBLIC ${VANTREL_XMP_SOURCE_DIR}/include PRIVATE ${VANTREL_XMP_SOURCE_DIR}/src)
# What its configure script finds on a Linux system with emscripten's libc.
# XMP_SYM_VISIBILITY keeps xmp.h from including emscripten.h inside its
# extern "C" block, which C++ cannot compile.
target_compile_definitions(xmp_web PUBLIC BUILDING_STATIC XMP_SYM_VISIBILITY
                           PRIVATE HAVE_MKSTEMP HAVE_FNMATCH HAVE_UMASK HAVE_ROUND HAVE_POWF HAVE_DIRENT_H
                                   HAVE_ALLOCA_H _REENTRANT)
# Its own code, not ours: built as its makefiles build it, warnings off.
target_compile_options(xmp_web PRIVATE -O3 -w -Wno-error)
