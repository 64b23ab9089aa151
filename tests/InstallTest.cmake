# Installs the build into a scratch DESTDIR and starts the installed game from an unrelated working
# directory: it must find its own copy of the content beside its binary, not the source tree.
#   cmake -DBUILD_DIR=... -DSTAGE=... -DVERSION=... -P InstallTest.cmake
foreach(var BUILD_DIR STAGE VERSION)
  if(NOT ${var})
    message(FATAL_ERROR "InstallTest.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}/root ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

set(usr ${STAGE}/root/usr)
foreach(file bin/kestrix share/kestrix/config/sections.json share/kestrix/config/guns.json
             share/applications/kestrix.desktop share/metainfo/io.github.kestrix.Kestrix.metainfo.xml
             share/icons/hicolor/scalable/apps/kestrix.svg share/icons/hicolor/16x16/apps/kestrix.png
             share/icons/hicolor/512x512/apps/kestrix.png share/man/man6/kestrix.6.gz)
  if(NOT EXISTS ${usr}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
file(GLOB_RECURSE stray RELATIVE ${usr}/share/kestrix ${usr}/share/kestrix/*)
list(FILTER stray EXCLUDE REGEX "\\.json$")
list(FILTER stray INCLUDE REGEX ".")
if(stray)
  message(FATAL_ERROR "the installed content holds files the game never reads: ${stray}")
endif()
if(EXISTS ${usr}/share/kestrix/replays)
  message(FATAL_ERROR "the stored replays are test data and stay out of the install")
endif()

# Runs the installed binary from ${STAGE}/elsewhere; sets out, err and rc.
macro(run_installed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=KESTRIX_ASSETS SDL_VIDEODRIVER=offscreen
                          SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ${usr}/bin/kestrix ${ARGN}
                  WORKING_DIRECTORY ${STAGE}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

run_installed(--version)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "kestrix ${VERSION}\n")
  message(FATAL_ERROR "installed kestrix --version: exit ${rc}, '${out}' ${err}")
endif()

run_installed(--headless --scene game --frames 1 --data-dir ${STAGE}/data)
if(NOT rc EQUAL 0 OR NOT out MATCHES "ran 1 frames of 'Game'")
  message(FATAL_ERROR "installed kestrix, one headless frame of a run: exit ${rc}\n${out}\n${err}")
endif()

# The run above read the installed copy: spoil it and the same start names that copy.
file(WRITE ${usr}/share/kestrix/config/sections.json "{")
run_installed(content check)
if(rc EQUAL 0 OR NOT "${out}${err}" MATCHES "${usr}/share/kestrix/config/sections.json")
  message(FATAL_ERROR "the installed game did not read its installed content: exit ${rc}\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${STAGE})
