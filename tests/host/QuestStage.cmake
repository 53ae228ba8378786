# The sample quest 1001 played from start-up with --view-quest and
# quest_stage_script.txt: its stage seen from the side once the field has
# faded in. quest-start.png must show
#   - the field map (16 colours or more) with its ground filling the lower
#     band from edge to edge, as a camera level with the strip sees it;
#   - the player's blue-grey coat upright at the left edge: the window
#     starts 2 units left of the party, and the range tightens round the
#     lead to 8.5 units (-0.5 .. 8), so the player at x 0 stands about 28
#     pixels in, and less than a unit (57 pixels) further once its logic
#     has walked it on until the picture; none of the coat further right
#     (short of the houses, whose shaded sides are of the coat's colour).
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestStage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --virtual-clock --frames 120 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1001 in play on map 1001.*lumitara: 120 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/quest-start.png)
  message(FATAL_ERROR "no quest-start.png:\n${out}\n${err}")
endif()

set(shot ${WORK}/quest-start.png)
set(coat 8090D0,40)
picture_probe(whole ${shot})
picture_probe(ground ${shot} RECT 0,200,480,240 MATCH 2E4A2E,30)
if(whole_colours LESS 16 OR ground_match LESS 19000)
  message(FATAL_ERROR "quest-start.png is not the field seen from the side: ${whole_colours} colours, "
                      "${ground_match} of 19200 ground pixels in the band 200-240")
endif()
execute_process(COMMAND ${IMAGE} probe ${shot} --rect 0,40,120,240 --match ${coat} OUTPUT_VARIABLE left)
string(REGEX MATCH "match ([0-9]+) centre ([0-9]+)[.0-9]*,[0-9.]+ box ([0-9]+),([0-9]+),([0-9]+),([0-9]+)" facts
             "${left}")
set(count ${CMAKE_MATCH_1})
set(centre ${CMAKE_MATCH_2})
math(EXPR width "${CMAKE_MATCH_5} - ${CMAKE_MATCH_3}")
math(EXPR height "${CMAKE_MATCH_6} - ${CMAKE_MATCH_4}")
picture_probe(rest ${shot} RECT 120,0,380,272 MATCH ${coat})
if(NOT count GREATER 300 OR centre LESS 15 OR centre GREATER 100 OR height LESS width OR rest_match GREATER 0)
  message(FATAL_ERROR "quest-start.png does not show the player upright at the window's left: ${count} coat "
                      "pixels centred at x ${centre} (${width} by ${height}), ${rest_match} further right")
endif()
