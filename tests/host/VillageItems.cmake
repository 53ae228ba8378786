# The village's item spot: a slot from a named new game's image (dumped at
# frame 1,419 of title_new_game_script.txt) with 57 more stacks in pool 2
# (items 2000..2056; their sort keys run against their ids, and the new
# game's items 4801, 101 and 100 make sixty) and three in pool 1
# (2057..2059), continued from the title; the player walks onto the spot
# and presses circle. items-list.png: the list to choose from with fifty
# icons in sort-key order (4801, then 2056 down), the frame on cell 0, the
# page arrows shown, hearts on every third id, the first stack's name and
# count; items-page2.png: the last ten (2007..2000, 101, 100) and empty
# cells after, page 2 of 2; items-closed.png: after a move and decide the list is gone.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -DITEMS=... -P VillageItems.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\n")
set(items)
foreach(n RANGE 0 56)
  math(EXPR id "2000 + ${n}")
  math(EXPR count "${n} % 9 + 1")
  list(APPEND items --item ${id},${count},2)
endforeach()
list(APPEND items --item 2057,1,1 --item 2058,2,1 --item 2059,3,1)
execute_process(COMMAND ${SAVESLOT} ${items} --item-table ${ITEMS} ${WORK}/slot.txt ${WORK}/ms0
                RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1300 --memstick ${WORK}/ms0
                        --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1300 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot items-list items-page2 items-closed)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
  endif()
endforeach()

# The icon sheet's twenty colours (data/disc/menu/TexBnd/Village/item_icons.png).
set(icon_colours E63C3C F08C28 F0D228 96D232 3CB450 28BEAA 2896E6 465AE6 8C46DC D246C8
                 B42828 AA641E A0961E 649628 1E783C 1E8278 1E64A0 323CA0 643296 96328C)

# Cell K of the left list: the icon's inside at 13 + 22 column + 6, 52 + 22 row + 6.
function(cell_rect k out)
  math(EXPR c "${k} % 10")
  math(EXPR r "${k} / 10")
  math(EXPR l "13 + 22 * ${c}")
  math(EXPR t "52 + 22 * ${r}")
  math(EXPR l6 "${l} + 6")
  math(EXPR t6 "${t} + 6")
  math(EXPR r6 "${l} + 16")
  math(EXPR b6 "${t} + 16")
  math(EXPR rr "${l} + 22")
  math(EXPR bb "${t} + 22")
  math(EXPR hl "${l} + 16")
  math(EXPR ht "${t} + 2")
  math(EXPR hr "${l} + 21")
  math(EXPR hb "${t} + 6")
  set(${out}_inside ${l6},${t6},${r6},${b6} PARENT_SCOPE)
  set(${out}_whole ${l},${t},${rr},${bb} PARENT_SCOPE)
  set(${out}_heart ${hl},${ht},${hr},${hb} PARENT_SCOPE)
endfunction()

function(expect_icon png k icon)
  cell_rect(${k} cell)
  list(GET icon_colours ${icon} colour)
  picture_probe(p ${png} RECT ${cell_inside} MATCH ${colour},24)
  if(p_match LESS 60)
    message(FATAL_ERROR "${png}: cell ${k} does not show icon ${icon} (${colour}): ${p_match} pixels")
  endif()
endfunction()

function(expect_empty png k)
  cell_rect(${k} cell)
  picture_probe(p ${png} RECT ${cell_whole} MATCH FFFFFF,16)
  if(p_match GREATER 8)
    message(FATAL_ERROR "${png}: cell ${k} shows an icon's rim (${p_match} pixels)")
  endif()
endfunction()

function(expect_heart png k on)
  cell_rect(${k} cell)
  picture_probe(p ${png} RECT ${cell_heart} MATCH E83060,30)
  if(on STREQUAL "ON" AND p_match LESS 8)
    message(FATAL_ERROR "${png}: cell ${k} has no heart mark (${p_match} pixels)")
  elseif(on STREQUAL "OFF" AND p_match GREATER 2)
    message(FATAL_ERROR "${png}: cell ${k} has a heart mark it should not (${p_match} pixels)")
  endif()
endfunction()

set(list ${WORK}/items-list.png)
# Fifty icons in sort-key order: 4801 (icon 1), then cell K holds item
# 2057 - K.
expect_icon(${list} 0 1)
foreach(k RANGE 1 49)
  math(EXPR icon "(57 - ${k}) % 20")
  expect_icon(${list} ${k} ${icon})
endforeach()
expect_heart(${list} 0 OFF)
expect_heart(${list} 2 ON)
expect_heart(${list} 5 ON)
# The select frame on cell 0 (its top edge), the arrows and L/R keys shown.
picture_probe(frame ${list} RECT 13,52,35,54 MATCH FFE040,24)
picture_probe(arrow_l ${list} RECT 14,166,26,178 MATCH F0C090,24)
picture_probe(arrow_r ${list} RECT 220,166,232,178 MATCH F0C090,24)
if(frame_match LESS 15 OR arrow_l_match LESS 60 OR arrow_r_match LESS 60)
  message(FATAL_ERROR "${list}: frame ${frame_match}, arrows ${arrow_l_match} ${arrow_r_match} pixels")
endif()
expect_readable(${list} 30,164,50,180 198,164,216,180)
# The first stack's name and count in the details.
expect_readable(${list} 16,188,308,206 308,188,464,206)

set(page2 ${WORK}/items-page2.png)
foreach(k RANGE 0 7)
  math(EXPR icon "7 - ${k}")
  expect_icon(${page2} ${k} ${icon})
endforeach()
expect_icon(${page2} 8 19)
expect_icon(${page2} 9 18)
# Last, the race's Porv food the new game holds three of.
expect_icon(${page2} 10 4)
foreach(k 11 25 49)
  expect_empty(${page2} ${k})
endforeach()
picture_probe(arrow_l ${page2} RECT 14,166,26,178 MATCH F0C090,24)
if(arrow_l_match LESS 60)
  message(FATAL_ERROR "${page2}: no page arrows (${arrow_l_match} pixels)")
endif()

# The page display turns from 1 / 2 to 2 / 2: its first number changes, the
# page count stays.
expect_readable(${page2} 98,164,118,180 128,164,148,180)
execute_process(COMMAND ${IMAGE} diff ${list} ${page2} --rect 98,164,118,180 OUTPUT_VARIABLE page)
execute_process(COMMAND ${IMAGE} diff ${list} ${page2} --rect 128,164,148,180 OUTPUT_VARIABLE pages)
if(page MATCHES "differ 0 " OR NOT pages MATCHES "differ 0 ")
  message(FATAL_ERROR "the item list's page display does not turn from 1/2 to 2/2:\n${page}${pages}")
endif()

# Decided: the list and its title plate are gone, the village shows.
picture_probe(plate ${WORK}/items-list.png RECT 10,4,200,26 MATCH 603818,30)
picture_probe(gone ${WORK}/items-closed.png RECT 10,4,200,26 MATCH 603818,30)
if(plate_match LESS 1000 OR gone_match GREATER 100)
  message(FATAL_ERROR "the item list's title plate: ${plate_match} pixels open, ${gone_match} after decide")
endif()
