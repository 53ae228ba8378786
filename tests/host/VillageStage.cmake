# The sample village's east lane after a named new game
# (village_stage_script.txt), its pictures checked for what they show:
# newgame-preview.png the new-game screen's cat page with the player's cat
# (its blue-grey coat) drawn inside "Kemi" beside the entries and nowhere
# else (its viewport cuts the figure at the rectangle's edges); stage-walk.png and stage-camera.png both show the village with its
# HUD, the first from the map camera following the player, the second from
# the lane region's side path: the player (the bluish figure with its
# shadow) larger and elsewhere on the screen; stage-exit.png the village
# built again with the player in front of the map camera; stage-spot.png the
# player on the south spot with the mill (its checkered block) west of the
# square, and stage-event.png, mid-event, the same village with the mill
# hidden and the player still on the spot.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P VillageStage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
set(FRAMES 2492)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${FRAMES} --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${FRAMES} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
if(err MATCHES "has no entry point")
  message(FATAL_ERROR "an exit was refused:\n${err}")
endif()
foreach(shot walk camera exit spot event)
  if(NOT EXISTS ${WORK}/stage-${shot}.png)
    message(FATAL_ERROR "no stage-${shot}.png:\n${out}\n${err}")
  endif()
endforeach()
foreach(shot walk camera exit)
  expect_village(${WORK}/stage-${shot}.png)
  # Left of the day dial.
  picture_probe(${shot} ${WORK}/stage-${shot}.png RECT 0,0,400,272 MATCH 394B82,40)
endforeach()
math(EXPR moved_x "${camera_x} - ${walk_x}")
math(EXPR moved_y "${camera_y} - ${walk_y}")
math(EXPR grown "${camera_match} * 2 - ${walk_match} * 3")
if(moved_x LESS 0)
  math(EXPR moved_x "0 - ${moved_x}")
endif()
if(moved_y LESS 0)
  math(EXPR moved_y "0 - ${moved_y}")
endif()
math(EXPR moved "${moved_x} + ${moved_y}")
if(grown LESS 0 OR moved LESS 40)
  message(FATAL_ERROR "stage-camera.png does not show the player from the side path: ${camera_match} pixels at "
                      "${camera_x},${camera_y} against ${walk_match} at ${walk_x},${walk_y} in stage-walk.png")
endif()
# The map camera follows the player again from behind: the figure stands
# low in the middle.
picture_probe(player ${WORK}/stage-exit.png RECT 200,160,290,272 MATCH 394B82,40)
if(player_match LESS 300)
  message(FATAL_ERROR "stage-exit.png does not show the player in front of the map camera: ${player_match} pixels")
endif()
# The cat page: the light entry plates, and the whole cat inside "Kemi"
# (380,60-460,196): its ears below the frame's top, none of it beside the
# rectangle.
set(preview ${WORK}/newgame-preview.png)
if(NOT EXISTS ${preview})
  message(FATAL_ERROR "no newgame-preview.png:\n${err}")
endif()
picture_probe(plates ${preview} RECT 120,60,360,196 MATCH B0A288,24)
picture_probe(cat ${preview} RECT 380,60,460,196 MATCH 3A4680,24)
picture_probe(top ${preview} RECT 380,60,460,72 MATCH 3A4680,24)
picture_probe(head ${preview} RECT 380,72,460,110 MATCH 3A4680,24)
picture_probe(left ${preview} RECT 340,60,380,196 MATCH 3A4680,24)
picture_probe(right ${preview} RECT 460,60,480,196 MATCH 3A4680,24)
picture_probe(above ${preview} RECT 380,30,460,60 MATCH 3A4680,24)
if(plates_match LESS 10000 OR cat_match LESS 1500 OR cat_x LESS 405 OR cat_x GREATER 435 OR top_match GREATER 0
   OR head_match LESS 300 OR left_match GREATER 10 OR right_match GREATER 10 OR above_match GREATER 10)
  message(FATAL_ERROR "newgame-preview.png does not show the whole cat inside Kemi beside the cat page: "
                      "${plates_match} plate pixels, ${cat_match} of the cat at x ${cat_x}, ${top_match} at the "
                      "frame's top, ${head_match} of its head, ${left_match} left, ${right_match} right and "
                      "${above_match} above the rectangle")
endif()
# The mill stands west of the square before the south spot's event and is
# hidden during it; the south rows' camera path holds the player low in the
# middle, above the fence.
expect_village(${WORK}/stage-spot.png)
picture_probe(before ${WORK}/stage-spot.png RECT 135,66,182,102 MATCH E0D8C8,30)
picture_probe(during ${WORK}/stage-event.png RECT 135,66,182,102 MATCH E0D8C8,30)
picture_probe(event ${WORK}/stage-event.png)
picture_probe(player ${WORK}/stage-event.png RECT 200,170,300,250 MATCH 394B82,40)
if(before_match LESS 800 OR during_match GREATER 20 OR event_colours LESS 16 OR player_match LESS 200)
  message(FATAL_ERROR "stage-event.png does not show the village with the mill hidden: ${before_match} mill pixels "
                      "before, ${during_match} during the event, ${event_colours} colours, ${player_match} of the "
                      "player")
endif()
