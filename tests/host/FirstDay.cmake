# A named new game on the sample disc lives its first day (1,800,000 ms of
# virtual time) and the day ends: the save image dumped after it holds day 2
# in phase 3 (the day counter and phase words at 93,860). Only the frames the
# script takes pictures of are drawn (--skip-unseen: the same game, see
# SkipUnseen.cmake). Both images hold a
# new village's facilities and records: the field (facility 0) with its
# FarmEstablishment row's materials and display 4105, the ranch (facility 3)
# with display 4200 and no upgrade, every facility open with its history of
# open days (the first day's draw: the second image is dumped at the day's
# end, before the next day draws again), empty production lists, the look
# record's display 5000, course 0 open, no pending day state and a daily
# condition of 0..4. The first image also holds the village rules' new game:
# the start-of-game culture shocks, the medals not pending, the trades' slots,
# the day's five offers and no culture running.
#   cmake -DLUMITARA=... -DWORK=... -DSCRIPT=... -P FirstDay.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ItemShopStock.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 55600 --memstick ${WORK}/ms0
                        --script ${SCRIPT}
                        --dump-save 1500:${WORK}/day1.sav --dump-save 55500:${WORK}/day2.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 55600 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(day 1 2)
  file(SIZE ${WORK}/day${day}.sav size)
  if(NOT size EQUAL 265116)
    message(FATAL_ERROR "the save image after day ${day} has ${size} bytes")
  endif()
  file(READ ${WORK}/day${day}.sav calendar OFFSET 93860 LIMIT 4 HEX)
  set(calendar${day} ${calendar})
endforeach()
if(NOT calendar1 STREQUAL "01000000" OR NOT calendar2 STREQUAL "02000300")
  message(FATAL_ERROR "day and phase: ${calendar1} at the start, ${calendar2} after the first day")
endif()

# The ten facilities' forms (1,080 bytes) by type.
set(facilities 0:67616 5:68696 1:70032 6:71112 4:72192 9:73272 3:74352 8:75432 2:76848 7:77928)
foreach(day 1 2)
  set(image ${WORK}/day${day}.sav)
  file(READ ${image} pairs OFFSET 67640 LIMIT 16 HEX)
  if(NOT pairs STREQUAL "42060000ffff0000ffff0000ffff0000")
    message(FATAL_ERROR "day ${day}: the field's material pairs ${pairs}")
  endif()
  expect_le(${image} 68632 4 4105 "day ${day}: the field's display id")
  expect_le(${image} 75368 4 4200 "day ${day}: the ranch's display id")
  file(READ ${image} upgrades OFFSET 75372 LIMIT 13 HEX)
  if(NOT upgrades STREQUAL "ffffffffffffffffffffffff00")
    message(FATAL_ERROR "day ${day}: the ranch's upgrade list, in progress and countdown ${upgrades}")
  endif()
  foreach(facility ${facilities})
    string(REPLACE ":" ";" facility ${facility})
    list(GET facility 0 type)
    list(GET facility 1 at)
    math(EXPR open "${at} + 42")
    expect_le(${image} ${open} 1 1 "day ${day}: facility ${type}'s open-today byte")
    math(EXPR history "${at} + 52")
    expect_le(${image} ${history} 4 1 "day ${day}: facility ${type}'s open history")
    math(EXPR list "${at} + 64")
    file(READ ${image} entries OFFSET ${list} LIMIT 800 HEX)
    string(REPEAT "ffffffff00000000" 100 free)
    if(NOT entries STREQUAL free)
      message(FATAL_ERROR "day ${day}: facility ${type}'s production list holds an item")
    endif()
  endforeach()
  expect_le(${image} 69908 4 5000 "day ${day}: the look record's display id 0")
  expect_le(${image} 76724 1 1 "day ${day}: race course 0")
  expect_le(${image} 79077 1 255 "day ${day}: the day-state record's pending state")
  read_le(condition ${image} 9713 1)
  if(condition GREATER 4)
    message(FATAL_ERROR "day ${day}: the daily condition ${condition}")
  endif()
endforeach()

# The first day's records of the village rules. The culture-shock record at
# 129,708: row 1 of each of the nine sample tables is met from the start (bit
# 1 of the table's first byte), row 2 is not; no points (at 140,960).
set(day1 ${WORK}/day1.sav)
foreach(table RANGE 0 8)
  math(EXPR at "129708 + 1250 * ${table}")
  expect_le(${day1} ${at} 1 2 "culture-shock table ${table}'s first byte")
endforeach()
expect_le(${day1} 140960 4 0 "the culture-shock points")
# Medal entries at 143,016: GMedal's rows 0..2, none pending; entry 3 empty.
foreach(index 0 1 2)
  math(EXPR at "143016 + 8 * ${index}")
  expect_le(${day1} ${at} 4 ${index} "medal entry ${index}'s row id")
  math(EXPR at "${at} + 4")
  expect_le(${day1} ${at} 2 0 "medal entry ${index}'s state and marked flag")
endforeach()
expect_le(${day1} 143040 4 4294967295 "medal entry 3's row id")
# The trade slots at 76,512 (12 bytes each): Trade rows 1..5 own slots 0..4,
# idle.
foreach(slot 0:1 1:2 2:3 3:4 4:5)
  string(REPLACE ":" ";" slot ${slot})
  list(GET slot 0 index)
  list(GET slot 1 row)
  math(EXPR at "76512 + 12 * ${index}")
  expect_le(${day1} ${at} 2 ${row} "trade slot ${index}'s row")
  math(EXPR at "${at} + 8")
  expect_le(${day1} ${at} 4 4294967295 "trade slot ${index}'s start day")
endforeach()
# The day's offers at 79,056: five of the ten ItemShop rows, none twice,
# filling the five slots.
item_shop_slots(offers ${day1})
set(drawn ${offers})
list(REMOVE_DUPLICATES drawn)
list(LENGTH drawn count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "the day's offers: ${offers}")
endif()
# No culture runs: the culture record at 121,028 is eight {-1, 0}.
foreach(day 1 2)
  file(READ ${WORK}/day${day}.sav cultures OFFSET 121028 LIMIT 32 HEX)
  string(REPEAT "ffff0000" 8 none)
  if(NOT cultures STREQUAL none)
    message(FATAL_ERROR "day ${day}: the culture record ${cultures}")
  endif()
endforeach()
