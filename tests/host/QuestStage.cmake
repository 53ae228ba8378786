# The sample quest 1001 played from start-up with --view-quest and
# quest_stage_script.txt: its stage seen from the side once the field has
# faded in. quest-start.png must show
#   - the field map (16 colours or more) with its ground filling the lower
#     band from edge to edge, as a camera level with the strip sees it;
#   - the party's three blue-grey coats upright at the left, one a unit
#     apart from the next: the window starts 2 units left of the party's
#     last member (x -2, 0 being the player's), so the three stand about 35,
#     88 and 140 pixels in; they stand while their first suggestions are
#     offered, so a balloon and its tail may hide a cat's body down to its
#     legs (the coat's own blue, lit or shaded, is told from the balloons'
#     paler tint); none of the coat further right (short of the houses,
#     whose shaded sides are of the coat's colour).
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestStage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 120 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1001 in play on map 1001.*lumitara: 120 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/quest-start.png)
  message(FATAL_ERROR "no quest-start.png:\n${out}\n${err}")
endif()

set(shot ${WORK}/quest-start.png)
set(coat 4A5A8C,30)
picture_probe(whole ${shot})
picture_probe(ground ${shot} RECT 0,200,480,240 MATCH 2E4A2E,30)
if(whole_colours LESS 16 OR ground_match LESS 19000)
  message(FATAL_ERROR "quest-start.png is not the field seen from the side: ${whole_colours} colours, "
                      "${ground_match} of 19200 ground pixels in the band 200-240")
endif()
set(at 0)
foreach(column 0,62 62,114 114,170)
  string(REPLACE "," ";" column ${column})
  list(GET column 0 from)
  list(GET column 1 to)
  execute_process(COMMAND ${IMAGE} probe ${shot} --rect ${from},40,${to},240 --match ${coat} OUTPUT_VARIABLE cat)
  string(REGEX MATCH "match ([0-9]+) centre ([0-9]+)[.0-9]*,[0-9.]+ box ([0-9]+),([0-9]+),([0-9]+),([0-9]+)" facts
               "${cat}")
  set(count ${CMAKE_MATCH_1})
  math(EXPR width "${CMAKE_MATCH_5} - ${CMAKE_MATCH_3}")
  math(EXPR height "${CMAKE_MATCH_6} - ${CMAKE_MATCH_4}")
  if(NOT count GREATER 200 OR height LESS width)
    message(FATAL_ERROR "quest-start.png does not show a party cat upright between x ${from} and ${to}: ${count} "
                        "coat pixels (${width} by ${height})")
  endif()
endforeach()
picture_probe(rest ${shot} RECT 170,0,380,272 MATCH ${coat})
if(rest_match GREATER 0)
  message(FATAL_ERROR "quest-start.png shows ${rest_match} coat pixels right of the party")
endif()
