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
# condition of 0..4.
#   cmake -DLUMITARA=... -DWORK=... -DSCRIPT=... -P FirstDay.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames 55600 --virtual-clock --skip-unseen --memstick ${WORK}/ms0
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
