# The village's books on the sample disc (village_books_script.txt): circle
# on the west spot of map 100 runs event 30, which gives three of item 2000
# and 300 in money, raises the village's stage and the field's pending level,
# and accepts, opens and completes village quest 2600 (500 in money, item
# 2001, cat 2131 joins, quest 109 opens); its announcement shows in a
# balloon. Events 31 and 32 wait on those results: 31 then delivers two of
# item 2000 toward saved variable 600 (target 2), 32 sets variable 601. The
# day runs to its end through the day-end event: day 2, phase 3 (56,600
# frames, drawn only where the script takes pictures). Save image offsets: money 129,660;
# item pool 2 at 125,060 (600 stacks of s8 category, s8 index, u8 count, one
# spare byte); the village's saved variables from 94,276 (4 bytes each);
# quest 109's entry at 98,756 and village quest 2600's at 104,740 (s32 id,
# u8 open / accepted at 8, kept open / opened at 9, done at 10, reported at
# 11, u16 done day at 12); the village profile's requested and applied
# stage at 9,714 and 9,715; the field's pending
# and committed levels at 67,616 and 67,656; cat records of 192 bytes from
# 9,760 (s32 id, s8 state at 44); day and phase at 93,860.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P VillageBooks.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 56600 --memstick ${WORK}/ms0
                        --script ${SCRIPT} --dump-save 2150:${WORK}/books.sav --dump-save 56500:${WORK}/day2.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 56600 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot books-talk books-after)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${WORK}/${shot}.png:\n${out}\n${err}")
  endif()
endforeach()
# The announcement: its two lines of text in its light box; after circle
# the village with its HUD again.
expect_text_panel(${WORK}/books-talk.png 240 97 2)
expect_village(${WORK}/books-after.png)

# The stack of item (category, index) in pool 2, as its count (0: none).
function(pool2_count var image category index)
  file(READ ${image} pool OFFSET 125060 LIMIT 2400 HEX)
  set(count 0)
  foreach(slot RANGE 0 599)
    math(EXPR at "8 * ${slot}")
    string(SUBSTRING ${pool} ${at} 6 stack)
    string(SUBSTRING ${stack} 0 4 item)
    if(item STREQUAL "${category}${index}")
      string(SUBSTRING ${stack} 4 2 hex)
      math(EXPR count "0x${hex}")
      break()
    endif()
  endforeach()
  set(${var} ${count} PARENT_SCOPE)
endfunction()

# The state of cat id's record (-1: no record).
function(cat_state var image id)
  set(state -1)
  foreach(record RANGE 0 63)
    math(EXPR at "9760 + 192 * ${record}")
    read_le(found ${image} ${at} 4)
    if(found EQUAL id)
      math(EXPR at "${at} + 44")
      read_le(state ${image} ${at} 1)
      break()
    endif()
  endforeach()
  set(${var} ${state} PARENT_SCOPE)
endfunction()

set(books ${WORK}/books.sav)
expect_le(${books} 129660 4 800 "the money after the gift and the quest's reward")
pool2_count(given ${books} 14 00)
pool2_count(reward ${books} 14 01)
if(NOT given EQUAL 1 OR NOT reward EQUAL 1)
  message(FATAL_ERROR "pool 2 holds ${given} of item 2000 (3 given, 2 delivered) and ${reward} of item 2001")
endif()
expect_le(${books} 96676 4 2 "the delivery counter (saved variable 600)")
expect_le(${books} 96680 4 1 "the mark of the event waiting on the levels (saved variable 601)")
expect_le(${books} 104740 4 2600 "village quest 2600's entry")
expect_le(${books} 104748 4 65536 "village quest 2600's marks (accepted, opened, completed, reported)")
expect_le(${books} 104752 2 1 "village quest 2600's completion day")
expect_le(${books} 98756 4 109 "quest 109's entry")
expect_le(${books} 98764 4 16777217 "quest 109's marks (open and reported)")
expect_le(${books} 9714 1 1 "the village's requested stage")
expect_le(${books} 9715 1 0 "the village's applied stage before the day's end")
expect_le(${books} 67616 1 1 "the field's pending level")
expect_le(${books} 67656 1 0 "the field's committed level")
cat_state(joined ${books} 2131)
if(NOT joined EQUAL 3)
  message(FATAL_ERROR "cat 2131 is in state ${joined}, no resident")
endif()

set(day2 ${WORK}/day2.sav)
expect_le(${day2} 93860 4 196610 "day and phase after the first day (day 2, phase 3)")
expect_le(${day2} 104750 1 1 "village quest 2600 done on day 2")
expect_le(${day2} 104752 2 1 "village quest 2600's completion day on day 2")
expect_le(${day2} 96676 4 2 "the delivery counter on day 2")
expect_le(${day2} 9715 1 1 "the village's stage applied at the day's end")
cat_state(joined ${day2} 2131)
if(NOT joined EQUAL 3)
  message(FATAL_ERROR "cat 2131 is in state ${joined} on day 2, no resident")
endif()
