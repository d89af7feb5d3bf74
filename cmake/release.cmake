# SPDX-License-Identifier: GPL-3.0-or-later
# The release as packaging/changelog records it, in Debian's changelog
# format. Its newest entry names this version and its date; the manual
# pages, the copyright years and the AppStream release are checked against
# it here, so a release is made by adding an entry, not by editing dates in
# several files.
set(TICTAC_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set(tictac_metainfo ${PROJECT_SOURCE_DIR}/data/de.tictactoe.tictactoe.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${TICTAC_CHANGELOG} ${tictac_metainfo})

# Entry heads read "tictactoe (1.0.0) unstable; urgency=medium", trailers
# " -- Name <address>  Tue, 15 Dec 2026 12:00:00 +0000".
file(STRINGS ${TICTAC_CHANGELOG} tictac_heads REGEX "^[^ ]+ \\(")
file(STRINGS ${TICTAC_CHANGELOG} tictac_trailers REGEX "^ -- ")
list(GET tictac_heads 0 tictac_newest)
if(NOT tictac_newest MATCHES "^${PROJECT_NAME} \\(([^)]+)\\)")
  message(FATAL_ERROR "${TICTAC_CHANGELOG}: the newest entry is not one of ${PROJECT_NAME}: ${tictac_newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${TICTAC_CHANGELOG}: the newest entry is version ${CMAKE_MATCH_1}, "
                      "the project is ${PROJECT_VERSION}; a release starts with its changelog entry")
endif()

set(tictac_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(tictac_years)
set(TICTAC_RELEASE_DATE)
foreach(trailer IN LISTS tictac_trailers)
  if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${TICTAC_CHANGELOG}: a trailer without an RFC 5322 date: ${trailer}")
  endif()
  list(APPEND tictac_years ${CMAKE_MATCH_3})
  if(NOT TICTAC_RELEASE_DATE)  # the newest entry comes first
    list(FIND tictac_months ${CMAKE_MATCH_2} tictac_month)
    math(EXPR tictac_month "${tictac_month} + 1")
    string(LENGTH "${tictac_month}" tictac_digits)
    if(tictac_digits EQUAL 1)
      set(tictac_month 0${tictac_month})
    endif()
    set(tictac_day ${CMAKE_MATCH_1})
    string(LENGTH "${tictac_day}" tictac_digits)
    if(tictac_digits EQUAL 1)
      set(tictac_day 0${tictac_day})
    endif()
    set(TICTAC_RELEASE_DATE ${CMAKE_MATCH_3}-${tictac_month}-${tictac_day})
  endif()
endforeach()
if(NOT TICTAC_RELEASE_DATE)
  message(FATAL_ERROR "${TICTAC_CHANGELOG}: no entry trailer")
endif()

# "2026", or "2026-2028" once releases span years.
list(SORT tictac_years)
list(GET tictac_years 0 tictac_first_year)
list(GET tictac_years -1 tictac_last_year)
set(TICTAC_COPYRIGHT_YEARS ${tictac_first_year})
if(NOT tictac_last_year STREQUAL tictac_first_year)
  set(TICTAC_COPYRIGHT_YEARS ${tictac_first_year}-${tictac_last_year})
endif()

# Software centres show the AppStream release list; its newest release is
# the one the changelog names.
file(READ ${tictac_metainfo} tictac_metainfo_text)
if(NOT tictac_metainfo_text MATCHES "<release version=\"([^\"]+)\" date=\"([^\"]+)\"")
  message(FATAL_ERROR "${tictac_metainfo}: no <release version=... date=...>")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION OR NOT CMAKE_MATCH_2 STREQUAL TICTAC_RELEASE_DATE)
  message(FATAL_ERROR "${tictac_metainfo}: the newest release is ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2}, "
                      "the changelog's is ${PROJECT_VERSION} of ${TICTAC_RELEASE_DATE}")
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
