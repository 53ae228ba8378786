# The village's services on the sample disc: a slot from a named new game's
# image (dumped at frame 1,419 of title_new_game_script.txt) with 20 of item
# 4610, 1,500 of item 4611, 5 medals (item 4600, pool 4) and the music
# record 4640 in the village's music list, continued from
# the title; then village_services_script.txt walks onto map 100's two
# service spots, through the medal shop, the music records and the medal
# select, and through the exit to map 500 onto its fortune teller's spot.
# Each picture is read for what it shows:
#   fence-row.png, costume-worn.png: the player on the service spot by the
#     fence, before and after putting on a costume, in the picture (the
#     south rows' camera region shows both rows and the fence);
#   costume.png: the costume list, numbered, with the player's whole cat
#     inside the preview panel beside it;
#   guild.png: the guild's page 1 with its category rows and the OK row;
#   services-talk.png, fortune-talk.png: the talk menu with its red cursor
#     plate (the second on map 500, behind the village's HUD-less view)
#     and its choices in Japanese;
#   gmedal.png: the medal list with the cursor row's red paper, the detail
#     page, and the quantity box on the first row (top 37 + 24 x 1) right of
#     its name, which stays whole;
#   music.png: the music list, the record's long name on the cursor row's
#     paper reaching past the empty plates' short text;
#   medal.png: the medal candidate list with its cursor row;
#   fortune-birthday.png: the birthday entry with the profile's birthday;
#   fortune-reading.png: page 1 of the birthday reading on the green set;
#   fortune-page2.png: its page 2, the text inside its band and, under the
#     dashed rule, the back key, the page counter and the close key;
#   map500.png: map 500 with the village HUD.
# Save images: after the costume (the profile's row), after the exchange (three medals for six of 4610, 4611
# untouched) and after the medal select (its request used one medal).
# Pool 2 at 125,060 (600 stacks), pool 4 at 127,460 (500), each stack s8
# category, s8 index, u8 count and a spare byte.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -DITEMS=... -P VillageServices.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
# The player profile's birthday (save offset 32 + 68): 1990-06-15, day
# 726,633; the village's set A (9,632 + 69,508) holds the two costumes
# before the new game's item 5001; its decoration set (9,632 + 70,428) the
# guild's parts after the new game's 3000.
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\nset 100 s32 726633\nset 79140 s16 4620\nset 79142 s16 4621\nset 79144 s16 5001\nset 80060 s16 3000\nset 80062 s16 4630\nset 80064 s16 4631\nset 80066 s16 4632\nset 80068 s16 4633\nset 80070 s16 4634\nset 80072 s16 4635\nset 80074 s16 4636\nset 80076 s16 7100\n")
execute_process(COMMAND ${SAVESLOT} --item 4610,20,2 --item 4611,1500,2 --item 4600,5,4 --item-table ${ITEMS} --music 4640
                        ${WORK}/slot.txt ${WORK}/ms0
                RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 3780 --memstick ${WORK}/ms0
                        --script ${SCRIPT} --dump-save 1340:${WORK}/costume.sav --dump-save 1840:${WORK}/shop.sav --dump-save 2540:${WORK}/medal.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 3780 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "map area 500")
  message(FATAL_ERROR "the exit never led to map 500:\n${out}")
endif()
foreach(shot fence-row costume costume-worn guild services-talk gmedal music medal fortune-talk fortune-birthday fortune-reading
             fortune-page2 map500)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${WORK}/${shot}.png:\n${out}\n${err}")
  endif()
endforeach()

set(red B83028,28)
set(paper E8DCB8,24)
# The talk menu's red cursor plate (C83830) on its wooden frame.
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

# The costume list: the cursor row's red paper on the first row, the
# numbered rows readable, and the player's cat (its blue) drawn beside the
# list, ears to feet inside the preview panel (16-170 over the name plate),
# none of it above the panel; then the profile's character row (save offset 32 + 32) is the first
# costume's, 5661.
expect_pixels(${WORK}/costume.png 10,16,240,250 ${red} 3000 "the cursor row's red paper" CENTRE 20,72,230,98)
expect_readable(${WORK}/costume.png 40,102,160,124 40,130,160,152)
expect_pixels(${WORK}/costume.png 300,16,470,196 313C73,24 400 "the cat beside the list")
expect_pixels(${WORK}/costume.png 300,16,420,100 313C73,24 500 "the cat's head and body inside the panel")
picture_probe(over ${WORK}/costume.png RECT 300,0,420,16 MATCH 313C73,24)
if(over_match GREATER 0)
  message(FATAL_ERROR "costume.png: the preview cat reaches over its panel: ${over_match} pixels")
endif()
expect_le(${WORK}/costume.sav 64 4 5661 "the player's character row after the costume")
# The guild on page 1: the first category's row on its red paper, the
# category names and the second row's part readable, the OK row's green
# plate below the three rows.
expect_pixels(${WORK}/guild.png 10,16,240,230 ${red} 3000 "the first category's red paper" CENTRE 20,50,230,76)
expect_readable(${WORK}/guild.png 20,53,100,73 125,83,215,103)
expect_pixels(${WORK}/guild.png 60,190,190,230 4A8A4A,24 1500 "the OK row's plate")
# The second row's part name (the widest of the sample's, six letters) in
# its dark ink stands between the row's arrows (x 91-107 and 215-231): a
# name that ran into them would reach the edges of the gap.
execute_process(COMMAND ${IMAGE} probe ${WORK}/guild.png --rect 108,83,215,103 --match 351D12,40 OUTPUT_VARIABLE probe)
string(REGEX MATCH "match ([0-9]+) centre [0-9.]+,[0-9.]+ box ([0-9]+),[0-9]+,([0-9]+)," found "${probe}")
if(NOT found OR CMAKE_MATCH_1 LESS 100 OR CMAKE_MATCH_2 LESS 110 OR CMAKE_MATCH_3 GREATER 212)
  message(FATAL_ERROR "guild.png: the second row's part name is not between its arrows: ${probe}")
endif()
# The talk menus: four services and "やめる" on map 100, the two fortunes and
# "やめる" on map 500 (a shorter frame, its first plate lower).
expect_pixels(${WORK}/services-talk.png 130,60,350,210 C83830,40 2000 "the talk menu's cursor plate" CENTRE 200,74,280,94)
expect_readable(${WORK}/services-talk.png 145,74,330,94)
expect_pixels(${WORK}/fortune-talk.png 130,60,350,210 C83830,40 2000 "the talk menu's cursor plate" CENTRE 200,99,280,119)
expect_readable(${WORK}/fortune-talk.png 145,99,330,119)
# The talk menus' choices, each word as many glyphs as the font draws it in
# (a voiced mark, a "か" or "ざ" dot two pieces), where a word left in
# Latin letters draws one a letter: on map 100 "きがえ" in the cursor
# plate's white, then in the plates' dark ink "ギルドのかざり", "レコード",
# "工房" and "やめる"; on map 500 "今日のうらない" in white, then
# "誕生日うらない" and "やめる". The emblem's "ド" is the records' "ド", and
# both menus end on the same "やめる".
function(talk_choice var png top colour count what)
  math(EXPR bottom "${top} + 20")
  glyph_bitmaps(glyphs ${WORK}/${png} 145,${top},335,${bottom} ${colour})
  list(LENGTH glyphs found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "${png}: ${found} glyphs in the ${what} choice, not ${count}")
  endif()
  set(${var} "${glyphs}" PARENT_SCOPE)
endfunction()
set(white FFFFFF,60)
set(ink 121D35,30)
talk_choice(costume services-talk.png 72 ${white} 4 "costume")
talk_choice(emblem services-talk.png 98 ${ink} 11 "emblem")
talk_choice(records services-talk.png 124 ${ink} 5 "records")
talk_choice(workshop services-talk.png 150 ${ink} 2 "workshop")
talk_choice(leave services-talk.png 176 ${ink} 4 "leave")
talk_choice(today fortune-talk.png 97 ${white} 8 "today's fortune")
talk_choice(birthday fortune-talk.png 123 ${ink} 8 "birthday fortune")
talk_choice(leave_500 fortune-talk.png 149 ${ink} 4 "leave")
list(GET emblem 3 emblem_do)
list(GET records 3 records_do)
glyphs_match(same_do "${emblem_do}" "${records_do}")
set(same_leave TRUE)
foreach(i RANGE 3)
  list(GET leave ${i} a)
  list(GET leave_500 ${i} b)
  glyphs_match(same "${a}" "${b}")
  if(NOT same)
    set(same_leave FALSE)
  endif()
endforeach()
if(NOT same_do OR NOT same_leave)
  message(FATAL_ERROR "the talk menus: the emblem and records choices share no \"ド\" (${same_do}) or the two "
                      "menus' last choices are not the same \"やめる\" (${same_leave})")
endif()
# The medal shop: the first row's red paper, the detail page's paper and the
# quantity box's dark plate at top 61 on it, at x 148..230, its label and
# number readable; left of the box the row's name "かけらのメダル" whole,
# its seven letters in the white of the cursor row.
expect_pixels(${WORK}/gmedal.png 10,16,235,250 ${red} 1500 "the cursor row's red paper" CENTRE 20,61,220,85)
expect_pixels(${WORK}/gmedal.png 240,16,470,250 D8C8A0,24 30000 "the detail page's paper")
expect_pixels(${WORK}/gmedal.png 120,55,230,91 402818,24 800 "the quantity box" CENTRE 170,61,210,85)
picture_probe(under ${WORK}/gmedal.png RECT 20,61,146,85 MATCH 402818,24)
if(under_match GREATER 20)
  message(FATAL_ERROR "gmedal.png: ${under_match} pixels of the quantity box over the row's name")
endif()
expect_readable(${WORK}/gmedal.png 150,63,182,83 198,63,214,83)
glyph_bitmaps(name ${WORK}/gmedal.png 20,63,147,83 FFFFFF,60)
list(LENGTH name name_glyphs)
if(name_glyphs LESS 7)
  message(FATAL_ERROR "gmedal.png: ${name_glyphs} glyphs of the first row's name left of the quantity box, not its seven letters")
endif()
# The music list and the medal candidates: the cursor row on its paper.
expect_pixels(${WORK}/music.png 10,16,235,250 ${red} 3000 "the music list's cursor row" CENTRE 20,61,220,85)
expect_readable(${WORK}/music.png 110,63,215,83)
expect_pixels(${WORK}/medal.png 0,40,240,100 ${red} 3000 "the candidate list's cursor row")
expect_readable(${WORK}/medal.png 40,62,120,82)
# The fortune teller: the birthday entry (its paper, the year's focus mark,
# the year readable), then page 1 of the birthday reading on the green set.
expect_pixels(${WORK}/fortune-birthday.png 90,50,390,200 F0E4C8,16 20000 "the birthday entry's paper")
expect_pixels(${WORK}/fortune-birthday.png 100,120,200,160 F0C040,30 150 "the year's focus mark" CENTRE 110,125,190,155)
expect_readable(${WORK}/fortune-birthday.png 112,132,188,152)
expect_pixels(${WORK}/fortune-reading.png 20,12,460,44 3A7A3A,24 8000 "the green set's bar")
expect_readable(${WORK}/fortune-reading.png 40,54,420,72)
# Page 2's one line: its text ink (351D12) in the band (x 36 to 444 on the
# screen), none on the frame right of it; the frame has risen to the band's
# second row, the dashed rule at 91 to 94 bare of ink, and below it the three
# keys: "×もどる" whole at the left (its three glyphs and the mark), the two
# page figures in the middle and "○とじる" at the right.
set(ink 351D12,40)
expect_pixels(${WORK}/fortune-page2.png 36,52,444,90 ${ink} 400 "the second page's text")
picture_probe(past ${WORK}/fortune-page2.png RECT 444,40,458,90 MATCH ${ink})
picture_probe(rule_ink ${WORK}/fortune-page2.png RECT 20,90,460,94 MATCH ${ink})
if(past_match GREATER 0 OR rule_ink_match GREATER 0)
  message(FATAL_ERROR "fortune-page2.png: ${past_match} text pixels past the band, ${rule_ink_match} on the rule")
endif()
expect_pixels(${WORK}/fortune-page2.png 36,90,440,94 3A7A3A,24 800 "the dashed rule")
glyph_bitmaps(back ${WORK}/fortune-page2.png 36,94,150,112 ${ink})
glyph_bitmaps(pages ${WORK}/fortune-page2.png 180,94,280,112 ${ink})
list(LENGTH back back_count)
list(LENGTH pages page_count)
if(back_count LESS 4 OR NOT page_count EQUAL 2)
  message(FATAL_ERROR "fortune-page2.png: ${back_count} glyphs of the back key, ${page_count} page figures under the rule")
endif()
expect_pixels(${WORK}/fortune-page2.png 360,94,445,112 ${ink} 60 "the close key")
expect_village(${WORK}/map500.png)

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
      math(EXPR count "${count} + 0x${hex}")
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
expect_pool(${WORK}/shop.sav 125060 600 2e 0a 14 "item 4610 after three medals")
expect_pool(${WORK}/shop.sav 125060 600 2e 0b 1500 "item 4611, which the first row does not use")
expect_pool(${WORK}/shop.sav 127460 500 2e 00 8 "medals after the exchange")
expect_pool(${WORK}/medal.sav 127460 500 2e 00 7 "medals after one was used on the picked cat")
# The village's music list (9,632 + 80,576: the cat-group grid's reserved
# group tails, four ids each) kept through the load and the game's save: the
# record, then the end mark.
expect_le(${WORK}/medal.sav 90208 2 4640 "the music list's first id")
expect_le(${WORK}/medal.sav 90210 2 65535 "the music list's end mark")
foreach(shot fence-row costume-worn)
  picture_probe(player ${WORK}/${shot}.png RECT 150,60,330,262 MATCH 52659C,14)
  if(player_match LESS 30)
    message(FATAL_ERROR "${shot}.png: the player by the fence is not in the picture: ${player_match} pixels")
  endif()
endforeach()
