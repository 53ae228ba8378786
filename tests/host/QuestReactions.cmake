# The sample quest 1001's companions reacting to what they see, played
# from start-up with --view-quest, each picture read for what it must show:
# quest_reactions_script.txt orders the attack (circle), which goes for a
# calm enemy and keeps off a raging one:
#   reactions-calm.png, as the order starts: the party's blue-grey coats
#     left of the first enemy (red), the nearest coat within 85 pixels of
#     it (about two units: the swing's reach);
#   reactions-raging.png, the enemy raging after the hit it took: the party
#     backed away, the gap between them 25 pixels or more wider;
#   reactions-calm-again.png, calm again: the party back at it, the gap
#     within 85 pixels and 25 narrower than while it raged.
# quest_reactions_spot_script.txt orders the search (triangle), which finds
# the hidden gathering spot and gathers it up:
#   reactions-hidden.png, a cat at the spot before its search: the stone
#     block upright on the ground (its light stone, 2,000 pixels or more in
#     the band below the house), its glowing card out of sight;
#   reactions-found.png, after the search: the block tipped over in its
#     found motion, its card (bright yellow, 1,000 pixels or more and three
#     times as many as before) raised into view;
#   reactions-used-up.png, both berries gathered: the block gone from the
#     band (under 100 stone pixels).
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DATTACK=... -DSEARCH=... -P QuestReactions.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})

function(play name script frames)
  file(MAKE_DIRECTORY ${WORK}/${name}/ms0)
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ${WORK}/${name}/ms0
                          --view-quest 1001 --script ${script}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1001 in play on map 1001.*lumitara: ${frames} frames")
    message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
  endif()
endfunction()

# The box of the pixels of a colour in a rectangle: <prefix>_match, _left
# and _right.
function(colour_box prefix png rect colour)
  execute_process(COMMAND ${IMAGE} probe ${png} --rect ${rect} --match ${colour} OUTPUT_VARIABLE out)
  if(NOT out MATCHES "match ([0-9]+) centre [0-9.]+,[0-9.]+ box ([0-9]+),[0-9]+,([0-9]+),[0-9]+")
    message(FATAL_ERROR "no colour facts of ${png}: ${out}")
  endif()
  set(${prefix}_match ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${prefix}_left ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(${prefix}_right ${CMAKE_MATCH_3} PARENT_SCOPE)
endfunction()

play(attack ${ATTACK} 340)
set(coat 4A5A8C,30)
set(red A01A1E,40)
foreach(picture reactions-calm reactions-raging reactions-calm-again)
  if(NOT EXISTS ${WORK}/${picture}.png)
    message(FATAL_ERROR "no ${picture}.png")
  endif()
  colour_box(party ${WORK}/${picture}.png 0,120,330,200 ${coat})
  colour_box(enemy ${WORK}/${picture}.png 0,120,330,200 ${red})
  math(EXPR gap "${enemy_left} - ${party_right}")
  if(party_match LESS 500 OR enemy_match LESS 150 OR gap LESS 0)
    message(FATAL_ERROR "${picture}.png does not show the party left of the standing enemy: ${party_match} coat "
                        "pixels up to x ${party_right}, ${enemy_match} red ones from x ${enemy_left}")
  endif()
  string(REPLACE "reactions-" "" phase ${picture})
  string(REPLACE "-" "_" phase ${phase})
  set(gap_${phase} ${gap})
endforeach()
math(EXPR wider "${gap_raging} - ${gap_calm}")
math(EXPR narrower "${gap_raging} - ${gap_calm_again}")
if(gap_calm GREATER 85 OR wider LESS 25 OR gap_calm_again GREATER 85 OR narrower LESS 25)
  message(FATAL_ERROR "the party does not go for the calm enemy and keep off the raging one: gaps of "
                      "${gap_calm}, ${gap_raging} and ${gap_calm_again} pixels")
endif()

play(search ${SEARCH} 500)
set(stone E8E0CC,48)
set(card FFFF80,30)
foreach(picture reactions-hidden reactions-found reactions-used-up)
  if(NOT EXISTS ${WORK}/${picture}.png)
    message(FATAL_ERROR "no ${picture}.png")
  endif()
  string(REPLACE "reactions-" "" phase ${picture})
  string(REPLACE "-" "_" phase ${phase})
  picture_probe(${phase}_stone ${WORK}/${picture}.png RECT 260,172,440,198 MATCH ${stone})
  picture_probe(${phase}_card ${WORK}/${picture}.png RECT 200,40,360,140 MATCH ${card})
endforeach()
picture_probe(searcher ${WORK}/reactions-hidden.png RECT 190,130,300,200 MATCH ${coat})
math(EXPR raised "${found_card_match} - 3 * ${hidden_card_match}")
if(searcher_match LESS 300 OR hidden_stone_match LESS 2000 OR found_stone_match LESS 2000 OR
   found_card_match LESS 1000 OR raised LESS 0 OR used_up_stone_match GREATER 100)
  message(FATAL_ERROR "the search does not find the spot and use it up: ${searcher_match} coat pixels by it; "
                      "${hidden_stone_match}, ${found_stone_match} and ${used_up_stone_match} stone pixels; "
                      "${hidden_card_match} and ${found_card_match} card pixels hidden and found")
endif()
