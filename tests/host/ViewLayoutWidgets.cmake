# The widgets only shared play or a download list fills, shown with --view-layout and
# the view's samples (--view-party, --view-downloads), each picture read for
# what it must show:
#   rooms-page1.png, rooms-page2.png: the room list of seven found rooms,
#     six plates of host names and member counts with the page arrows, then
#     R: room 7 on the first plate, the empty text on the others, and the
#     page number's first digit changed;
#   party-plates.png: the four member plates, the host's state dark, the two
#     ready members' blue and the last one's red, the local player's mark on
#     the second plate only, the ready guest's undo choice on the first bar
#     and the second bar hidden;
#   trade-offers.png, trade-complete.png: three items against two (by the
#     names' widths, the empty rows narrow), the partner's ready state in
#     green, the focus bar on selecting, then right moves it to completing;
#   downloads-categories.png, downloads-items.png, downloads-page2.png: two
#     named category plates and four hidden, no page arrows; circle on the
#     quests: six named plates, the received first one grey, the arrows and
#     the description; R: the seventh quest alone on page 2.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPTS=... -P ViewLayoutWidgets.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
foreach(run "System:Layout_Multi_Play_Menu;--view-party;rooms;100"
        "System:Layout_Multi_Play_Details;--view-party;party;70"
        "Village:Layout_ItemTrade;--view-party;trade;100"
        "Title:Layout_Download_contents,106=1;--view-downloads;downloads;140")
  list(GET run 0 view)
  list(GET run 1 sample)
  list(GET run 2 script)
  list(GET run 3 frames)
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ${WORK}/ms0
                          --view-layout ${view} ${sample} --script ${SCRIPTS}/view_layout_${script}_script.txt
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE ",.*" "" shown "${view}")
  if(NOT ran EQUAL 0 OR NOT out MATCHES "layout ${shown} opened.*lumitara: ${frames} frames")
    message(FATAL_ERROR "lumitara --view-layout ${view} ${sample} ended with ${ran}:\n${out}\n${err}")
  endif()
endforeach()
foreach(shot rooms-page1 rooms-page2 party-plates trade-offers trade-complete downloads-categories downloads-items
        downloads-page2)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png")
  endif()
endforeach()

# The dark text colour of the plates' texts without the focus, and the page
# arrows' colour.
set(ink 351D12,60)
set(arrow F0C090,24)

# The ink's width in RECT of PNG (0 without ink).
function(ink_width out png rect)
  execute_process(COMMAND ${IMAGE} probe ${png} --rect ${rect} --match ${ink} OUTPUT_VARIABLE probed)
  string(REGEX MATCH "match ([0-9]+) centre [0-9.]+,[0-9.]+ box ([0-9]+),[0-9]+,([0-9]+)," box "${probed}")
  if(CMAKE_MATCH_1 EQUAL 0)
    set(${out} 0 PARENT_SCOPE)
  else()
    math(EXPR width "${CMAKE_MATCH_3} - ${CMAKE_MATCH_2}")
    set(${out} ${width} PARENT_SCOPE)
  endif()
endfunction()

# WIDTH lies within 8 pixels of N full-width characters (about 15 pixels each).
function(expect_chars png what width n)
  math(EXPR expected "15 * ${n}")
  math(EXPR off "${width} - ${expected}")
  if(off LESS -8 OR off GREATER 8)
    message(FATAL_ERROR "${png}: ${what} is ${width} pixels wide, not the ${n} characters it must show")
  endif()
endfunction()

function(expect_arrows png left right on)
  picture_probe(l ${png} RECT ${left} MATCH ${arrow})
  picture_probe(r ${png} RECT ${right} MATCH ${arrow})
  if(on AND (l_match LESS 100 OR r_match LESS 100))
    message(FATAL_ERROR "${png}: the page arrows are not shown (${l_match} and ${r_match} pixels)")
  elseif(NOT on AND (l_match GREATER 0 OR r_match GREATER 0))
    message(FATAL_ERROR "${png}: page arrows shown for a single page (${l_match} and ${r_match} pixels)")
  endif()
endfunction()

# The room list: plates 400 x 24 from (40, 20), 28 apart; the member count
# right-aligned in 384..436, the page number in 200..280 of 206..226.
foreach(page 1 2)
  set(png ${WORK}/rooms-page${page}.png)
  foreach(plate RANGE 0 5)
    math(EXPR top "20 + 28 * ${plate}")
    math(EXPR bottom "${top} + 24")
    picture_probe(p ${png} RECT 40,${top},440,${bottom})
    if(p_light LESS 200)
      message(FATAL_ERROR "${png}: room plate ${plate} is not shown")
    endif()
    if(plate EQUAL 0)
      continue()
    endif()
    # A count is one digit; the empty text 5110 is five dashes.
    ink_width(count ${png} 340,${top},436,${bottom})
    if(page EQUAL 1 AND (count LESS 3 OR count GREATER 12))
      message(FATAL_ERROR "${png}: room ${plate}'s member count is ${count} pixels wide, not one digit")
    elseif(page EQUAL 2)
      expect_chars(${png} "plate ${plate}'s count" ${count} 5)
    endif()
  endforeach()
  expect_arrows(${png} 64,210,76,222 404,210,416,222 ON)
endforeach()
execute_process(COMMAND ${IMAGE} diff ${WORK}/rooms-page1.png ${WORK}/rooms-page2.png --rect 226,208,238,224
                OUTPUT_VARIABLE digit)
execute_process(COMMAND ${IMAGE} diff ${WORK}/rooms-page1.png ${WORK}/rooms-page2.png --rect 238,208,256,224
                OUTPUT_VARIABLE count)
if(digit MATCHES "differ 0 " OR NOT count MATCHES "differ 0 ")
  message(FATAL_ERROR "the page number does not turn from 1/2 to 2/2:\n${digit}${count}")
endif()

# The party plates: 400 x 28 from (40, 20), 32 apart, the state right in
# 304..436, the mark at 44..60; the bars 180 x 24 at (60, 166) and (260, 166).
set(png ${WORK}/party-plates.png)
foreach(plate RANGE 0 3)
  math(EXPR top "24 + 32 * ${plate}")
  math(EXPR bottom "${top} + 20")
  picture_probe(blue ${png} RECT 304,${top},436,${bottom} MATCH 0000FF,60)
  picture_probe(red ${png} RECT 304,${top},436,${bottom} MATCH FF0000,60)
  picture_probe(dark ${png} RECT 304,${top},436,${bottom} MATCH ${ink})
  math(EXPR mark_top "26 + 32 * ${plate}")
  math(EXPR mark_bottom "${mark_top} + 16")
  picture_probe(mark ${png} RECT 44,${mark_top},60,${mark_bottom} MATCH ${arrow})
  if(plate EQUAL 0)
    set(state "host's")
    set(ok 0)
    if(dark_match GREATER 50 AND blue_match EQUAL 0 AND red_match EQUAL 0)
      set(ok 1)
    endif()
  elseif(plate EQUAL 3)
    set(state "not-ready")
    set(ok 0)
    if(red_match GREATER 100 AND blue_match EQUAL 0)
      set(ok 1)
    endif()
  else()
    set(state "ready")
    set(ok 0)
    if(blue_match GREATER 100 AND red_match EQUAL 0)
      set(ok 1)
    endif()
  endif()
  if(NOT ok)
    message(FATAL_ERROR "${png}: plate ${plate} does not show the ${state} state (blue ${blue_match}, red "
                        "${red_match}, dark ${dark_match} pixels)")
  endif()
  if((plate EQUAL 1 AND mark_match LESS 200) OR (NOT plate EQUAL 1 AND mark_match GREATER 0))
    message(FATAL_ERROR "${png}: the local player's mark on plate ${plate}: ${mark_match} pixels")
  endif()
endforeach()
# The focus bar over the first choice only, which reads text 7004 (seven
# characters, in the focus colour).
picture_probe(bar1 ${png} RECT 60,166,240,190 MATCH B09050,30)
picture_probe(bar2 ${png} RECT 260,166,440,190 MATCH B09050,30)
if(bar1_match LESS 2000 OR bar2_match GREATER 100)
  message(FATAL_ERROR "${png}: the focus bar is not on the first choice alone (${bar1_match} and ${bar2_match} pixels)")
endif()
execute_process(COMMAND ${IMAGE} probe ${png} --rect 60,166,240,190 --match FFFFFF,30 OUTPUT_VARIABLE probed)
string(REGEX MATCH "box ([0-9]+),[0-9]+,([0-9]+)," box "${probed}")
math(EXPR width "${CMAKE_MATCH_2} - ${CMAKE_MATCH_1}")
expect_chars(${png} "the first choice" ${width} 7)

# The item trade: the offers' names in 36..130 (left) and 252..346 (right)
# of rows 20 high from y 46, 24 apart; the partner's state at 250..446 of
# 172..192; the choice bars at 40..230 and 250..440 of 202..226.
set(png ${WORK}/trade-offers.png)
set(left 4 4 4 2 2)
set(right 6 4 2 2 2)
foreach(row RANGE 0 4)
  math(EXPR top "46 + 24 * ${row}")
  math(EXPR bottom "${top} + 20")
  ink_width(w ${png} 36,${top},130,${bottom})
  list(GET left ${row} n)
  expect_chars(${png} "the local offer's row ${row}" ${w} ${n})
  ink_width(w ${png} 252,${top},346,${bottom})
  list(GET right ${row} n)
  expect_chars(${png} "the partner's row ${row}" ${w} ${n})
endforeach()
picture_probe(ready ${png} RECT 250,172,446,192 MATCH 00FF12,40)
if(ready_match LESS 200)
  message(FATAL_ERROR "${png}: the partner's ready state is not shown in green (${ready_match} pixels)")
endif()
foreach(shot trade-offers trade-complete)
  picture_probe(select ${WORK}/${shot}.png RECT 40,202,230,226 MATCH F4D894,30)
  picture_probe(complete ${WORK}/${shot}.png RECT 250,202,440,226 MATCH F4D894,30)
  set(${shot}_bars "${select_match} ${complete_match}")
  if(shot STREQUAL "trade-offers")
    set(on ${select_match})
    set(off ${complete_match})
  else()
    set(on ${complete_match})
    set(off ${select_match})
  endif()
  if(on LESS 3000 OR off GREATER 200)
    message(FATAL_ERROR "${shot}.png: the focus bar is not on its choice alone (select, complete: "
                        "${select_match} ${complete_match} pixels)")
  endif()
endforeach()

# The download list: plates 200 x 24 from (20, 36), 28 apart, their names in
# 68..216; the page arrows at 48..60 and 180..192 of 224..236; the
# description at 250..470 of 140..170.
function(download_plate prefix png index)
  math(EXPR top "36 + 28 * ${index}")
  math(EXPR bottom "${top} + 24")
  picture_probe(p ${png} RECT 20,${top},220,${bottom})
  math(EXPR text_top "${top} + 2")
  math(EXPR text_bottom "${top} + 22")
  ink_width(w ${png} 68,${text_top},216,${text_bottom})
  picture_probe(white ${png} RECT 68,${text_top},216,${text_bottom} MATCH FFFFFF,20)
  picture_probe(grey ${png} RECT 68,${text_top},216,${text_bottom} MATCH A0A0A0,24)
  set(${prefix}_light ${p_light} PARENT_SCOPE)
  set(${prefix}_width ${w} PARENT_SCOPE)
  set(${prefix}_white ${white_match} PARENT_SCOPE)
  set(${prefix}_grey ${grey_match} PARENT_SCOPE)
endfunction()

set(png ${WORK}/downloads-categories.png)
download_plate(first ${png} 0)
download_plate(second ${png} 1)
if(first_light LESS 200 OR second_light LESS 200 OR first_width LESS 20 OR second_white LESS 20)
  message(FATAL_ERROR "${png}: the two category plates are not shown with their names (light ${first_light} "
                      "${second_light}, first name ${first_width} pixels, second ${second_white})")
endif()
foreach(index 2 3 4 5)
  download_plate(hidden ${png} ${index})
  if(hidden_light GREATER 120)
    message(FATAL_ERROR "${png}: plate ${index} of no category is shown")
  endif()
endforeach()
expect_arrows(${png} 48,224,60,236 180,224,192,236 OFF)
expect_readable(${png} 250,140,470,170)

set(png ${WORK}/downloads-items.png)
download_plate(received ${png} 0)
if(received_white GREATER 0 OR received_grey LESS 50)
  message(FATAL_ERROR "${png}: the received first quest is not grey (${received_white} white, ${received_grey} grey)")
endif()
foreach(index 1 2 3 4 5)
  download_plate(item ${png} ${index})
  if(item_light LESS 200 OR item_width LESS 50)
    message(FATAL_ERROR "${png}: quest plate ${index} is not shown with its name (${item_width} pixels)")
  endif()
endforeach()
expect_arrows(${png} 48,224,60,236 180,224,192,236 ON)
expect_readable(${png} 250,140,470,170)

set(png ${WORK}/downloads-page2.png)
download_plate(last ${png} 0)
if(last_white LESS 50)
  message(FATAL_ERROR "${png}: the seventh quest is not on the focused first plate (${last_white} pixels)")
endif()
foreach(index 1 2 3 4 5)
  download_plate(empty ${png} ${index})
  expect_chars(${png} "plate ${index}'s empty text" ${empty_width} 2)
endforeach()
