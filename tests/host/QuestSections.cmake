# The sample quest 1001 played from start-up with --view-quest and
# quest_sections_script.txt. quest-begin.png, once the field has faded in,
# must show
#   - the field map from the side (16 colours or more, its ground filling
#     the lower band);
#   - the party: the player's blue-grey coat at the left edge;
#   - the first stretch's two enemies (violet, EnemyParam row 200) standing
#     at their points x 4 and 6.5: one violet figure in each of the two
#     columns round x 254 and x 398, and none between them and the party.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestSections.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --virtual-clock --frames 120 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1001 in play on map 1001.*lumitara: 120 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/quest-begin.png)
  message(FATAL_ERROR "no quest-begin.png:\n${out}\n${err}")
endif()

set(shot ${WORK}/quest-begin.png)
set(violet 6A2080,40)
picture_probe(whole ${shot})
picture_probe(ground ${shot} RECT 0,200,480,240 MATCH 2E4A2E,30)
if(whole_colours LESS 16 OR ground_match LESS 19000)
  message(FATAL_ERROR "quest-begin.png is not the field seen from the side: ${whole_colours} colours, "
                      "${ground_match} of 19200 ground pixels in the band 200-240")
endif()
picture_probe(party ${shot} RECT 0,40,60,240 MATCH 8090D0,40)
if(party_match LESS 300)
  message(FATAL_ERROR "quest-begin.png does not show the party at the left: ${party_match} coat pixels")
endif()
picture_probe(near ${shot} RECT 214,60,294,220 MATCH ${violet})
picture_probe(far ${shot} RECT 358,60,438,220 MATCH ${violet})
picture_probe(between ${shot} RECT 60,0,214,272 MATCH ${violet})
if(near_match LESS 500 OR far_match LESS 500 OR between_match GREATER 0)
  message(FATAL_ERROR "quest-begin.png does not show the first stretch's enemies at their points: "
                      "${near_match} and ${far_match} violet pixels round x 254 and 398, ${between_match} between them and the party")
endif()
