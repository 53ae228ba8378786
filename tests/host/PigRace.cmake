# The pig race on the sample disc: a slot from a named new game's image
# (dumped at frame 1,419 of title_new_game_script.txt), continued from the
# title; pig_race_script.txt walks onto the race spot of map 100, enters the
# race through the talk menu's question, presses through the racer, food
# and course selects (the first racer, no food, the first course), holds
# right through the race and waits for the way back. Each picture is read for what it must show:
#   race-start.png: course map 700's track under the follow camera, the four
#     pink pigs with their riders stacked across the lanes at the start line
#     (1.2 apart: one column of pigs more than four pig lengths tall);
#   race-run.png: the player's pig still in the camera's middle, alone: the
#     computer pigs fell behind (one pig's height of pink); the HUD's four
#     player panels with their counters;
#   race-result.png: the set result: the course panel on top, and in the
#     standings each of the four rows on one player's colour plate (red,
#     blue, green and yellow each fill one row: a row showing every plate
#     would leave only the last one seen);
#   race-prizes.png: the prize popup's page of seven lines under its title:
#     the two prizes drawn, each a name with its "x1" at the right, and no
#     more (the lines after them hold the long dash of an empty line); its
#     help and key lines below;
#   race-retry.png: the retry question's yes/no window over its plate;
#   race-back.png: map 500 with the village's HUD.
# The save image dumped on map 500 holds the own card (at 237,368) with
# exactly one race counted: course 0, distance 0, one set (counters at card
# offset 126, 2 bytes each, 45 a course, 15 a distance, 5 a set count, one a
# place).
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -P PigRace.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/RaceRun.cmake)
race_new_game_image()
race_run("slot 0\nimage ${WORK}/new.sav\ndaytime 1000000\n" 2680 race-start race-run race-result
         race-prizes race-retry race-back)

set(pig D090B0,60)
set(track 6A4A2A,30)
# The pink of the pigs in the middle of the picture as its pixel count and
# the height of the box holding it.
function(pig_column prefix png)
  execute_process(COMMAND ${IMAGE} probe ${png} --rect 150,0,330,200 --match ${pig} OUTPUT_VARIABLE probe)
  string(REGEX MATCH "match ([0-9]+) centre [0-9.]+,[0-9.]+ box [0-9]+,([0-9]+),[0-9]+,([0-9]+)" found "${probe}")
  if(NOT found)
    message(FATAL_ERROR "${png}: no pig in the middle")
  endif()
  math(EXPR height "${CMAKE_MATCH_3} - ${CMAKE_MATCH_2}")
  set(${prefix}_pixels ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${prefix}_height ${height} PARENT_SCOPE)
endfunction()

foreach(shot race-start race-run)
  picture_probe(ground ${WORK}/${shot}.png MATCH ${track})
  if(ground_match LESS 30000)
    message(FATAL_ERROR "${shot}.png is not the race track: ${ground_match} track pixels")
  endif()
endforeach()
pig_column(start ${WORK}/race-start.png)
if(start_pixels LESS 5000 OR start_height LESS 120)
  message(FATAL_ERROR "race-start.png shows no four pairs across the lanes: ${start_pixels} pig pixels "
                      "${start_height} tall")
endif()
pig_column(run ${WORK}/race-run.png)
if(run_pixels LESS 1500 OR run_height GREATER 80)
  message(FATAL_ERROR "race-run.png shows no lone leader: ${run_pixels} pig pixels ${run_height} tall")
endif()
# The race HUD on race-run.png: the four player panels in the grass's
# corners, each its colour's plate with the counter's three white digits
# at its left.
foreach(panel "red;4,180,116,222;A03428" "blue;364,180,476,222;2A4AA0" "green;4,226,116,268;30C858"
        "yellow;364,226,476,268;A09A30")
  list(GET panel 0 name)
  list(GET panel 1 rect)
  list(GET panel 2 colour)
  picture_probe(plate ${WORK}/race-run.png RECT ${rect} MATCH ${colour},30)
  string(REPLACE "," ";" corners "${rect}")
  list(GET corners 0 left)
  list(GET corners 1 top)
  math(EXPR digits_right "${left} + 50")
  math(EXPR digits_bottom "${top} + 24")
  picture_probe(digits ${WORK}/race-run.png RECT ${left},${top},${digits_right},${digits_bottom} MATCH FFFFFF,40)
  if(plate_match LESS 3000 OR digits_match LESS 40)
    message(FATAL_ERROR "race-run.png shows no ${name} player panel: ${plate_match} plate, ${digits_match} digit pixels")
  endif()
endforeach()
picture_probe(course ${WORK}/race-result.png RECT 20,8,460,36 MATCH E8D8B0,24)
if(course_match LESS 8000)
  message(FATAL_ERROR "race-result.png shows no course panel: ${course_match} pixels")
endif()
expect_readable(${WORK}/race-result.png 28,12,200,32 168,72,226,92)
foreach(plate D03030 3050D0 40B040 D0B020)
  picture_probe(standing ${WORK}/race-result.png RECT 248,40,464,240 MATCH ${plate},24)
  if(standing_match LESS 5000 OR standing_match GREATER 8000)
    message(FATAL_ERROR "race-result.png: the standings' plate ${plate} fills ${standing_match} pixels, not one row")
  endif()
endforeach()
picture_probe(question ${WORK}/race-retry.png RECT 140,60,340,170 MATCH EDE9E3,16)
if(question_match LESS 10000)
  message(FATAL_ERROR "race-retry.png shows no yes/no window: ${question_match} pixels")
endif()
expect_readable(${WORK}/race-retry.png 160,108,220,146)
# The popup's lines are 24 pixels apart from y 45: a prize's line has its
# count at the right (x 400-432) and nothing left of it, an empty one its
# dash across x 350-426.
set(text 303030,80)
picture_probe(popup ${WORK}/race-prizes.png RECT 40,40,440,240 MATCH EDE1C3,24)
if(popup_match LESS 60000)
  message(FATAL_ERROR "race-prizes.png shows no prize popup: ${popup_match} panel pixels")
endif()
expect_readable(${WORK}/race-prizes.png 10,10,150,32 44,250,264,268 370,250,440,268)
foreach(line RANGE 0 3)
  math(EXPR top "45 + 24 * ${line}")
  math(EXPR bottom "${top} + 20")
  picture_probe(name ${WORK}/race-prizes.png RECT 50,${top},200,${bottom} MATCH ${text})
  picture_probe(dash ${WORK}/race-prizes.png RECT 340,${top},395,${bottom} MATCH ${text})
  picture_probe(count ${WORK}/race-prizes.png RECT 400,${top},432,${bottom} MATCH ${text})
  if(line LESS 2 AND (name_match LESS 40 OR NOT dash_match EQUAL 0 OR count_match LESS 40))
    message(FATAL_ERROR "race-prizes.png line ${line} is no prize: ${name_match} name, ${dash_match} dash, "
                        "${count_match} count pixels")
  elseif(NOT line LESS 2 AND dash_match LESS 20)
    message(FATAL_ERROR "race-prizes.png line ${line} is not empty: ${dash_match} dash pixels")
  endif()
endforeach()
expect_village(${WORK}/race-back.png)

# Exactly one race on the card, in (course 0, distance 0, one set).
set(total 0)
set(cell 0)
foreach(i RANGE 0 224)
  math(EXPR at "237368 + 126 + 2 * ${i}")
  read_le(count ${WORK}/back.sav ${at} 2)
  math(EXPR total "${total} + ${count}")
  if(i LESS 5)
    math(EXPR cell "${cell} + ${count}")
  endif()
endforeach()
if(NOT total EQUAL 1 OR NOT cell EQUAL 1)
  message(FATAL_ERROR "the card counts ${total} races, ${cell} of course 0, distance 0, one set")
endif()
