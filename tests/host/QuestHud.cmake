# The sample quest 1001 played from start-up with --view-quest and
# quest_hud_script.txt. quest-hud.png shows the field with the HUD along the
# top: the quest gauge's red bar across most of its length with the "HIGH"
# label (yellow) at its end, the minimap's orange cat at the strip's start
# and the white horn at the top right.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestHud.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 100 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT EXISTS ${WORK}/quest-hud.png)
  message(FATAL_ERROR "lumitara ended with ${ran} without quest-hud.png:\n${out}\n${err}")
endif()
set(shot ${WORK}/quest-hud.png)
picture_probe(bar ${shot} RECT 4,2,164,42 MATCH E03030,40)
picture_probe(label ${shot} RECT 100,0,180,20 MATCH FFE040,50)
picture_probe(cat ${shot} RECT 176,4,210,28 MATCH F08040,40)
picture_probe(walked ${shot} RECT 210,4,364,28 MATCH F08040,40)
picture_probe(horn ${shot} RECT 444,6,472,34 MATCH FFFFFF,24)
if(bar_match LESS 1000 OR label_match LESS 40 OR cat_match LESS 150 OR walked_match GREATER 0 OR horn_match LESS 200)
  message(FATAL_ERROR "quest-hud.png does not show the HUD: ${bar_match} red gauge pixels (of about 1,200), "
                      "${label_match} label pixels, ${cat_match} minimap cat pixels at the start and "
                      "${walked_match} past it, ${horn_match} white horn pixels")
endif()
