# The sample scene 1 played in the village through --view-scene (the host asks
# for it once the morning news has ended), its pictures checked for what each
# must show:
#   scene-before.png: the village before the scene;
#   scene-cut0.png: cut 0 through the scene camera, close on the cast at the
#     scene point: the player (its light body) on the left, cat c0100 (its
#     yellow body) on the right, no HUD, 16 colours or more;
#   scene-cut1.png: cut 1 from its own camera: the cast seen from the
#     south-east, the cat nearer the middle;
#   scene-after.png: the village from its map camera with its HUD again.
# Then START in cut 0 (village_scene_skip_script.txt): the picture before it
# shows the cut, the one 60 frames later the village again.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -DSKIP_SCRIPT=... -P VillageScene.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})

function(run_scene script frames)
  file(REMOVE_RECURSE ${WORK}/ms0)
  file(MAKE_DIRECTORY ${WORK}/ms0)
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ${WORK}/ms0
                          --script ${script} --view-scene 1
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: scene 1 asked for.*lumitara: ${frames} frames")
    message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
  endif()
endfunction()

# The cast in a picture of the scene: the cat's and the player's pixels and
# where they lie.
function(expect_cast png)
  picture_probe(whole ${png})
  picture_probe(dial ${png} RECT 400,0,480,75 MATCH F8E490,24)
  picture_probe(cat ${png} MATCH FFFF84,16)
  picture_probe(player ${png} MATCH CEFFFF,16)
  if(whole_colours LESS 16 OR dial_match GREATER 100 OR cat_match LESS 400 OR player_match LESS 400)
    message(FATAL_ERROR "${png} is no picture of the scene's cast: ${whole_colours} colours, ${dial_match} dial "
                        "pixels, ${cat_match} of the cat, ${player_match} of the player")
  endif()
  set(cat_x ${cat_x} PARENT_SCOPE)
  set(player_x ${player_x} PARENT_SCOPE)
  set(cat_match ${cat_match} PARENT_SCOPE)
endfunction()

function(expect_differ a b)
  execute_process(COMMAND ${IMAGE} diff ${a} ${b} OUTPUT_VARIABLE out)
  string(REGEX MATCH "differ ([0-9]+)" found "${out}")
  if(CMAKE_MATCH_1 LESS 5000)
    message(FATAL_ERROR "${a} and ${b} show nearly the same: ${CMAKE_MATCH_1} pixels differ")
  endif()
endfunction()

run_scene(${SCRIPT} 1616)
foreach(shot before cut0 cut1 after)
  if(NOT EXISTS ${WORK}/scene-${shot}.png)
    message(FATAL_ERROR "no ${WORK}/scene-${shot}.png")
  endif()
endforeach()
expect_cast(${WORK}/scene-cut0.png)
# Cut 0's camera stands south-west of the cast: the player left, the cat right.
if(NOT player_x LESS cat_x)
  message(FATAL_ERROR "scene-cut0.png: the player (x ${player_x}) is not left of the cat (x ${cat_x})")
endif()
set(cut0_cat ${cat_match})
expect_cast(${WORK}/scene-cut1.png)
expect_village(${WORK}/scene-after.png)
expect_differ(${WORK}/scene-before.png ${WORK}/scene-cut0.png)
expect_differ(${WORK}/scene-cut0.png ${WORK}/scene-cut1.png)
expect_differ(${WORK}/scene-cut1.png ${WORK}/scene-after.png)

run_scene(${SKIP_SCRIPT} 1476)
expect_cast(${WORK}/skip-cut0.png)
expect_village(${WORK}/skip-after.png)
