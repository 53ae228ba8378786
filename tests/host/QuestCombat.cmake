# The sample quest 1001 played with --view-quest and quest_combat_script.txt
# until its first enemy has fallen and stood up again. Each picture is the
# field from the side (16 colours or more, its ground filling the lower
# band), and:
#   combat-before.png: the party's coats at the left (left of x 170) and the
#     first enemy (red) walking up to it, standing right of it: its upper
#     body between y 60 and 168;
#   combat-knockout.png: the party just on from where it stood (left of x
#     200) and the first enemy lying in its knockout motion right of x 140
#     (the view widened to take in the gathering spot on the right): red
#     low in the band 168-200, none of it standing;
#   combat-respawn.png: the first enemy standing again at its spawn point,
#     which the party has walked past: its upper body left of the coat (the
#     frame is one that QuestCombatTest finds the enemy back on its feet in).
# The three pictures differ.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestCombat.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 540 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1001 in play on map 1001.*lumitara: 540 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(picture combat-before combat-knockout combat-respawn)
  if(NOT EXISTS ${WORK}/${picture}.png)
    message(FATAL_ERROR "no ${picture}.png:\n${out}\n${err}")
  endif()
  picture_probe(whole ${WORK}/${picture}.png)
  picture_probe(ground ${WORK}/${picture}.png RECT 0,200,480,240 MATCH 2E4A2E,30)
  if(whole_colours LESS 16 OR ground_match LESS 19000)
    message(FATAL_ERROR "${picture}.png is not the field seen from the side: ${whole_colours} colours, "
                        "${ground_match} of 19200 ground pixels in the band 200-240")
  endif()
endforeach()
foreach(pair "combat-before;combat-knockout" "combat-knockout;combat-respawn" "combat-before;combat-respawn")
  list(GET pair 0 a)
  list(GET pair 1 b)
  execute_process(COMMAND ${IMAGE} diff ${WORK}/${a}.png ${WORK}/${b}.png OUTPUT_VARIABLE diff)
  if(NOT diff MATCHES "differ [1-9]")
    message(FATAL_ERROR "${a}.png and ${b}.png show the same: ${diff}")
  endif()
endforeach()

set(coat 8090D0,40)
set(red A01A1E,40)
# Above the HUD along the bottom: its gauge is red too.
set(shot ${WORK}/combat-before.png)
picture_probe(party ${shot} RECT 0,40,170,240 MATCH ${coat})
picture_probe(upright ${shot} RECT 170,60,420,168 MATCH ${red})
picture_probe(atparty ${shot} RECT 0,40,170,240 MATCH ${red})
if(party_match LESS 200 OR upright_match LESS 120 OR atparty_match GREATER 0)
  message(FATAL_ERROR "combat-before.png does not show the party left of the standing enemy: ${party_match} coat "
                      "pixels at the left, ${upright_match} red pixels standing right of it, ${atparty_match} at it")
endif()

set(shot ${WORK}/combat-knockout.png)
picture_probe(party ${shot} RECT 0,40,200,240 MATCH ${coat})
picture_probe(upright ${shot} RECT 140,60,300,168 MATCH ${red})
picture_probe(lying ${shot} RECT 140,168,300,200 MATCH ${red})
if(party_match LESS 300 OR upright_match GREATER 0 OR lying_match LESS 60)
  message(FATAL_ERROR "combat-knockout.png does not show the enemy knocked out: ${party_match} coat pixels at the "
                      "left, ${upright_match} red pixels standing, ${lying_match} lying in the band 168-200")
endif()

set(shot ${WORK}/combat-respawn.png)
picture_probe(cat ${shot} RECT 0,40,300,240 MATCH ${coat})
picture_probe(upright ${shot} RECT 0,60,300,168 MATCH ${red})
if(cat_match LESS 300 OR upright_match LESS 120 OR NOT upright_x LESS cat_x)
  message(FATAL_ERROR "combat-respawn.png does not show the enemy standing again behind the party: ${cat_match} "
                      "coat pixels (centre x ${cat_x}), ${upright_match} red pixels standing (centre x ${upright_x})")
endif()
