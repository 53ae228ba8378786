# The sample village after a named new game, two pictures the script takes,
# each checked for what it shows before the two are compared:
#   CHECK walk (default; pictures walk-before, walk-after): both show the
#     village with its HUD, and the player (the bluish figure in front of the
#     map camera) walked away from the camera: its pixels' centre rose 10 rows
#     or more on the screen;
#   CHECK talk (pictures talk-before, talk-after): the village with its HUD
#     and the key guide's plate offering the talk, then the cat's balloon with
#     its text inside it.
#   CHECK lift (pictures lift-before, lift-held, lift-after): the key guide
#     offering the lift beside the talk; the brown cat 2130 over the bluish
#     player (in one column, its pixels' centre 25 rows or more higher); the
#     cat down in front of the player again (25 rows or more lower than held,
#     no longer over it) with the lift offered anew.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... [-DFRAMES=N] [-DCHECK=walk|talk|lift] -P VillageWalk.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
if(NOT FRAMES)
  set(FRAMES 1500)
endif()
if(NOT CHECK)
  set(CHECK walk)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${FRAMES} --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${FRAMES} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
set(before ${WORK}/${CHECK}-before.png)
set(after ${WORK}/${CHECK}-after.png)
foreach(shot ${before} ${after})
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "no ${shot}:\n${out}\n${err}")
  endif()
endforeach()
expect_village(${before})
if(CHECK STREQUAL "walk")
  expect_village(${after})
  # The player stands in front of the camera, x 190..290 below the houses
  # and above the key guide (whose dark plate would count as the player).
  picture_probe(start ${before} RECT 190,100,290,230 MATCH 394B82,40)
  picture_probe(end ${after} RECT 190,100,290,230 MATCH 394B82,40)
  math(EXPR rise "${start_y} - ${end_y}")
  if(start_match LESS 120 OR end_match LESS 120 OR rise LESS 10)
    message(FATAL_ERROR "the player did not walk away from the camera: ${start_match} pixels at row ${start_y}, "
                        "then ${end_match} at row ${end_y}")
  endif()
elseif(CHECK STREQUAL "lift")
  set(held ${WORK}/lift-held.png)
  if(NOT EXISTS ${held})
    message(FATAL_ERROR "no ${held}:\n${out}\n${err}")
  endif()
  expect_village(${held})
  expect_village(${after})
  # The key guide's plate now holds the lift's word left of the talk's.
  expect_readable(${before} 255,236,335,260 290,232,400,264)
  expect_readable(${after} 255,236,335,260)
  # The player and the cat in the column in front of the map camera.
  set(column 205,60,275,215)
  foreach(shot held after)
    picture_probe(${shot}_cat ${WORK}/lift-${shot}.png RECT ${column} MATCH 7B5121,24)
    picture_probe(${shot}_player ${WORK}/lift-${shot}.png RECT ${column} MATCH 394B82,40)
    if(${shot}_cat_match LESS 60 OR ${shot}_player_match LESS 120)
      message(FATAL_ERROR "lift-${shot}.png: no cat (${${shot}_cat_match} pixels) or no player "
                          "(${${shot}_player_match} pixels) in front of the camera")
    endif()
    math(EXPR ${shot}_dx "${${shot}_cat_x} - ${${shot}_player_x}")
    math(EXPR ${shot}_above "${${shot}_player_y} - ${${shot}_cat_y}")
    if(${shot}_dx GREATER 12 OR ${shot}_dx LESS -12)
      message(FATAL_ERROR "lift-${shot}.png: the cat is not with the player (${${shot}_dx} columns aside)")
    endif()
  endforeach()
  math(EXPR came_down "${after_cat_y} - ${held_cat_y}")
  if(held_above LESS 15)
    message(FATAL_ERROR "lift-held.png: the cat is not over the player (${held_above} rows above)")
  endif()
  if(came_down LESS 12 OR NOT after_above LESS 15)
    message(FATAL_ERROR "lift-after.png: the cat did not come down in front of the player "
                        "(${came_down} rows down, ${after_above} rows above the player)")
  endif()
else()
  # The key guide's plate, bottom right: its light name on the dark plate.
  expect_readable(${before} 290,232,400,264)
  # The balloon over the talk, top left: dark text on its light panel.
  picture_probe(balloon ${after} RECT 20,30,225,62 MATCH FFFBEF,10)
  if(balloon_match LESS 3000)
    message(FATAL_ERROR "${after} shows no balloon: ${balloon_match} balloon pixels")
  endif()
  expect_readable(${after} 20,30,225,62)
endif()
file(SHA256 ${before} first)
file(SHA256 ${after} second)
if(first STREQUAL second)
  message(FATAL_ERROR "nothing changed on the screen between ${before} and ${after}")
endif()
