# The own village's situation and the own card's booklet on the sample
# disc: a slot from a named new game's image (dumped at frame 1,419 of
# title_new_game_script.txt) with the kitchen record's second grade at 1
# (9,632 + 67,153: the skill page is in the booklet), exhibit 2501 in the
# village's set B (9,632 + 70,408), on the own card (the album's at
# 146,168 + 91,200) one race counter (area 0, length 0, one set, first
# place, card offset 126) and the fortune 1000 (offset 580); the story
# cleared with its ending days over (progress head at 93,860, bytes 3 and
# 268) and flag 974 (flag bytes at 94,148, bit 6 of byte 121); 4,321
# money; day 2 (the new game's cats work from the day after they joined);
# and two facilities built at level 1, open today, each with one
# production list entry: type 0 (67,616) with 20 units to work and
# 1,234,567 made since the start, type 5 (68,696) with 345 (level at 0,
# units at 2, committed at 40, open at 42, highest at 56, list at 64). pamphlet_script.txt opens the situation
# from START and turns its page, then opens the booklet and turns it with R.
# Each picture is read for what it shows:
#   situation-p1.png: the village's name with its suffix, the rank, the
#     money and the medals plate;
#   situation-p2.png: ten production plates, the two built ones with their
#     titles and counts, the eight others locked;
#   pamphlet-p1.png: the profile, its title bar with the village's name,
#     its Japanese labels and the masters' box;
#   pamphlet-p2.png, -p3.png: both columns, the built plates with their
#     levels and totals (the first capped at 999999), the others locked;
#   pamphlet-p4.png: ten job plates with their counts;
#   pamphlet-p5.png: five cat entries, the cursor one's red paper;
#   pamphlet-p6.png: the job list and the three rank slots;
#   pamphlet-p7.png: the ten exhibit places, the cursor's red frame and
#     the owned exhibit's blue picture;
#   pamphlet-p8.png: the four area plates, the first one red;
#   pamphlet-p9.png: the fortune's green set with its text.
# All eleven differ from each other.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -P PamphletPages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
set(FRAMES 1390)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\nday 2\nset 76785 u8 1\nset 80040 s16 2501\nset 237494 s16 1\nset 237948 s32 1000\n"
           "set 93863 u8 1\nset 94128 u8 1\nset 94269 u8 64\n"
           "set 67616 u8 1 0 20\nset 67656 u8 1 0 1\nset 67672 u8 1\nset 67680 s32 1700 1234567\n"
           "set 68696 u8 1\nset 68736 u8 1 0 1\nset 68752 u8 1\nset 68760 s32 1700 345\n")
execute_process(COMMAND ${SAVESLOT} --money 4321 ${WORK}/slot.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${FRAMES} --memstick ${WORK}/ms0
                        --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${FRAMES} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
set(shots situation-p1 situation-p2 pamphlet-p1 pamphlet-p2 pamphlet-p3 pamphlet-p4 pamphlet-p5 pamphlet-p6 pamphlet-p7
          pamphlet-p8 pamphlet-p9)
foreach(name ${shots})
  set(shot ${WORK}/${name}.png)
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "no ${shot}:\n${out}\n${err}")
  endif()
  picture_probe(whole ${shot})
  if(whole_colours LESS 16)
    message(FATAL_ERROR "${shot}: ${whole_colours} colours, not a page with its figures")
  endif()
endforeach()
function(expect_pixels png rect colour minimum what)
  picture_probe(p ${png} RECT ${rect} MATCH ${colour})
  if(p_match LESS minimum)
    message(FATAL_ERROR "${png}: ${p_match} pixels of ${what}, not ${minimum} or more")
  endif()
endfunction()
function(expect_few_pixels png rect colour maximum what)
  picture_probe(p ${png} RECT ${rect} MATCH ${colour})
  if(p_match GREATER maximum)
    message(FATAL_ERROR "${png}: ${p_match} pixels of ${what}, more than ${maximum}")
  endif()
endfunction()
set(red B83028,28)
set(plate F0E0B8,16)
# The ink of COLOUR in RECT as <prefix>_match, _width and _height (its box).
function(ink_box prefix png rect colour)
  execute_process(COMMAND ${IMAGE} probe ${png} --rect ${rect} --match ${colour} RESULT_VARIABLE ran OUTPUT_VARIABLE out)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "match ([0-9]+) centre [0-9.]+,[0-9.]+ box ([0-9]+),([0-9]+),([0-9]+),([0-9]+)")
    message(FATAL_ERROR "${png}: no ink to read in ${rect}: ${out}")
  endif()
  set(${prefix}_match ${CMAKE_MATCH_1} PARENT_SCOPE)
  math(EXPR width "${CMAKE_MATCH_4} - ${CMAKE_MATCH_2} + 1")
  math(EXPR height "${CMAKE_MATCH_5} - ${CMAKE_MATCH_3} + 1")
  set(${prefix}_width ${width} PARENT_SCOPE)
  set(${prefix}_height ${height} PARENT_SCOPE)
endfunction()
# A plate's value in RECT: NUMBER is digits (ink 8 or more rows tall, at
# least WIDTH wide), DASHES the locked plate's dashes (a line of ink at
# most 3 rows tall).
function(expect_value png rect colour kind what)
  cmake_parse_arguments(ARG "" "WIDTH" "" ${ARGN})
  ink_box(v ${png} ${rect} ${colour})
  if(v_match LESS 10)
    message(FATAL_ERROR "${png}: no value on ${what} (${v_match} pixels in ${rect})")
  endif()
  if(kind STREQUAL "NUMBER" AND (v_height LESS 8 OR (ARG_WIDTH AND v_width LESS ARG_WIDTH)))
    message(FATAL_ERROR "${png}: ${what} shows no number (ink ${v_width} x ${v_height} in ${rect})")
  endif()
  if(kind STREQUAL "DASHES" AND v_height GREATER 3)
    message(FATAL_ERROR "${png}: ${what} is not locked (ink ${v_width} x ${v_height} in ${rect})")
  endif()
endfunction()
# The situation, page 1: the brown title bar with the name and its suffix
# (five full-width letters in white), the rank in gold at its right, the
# money's four digits, and the medals plate (flag 974) with its number.
expect_pixels(${WORK}/situation-p1.png 20,18,460,46 6B4D29,16 9000 "the situation's title bar")
ink_box(name ${WORK}/situation-p1.png 24,20,240,44 FFFFFF,40)
if(name_width LESS 70)
  message(FATAL_ERROR "situation-p1.png: the village's name is ${name_width} wide, not name and suffix")
endif()
expect_pixels(${WORK}/situation-p1.png 360,20,456,44 FFE384,32 60 "the rank's gold text")
expect_value(${WORK}/situation-p1.png 150,58,232,78 311C10,40 NUMBER "the money" WIDTH 24)
expect_pixels(${WORK}/situation-p1.png 28,135,232,162 DEEBB5,12 3000 "the medals plate")
expect_value(${WORK}/situation-p1.png 150,137,232,160 311C10,40 NUMBER "the medals plate")
expect_readable(${WORK}/situation-p1.png 28,60,120,78 250,60,340,78)
# Page 2: the blue title bar and five plates a column; the first of each
# (types 0 and 5, built) with its title and count, the other eight locked
# ("not built", shorter, and dashes).
expect_pixels(${WORK}/situation-p2.png 20,18,460,46 294D6B,16 9000 "the production title bar")
foreach(row RANGE 0 4)
  math(EXPR top "58 + 32 * ${row}")
  math(EXPR bottom "${top} + 24")
  foreach(column "36,160,232" "250,380,446")
    string(REPLACE "," ";" column "${column}")
    list(GET column 0 x0)
    list(GET column 1 x1)
    list(GET column 2 x2)
    ink_box(title ${WORK}/situation-p2.png ${x0},${top},${x1},${bottom} 311C10,40)
    if(row EQUAL 0)
      expect_value(${WORK}/situation-p2.png ${x1},${top},${x2},${bottom} 311C10,40 NUMBER "plate ${x0},${top}")
      if(title_width LESS 70)
        message(FATAL_ERROR "situation-p2.png: built plate ${x0},${top} has a title ${title_width} wide")
      endif()
    else()
      expect_value(${WORK}/situation-p2.png ${x1},${top},${x2},${bottom} 311C10,40 DASHES "plate ${x0},${top}")
      if(title_width GREATER 55)
        message(FATAL_ERROR "situation-p2.png: locked plate ${x0},${top} has a title ${title_width} wide")
      endif()
    endif()
  endforeach()
endforeach()
set(red B83028,28)
set(plate F0E0B8,16)
set(blue 214194,60)
# The profile: the title bar with the village's name, the rows readable,
# the masters' box (flag 974) shown.
expect_pixels(${WORK}/pamphlet-p1.png 40,18,460,48 2A4A6A,16 9000 "the profile's title bar")
expect_readable(${WORK}/pamphlet-p1.png 28,22,320,44 140,54,320,74 148,128,260,148)
expect_pixels(${WORK}/pamphlet-p1.png 254,126,458,200 DEEFCE,12 8000 "the masters' box")
# The quests' and the shocks' labels in the page's ink, four glyphs each
# ("クエスト", "ショック"; their Latin words had six letters).
foreach(label "128;quests" "172;shocks")
  list(GET label 0 top)
  list(GET label 1 what)
  math(EXPR bottom "${top} + 20")
  glyph_bitmaps(glyphs ${WORK}/pamphlet-p1.png 28,${top},110,${bottom} 351D12,40)
  list(LENGTH glyphs found)
  if(NOT found EQUAL 4)
    message(FATAL_ERROR "pamphlet-p1.png: ${found} glyphs in the ${what}' label, not the four of its word")
  endif()
endforeach()
# Facility levels and totals with the story cleared: both columns at their
# own places, eight and five level plates, five and five total plates.
expect_pixels(${WORK}/pamphlet-p2.png 30,46,236,236 ${plate} 30000 "the eight level plates")
expect_pixels(${WORK}/pamphlet-p2.png 244,46,450,166 ${plate} 18000 "the five right level plates")
expect_pixels(${WORK}/pamphlet-p2.png 32,46,40,236 8A5A2A,24 600 "the left column's plate edges")
expect_few_pixels(${WORK}/pamphlet-p2.png 244,170,450,236 8A5A2A,24 20 "plate edges below the right column")
expect_readable(${WORK}/pamphlet-p2.png 40,52,150,72 40,216,150,236 252,52,360,72)
expect_pixels(${WORK}/pamphlet-p3.png 30,46,236,166 ${plate} 18000 "the five left total plates")
expect_pixels(${WORK}/pamphlet-p3.png 244,46,450,166 ${plate} 18000 "the five right total plates")
expect_few_pixels(${WORK}/pamphlet-p3.png 30,170,236,236 8A5A2A,24 20 "plate edges below the five totals")
expect_readable(${WORK}/pamphlet-p3.png 40,52,150,72 252,52,360,72)
# The built plates' values: level 1 on the field (left plate 4) and type 5
# (right plate 1), the field's total capped at six digits and type 5's
# 345; every other plate of those rows locked.
function(plate_rect var column row)
  math(EXPR top "52 + (47 * (${row} - 1)) / 2")
  math(EXPR bottom "${top} + 20")
  if(column STREQUAL "left")
    set(${var} 160,${top},232,${bottom} PARENT_SCOPE)
  else()
    set(${var} 370,${top},446,${bottom} PARENT_SCOPE)
  endif()
endfunction()
foreach(check "p2;left;4;NUMBER" "p2;right;1;NUMBER" "p2;left;1;DASHES" "p2;left;5;DASHES" "p2;left;8;DASHES"
              "p2;right;2;DASHES" "p2;right;5;DASHES" "p3;left;1;NUMBER" "p3;right;1;NUMBER" "p3;left;2;DASHES"
              "p3;left;5;DASHES" "p3;right;2;DASHES" "p3;right;5;DASHES")
  list(GET check 0 page)
  list(GET check 1 column)
  list(GET check 2 row)
  list(GET check 3 kind)
  plate_rect(rect ${column} ${row})
  expect_value(${WORK}/pamphlet-${page}.png ${rect} ${blue} ${kind} "the ${column} plate ${row}")
endforeach()
plate_rect(rect left 1)
ink_box(total ${WORK}/pamphlet-p3.png ${rect} ${blue})
plate_rect(rect right 1)
ink_box(small ${WORK}/pamphlet-p3.png ${rect} ${blue})
if(total_width LESS 40 OR total_width GREATER 50 OR small_width LESS 16 OR small_width GREATER 28)
  message(FATAL_ERROR "pamphlet-p3.png: the totals are ${total_width} and ${small_width} wide, not six and three digits")
endif()
# Jobs: ten plates with their counts.
expect_pixels(${WORK}/pamphlet-p4.png 24,46,460,220 ${plate} 45000 "the ten job plates")
expect_readable(${WORK}/pamphlet-p4.png 28,52,226,74 244,188,442,210)
# Top cats: the first entry's red paper and the cat's picture beside it.
expect_pixels(${WORK}/pamphlet-p5.png 24,24,234,194 ${red} 5000 "the cursor entry's red paper")
picture_probe(cat ${WORK}/pamphlet-p5.png RECT 287,32,415,160)
if(cat_colours LESS 4)
  message(FATAL_ERROR "pamphlet-p5.png: the cat's picture is missing (${cat_colours} colours)")
endif()
expect_readable(${WORK}/pamphlet-p5.png 28,60,228,88)
# Skill ranks: the first job's red marker in the job list, the names
# readable, the three rank slots' plates.
expect_pixels(${WORK}/pamphlet-p6.png 24,24,164,48 ${red} 2000 "the first job's red marker")
expect_few_pixels(${WORK}/pamphlet-p6.png 24,50,164,228 ${red} 50 "markers of the other jobs")
expect_readable(${WORK}/pamphlet-p6.png 30,48,160,66)
expect_pixels(${WORK}/pamphlet-p6.png 176,24,456,234 ${plate} 30000 "the three rank slots")
# Exhibits: the cursor's red frame on the first place, the owned exhibit's
# blue picture on the second.
expect_pixels(${WORK}/pamphlet-p7.png 28,32,116,120 ${red} 900 "the cursor's frame")
expect_pixels(${WORK}/pamphlet-p7.png 124,44,188,108 3C78C8,48 600 "exhibit 2501's picture")
expect_few_pixels(${WORK}/pamphlet-p7.png 208,44,272,108 3C78C8,48 20 "a picture of an exhibit not owned")
# The race record: four area plates, the first one red.
expect_pixels(${WORK}/pamphlet-p8.png 28,28,188,52 ${red} 3000 "the first area's red plate")
expect_readable(${WORK}/pamphlet-p8.png 48,56,188,76)
# The fortune: the green set's bar and the first part's text.
expect_pixels(${WORK}/pamphlet-p9.png 20,12,460,242 3A7A3A,24 9000 "the fortune set's green")
expect_readable(${WORK}/pamphlet-p9.png 40,116,420,140)
# Every picture differs from every other.
list(LENGTH shots count)
math(EXPR last "${count} - 1")
foreach(a RANGE ${last})
  foreach(b RANGE ${last})
    if(a LESS b)
      list(GET shots ${a} one)
      list(GET shots ${b} two)
      execute_process(COMMAND ${IMAGE} diff ${WORK}/${one}.png ${WORK}/${two}.png --rect 0,0,480,246
                      RESULT_VARIABLE ran OUTPUT_VARIABLE diff)
      string(REGEX MATCH "differ ([0-9]+)" found "${diff}")
      if(NOT ran EQUAL 0 OR NOT found OR CMAKE_MATCH_1 LESS 2000)
        message(FATAL_ERROR "${one}.png and ${two}.png hardly differ: ${diff}")
      endif()
    endif()
  endforeach()
endforeach()
