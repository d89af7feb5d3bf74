# SPDX-License-Identifier: GPL-3.0-or-later
# The window's pixel layout is written once, in window/layout.json: the
# window's client size at start, the side panel's width and the place (and
# where fixed, the size) of each control on the panel, keyed by the
# control's object name. The window, the tests and the benchmarks' floor
# program read it through the header generated here; the Python drivers
# read the JSON itself.
#
#   "window":    {"width", "height"}          client area at start
#   "sidePanel": {"dock": "left", "width", "controls": {NAME: CONTROL, ...}}
#   "boardView": {"dock": "fill"}              the rest of the window
#   CONTROL:     {"x", "y"}                    in the panel's coordinates; a
#                                              control without a size takes
#                                              the size of what it shows
#                [, "width", "height"]         its size
#                [, "growsWithText": true]     the size is the least; the
#                                              control grows to fit its text
#                [, "over": NAME]              it covers that control on
#                                              purpose and sits above it
#
# Each control NAME becomes the constant kName: a QRect where the size is
# given, a QPoint where only the place is.

# A whole number of pixels at the JSON path given after `json`.
function(tictac_layout_pixels out json)
  string(JSON value GET "${json}" ${ARGN})
  if(NOT value MATCHES "^-?[0-9]+$")
    string(JOIN "." where ${ARGN})
    message(FATAL_ERROR "layout.json: ${where} is \"${value}\", not a whole number of pixels")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Whether the member exists at the JSON path given after `json`.
function(tictac_layout_has out json)
  string(JSON type ERROR_VARIABLE missing TYPE "${json}" ${ARGN})
  if(missing)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(tictac_layout_expect_dock json member dock)
  string(JSON value GET "${json}" ${member} dock)
  if(NOT value STREQUAL dock)
    # The window docks the panel on the left and gives the board the rest;
    # it builds no other arrangement.
    message(FATAL_ERROR "layout.json: ${member}.dock is \"${value}\"; the window knows only \"${dock}\"")
  endif()
endfunction()

# Reads JSON_FILE and writes HEADER from TEMPLATE, rewriting it only when its
# text changes; a change to the JSON runs the configure step again.
function(tictac_generate_layout json_file template header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json_file})
  file(READ ${json_file} json)

  tictac_layout_pixels(TICTAC_LAYOUT_WINDOW_WIDTH "${json}" window width)
  tictac_layout_pixels(TICTAC_LAYOUT_WINDOW_HEIGHT "${json}" window height)
  tictac_layout_pixels(TICTAC_LAYOUT_PANEL_WIDTH "${json}" sidePanel width)
  tictac_layout_expect_dock("${json}" sidePanel left)
  tictac_layout_expect_dock("${json}" boardView fill)

  string(JSON count LENGTH "${json}" sidePanel controls)
  if(count EQUAL 0)
    message(FATAL_ERROR "layout.json: sidePanel.controls is empty")
  endif()
  math(EXPR last "${count} - 1")
  set(names "")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${json}" sidePanel controls ${i})
    list(APPEND names ${name})
  endforeach()

  set(constants "")
  set(table "")
  foreach(name IN LISTS names)
    if(NOT name MATCHES "^[a-z][A-Za-z0-9]*$")
      message(FATAL_ERROR "layout.json: \"${name}\" is not a control's object name (lowerCamel)")
    endif()
    string(SUBSTRING ${name} 0 1 first)
    string(SUBSTRING ${name} 1 -1 rest)
    string(TOUPPER ${first} first)
    set(constant k${first}${rest})
    set(at sidePanel controls ${name})

    tictac_layout_pixels(x "${json}" ${at} x)
    tictac_layout_pixels(y "${json}" ${at} y)
    tictac_layout_has(has_width "${json}" ${at} width)
    tictac_layout_has(has_height "${json}" ${at} height)
    if(NOT has_width STREQUAL has_height)
      message(FATAL_ERROR "layout.json: ${name} has a width or a height, not both")
    endif()

    set(grows false)
    tictac_layout_has(has_grows "${json}" ${at} growsWithText)
    if(has_grows)
      string(JSON grows GET "${json}" ${at} growsWithText)
      if(grows STREQUAL "ON")
        set(grows true)
      elseif(grows STREQUAL "OFF")
        set(grows false)
      else()
        message(FATAL_ERROR "layout.json: ${name}.growsWithText is neither true nor false")
      endif()
      if(grows AND NOT has_width)
        message(FATAL_ERROR "layout.json: ${name} grows with its text but has no least size")
      endif()
    endif()

    set(over nullptr)
    tictac_layout_has(has_over "${json}" ${at} over)
    if(has_over)
      string(JSON below GET "${json}" ${at} over)
      if(NOT below IN_LIST names OR below STREQUAL name)
        message(FATAL_ERROR "layout.json: ${name} is over \"${below}\", which is no other control")
      endif()
      set(over "\"${below}\"")
    endif()

    if(has_width)
      tictac_layout_pixels(width "${json}" ${at} width)
      tictac_layout_pixels(height "${json}" ${at} height)
      string(APPEND constants "inline constexpr QRect ${constant}{${x}, ${y}, ${width}, ${height}};\n")
      set(geometry ${constant})
    else()
      string(APPEND constants "inline constexpr QPoint ${constant}{${x}, ${y}};\n")
      set(geometry "QRect(${constant}, QSize(0, 0))")
    endif()
    string(APPEND table "    {\"${name}\", ${geometry}, ${grows}, ${over}},\n")
  endforeach()

  set(TICTAC_LAYOUT_CONSTANTS "${constants}")
  set(TICTAC_LAYOUT_TABLE "${table}")
  set(TICTAC_LAYOUT_COUNT ${count})
  configure_file(${template} ${header} @ONLY)
endfunction()
