# The sample quest 1001 played from start-up with --view-quest and
# quest_sections_script.txt. quest-begin.png, once the field has faded in,
# must show
#   - the field map from the side (16 colours or more, its ground filling
#     the lower band);
#   - the party: its blue-grey coats at the left, standing while their
#     first suggestions are offered;
#   - the first stretch's two enemies (red, EnemyParam row 200) from their
#     points x 4 and 6.5: the near one walking up to the party (a red
#     figure between x 240 and 340), the far one, more than 5 units off,
#     standing at its point near the right edge (round x 415, the view
#     widened to take in the gathering spot beyond it); none of them at the
#     party.
# quest-section2.png, once the party has walked on and the field has faded
# in again, must show the second stretch:
#   - the ground of the field's east part in the lower band, and none of
#     the first stretch's tree (its light green crown at the top right);
#   - the party moved to the stretch's left edge: its coats left of x 230,
#     none of them further right (below the HUD and its pickup banners);
#   - the second stretch's enemies (red) right of the party.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestSections.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1135 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1001 in play on map 1001.*lumitara: 1135 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(picture quest-begin quest-section2)
  if(NOT EXISTS ${WORK}/${picture}.png)
    message(FATAL_ERROR "no ${picture}.png:\n${out}\n${err}")
  endif()
endforeach()

set(shot ${WORK}/quest-begin.png)
set(red A01A1E,40)
# The coat's own blue, lit or shaded; the balloons' paler tint is not it.
set(coat 4A5A8C,30)
picture_probe(whole ${shot})
picture_probe(ground ${shot} RECT 0,200,480,240 MATCH 2E4A2E,30)
if(whole_colours LESS 16 OR ground_match LESS 19000)
  message(FATAL_ERROR "quest-begin.png is not the field seen from the side: ${whole_colours} colours, "
                      "${ground_match} of 19200 ground pixels in the band 200-240")
endif()
picture_probe(party ${shot} RECT 0,40,120,240 MATCH ${coat})
if(party_match LESS 300)
  message(FATAL_ERROR "quest-begin.png does not show the party at the left: ${party_match} coat pixels")
endif()
picture_probe(near ${shot} RECT 240,60,340,220 MATCH ${red})
picture_probe(far ${shot} RECT 390,60,440,220 MATCH ${red})
picture_probe(atparty ${shot} RECT 0,0,170,272 MATCH ${red})
if(near_match LESS 150 OR far_match LESS 100 OR atparty_match GREATER 0)
  message(FATAL_ERROR "quest-begin.png does not show the first stretch's enemies: ${near_match} red pixels "
                      "between x 240 and 340, ${far_match} round x 415, ${atparty_match} at the party")
endif()

set(shot ${WORK}/quest-section2.png)
picture_probe(ground ${shot} RECT 240,200,480,240 MATCH 2E4A2E,30)
picture_probe(tree ${shot} RECT 340,0,480,120 MATCH 66E066,40)
if(ground_match LESS 9000 OR tree_match GREATER 0)
  message(FATAL_ERROR "quest-section2.png is not the second stretch: ${ground_match} of 9600 ground pixels at the "
                      "lower right, ${tree_match} pixels of the first stretch's tree")
endif()
picture_probe(party ${shot} RECT 40,40,230,240 MATCH ${coat})
picture_probe(ahead ${shot} RECT 230,50,480,272 MATCH ${coat})
picture_probe(enemies ${shot} RECT 230,0,480,272 MATCH ${red})
if(party_match LESS 300 OR ahead_match GREATER 0 OR enemies_match LESS 500)
  message(FATAL_ERROR "quest-section2.png does not show the party at the stretch's left with its enemies ahead: "
                      "${party_match} coat pixels at the left, ${ahead_match} further right, ${enemies_match} red")
endif()
