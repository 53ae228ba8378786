# A named new game on the sample disc lives its first day (1,800,000 ms of
# virtual time) and the day ends: the save image dumped after it holds day 2
# in phase 3 (the day counter and phase words at 93,860). Only the frames the
# script takes pictures of are drawn (--skip-unseen: the same game, see
# SkipUnseen.cmake).
#   cmake -DLUMITARA=... -DWORK=... -DSCRIPT=... -P FirstDay.cmake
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
