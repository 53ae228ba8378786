# The sample quest 1001 played from start-up with --view-quest and
# quest_companions_script.txt: the companions' first suggestions and
# square's order. Each picture is read for what it must show:
#   companions-opening.png, while the second balloon opens: the first two
#     balloons already cards (at most 44 by 36 pixels) and apart, the white
#     one over the middle cat (x 66), the focused one (tinted yellow) over
#     the right cat (x 112), nothing of them over the left cat or past the
#     right one;
#   companions-offer.png, once all three balloons are shown: the field
#     from the side (16 colours or more, its ground filling the lower band)
#     with the party's three blue-grey coats upright where the cycle found
#     them, one a unit apart at the left (about 18, 66 and 112 pixels in: the
#     view takes in the gathering spot on the right),
#     none further right; the command balloons drawn above the heads
#     (1,200 white pixels or more there);
#   companions-order.png, four seconds after square: the same field, the
#     three moved on by the order's program past the enemy they knocked out: none of the coats left at the
#     leftmost cat's place, their middle 40 pixels or more further right, and
#     the balloons closed (nothing white above the heads).
# The run exits 0 after its R presses.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestCompanions.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 480 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest 1001 in play on map 1001.*lumitara: 480 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(picture companions-offer companions-order)
  if(NOT EXISTS ${WORK}/${picture}.png)
    message(FATAL_ERROR "no ${picture}.png:\n${out}\n${err}")
  endif()
  set(shot ${WORK}/${picture}.png)
  picture_probe(whole ${shot})
  picture_probe(ground ${shot} RECT 0,200,480,240 MATCH 2E4A2E,30)
  picture_probe(balloon ${shot} RECT 0,0,420,95 MATCH F0F0F0,40)
  set(balloons_wrong FALSE)
  if(picture STREQUAL "companions-offer" AND balloon_match LESS 1200)
    set(balloons_wrong TRUE)
  elseif(picture STREQUAL "companions-order" AND balloon_match GREATER 0)
    set(balloons_wrong TRUE)
  endif()
  if(whole_colours LESS 16 OR ground_match LESS 19000 OR balloons_wrong)
    message(FATAL_ERROR "${picture}.png is not the field seen from the side with its balloons as due: "
                        "${whole_colours} colours, ${ground_match} of 19200 ground pixels in the band 200-240, "
                        "${balloon_match} white pixels above the heads")
  endif()
endforeach()

# The opening balloons: each card's box and centre, nothing beside them.
set(shot ${WORK}/companions-opening.png)
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "no companions-opening.png:\n${out}\n${err}")
endif()
foreach(card "30,30,82,118 CED3CE,30 48 62" "82,30,140,92 FFEFB0,40 95 111")
  string(REPLACE " " ";" card "${card}")
  list(GET card 0 rect)
  list(GET card 1 colour)
  list(GET card 2 low)
  list(GET card 3 high)
  execute_process(COMMAND ${IMAGE} probe ${shot} --rect ${rect} --match ${colour} OUTPUT_VARIABLE found)
  string(REGEX MATCH "match ([0-9]+) centre ([0-9]+)[.0-9]*,[0-9.]+ box ([0-9]+),([0-9]+),([0-9]+),([0-9]+)" facts
               "${found}")
  set(count ${CMAKE_MATCH_1})
  set(centre ${CMAKE_MATCH_2})
  math(EXPR width "${CMAKE_MATCH_5} - ${CMAKE_MATCH_3}")
  math(EXPR height "${CMAKE_MATCH_6} - ${CMAKE_MATCH_4}")
  if(count LESS 600 OR width GREATER 44 OR height GREATER 36 OR centre LESS low OR centre GREATER high)
    message(FATAL_ERROR "companions-opening.png: no card of ${colour} in ${rect} centred between x ${low} and "
                        "${high}: ${count} pixels ${width} by ${height} about x ${centre}")
  endif()
endforeach()
picture_probe(left ${shot} RECT 0,30,30,118 MATCH CED3CE,30)
picture_probe(right ${shot} RECT 140,30,360,130 MATCH FFFFFF,30)
if(left_match GREATER 0 OR right_match GREATER 0)
  message(FATAL_ERROR "companions-opening.png: ${left_match} balloon pixels over the left cat, ${right_match} "
                      "right of the right cat")
endif()

# The coat's own blue, lit or shaded; neither the balloons' paler tint nor the
# lit walls' grey is it.
set(coat 4A5A8C,24)
set(shot ${WORK}/companions-offer.png)
foreach(column 0,42 42,90 90,140)
  string(REPLACE "," ";" column ${column})
  list(GET column 0 from)
  list(GET column 1 to)
  execute_process(COMMAND ${IMAGE} probe ${shot} --rect ${from},40,${to},240 --match ${coat} OUTPUT_VARIABLE cat)
  string(REGEX MATCH "match ([0-9]+) centre ([0-9]+)[.0-9]*,[0-9.]+ box ([0-9]+),([0-9]+),([0-9]+),([0-9]+)" facts
               "${cat}")
  set(count ${CMAKE_MATCH_1})
  math(EXPR width "${CMAKE_MATCH_5} - ${CMAKE_MATCH_3}")
  math(EXPR height "${CMAKE_MATCH_6} - ${CMAKE_MATCH_4}")
  if(NOT count GREATER 300 OR height LESS width)
    message(FATAL_ERROR "companions-offer.png does not show a companion standing between x ${from} and ${to}: "
                        "${count} coat pixels (${width} by ${height})")
  endif()
endforeach()
picture_probe(offered ${shot} RECT 0,40,480,240 MATCH ${coat})
picture_probe(rest ${shot} RECT 170,0,380,272 MATCH ${coat})
if(rest_match GREATER 0)
  message(FATAL_ERROR "companions-offer.png shows ${rest_match} coat pixels right of the party")
endif()

set(shot ${WORK}/companions-order.png)
picture_probe(ordered ${shot} RECT 0,40,480,240 MATCH ${coat})
picture_probe(left ${shot} RECT 0,40,42,240 MATCH ${coat})
math(EXPR moved "${ordered_x} - ${offered_x}")
if(ordered_match LESS 900 OR left_match GREATER 0 OR moved LESS 40)
  message(FATAL_ERROR "companions-order.png does not show the three moved on: ${ordered_match} coat pixels, "
                      "${left_match} at the leftmost cat's place, their middle ${moved} pixels right of the offer's")
endif()
