# The sample quest 1001 played from start-up with --view-quest and
# quest_field_script.txt. Each picture is read for what it must show:
#   quest-field.png: the quest's field map (16 colours or more) with the
#     party's blue-grey coats at the left, where the stage's camera frames
#     the party's start (the three stand while their first suggestions are
#     offered), and none of them further right (short of the houses, whose
#     shaded sides are of the coat's colour);
#   quest-give-up.png: the give-up question in its box, three lines (the
#     question and the choices 100 and 101) with the choice mark on the
#     second.
# Circle on the first choice drains the quest gauge and lets the hold go:
# the run says so and exits 0.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestField.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1340 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1001 in play on map 1001.*lumitara: 1340 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot quest-field quest-give-up)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
  endif()
endforeach()
if(NOT out MATCHES "quest gauge reset to 0 after frame 130[0-9], hold mask 0\n")
  message(FATAL_ERROR "the first choice did not give the quest up with the hold let go:\n${out}")
endif()

set(coat 8090D0,40)
picture_probe(whole ${WORK}/quest-field.png)
picture_probe(player ${WORK}/quest-field.png RECT 0,40,170,240 MATCH ${coat})
picture_probe(right ${WORK}/quest-field.png RECT 170,0,380,272 MATCH ${coat})
if(whole_colours LESS 16 OR player_match LESS 250 OR right_match GREATER 0)
  message(FATAL_ERROR "quest-field.png is not the quest's field with the party: ${whole_colours} colours, "
                      "${player_match} coat pixels at the left, ${right_match} further right")
endif()
expect_text_panel(${WORK}/quest-give-up.png 240 110 3 CURSOR 1)
