# The village menu on the sample disc: a slot from a named new game's image
# (dumped at frame 1,419 of title_new_game_script.txt) with map 301 visited
# besides map 100 (the visited list at 9,632, 32 s16 entries), culture
# shocks recorded (the record's bit tables at 129,708, table t at t × 1,250)
# and two cards in the album (146,168 and 147,080), continued from the
# title; village_menu_script.txt goes through the menu. Each picture is read
# for what it shows:
#   menu-main.png: the title plate and eight plates, plate 1's red bar;
#   menu-warp.png: the list's first plate red with map 301's name, the
#     area's picture, its own description and "1/1";
#   menu-shocks.png: the three shocks met with their new marks, the first
#     one's description, points and content, and the player's preview;
#   menu-album.png: two plates of cards, the first with its red bar;
#   menu-booklet.png: the first card's booklet over the album, its page
#     bar hiding the album's key help;
#   warp-301.png: the map-301 area around its pond;
#   menu-leave.png: the title.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DVILLAGECARD=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -P VillageMenu.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
set(FRAMES 1960)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
set(cards)
foreach(card "0;Mirabel;Hollow;12;739923" "1;Tobias;Brook;1500;739970")
  list(GET card 0 n)
  list(GET card 1 player)
  list(GET card 2 village)
  list(GET card 3 count)
  list(GET card 4 day)
  file(WRITE ${WORK}/card${n}.txt "id 0${n}02030405060708090a0b0c0d0e0f10\ntick 6384000000000000${n}\nplayer ${player}\n"
             "village ${village}\ncounted 12\nexperience 4000\nexchanges ${count}\nexchange_day ${day}\n")
  execute_process(COMMAND ${VILLAGECARD} ${WORK}/card${n}.txt ${WORK}/card${n}.card RESULT_VARIABLE wrote
                  ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "villagecard: ${err}")
  endif()
endforeach()
# Map 301 in the visited list's second entry and open in the 17-map list
# (bit 1 of the flags at 93,852), so that the warp row shows its own
# description; row 2 of tables 0, 1 and 3 met besides the rows met from the
# start (only row 2 has its texts).
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\nset 9634 s16 301\nset 93852 u8 2\nset 129708 u8 6\n"
           "set 130958 u8 6\nset 133458 u8 6\n"
           "put 146168 ${WORK}/card0.card\nput 147080 ${WORK}/card1.card\n")
execute_process(COMMAND ${SAVESLOT} ${WORK}/slot.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${FRAMES} --memstick ${WORK}/ms0
                        --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${FRAMES} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot menu-main menu-warp menu-shocks menu-album menu-booklet warp-301 menu-leave)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${WORK}/${shot}.png:\n${out}\n${err}")
  endif()
endforeach()

set(main ${WORK}/menu-main.png)
picture_probe(title ${main} RECT 24,16,224,44 MATCH 6A4424,16)
picture_probe(bar1 ${main} RECT 24,52,224,76 MATCH B83028,16)
picture_probe(bar2 ${main} RECT 24,78,224,258 MATCH B83028,16)
picture_probe(plates ${main} RECT 24,52,224,258 MATCH E8D8B0,24)
if(title_match LESS 4000 OR bar1_match LESS 4000 OR bar2_match GREATER 50 OR plates_match LESS 25000)
  message(FATAL_ERROR "${main}: not the title plate and eight plates with plate 1 focused: ${title_match} title, "
                      "${bar1_match} bar on plate 1, ${bar2_match} on the others, ${plates_match} plate pixels")
endif()
expect_readable(${main} 24,16,224,44 24,52,224,76 24,78,224,102)

set(warp ${WORK}/menu-warp.png)
picture_probe(row1 ${warp} RECT 23,40,223,64 MATCH B83028,16)
picture_probe(sky ${warp} RECT 257,20,457,132 MATCH 8CBEEB,24)
picture_probe(roofs ${warp} RECT 257,20,457,132 MATCH AA503C,30)
if(row1_match LESS 4000 OR sky_match LESS 5000 OR roofs_match LESS 3000)
  message(FATAL_ERROR "${warp}: not map 301's row with its picture: ${row1_match} cursor row, ${sky_match} sky and "
                      "${roofs_match} roof pixels of the lane's picture")
endif()
# Map 301's own description, two lines ("The workshop lane," and "as it
# looks now (0)."), the first ending short of x 396: the one line of
# 20290 ("not opened yet") runs on to the panel's right edge.
picture_probe(line1 ${warp} RECT 250,140,464,157 MATCH 351D12,40)
picture_probe(line1_tail ${warp} RECT 396,140,464,157 MATCH 351D12,40)
picture_probe(line2 ${warp} RECT 250,157,464,175 MATCH 351D12,40)
picture_probe(below ${warp} RECT 250,175,464,236 MATCH 351D12,40)
if(line1_match LESS 200 OR line1_tail_match GREATER 0 OR line2_match LESS 200 OR below_match GREATER 0)
  message(FATAL_ERROR "${warp}: not map 301's two-line description: ${line1_match} text pixels on line 1 "
                      "(${line1_tail_match} past its end), ${line2_match} on line 2, ${below_match} below")
endif()
expect_readable(${warp} 23,40,223,64 252,140,462,164 90,222,160,242)

set(shocks ${WORK}/menu-shocks.png)
picture_probe(shock_row ${shocks} RECT 23,92,223,114 MATCH B83028,16)
picture_probe(points ${shocks} RECT 250,160,464,184 MATCH 6A4424,16)
picture_probe(new_marks ${shocks} RECT 211,96,221,158 MATCH E0C000,30)
picture_probe(no_marks ${shocks} RECT 211,168,221,206 MATCH E0C000,30)
picture_probe(content ${shocks} RECT 40,20,440,80)
if(shock_row_match LESS 3500 OR points_match LESS 3000 OR new_marks_match LESS 200 OR no_marks_match GREATER 0
   OR content_colours LESS 8)
  message(FATAL_ERROR "${shocks}: not the three shocks met with their new marks and the first one's content: "
                      "${shock_row_match} cursor row, ${points_match} points plate, ${new_marks_match} marks on "
                      "plates 1-3, ${no_marks_match} on 4 and 5, ${content_colours} colours in the content panel")
endif()
# The player's preview in its frame under the right panel: the blue body of
# the sample player model, none of it outside the frame.
picture_probe(preview ${shocks} RECT 312,188,402,246 MATCH 3A4680,24)
picture_probe(preview_left ${shocks} RECT 262,188,312,246 MATCH 3A4680,24)
picture_probe(preview_right ${shocks} RECT 402,188,472,246 MATCH 3A4680,24)
if(preview_match LESS 250 OR preview_left_match GREATER 0 OR preview_right_match GREATER 0)
  message(FATAL_ERROR "${shocks}: not the player's preview in its frame: ${preview_match} body pixels in it, "
                      "${preview_left_match} left and ${preview_right_match} right of it")
endif()
expect_readable(${shocks} 23,92,223,114 250,92,464,114 40,20,440,80)

set(album ${WORK}/menu-album.png)
picture_probe(card1 ${album} RECT 8,44,472,80 MATCH B83028,16)
picture_probe(gauge2 ${album} RECT 268,98,388,106 MATCH 40A040,16)
picture_probe(gauge3 ${album} RECT 268,138,388,146 MATCH 40A040,16)
if(card1_match LESS 12000 OR gauge2_match LESS 900 OR gauge3_match GREATER 0)
  message(FATAL_ERROR "${album}: not two cards with the first focused: ${card1_match} cursor plate, "
                      "${gauge2_match} of the second card's full bar, ${gauge3_match} on the third plate")
endif()
expect_readable(${album} 8,44,472,80 8,84,472,120)

# The booklet's page bar stands over the album's key help: the white page
# number in its middle, and left of the bar's arrows the bar's own dark
# ground alone (the album's help line showing through lights it up).
set(booklet ${WORK}/menu-booklet.png)
picture_probe(number ${booklet} RECT 200,250,268,270 MATCH FFFFFF,40)
picture_probe(album_help ${booklet} RECT 4,250,170,270)
if(number_match LESS 20 OR album_help_light GREATER 50)
  message(FATAL_ERROR "${booklet}: the booklet's page bar does not hide the album's key help: ${number_match} "
                      "page number pixels, luma up to ${album_help_light} beside them")
endif()

# Entry point 3019 lies east of the pond: the player on the right half.
set(arrived ${WORK}/warp-301.png)
picture_probe(east ${arrived} RECT 300,60,480,220 MATCH A0C0F0,60)
picture_probe(west ${arrived} RECT 0,60,300,272 MATCH A0C0F0,60)
picture_probe(pond ${arrived} RECT 96,60,457,187 MATCH 2838A0,60)
if(east_match LESS 80 OR west_match GREATER 50 OR pond_match LESS 8000)
  message(FATAL_ERROR "${arrived}: not map 301 with the player at its warp entry: ${pond_match} pond pixels, "
                      "${east_match} of the player east of it, ${west_match} west")
endif()

# Leaving fades the village out: the front end starts again with its logo.
set(left ${WORK}/menu-leave.png)
picture_probe(logo ${left} MATCH A84820,30)
picture_probe(left_whole ${left})
if(logo_match LESS 5000 OR left_whole_colours GREATER 32)
  message(FATAL_ERROR "${left}: not the front end's logo: ${logo_match} logo pixels, ${left_whole_colours} colours")
endif()
