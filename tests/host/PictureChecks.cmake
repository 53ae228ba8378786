# Checks of what a picture the game wrote shows, read through the image tool
# (tools/image: probe, panel, diff). Include after setting IMAGE to the tool.
# Each expect_* ends the script with a message naming the picture.

# The facts of a picture (or of RECT in it) as <prefix>_colours, _dark and
# _light (lowest and highest luma) and, with MATCH RRGGBB,TOLERANCE,
# _match, _x and _y (the matching pixels' count and whole-pixel centre).
function(picture_probe prefix png)
  cmake_parse_arguments(ARG "" "RECT;MATCH" "" ${ARGN})
  set(args probe ${png})
  if(ARG_RECT)
    list(APPEND args --rect ${ARG_RECT})
  endif()
  if(ARG_MATCH)
    list(APPEND args --match ${ARG_MATCH})
  endif()
  execute_process(COMMAND ${IMAGE} ${args} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "no picture to read in ${png}: ${err}")
  endif()
  string(REGEX MATCH "colours ([0-9]+)\nluma ([0-9]+) ([0-9]+)" facts "${out}")
  set(${prefix}_colours ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${prefix}_dark ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(${prefix}_light ${CMAKE_MATCH_3} PARENT_SCOPE)
  if(ARG_MATCH)
    string(REGEX MATCH "match ([0-9]+) centre ([0-9]+)[.0-9]*,([0-9]+)" facts "${out}")
    set(${prefix}_match ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${prefix}_x ${CMAKE_MATCH_2} PARENT_SCOPE)
    set(${prefix}_y ${CMAKE_MATCH_3} PARENT_SCOPE)
  endif()
endfunction()

# The sample village with its HUD: 16 colours or more, and the day dial's
# light upper half at the top right (about 1,100 pixels).
function(expect_village png)
  picture_probe(whole ${png})
  picture_probe(dial ${png} RECT 400,0,480,75 MATCH F8E490,24)
  if(whole_colours LESS 16 OR dial_match LESS 500)
    message(FATAL_ERROR "${png} is not the village with its HUD: ${whole_colours} colours, ${dial_match} dial pixels")
  endif()
endfunction()

# A light text panel around X,Y holding LINES lines of text, none of them
# crossing its top, right or bottom edge (a text that runs past its box
# does). With CURSOR K the choice mark's centre lies on answer K, the
# answers being the last two lines.
function(expect_text_panel png x y lines)
  cmake_parse_arguments(ARG "" "CURSOR" "" ${ARGN})
  execute_process(COMMAND ${IMAGE} panel ${png} ${x},${y} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "${png}: no text box at ${x},${y}: ${err}")
  endif()
  string(REGEX MATCH "edges ([0-9]+) ([0-9]+) ([0-9]+) [0-9]+" edges "${out}")
  if(NOT CMAKE_MATCH_1 EQUAL 0 OR NOT CMAKE_MATCH_2 EQUAL 0 OR NOT CMAKE_MATCH_3 EQUAL 0)
    message(FATAL_ERROR "${png}: the text runs over its box's edge (top, right, bottom, left):\n${out}")
  endif()
  string(REGEX MATCH "lines([ 0-9-]*)" found "${out}")
  string(STRIP "${CMAKE_MATCH_1}" bands)
  string(REPLACE " " ";" bands "${bands}")
  list(LENGTH bands count)
  if(NOT count EQUAL lines)
    message(FATAL_ERROR "${png}: ${count} lines of text in the box, not ${lines}:\n${out}")
  endif()
  if(DEFINED ARG_CURSOR)
    math(EXPR answer "${lines} - 2 + ${ARG_CURSOR}")
    list(GET bands ${answer} band)
    string(REPLACE "-" ";" band "${band}")
    list(GET band 0 top)
    list(GET band 1 bottom)
    string(REGEX MATCH "mark ([0-9]+) centre [0-9.]+,([0-9]+)" mark "${out}")
    if(CMAKE_MATCH_1 LESS 50 OR CMAKE_MATCH_2 LESS top OR NOT CMAKE_MATCH_2 LESS bottom)
      message(FATAL_ERROR "${png}: the choice mark is not on answer ${ARG_CURSOR} (rows ${top}-${bottom}):\n${out}")
    endif()
  endif()
endfunction()

# Every rectangle holds text readable on its ground: its darkest and
# lightest pixels lie 100 or more apart in luma.
function(expect_readable png)
  foreach(rect ${ARGN})
    picture_probe(area ${png} RECT ${rect})
    math(EXPR contrast "${area_light} - ${area_dark}")
    if(contrast LESS 100)
      message(FATAL_ERROR "${png}: the text in ${rect} is hard to read (luma ${area_dark} to ${area_light})")
    endif()
  endforeach()
endfunction()

# The key help bar at the bottom keeps its help line and its key line apart:
# no white text in the gap between the help line's box (ending at x 264) and
# the key line's (starting at x 268), where one runs into the other.
function(expect_help_bar_apart png)
  picture_probe(gap ${png} RECT 264,250,268,270 MATCH FFFFFF,60)
  if(gap_match GREATER 0)
    message(FATAL_ERROR "${png}: the help line and the key line run into each other (${gap_match} text pixels "
                        "between them)")
  endif()
endfunction()

# The figures the quest HUD's target counter shows in RECT ("0/3"), read
# glyph by glyph: each glyph of the counter's yellow ink is the digit or
# slash of the HUD font whose ink it matches best, "?" when none lies within
# a tenth of its cells (a glyph of another size, or covered by something).
set(hud_figure_glyphs
    "0=.####./.#..#./##..##/#..###/#..#.#/#....#/#.#..#/###..#/##..##/.#..#./.####."
    "1=.##/###/..#/..#/..#/..#/..#/..#/..#/..#/..#"
    "2=.####./##..##/#....#/.....#/....##/...##./..##../.##.../##..../##..../######"
    "3=.####./##..##/.....#/.....#/....##/..###./....##/.....#/#....#/##..##/.####."
    "/=.....#/....../....#./....#./...#../...#../..#.../..#.../.#..../.#..../#...../#.....")
function(picture_read_hud_figures var png rect)
  execute_process(COMMAND ${IMAGE} glyphs ${png} --rect ${rect} --match F0D860,70 RESULT_VARIABLE ran
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "no picture to read in ${png}: ${err}")
  endif()
  string(REGEX MATCHALL "glyph [0-9,]+ [#./]+" glyphs "${out}")
  set(text "")
  foreach(glyph ${glyphs})
    string(REGEX REPLACE "glyph [0-9,]+ " "" bits "${glyph}")
    string(LENGTH "${bits}" length)
    set(best "?")
    math(EXPR allowed "${length} / 10")
    foreach(entry ${hud_figure_glyphs})
      string(SUBSTRING "${entry}" 0 1 name)
      string(SUBSTRING "${entry}" 2 -1 known)
      glyph_cells_apart(differ "${bits}" "${known}")
      if(NOT differ LESS 0 AND differ LESS_EQUAL allowed)
        set(best "${name}")
        set(allowed ${differ})
      endif()
    endforeach()
    string(APPEND text "${best}")
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# The glyphs of COLOUR in RECT as a list of their bitmaps.
function(glyph_bitmaps var png rect colour)
  execute_process(COMMAND ${IMAGE} glyphs ${png} --rect ${rect} --match ${colour} OUTPUT_VARIABLE found)
  string(REGEX MATCHALL "glyph [0-9,]+ [#./]+" glyphs "${found}")
  set(bitmaps "")
  foreach(glyph ${glyphs})
    string(REGEX REPLACE "glyph [0-9,]+ " "" bits "${glyph}")
    list(APPEND bitmaps "${bits}")
  endforeach()
  set(${var} "${bitmaps}" PARENT_SCOPE)
endfunction()

# How many cells two glyph bitmaps differ in; -1 when their sizes differ or
# they are empty.
function(glyph_cells_apart var a b)
  string(LENGTH "${a}" a_length)
  string(LENGTH "${b}" b_length)
  set(${var} -1 PARENT_SCOPE)
  if(NOT a_length EQUAL b_length OR a_length EQUAL 0)
    return()
  endif()
  set(differ 0)
  math(EXPR last "${a_length} - 1")
  foreach(i RANGE ${last})
    string(SUBSTRING "${a}" ${i} 1 ca)
    string(SUBSTRING "${b}" ${i} 1 cb)
    if(NOT ca STREQUAL cb)
      math(EXPR differ "${differ} + 1")
    endif()
  endforeach()
  set(${var} ${differ} PARENT_SCOPE)
endfunction()

# Whether two glyph bitmaps of glyph_bitmaps are the same glyph: of one size,
# at most a tenth of their cells apart (a glyph drawn at another sub-pixel
# place differs in a few edge cells).
function(glyphs_match var a b)
  glyph_cells_apart(differ "${a}" "${b}")
  string(LENGTH "${a}" length)
  math(EXPR allowed "${length} / 10")
  if(NOT differ LESS 0 AND differ LESS_EQUAL allowed)
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Whether two pictures differ inside a rectangle.
function(pictures_differ out a b rect)
  execute_process(COMMAND ${IMAGE} diff ${a} ${b} --rect ${rect} RESULT_VARIABLE ran OUTPUT_VARIABLE diff)
  string(REGEX MATCH "differ ([0-9]+)" found "${diff}")
  if(NOT ran EQUAL 0 OR NOT found)
    message(FATAL_ERROR "cannot compare ${a} and ${b}: ${diff}")
  endif()
  if(CMAKE_MATCH_1 GREATER 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
