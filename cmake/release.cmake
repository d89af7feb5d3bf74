# SPDX-License-Identifier: GPL-3.0-or-later
# The release. Its version is the project's (project() in CMakeLists.txt,
# the one place it is written); its date is that of the newest release in
# the AppStream file, which software centres show with its notes. The
# manual pages carry both. A Debian changelog beside the sources must name
# the same upstream version in its newest entry, so a release cannot leave
# the package behind.
set(tictac_metainfo ${PROJECT_SOURCE_DIR}/data/de.tictactoe.tictactoe.metainfo.xml)
set(tictac_debian_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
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

if(EXISTS ${tictac_debian_changelog})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tictac_debian_changelog})
  # The head reads "tictactoe (1.0.0-1) unstable; urgency=medium": the
  # upstream version, then Debian's revision.
  file(STRINGS ${tictac_debian_changelog} tictac_head LIMIT_COUNT 1)
  if(NOT tictac_head MATCHES "^${PROJECT_NAME} \\(([^)]+)-[^-)]+\\) ")
    message(FATAL_ERROR "${tictac_debian_changelog}: the newest entry is not one of "
                        "${PROJECT_NAME} with a Debian revision: ${tictac_head}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${tictac_debian_changelog}: the newest entry packages ${CMAKE_MATCH_1}, "
                        "the project is ${PROJECT_VERSION}")
  endif()
endif()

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
