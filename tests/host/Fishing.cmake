# Fishing on the sample disc: a named new game's image dumped in the village,
# laid out by the save-slot writer with the fishing facility (4) at level 1
# and 5 units of bait, resumed with fishing_script.txt: circle in the way to
# map 301, square at its counter 0. Each picture is read for what it must
# show:
#   fishing-map.png: map 301 under its map camera: the pond's water in the
#     picture's upper half, not at its left edge, and the player before it;
#   fishing-cast.png: the cast camera (motion 11) over the pond, its water
#     reaching the picture's left edge; the whole player low in the middle,
#     seen from behind at the counter; the orange line (effect 2420) from
#     the rod's tip over the water; the yellow fish in the water, the far
#     wall behind them water-blue below its rim (the school swims from just
#     under the rim down, never in front of soil);
#   fishing-walk.png: on the way home, far south of the pond: the map
#     camera has followed the player, who stands in the picture's middle;
#   fishing-home.png: after an early strike, the walk from the counter into
#     the way home and circle there: map 100 under its camera with the
#     player standing at the way back's entry point in the picture's middle.
# The saves dumped at frames 1,150 and 1,200, while the line is out, hold
# the same day time (94,120): the village clock stands while the player
# fishes. The console names map 301 and then map 100, without a warning
# about a missing entry point.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DSCRIPT=... -DNEW_GAME_IMAGES=... -P Fishing.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/pond/ms0)
copy_new_game_image(1400 ${WORK}/image.sav)
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/image.sav\n")
execute_process(COMMAND ${SAVESLOT} --facility 4,1,5 ${WORK}/slot.txt ${WORK}/pond/ms0
                RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1910 --memstick ${WORK}/pond/ms0
                        --script ${SCRIPT} --dump-save 1150:${WORK}/cast-a.sav --dump-save 1200:${WORK}/cast-b.sav
                WORKING_DIRECTORY ${WORK}/pond RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT "${out}${err}" MATCHES "map area 301[^\n]*\n(.*\n)?[^\n]*map area 100"
   OR "${out}${err}" MATCHES "no entry point")
  message(FATAL_ERROR "lumitara ended with ${ran}, or the way home did not lead to map 100:\n${out}\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
read_le(cast_a ${WORK}/cast-a.sav 94120 4)
read_le(cast_b ${WORK}/cast-b.sav 94120 4)
if(NOT cast_a EQUAL cast_b)
  message(FATAL_ERROR "the day time ran while the line was out: ${cast_a} ms, then ${cast_b} ms")
endif()
foreach(shot fishing-map fishing-cast fishing-walk fishing-home)
  if(NOT EXISTS ${WORK}/pond/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
  endif()
endforeach()

set(water 1F4FA0,30)
set(fish F0E020,40)
set(player B8D0F8,40)
set(map ${WORK}/pond/fishing-map.png)
set(cast ${WORK}/pond/fishing-cast.png)
picture_probe(pond ${map} RECT 120,30,360,115 MATCH ${water})
picture_probe(edge ${map} RECT 40,190,90,215 MATCH ${water})
picture_probe(front ${map} RECT 200,80,290,180 MATCH ${player})
if(pond_match LESS 4000 OR edge_match GREATER 0 OR front_match LESS 120)
  message(FATAL_ERROR "fishing-map.png is not map 301 under its map camera: ${pond_match} water pixels, "
                      "${edge_match} at the left edge, ${front_match} of the player")
endif()
picture_probe(pond ${cast} RECT 60,100,420,220 MATCH ${water})
picture_probe(edge ${cast} RECT 20,140,70,170 MATCH ${water})
picture_probe(body ${cast} RECT 200,170,280,272 MATCH ${player})
picture_probe(feet ${cast} RECT 200,245,280,272 MATCH ${player})
picture_probe(swim ${cast} RECT 60,100,420,200 MATCH ${fish})
if(pond_match LESS 15000 OR edge_match LESS 500)
  message(FATAL_ERROR "fishing-cast.png is not under the cast camera over the pond: ${pond_match} water pixels, "
                      "${edge_match} at the left edge")
endif()
if(body_match LESS 600 OR body_y LESS 190 OR feet_match GREATER 0)
  message(FATAL_ERROR "fishing-cast.png shows no whole player at the counter: ${body_match} pixels about y "
                      "${body_y}, ${feet_match} at the picture's bottom")
endif()
picture_probe(line ${cast} RECT 200,125,300,160 MATCH E08040,60)
if(line_match LESS 150 OR line_x LESS 240 OR line_x GREATER 275)
  message(FATAL_ERROR "fishing-cast.png shows no line over the water: ${line_match} pixels about x ${line_x}")
endif()
if(swim_match LESS 500)
  message(FATAL_ERROR "fishing-cast.png shows no fish in the water: ${swim_match} fish pixels")
endif()
picture_probe(walk ${WORK}/pond/fishing-walk.png RECT 200,60,290,180 MATCH ${player})
if(walk_match LESS 80)
  message(FATAL_ERROR "fishing-walk.png: the camera lost the player on the way home: ${walk_match} pixels")
endif()
picture_probe(home ${WORK}/pond/fishing-home.png RECT 200,150,290,240 MATCH 52659C,14)
expect_village(${WORK}/pond/fishing-home.png)
if(home_match LESS 30)
  message(FATAL_ERROR "fishing-home.png shows no player at the way back's entry point: ${home_match} pixels")
endif()
picture_probe(wall ${cast} RECT 90,40,390,110 MATCH 2969D6,40)
if(wall_match LESS 15000)
  message(FATAL_ERROR "fishing-cast.png: the pond's far wall behind the fish is not water: ${wall_match} pixels")
endif()
