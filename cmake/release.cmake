# SPDX-License-Identifier: GPL-3.0-or-later
# The release. Its version is the project's (project() in CMakeLists.txt,
# the one place it is written); its date is that of the newest release in
# the AppStream file, which software centres show with its notes. The
# manual pages carry both. Nothing here reads debian/: a distribution's
# packaging may repack or renumber as it likes, and CI checks that
# debian/changelog keeps up (packaging/check-version).
set(tictac_metainfo ${PROJECT_SOURCE_DIR}/data/de.tictactoe.tictactoe.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tictac_metainfo})

file(READ ${tictac_metainfo} tictac_metainfo_text)
if(NOT tictac_metainfo_text MATCHES "<release version=\"([^\"]+)\" date=\"([0-9-]+)\"")
  message(FATAL_ERROR "${tictac_metainfo}: no <release version=... date=...>")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${tictac_metainfo}: the newest release is ${CMAKE_MATCH_1}, the project "
                      "${PROJECT_VERSION}; a release starts with its entry there")
endif()
set(TICTAC_RELEASE_DATE ${CMAKE_MATCH_2})

# Compresses FILE, a file in the build tree, into FILE.gz when building, as
# Debian wants documentation compressed: at the best level, and without the
# file's name and time stamp, so the same text always gives the same bytes.
function(tictac_gzip file)
  file(RELATIVE_PATH name ${PROJECT_BINARY_DIR} ${file})
  string(MAKE_C_IDENTIFIER "${name}" target)
  add_custom_command(OUTPUT ${file}.gz
                     COMMAND gzip -9nkf ${file}
                     DEPENDS ${file}
                     COMMENT "Compressing ${name}"
                     VERBATIM)
  add_custom_target(gzip_${target} ALL DEPENDS ${file}.gz)
endfunction()
