# The sample village's east lane after a named new game
# (village_stage_script.txt), its pictures checked for what they show:
# stage-walk.png and stage-camera.png both show the village with its HUD,
# the first from the map camera following the player, the second from the
# lane region's side path: the player (the bluish figure with its shadow)
# larger and elsewhere on the screen; stage-exit.png the village built again
# with the player in front of the map camera.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P VillageStage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
set(FRAMES 2170)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames ${FRAMES} --virtual-clock --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${FRAMES} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
if(err MATCHES "has no entry point")
  message(FATAL_ERROR "an exit was refused:\n${err}")
endif()
foreach(shot walk camera exit)
  if(NOT EXISTS ${WORK}/stage-${shot}.png)
    message(FATAL_ERROR "no stage-${shot}.png:\n${out}\n${err}")
  endif()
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
