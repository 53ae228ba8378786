# The quest road on the sample disc: a named new game's image (dumped at
# frame 1,400 of title_new_game_script.txt) laid out by the save-slot writer
# with quest 1001 open on board group 0, cats 9100 .. 9102 made residents
# with their jobs, points, experience and patterns, and saved party 1
# holding the player and cat 2140; continued from the title,
# quest_round_script.txt takes the quest on the board's spot, edits party 1
# in the member screen and departs. Each picture is read for what it shows:
#   member-parties.png: the four party rows, the first on the red paper,
#     each with its count of 12, the gauges' Japanese labels and the job
#     table beside them;
#   member-depart.png: the depart/edit window beside the rows below party
#     1's, its cursor on edit, none of the rows under it;
#   member-grid.png: the twelve plates, the first (the cursor's) red;
#   member-list.png: the three free cats' rows (number, name, heart, job
#     icon) on the first of six rows' red paper, the empty rows' texts, the
#     page counter and the detail panel's portrait of the first cat;
#   quest-hud.png: the quest field with the full red gauge labelled "HIGH",
#     the minimap cat at the start, the white horn and the target counter
#     (the wild berry's "0/1") beside the target's name;
#   quest-shock.png: the berry's culture shock (the party picks up the berry
#     the quest asks for on its way): its message in white across the
#     popup's band below the middle (y 190-214) as the clear screen's text
#     shows in its own band (104-168), nothing of the message there;
#   quest-clear.png: the quest's end on the clear screen's text, the popup
#     gone;
#   quest-results.png: the results list under its title, its lines empty
#     (what the party picked up stays out of the village storage), and its
#     key help;
#   kitchen-cats.png: back in the village, the skill kitchen's cat list
#     (Kuro, then the three cats) with the first cat's portrait and job
#     title;
#   kitchen-dishes.png: Shiro's skill dishes, the fishing dish on the red
#     paper with its ingredients beside it.
# A save image dumped after the departure holds the saved parties written
# back: party 1 the player, 2140 and the taken cat 9100; two dumped around
# the cooking show one of the dish's ingredient gone from pool 2 and
# Shiro's fishing points up by the dish's 20; one dumped on the village
# square (map 110, reached on foot from the shops' row) holds the quest's
# rewards, two of item 100 and one of item 101, each told in its notice
# (square-notice.png: the first notice's window; square.png: the player on
# the square's green ground once the notices are read).
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -DITEMS=... -P QuestRound.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1400 ${WORK}/new.sav)

# A roster record (cat_record) holds the state at +44, experience +40,
# pattern value +36, job +47, job points (s16 each) from +128.
set(patches "slot 0\nimage ${WORK}/new.sav\n")
foreach(cat 9100:5:300:1000:40 9101:3:120:2500:10 9102:0:800:9999:90)
  string(REPLACE ":" ";" cat ${cat})
  list(GET cat 0 id)
  list(GET cat 1 job)
  list(GET cat 2 points)
  list(GET cat 3 experience)
  list(GET cat 4 pattern)
  cat_record(at ${WORK}/new.sav ${id})
  math(EXPR state "${at} + 44")
  math(EXPR job_at "${at} + 47")
  math(EXPR experience_at "${at} + 40")
  math(EXPR pattern_at "${at} + 36")
  math(EXPR points_at "${at} + 128 + 2 * ${job}")
  string(APPEND patches "set ${state} u8 3\nset ${job_at} s8 ${job}\nset ${experience_at} s32 ${experience}\n"
         "set ${pattern_at} s32 ${pattern}\nset ${points_at} s16 ${points}\n")
endforeach()
# The saved parties (4 x 12 s16 cat ids) at 239,308.
string(APPEND patches "set 239308 s16 0 2140\n")
file(WRITE ${WORK}/slot.txt "${patches}")
execute_process(COMMAND ${SAVESLOT} --open-quest 1001 --item 101,3,2 --item-table ${ITEMS} ${WORK}/slot.txt ${WORK}/ms0
                RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 4900 --memstick ${WORK}/ms0
                        --script ${SCRIPT} --dump-save 1560:${WORK}/departed.sav --dump-save 3790:${WORK}/home.sav
                        --dump-save 4080:${WORK}/cooked.sav --dump-save 4890:${WORK}/square.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 4900 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot member-parties member-depart member-grid member-list quest-hud quest-shock quest-clear quest-results kitchen-cats kitchen-dishes
             square-notice square)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
  endif()
endforeach()

set(red B83028,28)
# At least MINIMUM pixels of COLOUR in RECT.
function(expect_pixels png rect colour minimum what)
  picture_probe(p ${png} RECT ${rect} MATCH ${colour})
  if(p_match LESS minimum)
    message(FATAL_ERROR "${png}: ${p_match} pixels of ${what} in ${rect}, not ${minimum} or more")
  endif()
endfunction()
function(expect_no_pixels png rect colour what)
  picture_probe(p ${png} RECT ${rect} MATCH ${colour})
  if(p_match GREATER 20)
    message(FATAL_ERROR "${png}: ${p_match} pixels of ${what} in ${rect}")
  endif()
endfunction()

# The party rows, 28 apart from y 48 at x 16..154: the first on the red
# paper, each with its "n/12" at the right; the job table's light panel at
# x 248..472 with its ten counts.
set(parties ${WORK}/member-parties.png)
expect_pixels(${parties} 16,48,154,72 ${red} 2000 "the first party's red paper")
foreach(row 1 2 3)
  math(EXPR top "48 + 28 * ${row}")
  math(EXPR bottom "${top} + 24")
  expect_no_pixels(${parties} 16,${top},154,${bottom} ${red} "red paper off the cursor's row ${row}")
  expect_readable(${parties} 100,${top},154,${bottom})
endforeach()
expect_readable(${parties} 100,48,154,72 16,48,96,72)
expect_pixels(${parties} 248,8,472,204 D8E0C8,20 20000 "the job table's panel")
expect_readable(${parties} 254,14,304,184 300,14,420,184)
# The two gauges' labels in the panel's ink: "やる気" and "こうげき" (four and
# five glyphs as the font draws them; "Spirit" and "Attack" had six).
foreach(label "178;4;spirit" "199;5;attack")
  list(GET label 0 top)
  list(GET label 1 count)
  list(GET label 2 what)
  math(EXPR bottom "${top} + 18")
  glyph_bitmaps(glyphs ${parties} 16,${top},104,${bottom} 351D12,40)
  list(LENGTH glyphs found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "member-parties.png: ${found} glyphs in the ${what} gauge's label, not ${count}")
  endif()
endforeach()
# The depart/edit window below party 1's row (top 81 + 25 x 0) at x
# 156..236, right of the rows: its light base, the red focus on edit (the
# lower choice) and both choices readable; the rows beside it keep their
# paper and their texts (grey while the window asks), none of the window's
# base over them.
set(depart ${WORK}/member-depart.png)
expect_pixels(${depart} 156,81,236,129 F7EFD6,6 1200 "the depart/edit window's base")
expect_pixels(${depart} 156,104,236,128 ${red} 1000 "the window's focus on edit")
expect_no_pixels(${depart} 156,81,236,104 ${red} "the window's focus on depart")
expect_readable(${depart} 164,84,230,104 164,106,230,126)
expect_no_pixels(${depart} 16,76,154,160 F7EFD6,6 "the window's base over the party rows")
foreach(row 1 2 3)
  math(EXPR top "48 + 28 * ${row}")
  math(EXPR bottom "${top} + 24")
  expect_pixels(${depart} 100,${top},154,${bottom} 9C9A94,16 40 "row ${row}'s grey count beside the window")
  expect_pixels(${depart} 16,${top},96,${bottom} 9C9A94,16 60 "row ${row}'s grey name")
endforeach()

# The plates, 232 apart in two columns of six 32 apart from (12, 12): the
# first red, the others on their paper.
set(grid ${WORK}/member-grid.png)
expect_help_bar_apart(${grid})
foreach(plate RANGE 1 12)
  math(EXPR column "(${plate} - 1) / 6")
  math(EXPR row "(${plate} - 1) % 6")
  math(EXPR left "12 + 232 * ${column}")
  math(EXPR right "${left} + 226")
  math(EXPR top "12 + 32 * ${row}")
  math(EXPR bottom "${top} + 30")
  if(plate EQUAL 1)
    expect_pixels(${grid} ${left},${top},${right},${bottom} ${red} 5000 "plate 1's red paper")
  else()
    expect_pixels(${grid} ${left},${top},${right},${bottom} E8D8B0,24 5000 "plate ${plate}'s paper")
  endif()
  expect_readable(${grid} ${left},${top},${right},${bottom})
endforeach()

# The list rows, 26 apart from y 60 at x 16..230: numbers at x 20..50 and
# names beside them on the three cats' rows, a heart (E04070) and a job icon
# (2080E0) at the right of each, none on the empty rows; the page counter
# at y 220..240; the portrait (the first cat's grey coat) at 293..421,
# 40..168.
set(list ${WORK}/member-list.png)
expect_pixels(${list} 16,60,230,84 ${red} 3000 "the first row's red paper")
foreach(row RANGE 0 5)
  math(EXPR top "60 + 26 * ${row}")
  math(EXPR bottom "${top} + 24")
  expect_readable(${list} 20,${top},50,${bottom} 56,${top},150,${bottom})
  if(row LESS 3)
    expect_pixels(${list} 158,${top},176,${bottom} E04070,40 20 "row ${row}'s heart")
    expect_pixels(${list} 170,${top},180,${bottom} 2080E0,40 20 "row ${row}'s job icon")
  else()
    expect_no_pixels(${list} 158,${top},190,${bottom} E04070,40 "a heart on empty row ${row}")
  endif()
endforeach()
expect_readable(${list} 80,220,180,240)
# The page counter's slash between its two numbers.
expect_pixels(${list} 119,220,128,240 351D12,40 5 "the page counter's slash")
expect_pixels(${list} 293,40,421,168 5A5A64,20 3000 "the first cat's portrait")

# The HUD as QuestHud.cmake reads it along the bottom; the party starts a
# little further on its route than the view's party does, so the minimap
# cat's start reaches to x 254.
set(shot ${WORK}/quest-hud.png)
picture_probe(bar ${shot} RECT 4,240,164,272 MATCH E03030,40)
picture_probe(label ${shot} RECT 100,236,190,256 MATCH FFE040,50)
picture_probe(cat ${shot} RECT 216,244,254,268 MATCH F08040,40)
picture_probe(walked ${shot} RECT 254,244,324,268 MATCH F08040,40)
picture_probe(horn ${shot} RECT 188,242,216,270 MATCH FFFFFF,24)
if(bar_match LESS 1000 OR label_match LESS 40 OR cat_match LESS 150 OR walked_match GREATER 0 OR horn_match LESS 200)
  message(FATAL_ERROR "quest-hud.png does not show the HUD: ${bar_match} red gauge pixels, ${label_match} label "
                      "pixels, ${cat_match} minimap cat pixels at the start and ${walked_match} past it, "
                      "${horn_match} white horn pixels")
endif()
# The target counter's box right of the minimap: the target's name, and its
# count beside it (the box is hidden when the quest asks for nothing at the
# HUD's start).
expect_readable(${shot} 342,246,436,266 438,246,476,266)

# The saved parties written back when the screen closed.
expect_le(${WORK}/departed.sav 239308 2 0 "party 1's slot 1")
expect_le(${WORK}/departed.sav 239310 2 2140 "party 1's slot 2")
expect_le(${WORK}/departed.sav 239312 2 9100 "party 1's slot 3 (the taken cat)")
expect_le(${WORK}/departed.sav 239314 2 65535 "party 1's slot 4")

# The culture shock's message in its band while the clear screen's text
# stands in its own band above it, untouched; then the clear screen's light
# blue text across the middle band, none of the failed screen's light red nor
# of the popup's text.
expect_pixels(${WORK}/quest-shock.png 6,190,474,214 FFFFFF,40 300 "the culture shock's message")
expect_no_pixels(${WORK}/quest-shock.png 0,104,480,168 FFFFFF,40 "the culture shock over the clear's band")
expect_pixels(${WORK}/quest-shock.png 150,116,330,156 60E0FF,60 100 "the clear screen's text beside the message")
expect_no_pixels(${WORK}/quest-clear.png 6,190,474,214 FFFFFF,40 "the culture shock's message")
expect_pixels(${WORK}/quest-clear.png 150,116,330,156 60E0FF,60 100 "the clear screen's text")
expect_no_pixels(${WORK}/quest-clear.png 150,116,330,156 FFA0A0,60 "the failed screen's text")

# The results list: its title over the list, "なし" with the dash on
# every line (the picked-up items are not returned to the storage), and the
# key help along the bottom.
set(results ${WORK}/quest-results.png)
expect_readable(${results} 40,8,200,32 44,248,436,266)
foreach(line RANGE 0 6)
  math(EXPR top "44 + 24 * ${line}")
  math(EXPR bottom "${top} + 20")
  expect_readable(${results} 50,${top},200,${bottom} 340,${top},428,${bottom})
endforeach()
# The dash of an empty line at the right of its count box.
foreach(line RANGE 0 6)
  math(EXPR top "44 + 24 * ${line}")
  math(EXPR bottom "${top} + 20")
  picture_probe(dashes ${results} RECT 340,${top},430,${bottom} MATCH 121D35,60)
  if(dashes_match LESS 8 OR dashes_x LESS 400)
    message(FATAL_ERROR "quest-results.png: line ${line} shows no dashes (an item taken into the storage?)")
  endif()
endforeach()

# The kitchen's cat list on its rows (the first red) with the first cat's
# (Kuro's orange) portrait; the dishes with the cursor's red paper on the
# second row and the ingredient panel's text.
set(cats ${WORK}/kitchen-cats.png)
expect_pixels(${cats} 16,60,230,84 ${red} 3000 "the first cat's red paper")
foreach(row RANGE 0 3)
  math(EXPR top "60 + 26 * ${row}")
  math(EXPR bottom "${top} + 24")
  expect_readable(${cats} 20,${top},50,${bottom} 56,${top},150,${bottom})
endforeach()
expect_pixels(${cats} 293,40,421,168 E69640,30 3000 "Kuro's portrait")
# Kuro's number is its own (1): the first row's figure is the glyph of the
# page counter's first figure ("1/1"), not a 0.
glyph_bitmaps(first_number ${cats} 20,62,50,82 FFFFFF,60)
glyph_bitmaps(page_figures ${cats} 100,220,140,240 351D12,40)
list(LENGTH first_number first_count)
list(LENGTH page_figures page_count)
if(NOT first_count EQUAL 1 OR page_count LESS 1)
  message(FATAL_ERROR "kitchen-cats.png: ${first_count} glyphs in the first row's number, ${page_count} in the page counter")
endif()
list(GET first_number 0 first_glyph)
list(GET page_figures 0 one_glyph)
if(NOT first_glyph STREQUAL one_glyph)
  message(FATAL_ERROR "kitchen-cats.png: the first row's number is not a 1: ${first_glyph} beside the counter's ${one_glyph}")
endif()
# The first cat's job title ("Village_Profile" text) across the panel's top.
expect_readable(${cats} 248,10,420,32)
set(dishes ${WORK}/kitchen-dishes.png)
expect_pixels(${dishes} 20,62,220,86 ${red} 2000 "the fishing dish's red paper")
expect_readable(${dishes} 24,62,220,86 250,36,460,80)

# The cooking: exactly one stack of pool 2 (600 stacks of 4 bytes at
# 125,060, the count in byte 2) one smaller, and Shiro's fishing points
# (job 5) 20 up.
file(READ ${WORK}/home.sav before OFFSET 125060 LIMIT 2400 HEX)
file(READ ${WORK}/cooked.sav after OFFSET 125060 LIMIT 2400 HEX)
set(changed 0)
foreach(stack RANGE 0 599)
  math(EXPR at "8 * ${stack} + 4")
  string(SUBSTRING ${before} ${at} 2 was)
  string(SUBSTRING ${after} ${at} 2 now)
  if(NOT was STREQUAL now)
    math(EXPR was "0x${was}")
    math(EXPR now "0x${now}")
    math(EXPR taken "${was} - ${now}")
    if(NOT taken EQUAL 1)
      message(FATAL_ERROR "pool 2's stack ${stack} went from ${was} to ${now}")
    endif()
    math(EXPR changed "${changed} + 1")
  endif()
endforeach()
if(NOT changed EQUAL 1)
  message(FATAL_ERROR "the cooking changed ${changed} stacks of pool 2, not the dish's one ingredient")
endif()
cat_record(shiro ${WORK}/cooked.sav 9100)
math(EXPR points "${shiro} + 128 + 10")
expect_le(${WORK}/home.sav ${points} 2 300 "Shiro's fishing points before the dish")
expect_le(${WORK}/cooked.sav ${points} 2 320 "Shiro's fishing points after the dish")

# The rewards: on the square the stacks of items 100 (category 1, index 0)
# and 101 (category 1, index 1) in pool 2 have grown by the quest's two
# and one since the cooking.
function(pool2_count var image category index)
  set(total 0)
  file(READ ${image} pool OFFSET 125060 LIMIT 2400 HEX)
  foreach(stack RANGE 0 599)
    math(EXPR at "8 * ${stack}")
    string(SUBSTRING ${pool} ${at} 6 bytes)
    math(EXPR c "0x${bytes} >> 16")
    math(EXPR i "(0x${bytes} >> 8) & 255")
    math(EXPR n "0x${bytes} & 255")
    if(c EQUAL category AND i EQUAL index)
      math(EXPR total "${total} + ${n}")
    endif()
  endforeach()
  set(${var} ${total} PARENT_SCOPE)
endfunction()
foreach(reward 0:2 1:1)
  string(REPLACE ":" ";" reward ${reward})
  list(GET reward 0 index)
  list(GET reward 1 given)
  pool2_count(before ${WORK}/cooked.sav 1 ${index})
  pool2_count(after ${WORK}/square.sav 1 ${index})
  math(EXPR won "${after} - ${before}")
  if(NOT won EQUAL given)
    message(FATAL_ERROR "item 10${index}: ${before} before the square, ${after} on it, not the quest's ${given} more")
  endif()
endforeach()
expect_text_panel(${WORK}/square-notice.png 240 96 1)
expect_village(${WORK}/square.png)
