# The sample village's cats in village events (village_cats_script.txt), each
# picture checked for what it must show:
#   cats-before.png: the village from its map camera, the player before cat
#     2130 (hidden behind the player), cat 2140 alone in the lower band;
#   cats-talk.png: circle played the event in the cat's talk slot: its
#     balloon top left with its text, over the brown cat (the talk camera
#     behind the player), no HUD;
#   cats-route.png: the talk over, the village with its HUD and no talk
#     window, and cat 2130 walking its route in front of the camera: half as
#     many brown pixels again in the lower band as before the talk;
#   cats-gust.png: square on the gust spot queued its emote-and-talk scene;
#     after the morning news it skips the black-out, so the gust's talk shows
#     at once: its balloon top left with its text over the village (many
#     colours: not covered);
#   cats-after.png: the talk over, the village with its HUD and no balloon.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P VillageCats.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
set(FRAMES 2095)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${FRAMES} --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${FRAMES} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot before talk route gust after)
  if(NOT EXISTS ${WORK}/cats-${shot}.png)
    message(FATAL_ERROR "no cats-${shot}.png:\n${out}\n${err}")
  endif()
endforeach()
set(before ${WORK}/cats-before.png)
set(talk ${WORK}/cats-talk.png)
set(route ${WORK}/cats-route.png)

picture_probe(balloon ${talk} RECT 20,30,225,62 MATCH FFFBEF,10)
picture_probe(cat ${talk} RECT 200,60,310,230 MATCH 7B5121,24)
picture_probe(talk_dial ${talk} RECT 400,0,480,75 MATCH F8E490,24)
if(balloon_match LESS 3000 OR cat_match LESS 1500 OR talk_dial_match GREATER 100)
  message(FATAL_ERROR "${talk}: no balloon over the cat: ${balloon_match} balloon pixels, ${cat_match} of the cat, "
                      "${talk_dial_match} of the HUD's dial")
endif()
expect_readable(${talk} 20,30,225,62)

expect_village(${before})
expect_village(${route})
execute_process(COMMAND ${IMAGE} panel ${route} 240,90 RESULT_VARIABLE ran OUTPUT_VARIABLE panel)
if(ran EQUAL 0)
  message(FATAL_ERROR "${route}: a talk window is still open:\n${panel}")
endif()
picture_probe(before_cats ${before} RECT 0,180,480,272 MATCH 7B5121,24)
picture_probe(route_cats ${route} RECT 0,180,480,272 MATCH 7B5121,24)
math(EXPR wanted "${before_cats_match} * 3 / 2")
if(route_cats_match LESS 150 OR route_cats_match LESS wanted)
  message(FATAL_ERROR "${route}: cat 2130 did not come out in front of the camera: ${route_cats_match} brown pixels "
                      "in the lower band, ${before_cats_match} before the talk")
endif()

set(gust ${WORK}/cats-gust.png)
set(after ${WORK}/cats-after.png)
picture_probe(gust ${gust})
picture_probe(gust_balloon ${gust} RECT 20,30,225,62 MATCH FFFBEF,10)
if(gust_colours LESS 64 OR gust_balloon_match LESS 3000)
  message(FATAL_ERROR "${gust}: no balloon over the village: ${gust_balloon_match} balloon pixels, ${gust_colours} colours")
endif()
expect_readable(${gust} 20,30,225,62)
expect_village(${after})
# The balloon's right end (the south rows' view puts a house wall under
# its left end).
picture_probe(after_balloon ${after} RECT 150,30,225,62 MATCH FFFBEF,10)
if(after_balloon_match GREATER 100)
  message(FATAL_ERROR "${after}: the balloon is still open (${after_balloon_match} pixels)")
endif()
