# The sample quest 1001 played with --view-quest and quest_events_script.txt:
# once the party has walked on into the second stretch, its events freeze
# the stage scroll, then end the field. quest-events.png, taken after the
# freeze, must show the field from the side (16 colours or more, the second
# stretch's ground filling the lower band at the right) with the player's
# coat at the window's right and none of it further left: the party walked
# on while the frozen camera stayed (a scrolling one keeps it nearer the
# middle). QuestEventsTest watches the same run in process to the village
# the quest's end requests.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestEvents.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1605 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1001 in play on map 1001.*lumitara: 1605 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/quest-events.png)
  message(FATAL_ERROR "no quest-events.png:\n${out}\n${err}")
endif()
set(shot ${WORK}/quest-events.png)
picture_probe(whole ${shot})
picture_probe(ground ${shot} RECT 240,200,480,240 MATCH 2E4A2E,30)
picture_probe(coat ${shot} RECT 290,40,480,240 MATCH 8090D0,40)
picture_probe(behind ${shot} RECT 0,0,290,272 MATCH 8090D0,40)
if(whole_colours LESS 16 OR ground_match LESS 9000 OR coat_match LESS 300 OR behind_match GREATER 0)
  message(FATAL_ERROR "quest-events.png is not the frozen field with the party walked on: ${whole_colours} colours, "
                      "${ground_match} of 9600 ground pixels at the lower right, ${coat_match} coat pixels at the "
                      "right, ${behind_match} further left")
endif()
