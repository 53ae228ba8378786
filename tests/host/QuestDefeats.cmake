# The defeat quest 1004 played from start-up with --view-quest and
# quest_defeats_script.txt: the HUD's target counter beside the enemy's name
# reads 0/3, 1/3, 2/3 and 3/3 in defeats-0.png to defeats-3.png as the
# enemies it asks for fall.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestDefeats.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1270 --memstick ${WORK}/ms0
                        --view-quest 1004 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1004 in play on map 1001.*lumitara: 1270 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(count RANGE 3)
  set(shot ${WORK}/defeats-${count}.png)
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "no defeats-${count}.png:\n${out}\n${err}")
  endif()
  # The counter stands right of the name in the target box of the HUD's
  # bottom row.
  picture_read_hud_figures(figures ${shot} 408,246,446,266)
  if(NOT figures STREQUAL "${count}/3")
    message(FATAL_ERROR "defeats-${count}.png: the HUD's counter reads '${figures}', not ${count}/3")
  endif()
endforeach()
