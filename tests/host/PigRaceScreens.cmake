# The race's screens on the sample disc: a slot from a named new game's
# image (dumped at frame 1,419 of title_new_game_script.txt) in which both
# racers are residents, continued from the title; pig_race_screens_script.txt
# races once through every screen and answers no to the retry. The racing
# pigs 2030 and 2040 get no village record on a new game (their Character
# rows are of kind 7), so the slot gives the records of cats 9101 and 9102,
# outside the village on a new game, the racers' ids and state 3 (resident).
# Each picture is read for what it must show:
#   racer-select.png: the cursor's red plate and a second racer's name on
#     the plates above four fillers of one text, the portrait of racer 2030
#     (orange; 2040's is blue);
#   food-select.png: the no-food plate (the cursor's, no count), the food
#     with its count "×3", four fillers without a count;
#   course-select.png: the course row on the red paper, its course's name,
#     the plates' Japanese labels;
#   race-set.png: the SET sign's "セット" with the set's ones digit 1;
#   race-count.png: the count down's 3 on SET's plate;
#   race-hud.png: the four player panels, each counter 000, each place
#     with its "位";
#     a computer racer, behind and out of the picture at the left, has its
#     arrow at the top of the left edge pointing left (its white tip on the
#     left);
#   race-quit.png: the quit question's window over the race;
#   race-goal.png: the goal banner's band across the picture, its
#     "ゴール！";
#   race-result.png: the course panel with the set "１セット目", the set's
#     order in four rows and the standings' four colour plates, one a row,
#     under their Japanese titles;
#   race-retry.png: the retry question's window under "リトライ";
#   race-back.png: map 500 with the village's HUD.
# The save images hold three of the food item 2700 in pool 2 before the
# race and two after it.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -P PigRaceScreens.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/RaceRun.cmake)
race_new_game_image()

# A roster record's state is at +44.
set(patches "slot 0\nimage ${WORK}/new.sav\ndaytime 1000000\n")
foreach(pair 9101:2030 9102:2040)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 spare)
  list(GET pair 1 racer)
  cat_record(at ${WORK}/new.sav ${spare})
  math(EXPR state "${at} + 44")
  string(APPEND patches "set ${at} s32 ${racer}\nset ${state} u8 3\n")
endforeach()
race_run("${patches}" 2680 racer-select food-select course-select race-set race-count race-hud
         race-quit race-goal race-result race-retry race-back)

# The box [x0, x1) x [y0, y1) of the pixels of colour in rect, as
# <prefix>_match, _x0, _y0, _x1 and _y1.
function(colour_box prefix png rect colour)
  execute_process(COMMAND ${IMAGE} probe ${png} --rect ${rect} --match ${colour} OUTPUT_VARIABLE probe)
  string(REGEX MATCH "match ([0-9]+) centre [0-9.]+,[0-9.]+ box ([0-9]+),([0-9]+),([0-9]+),([0-9]+)" found "${probe}")
  if(NOT found)
    message(FATAL_ERROR "${png}: nothing of ${colour} in ${rect}")
  endif()
  set(${prefix}_match ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${prefix}_x0 ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(${prefix}_y0 ${CMAKE_MATCH_3} PARENT_SCOPE)
  set(${prefix}_x1 ${CMAKE_MATCH_4} PARENT_SCOPE)
  set(${prefix}_y1 ${CMAKE_MATCH_5} PARENT_SCOPE)
endfunction()

# The font's 1: one narrow stroke, at most 4 pixels wide and 9 or more tall.
function(expect_one png rect colour what)
  colour_box(glyph ${png} ${rect} ${colour})
  math(EXPR width "${glyph_x1} - ${glyph_x0}")
  math(EXPR height "${glyph_y1} - ${glyph_y0}")
  if(width GREATER 4 OR height LESS 9)
    message(FATAL_ERROR "${png}: ${what} is no 1 (a glyph ${width} by ${height})")
  endif()
endfunction()

# The font's 3, the last glyph whose right edge is the box's: its left
# side open between the ends of its arcs (a 2 or an 8 is not), both arcs
# reaching the right side (a 1 or a 2's foot does not).
function(expect_three png rect colour what)
  colour_box(glyph ${png} ${rect} ${colour})
  math(EXPR left "${glyph_x1} - 6")
  math(EXPR left_end "${left} + 2")
  math(EXPR right "${glyph_x1} - 2")
  math(EXPR open_top "${glyph_y0} + 2")
  math(EXPR open_bottom "${glyph_y0} + 8")
  math(EXPR upper_top "${glyph_y0} + 1")
  math(EXPR upper_bottom "${glyph_y0} + 4")
  math(EXPR lower_top "${glyph_y0} + 6")
  math(EXPR lower_bottom "${glyph_y0} + 10")
  picture_probe(open ${png} RECT ${left},${open_top},${left_end},${open_bottom} MATCH ${colour})
  picture_probe(upper ${png} RECT ${right},${upper_top},${glyph_x1},${upper_bottom} MATCH ${colour})
  picture_probe(lower ${png} RECT ${right},${lower_top},${glyph_x1},${lower_bottom} MATCH ${colour})
  if(NOT open_match EQUAL 0 OR upper_match LESS 2 OR lower_match LESS 2)
    message(FATAL_ERROR "${png}: ${what} is no 3 (left ${open_match}, upper right ${upper_match}, "
                        "lower right ${lower_match} pixels)")
  endif()
endfunction()

# The six plates of "Porv_select" (29 pixels apart from y 56): the name at
# the left, the count at the right; plate text is dark on the light plates
# and white on the cursor's red one.
set(plate_text 121D35,60)
function(porv_plate prefix png k)
  math(EXPR top "56 + 29 * ${k}")
  math(EXPR bottom "${top} + 26")
  picture_probe(paper ${png} RECT 20,${top},220,${bottom} MATCH C03828,30)
  picture_probe(name ${png} RECT 28,${top},160,${bottom} MATCH ${plate_text})
  picture_probe(cursor ${png} RECT 28,${top},160,${bottom} MATCH FFFFFF,40)
  picture_probe(count ${png} RECT 160,${top},218,${bottom} MATCH ${plate_text})
  set(${prefix}_paper ${paper_match} PARENT_SCOPE)
  set(${prefix}_name ${name_match} PARENT_SCOPE)
  set(${prefix}_cursor ${cursor_match} PARENT_SCOPE)
  set(${prefix}_count ${count_match} PARENT_SCOPE)
  set(${prefix}_top ${top} PARENT_SCOPE)
  set(${prefix}_bottom ${bottom} PARENT_SCOPE)
endfunction()
# Plates 2..5 are fillers: one text each (within a pixel row of plate 2's)
# and no count.
function(expect_fillers png)
  porv_plate(first ${png} 2)
  foreach(k RANGE 2 5)
    porv_plate(plate ${png} ${k})
    math(EXPR off "${plate_name} - ${first_name}")
    if(plate_name LESS 20 OR off GREATER 3 OR off LESS -3 OR NOT plate_count EQUAL 0 OR NOT plate_paper EQUAL 0)
      message(FATAL_ERROR "${png}: plate ${k} is no filler: ${plate_name} name (plate 2 ${first_name}), "
                          "${plate_count} count, ${plate_paper} red pixels")
    endif()
  endforeach()
  set(filler_name ${first_name} PARENT_SCOPE)
endfunction()

set(shot ${WORK}/racer-select.png)
porv_plate(cursor ${shot} 0)
porv_plate(second ${shot} 1)
expect_fillers(${shot})
math(EXPR apart "${second_name} - ${filler_name}")
if(cursor_paper LESS 4000 OR cursor_cursor LESS 30 OR (apart LESS 10 AND apart GREATER -10))
  message(FATAL_ERROR "racer-select.png does not list two racers: ${cursor_paper} red and ${cursor_cursor} name "
                      "pixels on plate 0, ${second_name} name pixels on plate 1 (a filler's ${filler_name})")
endif()
picture_probe(orange ${shot} RECT 308,36,372,100 MATCH F09030,40)
picture_probe(blue ${shot} RECT 308,36,372,100 MATCH 70A0F0,40)
if(orange_match LESS 1000 OR NOT blue_match EQUAL 0)
  message(FATAL_ERROR "racer-select.png shows no portrait of racer 2030: ${orange_match} orange, "
                      "${blue_match} blue pixels")
endif()

set(shot ${WORK}/food-select.png)
porv_plate(none ${shot} 0)
porv_plate(food ${shot} 1)
expect_fillers(${shot})
if(none_paper LESS 4000 OR none_cursor LESS 30 OR NOT none_count EQUAL 0)
  message(FATAL_ERROR "food-select.png: plate 0 is no no-food plate under the cursor: ${none_paper} red, "
                      "${none_cursor} name, ${none_count} count pixels")
endif()
if(food_name LESS 40 OR food_count LESS 20)
  message(FATAL_ERROR "food-select.png: plate 1 holds no food with its count: ${food_name} name, "
                      "${food_count} count pixels")
endif()
expect_three(${shot} 160,${food_top},218,${food_bottom} ${plate_text} "the food's count")

set(shot ${WORK}/course-select.png)
picture_probe(row ${shot} RECT 50,40,190,68 MATCH C03828,30)
picture_probe(course ${shot} RECT 226,44,396,64 MATCH FFFFFF,40)
if(row_match LESS 3000 OR course_match LESS 60)
  message(FATAL_ERROR "course-select.png: the course row is not chosen with its course named: ${row_match} red, "
                      "${course_match} name pixels")
endif()

expect_one(${WORK}/race-set.png 290,186,340,266 FFE060,40 "SET's ones digit")
expect_three(${WORK}/race-count.png 200,180,280,270 FFFFFF,60 "the count down")
# The count down stands on SET's dark blue plate, the whole space between the
# HUD's panels (140 to 340 by 186 to 266) and no column of its own.
foreach(shot race-set race-count)
  picture_probe(plate ${WORK}/${shot}.png RECT 140,186,340,266 MATCH 1E2850,16)
  if(plate_match LESS 15000)
    message(FATAL_ERROR "${shot}.png: ${plate_match} pixels of the sign's plate between the HUD's panels")
  endif()
endforeach()

# The HUD's four panels, as on race-run.png of the race's own check; the
# counter's three glyphs 7 pixels wide, 14 apart, each a 0 (about 24 pixels
# round a middle empty but for the font's dot: an 8's bar fills it); the
# place in yellow at the right.
set(shot ${WORK}/race-hud.png)
foreach(panel "red;4,180,116,222;A03428" "blue;364,180,476,222;2A4AA0" "green;4,226,116,268;30C858"
        "yellow;364,226,476,268;A09A30")
  list(GET panel 0 name)
  list(GET panel 1 rect)
  list(GET panel 2 colour)
  picture_probe(plate ${shot} RECT ${rect} MATCH ${colour},30)
  string(REPLACE "," ";" corners "${rect}")
  list(GET corners 0 left)
  list(GET corners 1 top)
  list(GET corners 2 right)
  list(GET corners 3 bottom)
  math(EXPR place_left "${left} + 70")
  picture_probe(place ${shot} RECT ${place_left},${top},${right},${bottom} MATCH FFE060,24)
  if(plate_match LESS 3000 OR place_match LESS 30)
    message(FATAL_ERROR "race-hud.png shows no ${name} panel with its place: ${plate_match} plate, "
                        "${place_match} place pixels")
  endif()
  math(EXPR glyph_top "${top} + 7")
  math(EXPR glyph_bottom "${top} + 18")
  math(EXPR hole_top "${top} + 10")
  math(EXPR hole_bottom "${top} + 16")
  foreach(digit RANGE 0 2)
    math(EXPR x0 "${left} + 8 + 14 * ${digit}")
    math(EXPR x1 "${x0} + 7")
    math(EXPR hole_left "${x0} + 2")
    math(EXPR hole_right "${x0} + 5")
    picture_probe(zero ${shot} RECT ${x0},${glyph_top},${x1},${glyph_bottom} MATCH FFFFFF,40)
    picture_probe(hole ${shot} RECT ${hole_left},${hole_top},${hole_right},${hole_bottom} MATCH FFFFFF,40)
    if(zero_match LESS 20 OR zero_match GREATER 28 OR hole_match GREATER 2)
      message(FATAL_ERROR "race-hud.png: the ${name} counter's digit ${digit} is no 0: ${zero_match} pixels, "
                          "${hole_match} in its middle")
    endif()
  endforeach()
endforeach()

# The arrow at the top of the left edge: a computer racer's plate (blue,
# green or yellow; the race decides which racer runs out of the picture).
set(arrow_match 0)
foreach(plate 2848C0 30D860 C0A028)
  picture_probe(plate ${shot} RECT 0,0,40,60 MATCH ${plate},30)
  if(plate_match GREATER arrow_match)
    set(arrow_match ${plate_match})
  endif()
endforeach()
# The tip within the plate's rows (a pig passing below it shines white).
colour_box(tip ${shot} 0,0,40,34 FFFFFF,30)
if(arrow_match LESS 300 OR tip_match LESS 40 OR tip_x1 GREATER 16 OR NOT tip_x0 EQUAL 4)
  message(FATAL_ERROR "race-hud.png: no racer's arrow pointing left at the edge: ${arrow_match} plate pixels, "
                      "its tip ${tip_match} pixels across x ${tip_x0}..${tip_x1}")
endif()

foreach(window race-quit race-retry)
  picture_probe(question ${WORK}/${window}.png RECT 140,60,340,170 MATCH EDE9E3,16)
  if(question_match LESS 10000)
    message(FATAL_ERROR "${window}.png shows no yes/no window: ${question_match} pixels")
  endif()
  expect_readable(${WORK}/${window}.png 146,78,330,96 160,108,220,146)
endforeach()
# The quit window stands over the race: the HUD's panels stay beside it.
picture_probe(panel ${WORK}/race-quit.png RECT 4,180,116,222 MATCH A03428,30)
if(panel_match LESS 3000)
  message(FATAL_ERROR "race-quit.png is not over the race: ${panel_match} red panel pixels")
endif()

picture_probe(banner ${WORK}/race-goal.png RECT 0,104,480,168 MATCH 803010,40)
picture_probe(label ${WORK}/race-goal.png RECT 180,110,300,160 MATCH FFF080,40)
if(banner_match LESS 20000 OR label_match LESS 30)
  message(FATAL_ERROR "race-goal.png shows no goal banner: ${banner_match} band, ${label_match} label pixels")
endif()

picture_probe(course ${WORK}/race-result.png RECT 20,8,460,36 MATCH E8D8B0,24)
if(course_match LESS 8000)
  message(FATAL_ERROR "race-result.png shows no course panel: ${course_match} pixels")
endif()
# The set's order on the left: four rows of place, name and points.
expect_readable(${WORK}/race-result.png 28,12,200,32 20,72,230,92 20,116,230,136 20,160,230,180 20,204,230,224)
foreach(plate D03030 3050D0 40B040 D0B020)
  picture_probe(standing ${WORK}/race-result.png RECT 248,40,464,240 MATCH ${plate},24)
  if(standing_match LESS 5000 OR standing_match GREATER 8000)
    message(FATAL_ERROR "race-result.png: the standings' plate ${plate} fills ${standing_match} pixels, not one row")
  endif()
endforeach()
expect_village(${WORK}/race-back.png)

# The race's labels read glyph by glyph, each word as many glyphs as the
# font draws it in (a word left in Latin letters draws one a letter) and
# the glyphs it shares with another word in the same ink on a like ground
# alike (a tenth of their cells apart at most; a light ground lends a
# glyph's edge to a light ink). Pieces the font draws apart count apart
# ("順" and "ル" are two each).
function(read_glyphs var png rect colour count what)
  glyph_bitmaps(glyphs ${png} ${rect} ${colour})
  list(LENGTH glyphs found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "${png}: ${found} glyphs in ${what}, not ${count}")
  endif()
  set(${var} "${glyphs}" PARENT_SCOPE)
endfunction()
# COUNT glyphs of list A from index A_FIRST alike those of list B from
# B_FIRST (negative indices count from the end).
function(expect_glyphs_alike what a a_first b b_first count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    math(EXPR at_a "${a_first} + ${i}")
    math(EXPR at_b "${b_first} + ${i}")
    list(GET ${a} ${at_a} glyph_a)
    list(GET ${b} ${at_b} glyph_b)
    glyphs_match(same "${glyph_a}" "${glyph_b}")
    if(NOT same)
      message(FATAL_ERROR "${what}: glyph ${at_a} of ${a} is not glyph ${at_b} of ${b}:\n${glyph_a}\n${glyph_b}")
    endif()
  endforeach()
endfunction()
# The course select: the plates "コース" (the cursor's, white), "きょり",
# "セット数" and "決定" in their dark ink; the chosen course "森コース"
# and the sets' value "１セット" in white on the backdrop.
set(shot ${WORK}/course-select.png)
set(plate_ink 351D12,60)
read_glyphs(course_plate ${shot} 50,40,190,68 FFFFFF,60 3 "the course plate's \"コース\"")
read_glyphs(distance_plate ${shot} 50,84,190,112 ${plate_ink} 3 "the distance plate's \"きょり\"")
read_glyphs(sets_plate ${shot} 50,128,190,156 ${plate_ink} 4 "the sets plate's \"セット数\"")
read_glyphs(decide_plate ${shot} 50,184,190,212 ${plate_ink} 2 "the decision plate's \"決定\"")
read_glyphs(course_value ${shot} 226,44,396,64 FFFFFF,50 4 "the course's name \"森コース\"")
read_glyphs(sets_value ${shot} 226,132,396,152 FFFFFF,50 4 "the sets' value \"１セット\"")
# The SET sign's "セット"; the set result's set "１セット目" on its light
# panel with the sets plate's "セット", its titles "このセットの順位" and
# "全体の順位" on the backdrop, the first with the "セット" of the sets'
# value, both ending in "の順位"; each HUD panel's place, its figure and
# the titles' "位".
read_glyphs(sign ${WORK}/race-set.png 150,196,250,256 FFFFFF,60 3 "the SET sign's \"セット\"")
set(shot ${WORK}/race-result.png)
read_glyphs(result_set ${shot} 324,12,452,32 ${plate_ink} 5 "the result's set \"１セット目\"")
expect_glyphs_alike("race-result.png's set" result_set 1 sets_plate 0 3)
read_glyphs(this_set ${shot} 16,40,232,60 FFFFFF,50 9 "the set's title \"このセットの順位\"")
read_glyphs(standings ${shot} 248,40,464,60 FFFFFF,50 6 "the standings' title \"全体の順位\"")
expect_glyphs_alike("race-result.png's set title" this_set 2 sets_value 1 3)
expect_glyphs_alike("race-result.png's titles" this_set -4 standings -4 4)
foreach(panel 84,183,114,203 444,183,474,203 84,229,114,249 444,229,474,249)
  read_glyphs(place ${WORK}/race-hud.png ${panel} FFE060,40 2 "the place at ${panel}")
  expect_glyphs_alike("race-hud.png's place at ${panel}" place 1 this_set -1 1)
endforeach()
# The goal banner's "ゴール！" and the retry's title "リトライ".
read_glyphs(goal ${WORK}/race-goal.png 0,106,480,166 FFF080,40 5 "the goal banner's \"ゴール！\"")
read_glyphs(retry ${WORK}/race-retry.png 60,42,420,62 FFFFFF,60 4 "the retry's title \"リトライ\"")

# Item storage at 121,060: pool 2's 600 stacks of 4 bytes (s8 category, s8
# index, u8 count) from 4,000 on; item 2700 is category 27, index 0.
function(food_count var image)
  file(READ ${image} hex OFFSET 125060 LIMIT 2400 HEX)
  set(total 0)
  foreach(i RANGE 0 599)
    math(EXPR at "8 * ${i}")
    string(SUBSTRING ${hex} ${at} 6 stack)
    if(stack MATCHES "^1b00(..)$")
      math(EXPR total "${total} + 0x${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${var} ${total} PARENT_SCOPE)
endfunction()
food_count(before ${WORK}/new.sav)
food_count(after ${WORK}/back.sav)
if(NOT before EQUAL 3 OR NOT after EQUAL 2)
  message(FATAL_ERROR "the race's food went from ${before} to ${after}, not from 3 to 2")
endif()
