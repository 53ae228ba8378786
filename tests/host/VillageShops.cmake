# The village's shops on the sample disc: a slot from a named new game's
# image (dumped at frame 1,419 of title_new_game_script.txt) with 50,000 in
# money, the shops' materials (nine each of 6311..6313, twenty of the
# field's 1602, three of the point shop's 2110), 600 culture-shock points,
# trade kinds 0 and 1 unlocked (bits at 76,692) and 1,000,000 ms of the
# day gone, continued from the title; then
# village_shops_script.txt walks onto each shop spot of map 100 and through
# its screen. Each picture is read for what it shows:
#   shop-explosive.png, shop-facility.png (with its rank column),
#     shop-culture.png, shop-item.png, trade.png, kitchen.png, feast.png:
#     the rows with the cursor row on its red paper and the detail panel
#     (shop-culture.png's rows read as its three cultures' names);
#   pointshop.png, warehouse.png: the icon grid with the selection frame on
#     cell 0 and the cursor item's name;
#   resources.png: the material, its owned count, 0 chosen and the runs
#     sentence; spa.png: the price, the money and the guests' names;
#   culture-notice.png: the popup's text.
# Save images are dumped after each closing that changes the village. Save
# offsets: item pool 1 at 121,060 (1,000 stacks) and pool 2 at 125,060
# (600), each stack s8 category, s8 index, u8 count and a spare byte; money
# at 129,660; facility 0's pending level at 67,616; the village's saved
# variables from 94,276 (4 bytes each; the shop events count their runs in
# 610 .. 617); the culture-shock points at 140,960; day and phase at 93,860.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -DITEMS=... -P VillageShops.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\ndaytime 1000000\nset 140960 s32 600\nset 76692 u32 3\n")
execute_process(COMMAND ${SAVESLOT} --money 50000 --item 6311,9,2 --item 6312,9,2 --item 6313,9,2 --item 1602,20,2
                        --item 2110,3,2 --item-table ${ITEMS} ${WORK}/slot.txt ${WORK}/ms0
                RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
set(dumps)
foreach(dump 1270:explosive 1510:facility 2285:resources 2735:sale 3635:warehouse 4555:dayend)
  string(REPLACE ":" ";" dump ${dump})
  list(GET dump 0 frame)
  list(GET dump 1 name)
  list(APPEND dumps --dump-save ${frame}:${WORK}/${name}.sav)
endforeach()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 4560 --memstick ${WORK}/ms0
                        --script ${SCRIPT} ${dumps}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 4560 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
set(shots shop-explosive shop-facility shop-culture shop-item trade resources feast pointshop kitchen
          culture-notice warehouse spa)
foreach(shot ${shots})
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${WORK}/${shot}.png:\n${out}\n${err}")
  endif()
endforeach()

set(red B83028,28)
set(paper E8DCB8,24)
set(frame FFFF80,60)
set(white FFFFFF,40)

# At least MINIMUM pixels of COLOUR in RECT, with their centre inside
# CENTRE (x0,y0,x1,y1) when given.
function(expect_pixels png rect colour minimum what)
  cmake_parse_arguments(ARG "" "CENTRE" "" ${ARGN})
  picture_probe(p ${png} RECT ${rect} MATCH ${colour})
  if(p_match LESS minimum)
    message(FATAL_ERROR "${png}: ${p_match} pixels of ${what}, not ${minimum} or more")
  endif()
  if(ARG_CENTRE)
    string(REPLACE "," ";" box ${ARG_CENTRE})
    list(GET box 0 x0)
    list(GET box 1 y0)
    list(GET box 2 x1)
    list(GET box 3 y1)
    if(p_x LESS x0 OR p_x GREATER x1 OR p_y LESS y0 OR p_y GREATER y1)
      message(FATAL_ERROR "${png}: ${what} centred at ${p_x},${p_y}, outside ${ARG_CENTRE}")
    endif()
  endif()
endfunction()

# A list screen: the red paper on the cursor row alone (its centre between
# TOP and BOTTOM; one row is 24 high), readable row texts, and the detail
# panel on the right (light paper, or for the feast screens the light names
# on its dark glass).
function(expect_rows png top bottom)
  cmake_parse_arguments(ARG "GLASS" "" "" ${ARGN})
  expect_pixels(${png} 10,10,235,250 ${red} 3000 "the cursor row's red paper" CENTRE 20,${top},220,${bottom})
  picture_probe(p ${png} RECT 10,10,235,250 MATCH ${red})
  if(p_match GREATER 6000)
    message(FATAL_ERROR "${png}: red paper on more than the cursor row (${p_match} pixels)")
  endif()
  expect_readable(${png} 20,${top},220,${bottom})
  if(ARG_GLASS)
    expect_pixels(${png} 245,18,460,75 ${white} 100 "the guests' names")
  else()
    expect_pixels(${png} 240,16,470,250 ${paper} 40000 "the detail panel's paper")
  endif()
endfunction()

expect_rows(${WORK}/shop-explosive.png 88 106)
# The explosive shop's details: the second row's two materials in light
# text on the paper.
expect_pixels(${WORK}/shop-explosive.png 245,132,470,176 FFFFFF,20 200 "the two materials' lines")
expect_rows(${WORK}/shop-facility.png 52 72)
expect_pixels(${WORK}/shop-facility.png 150,76,218,98 31201C,40 40 "the second row's rank")
expect_rows(${WORK}/shop-culture.png 52 72)
# The culture shop reads the names of the disc's three cultures, "釣り文化",
# "料理文化" and "お祭り文化" (the cursor row's light ink, the others' dark
# ink): each row's glyphs end in those of the panel's title "文化" ("化" is
# two pieces), before them two, two and three glyphs of their own, the
# rows' first glyphs unlike one another. The cursor culture's description
# stands in its two lines inside the panel.
set(dark 31201C,60)
glyph_bitmaps(culture_title ${WORK}/shop-culture.png 248,18,300,36 ${dark})
glyph_bitmaps(culture_0 ${WORK}/shop-culture.png 20,52,220,72 FFFFFF,60)
glyph_bitmaps(culture_1 ${WORK}/shop-culture.png 20,78,220,98 ${dark})
glyph_bitmaps(culture_2 ${WORK}/shop-culture.png 20,104,220,124 ${dark})
list(LENGTH culture_title title_count)
if(NOT title_count EQUAL 3)
  message(FATAL_ERROR "shop-culture.png: ${title_count} glyphs in the panel's title, not those of \"文化\"")
endif()
set(firsts "")
foreach(row 0 1 2)
  list(LENGTH culture_${row} count)
  if(row EQUAL 2)
    set(expected 6)
  else()
    set(expected 5)
  endif()
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "shop-culture.png: row ${row} shows ${count} glyphs, not the ${expected} of its culture's name")
  endif()
  foreach(i 0 1 2)
    math(EXPR at "${count} - 3 + ${i}")
    list(GET culture_${row} ${at} glyph)
    list(GET culture_title ${i} known)
    glyphs_match(same "${glyph}" "${known}")
    if(NOT same)
      message(FATAL_ERROR "shop-culture.png: row ${row}'s name does not end in \"文化\" (glyph ${at}):\n${glyph}\n${known}")
    endif()
  endforeach()
  list(GET culture_${row} 0 first)
  foreach(other ${firsts})
    glyphs_match(same "${first}" "${other}")
    if(same)
      message(FATAL_ERROR "shop-culture.png: row ${row}'s name begins as another row's")
    endif()
  endforeach()
  list(APPEND firsts "${first}")
endforeach()
expect_pixels(${WORK}/shop-culture.png 248,112,460,132 ${dark} 150 "the description's first line")
expect_pixels(${WORK}/shop-culture.png 248,134,460,154 ${dark} 150 "the description's second line")
picture_probe(past ${WORK}/shop-culture.png RECT 456,106,470,240 MATCH ${dark})
if(past_match GREATER 0)
  message(FATAL_ERROR "shop-culture.png: ${past_match} pixels of the description past its panel")
endif()
expect_rows(${WORK}/shop-item.png 52 72)
# The trade screen: four trades and an empty fifth row, the cursor on the
# first; the three below it grey (their materials short: grey text, none
# dark as an empty row's); the details with the trade's two-line
# description.
expect_rows(${WORK}/trade.png 64 84)
expect_readable(${WORK}/trade.png 20,160,220,180 248,64,460,82 248,88,460,102)
picture_probe(grey ${WORK}/trade.png RECT 20,90,220,154)
if(grey_dark LESS 100 OR grey_dark GREATER 180)
  message(FATAL_ERROR "${WORK}/trade.png: the rows below the cursor are not three grey trades (luma ${grey_dark})")
endif()
expect_rows(${WORK}/kitchen.png 64 84)
expect_rows(${WORK}/feast.png 22 42 GLASS)

# The icon grids: the selection frame on cell 0 and the cursor item's name.
expect_pixels(${WORK}/pointshop.png 10,16,220,46 ${frame} 60 "the selection frame" CENTRE 18,20,38,40)
expect_readable(${WORK}/pointshop.png 16,158,150,180)
expect_pixels(${WORK}/warehouse.png 8,48,215,80 ${frame} 60 "the selection frame" CENTRE 14,52,34,72)
expect_readable(${WORK}/warehouse.png 10,180,100,200)
expect_help_bar_apart(${WORK}/warehouse.png)
# The page counter's slash is a slanted "/" between its two numbers, not a
# white bar (3 pixels wide, 36 of them).
execute_process(COMMAND ${IMAGE} probe ${WORK}/warehouse.png --rect 119,160,127,186 --match FFFFFF,60 OUTPUT_VARIABLE slash)
if(NOT slash MATCHES "match ([0-9]+) centre [0-9.]+,[0-9.]+ box ([0-9]+),[0-9]+,([0-9]+),")
  message(FATAL_ERROR "warehouse.png: no slash in its page counter: ${slash}")
endif()
math(EXPR slash_width "${CMAKE_MATCH_3} - ${CMAKE_MATCH_2} + 1")
if(slash_width LESS 5 OR CMAKE_MATCH_1 GREATER 30)
  message(FATAL_ERROR "warehouse.png: the page counter's slash is a bar: ${CMAKE_MATCH_1} pixels, ${slash_width} wide")
endif()

# The resources screen: the material's name and its count, the chosen 0
# between the arrows, the delivery and runs sentences.
expect_readable(${WORK}/resources.png 50,60,130,80 400,60,432,80 225,88,255,108 50,125,220,145 50,160,150,182)
# The spa: its price and the money, the guests' names.
expect_pixels(${WORK}/spa.png 100,160,210,215 ${white} 100 "the price and the money")
expect_pixels(${WORK}/spa.png 245,18,460,75 ${white} 100 "the guests' names")
# The culture-shock popup's text on its dark band below the middle (y 190-214).
expect_pixels(${WORK}/culture-notice.png 40,190,440,214 ${white} 150 "the popup's text" CENTRE 140,192,340,212)

# The count of item (category, index) in the pool at OFFSET of SLOTS stacks.
function(pool_count var image offset slots category index)
  math(EXPR bytes "4 * ${slots}")
  math(EXPR last "${slots} - 1")
  file(READ ${image} pool OFFSET ${offset} LIMIT ${bytes} HEX)
  set(count 0)
  foreach(slot RANGE ${last})
    math(EXPR at "8 * ${slot}")
    string(SUBSTRING ${pool} ${at} 6 stack)
    string(SUBSTRING ${stack} 0 4 item)
    if(item STREQUAL "${category}${index}")
      string(SUBSTRING ${stack} 4 2 hex)
      math(EXPR count "0x${hex}")
      break()
    endif()
  endforeach()
  set(${var} ${count} PARENT_SCOPE)
endfunction()

function(expect_pool image offset slots category index expected what)
  pool_count(count ${image} ${offset} ${slots} ${category} ${index})
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "${image}: ${count} of ${what}, not ${expected}")
  endif()
endfunction()

# Two batches of three of item 6301: four of 6311 and two of 6312 gone,
# event 1100 run once.
set(explosive ${WORK}/explosive.sav)
expect_pool(${explosive} 125060 600 3f 0b 5 "item 6311 after two batches")
expect_pool(${explosive} 125060 600 3f 0c 7 "item 6312 after two batches")
expect_pool(${explosive} 125060 600 3f 01 6 "item 6301, the two batches' products")
expect_le(${explosive} 96716 4 1 "the runs of event 1100")
# The facility shop's first rank: 300 paid, facility 0's pending level 1.
set(facility ${WORK}/facility.sav)
expect_le(${facility} 129660 4 49700 "the money after the facility's rank")
expect_le(${facility} 67616 1 1 "facility 0's pending level")
# One of the field's material delivered to facility 0 (event 1900).
set(resources ${WORK}/resources.sav)
expect_pool(${resources} 125060 600 10 02 19 "item 1602 after the delivery")
expect_le(${resources} 96728 4 1 "the runs of event 1900")
# One of item 2110 sold for its 120 points.
set(sale ${WORK}/sale.sav)
expect_pool(${sale} 125060 600 15 0a 2 "item 2110 after the sale")
expect_le(${sale} 129660 4 49820 "the money after the sale")
# The culture shock's 5 points; the warehouse's move: all 19 of item 1602
# in pool 1, none left in pool 2.
set(warehouse ${WORK}/warehouse.sav)
expect_le(${warehouse} 140960 4 605 "the culture-shock points after the shock")
expect_pool(${warehouse} 121060 1000 10 02 19 "item 1602 in pool 1")
expect_pool(${warehouse} 125060 600 10 02 0 "item 1602 in pool 2")
# The spa's 3,000 paid and the day ended: day 2, phase 3; the explosive
# shop's event still run once.
set(dayend ${WORK}/dayend.sav)
expect_le(${dayend} 129660 4 46820 "the money after the spa")
expect_le(${dayend} 93860 4 196610 "day and phase after the spa (day 2, phase 3)")
expect_le(${dayend} 96716 4 1 "the runs of event 1100 at the day's end")
