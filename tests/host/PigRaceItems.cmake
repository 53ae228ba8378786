# A pig race of three sets on the sample disc: a slot from a named new game's
# image, continued from the title; pig_race_items_script.txt takes course
# row 1 (three sets over map 700's variants 0, 1 and 0), holds right in each
# set and uses the item the give point throws. Only the frames looked at are
# drawn (--skip-unseen). Each picture is read for what it must show:
#   race-item.png: the red player's panel holds the item's icon (a speed
#     item of three uses: "Dx3", white, in the icon box at x 54-84);
#   race-used.png: after two of its uses the icon is the one-use "D", a
#     narrower glyph;
#   race-empty.png: after the third the icon box is empty;
#   race-band1.png, race-band2.png and race-band3.png: the four pigs just
#     after START of each set, stacked across the lanes in the camera's
#     middle (the player's lane nearest, at the bottom). Set 2's map variant
#     moves the track band 1 toward the camera: the far pig is held inside
#     it, so its column starts lower (by 10 pixels or more); set 3's own map
#     brings the band back, and its column stands as set 1's.
#   race-back.png: map 500 with the village's HUD.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -P PigRaceItems.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/RaceRun.cmake)
race_new_game_image()
race_run("slot 0\nimage ${WORK}/new.sav\ndaytime 1000000\n" 4560 race-band1 race-item race-used
         race-empty race-band2 race-band3 race-back)

set(white FFFFFF,40)
set(icon 54,182,84,210)
picture_probe(held ${WORK}/race-item.png RECT ${icon} MATCH ${white})
picture_probe(used ${WORK}/race-used.png RECT ${icon} MATCH ${white})
picture_probe(empty ${WORK}/race-empty.png RECT ${icon} MATCH ${white})
if(held_match LESS 30 OR used_match LESS 10 OR NOT used_match LESS held_match OR NOT empty_match EQUAL 0)
  message(FATAL_ERROR "the red panel's item icon does not go from held through used to empty: ${held_match}, "
                      "${used_match} and ${empty_match} white pixels")
endif()

# The pink of the pigs in the middle of the picture: the top and bottom of
# the box holding it.
function(pig_box prefix png)
  execute_process(COMMAND ${IMAGE} probe ${png} --rect 150,0,330,200 --match D090B0,60 OUTPUT_VARIABLE probe)
  string(REGEX MATCH "match ([0-9]+) centre [0-9.]+,[0-9.]+ box [0-9]+,([0-9]+),[0-9]+,([0-9]+)" found "${probe}")
  if(NOT found OR CMAKE_MATCH_1 LESS 5000)
    message(FATAL_ERROR "${png}: no four pigs in the middle:\n${probe}")
  endif()
  set(${prefix}_top ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(${prefix}_bottom ${CMAKE_MATCH_3} PARENT_SCOPE)
endfunction()
pig_box(set1 ${WORK}/race-band1.png)
pig_box(set2 ${WORK}/race-band2.png)
pig_box(set3 ${WORK}/race-band3.png)
math(EXPR set2_lower "${set2_top} - ${set1_top}")
math(EXPR set3_off "${set3_top} - ${set1_top}")
if(set2_lower LESS 10 OR NOT set2_bottom EQUAL set1_bottom)
  message(FATAL_ERROR "set 2 does not hold its pigs in its own band: the column spans ${set2_top}-${set2_bottom}, "
                      "set 1's ${set1_top}-${set1_bottom}")
endif()
if(set3_off GREATER 2 OR set3_off LESS -2 OR NOT set3_bottom EQUAL set1_bottom)
  message(FATAL_ERROR "set 3 does not take its own band back: the column spans ${set3_top}-${set3_bottom}, "
                      "set 1's ${set1_top}-${set1_bottom}")
endif()
expect_village(${WORK}/race-back.png)
