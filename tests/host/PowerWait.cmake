# A power event on the frame before a blocking load: the load waits for the
# power to come back, the later resume of the script reaches the platform
# while the game waits (each told on the console), and the run goes on to
# its end, day 1 in the village.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P PowerWait.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1420 --memstick ${WORK}/ms0
                        --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1420 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(frame 779 1119)
  if(NOT out MATCHES "resume of frame ${frame} handed over during a wait")
    message(FATAL_ERROR "the resume of frame ${frame} came with its frame, not during the wait:\n${out}")
  endif()
endforeach()
expect_village(${WORK}/village.png)
