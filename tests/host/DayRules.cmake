# A saved village whose day is over (phase 3), continued from the title,
# starts the next day with the day change's rules: the running culture
# (Culture row 2: spread chance 200, two days) spreads to every eligible
# sample cat (resident, kind 0 or 1, susceptibility 255) and counts down a
# day, the money above 499,999 makes GMedal row 2 (key 46) pending, the
# trades stay idle and the day's offers are drawn. The slot is a named new
# game's image (dumped at frame 1,419 of title_new_game_script.txt) with
# tools/saveslot's set lines over it; the save image is dumped after the day
# start.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -P DayRules.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
# The phase at 93,862, the money at 129,660, the culture record's entry 7 at
# 121,056.
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\nday 2\n"
           "set 93862 u8 3\nset 129660 s32 500000\nset 121056 s16 2 2\n")
execute_process(COMMAND ${SAVESLOT} ${WORK}/slot.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 801 --memstick ${WORK}/ms0
                        --script ${SCRIPT} --dump-save 800:${WORK}/next.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 801 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
expect_village(${WORK}/next_day.png)

set(next ${WORK}/next.sav)
expect_le(${next} 93860 4 2 "day and phase after the day start (day 2, phase 0)")
expect_le(${next} 129660 4 500000 "the money")
# Medal entries at 143,016 (s32 id, u8 state, u8 marked): rows 0 and 1 (keys
# 31, 38) not pending, row 2 (key 46) pending and not marked.
foreach(entry 0:0 1:0 2:1)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 index)
  list(GET entry 1 state)
  math(EXPR at "143016 + 8 * ${index}")
  expect_le(${next} ${at} 4 ${index} "medal entry ${index}'s row id")
  math(EXPR at "${at} + 4")
  expect_le(${next} ${at} 1 ${state} "medal entry ${index}'s state")
  math(EXPR at "${at} + 1")
  expect_le(${next} ${at} 1 0 "medal entry ${index}'s marked flag")
endforeach()
expect_le(${next} 121056 2 2 "the culture record's entry 7")
expect_le(${next} 121058 2 1 "the days left of entry 7")
# The cat records (192 bytes from 9,760: s32 id, s8 state at 44, s16 culture
# at 96, u8 stage at 125): the residents 2130, 2140 and 3012 took the
# culture at stage 0; the player, the applicant 2131, the companions and the
# kind-2 cats did not (the first 16 records hold them all).
set(took "")
foreach(record RANGE 0 15)
  math(EXPR at "9760 + 192 * ${record}")
  read_le(id ${next} ${at} 4)
  math(EXPR culture_at "${at} + 96")
  read_le(culture ${next} ${culture_at} 2)
  math(EXPR stage_at "${at} + 125")
  read_le(stage ${next} ${stage_at} 1)
  if(culture EQUAL 2)
    if(NOT stage EQUAL 0)
      message(FATAL_ERROR "cat ${id} took the culture at stage ${stage}")
    endif()
    list(APPEND took ${id})
  elseif(NOT culture EQUAL 65535)
    message(FATAL_ERROR "cat ${id} carries culture ${culture}")
  endif()
endforeach()
if(NOT took STREQUAL "2130;2140;3012")
  message(FATAL_ERROR "the cats that took the culture: ${took}")
endif()
