# A saved village whose day has one second left, continued from the title,
# ends its day: the field (facility 0, level 1, 20 loose units) produces from
# the cats of workplace 1, the ranch's upgrade in progress is finished and
# the pending levels are committed; the next day rolls the facilities' open
# flags and clears the barter offer. The slot is a named new game's image
# (dumped at frame 1,419 of title_new_game_script.txt) with tools/saveslot's
# set lines over it; the save image is dumped at the save question and after
# the next day starts.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -P FacilityDay.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
# Facility 0 at 67,616 (level, bonus, loose units; committed level at 40),
# the daily condition at 9,713, the ranch (facility 3) at 74,352 (its level
# byte; upgrade in progress at 75,382, countdown at 75,384), the growth
# record at 69,968, the barter offer at 239,288.
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\nday 2\ndaytime 1799000\n"
           "set 67616 u8 1 0 20\nset 67656 s8 1\nset 9713 u8 0\n"
           "set 74352 u8 1\nset 75382 s16 3610\nset 75384 u8 1\nset 69968 u8 3 1\n"
           "set 239288 s16 1600 5 1601 8\nset 239296 u8 1\nset 239300 s32 10\n")
execute_process(COMMAND ${SAVESLOT} ${WORK}/slot.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1201 --memstick ${WORK}/ms0
                        --script ${SCRIPT}
                        --dump-save 900:${WORK}/prompt.sav --dump-save 1200:${WORK}/next.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1201 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
expect_text_panel(${WORK}/save_question.png 240 100 3 CURSOR 0)
expect_village(${WORK}/next_day.png)

set(prompt ${WORK}/prompt.sav)
expect_le(${prompt} 93860 4 196611 "day and phase at the save question (day 3, phase 3)")
# The field's production list: items of TableVillCollectPoint row 1000
# (1700, 1701), as many as its loose units fell.
set(produced 0)
foreach(entry RANGE 0 99)
  math(EXPR at "67680 + 8 * ${entry}")
  read_le(item ${prompt} ${at} 4)
  math(EXPR at "${at} + 4")
  read_le(count ${prompt} ${at} 4)
  if(NOT item EQUAL 4294967295)
    if(NOT item EQUAL 1700 AND NOT item EQUAL 1701)
      message(FATAL_ERROR "the field produced item ${item} (entry ${entry})")
    endif()
    math(EXPR produced "${produced} + ${count}")
  endif()
endforeach()
read_le(loose ${prompt} 67618 1)
math(EXPR spent "20 - ${loose}")
if(produced LESS 1 OR NOT produced EQUAL spent)
  message(FATAL_ERROR "the field produced ${produced} items and spent ${spent} units")
endif()
# The same items in the item storage's box (pool 2 at 125,060: category 17).
set(stored 0)
file(READ ${prompt} box OFFSET 125060 LIMIT 2400 HEX)
foreach(slot RANGE 0 599)
  math(EXPR at "8 * ${slot}")
  string(SUBSTRING ${box} ${at} 6 record)
  if(record MATCHES "^11(0[01])([0-9a-f][0-9a-f])$")
    math(EXPR stored "${stored} + 0x${CMAKE_MATCH_2}")
  endif()
endforeach()
if(NOT stored EQUAL produced)
  message(FATAL_ERROR "the item storage holds ${stored} of the field's items, the list ${produced}")
endif()
# The ranch's upgrade finished: 3000 first in its list, nothing in progress,
# day stamp 28 marked on day 2 (stamps at 93,864); the growth record
# committed at 3 with stamp 39.
expect_le(${prompt} 75372 2 3000 "the ranch's first upgrade")
foreach(at 75374 75376 75378 75380)
  expect_le(${prompt} ${at} 2 65535 "the ranch's upgrade at ${at}")
endforeach()
expect_le(${prompt} 75382 2 65535 "the ranch's upgrade in progress")
expect_le(${prompt} 93920 2 2 "day stamp 28")
expect_le(${prompt} 69969 1 3 "the growth record's committed level")
expect_le(${prompt} 93942 2 2 "day stamp 39")

set(next ${WORK}/next.sav)
expect_le(${next} 93860 4 3 "day and phase after the next day start (day 3, phase 0)")
expect_le(${next} 67658 1 1 "the field's open-today byte")
expect_le(${next} 67668 4 257 "the field's open history (1, 1, 0, 0)")
file(READ ${next} barter OFFSET 239288 LIMIT 20 HEX)
if(NOT barter STREQUAL "0000000000000000000000000a00000000000000")
  message(FATAL_ERROR "the barter offer after the day start: ${barter}")
endif()
