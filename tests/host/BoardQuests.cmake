# Every quest of the sample's two boards played from the board as a player
# plays it, in eight parts that share one boot: PART "boot" copies the named
# new game's image after frame 1,400 (the fixture host_new_game) into WORK;
# parts 1 to 8 each lay it out with the save-slot writer (the boards' thirteen
# quests open, and the two the week's days bring, 111 and 112 on their own
# fields, only for part 8, which plays them; those before the part's first
# one cleared, saved party 1
# holding the resident cat 2140, the day at its start) and continue it from
# the title. For each of the part's quests in its board's order, the player
# walks to cat 3012 at the square's post, opens its board from the talk
# menu (triangle; "クエスト掲示板" or "クエスト掲示板２"), takes the first quest
# of the list, departs with party 1, gives the quest up on START's
# question, comes home, takes the same quest again and lets the party play
# it to its clear. The script is written here, one block a try, from the
# frame the player stands in the village.
#
# Each picture is read for what it shows (Q the quest, T its try: giveup or
# clear):
#   Q-T-board.png: the board's list, the first plate (the quest to take)
#     red with its name, a name on every plate the open quests fill and the
#     plates after them empty (so a given-up quest is still listed, a
#     cleared one gone);
#   Q-T-field.png: the quest's field in play: the HUD's full red gauge, the
#     party's cat on the field, and the target counter's box with its name
#     and count when the quest asks for something (none for a quest that
#     asks only for the way);
#   Q-giveup-question.png: START's give-up question in its box, the mark on
#     its second answer;
#   Q-giveup-failed.png: the failed screen's light red text, none of the
#     clear screen's light blue;
#   Q-clear-clear.png: the clear screen's text, none of the failed screen's;
#   home.png: the village and its HUD after the part's last quest.
# The save image dumped at the part's end holds its quests cleared and the
# later ones not (the quest list of the quest progress: 32-byte entries from
# 98,500, the id at +0 and the cleared byte at +10).
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DPART=boot|1..7 -P BoardQuests.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/BoardPictures.cmake)
if(PART STREQUAL "boot")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  copy_new_game_image(1400 ${WORK}/new.sav)
  return()
endif()
if(NOT EXISTS ${WORK}/new.sav)
  message(FATAL_ERROR "no new game's image in ${WORK}: the boot part did not run")
endif()

# The quests in the order their boards list them (board order, Quest.param
# s32 4), each with its board group and whether it asks for something the
# HUD counts.
set(group0 1001 102 104 101 106 108 105 109 103 107 110)
set(group1 201 202)
# The week's new quests, listed on board group 0 after its others.
set(arrivals 111 112)
set(asks_for_nothing 103 104 107 112 201 202)
set(parts "1001 102" "104 101" "106 108" "105 109" "103 107" "110 201" "202" "111 112")
math(EXPR part_index "${PART} - 1")
list(GET parts ${part_index} played)
string(REPLACE " " ";" played "${played}")
# The quests before the part's first one, cleared on its slot.
set(before "")
foreach(quest ${group0} ${group1} ${arrivals})
  list(FIND played ${quest} mine)
  if(NOT mine EQUAL -1)
    break()
  endif()
  list(APPEND before ${quest})
endforeach()

# The script, one event a line; FRAME is where the next block starts.
set(script "")
set(frame 0)
macro(at offset)
  math(EXPR at_frame "${frame} + ${offset}")
  string(REPLACE ";" " " at_words "${ARGN}")
  string(APPEND script "${at_frame} ${at_words}\n")
endmacro()
macro(tap offset button)
  at(${offset} press ${button})
  at(${offset}+1 release ${button})
endmacro()

# From the title: the notice, START twice, the automatic load and Continue;
# the village is in play by frame 700 with the player on its start place.
macro(begin_run)
  set(script "")
  set(frame 0)
  tap(40 circle)
  tap(260 start)
  tap(340 start)
  tap(450 circle)
  tap(520 circle)
  set(frame 700)
  set(from_start TRUE)
endmacro()

# To cat 3012 at the square's post (-3, 8) and its talk menu: from the start
# place (1, 10) north, then west; back from a quest, from the player's part
# (0, 0) west, south, then west beside it.
macro(walk_to_menu)
  if(from_start)
    at(1 stick 128 0)
    at(41 stick 0 128)
    at(130 stick 128 128)
    set(menu 150)
  else()
    at(1 stick 0 128)
    at(51 stick 128 255)
    at(251 stick 0 128)
    at(276 stick 128 128)
    set(menu 300)
  endif()
  set(from_start FALSE)
endmacro()

# One try of QUEST (giveup or clear), OPEN quests listed on its board
# before it: the talk menu, its board (group 1 two rows down), the first
# quest's target page, the member screen, party 1 and depart.
macro(take_quest quest try group open)
  walk_to_menu()
  tap(${menu} triangle)
  if(group EQUAL 1)
    tap(${menu}+40 down)
    tap(${menu}+47 down)
  endif()
  tap(${menu}+60 circle)
  at(${menu}+115 screenshot ${quest}-${try}-board.png)
  tap(${menu}+125 circle)
  tap(${menu}+165 circle)
  tap(${menu}+225 circle)
  tap(${menu}+265 up)
  tap(${menu}+275 circle)
  math(EXPR frame "${frame} + ${menu} + 275")
  at(330 screenshot ${quest}-${try}-field.png)
  list(APPEND boards "${quest}-${try}:${open}")
endmacro()

# Give up on START's question (its first answer), close the results: the
# village is back and still by frame 900.
macro(give_up quest group open)
  take_quest(${quest} giveup ${group} ${open})
  tap(400 start)
  at(430 screenshot ${quest}-giveup-question.png)
  tap(440 up)
  tap(450 circle)
  at(485 screenshot ${quest}-giveup-failed.png)
  tap(600 circle)
  math(EXPR frame "${frame} + 900")
endmacro()

# Let the party play the quest to its clear (its screen shows from about
# frame 1,340 to 1,520, the culture-shock popup of the party's pickups
# opening over its text until about 1,420; the results by 1,560), close the
# results: the village is back and still by frame 1,920. The first clear of
# quest 202 is celebrated on the way back (Celebration.param row 0): circle
# closes its talk, which ends it, and the village is still again 400 frames
# later.
macro(clear quest group open)
  take_quest(${quest} clear ${group} ${open})
  at(1460 screenshot ${quest}-clear-clear.png)
  tap(1620 circle)
  if(${quest} EQUAL 202)
    tap(1900 circle)
    math(EXPR frame "${frame} + 400")
  endif()
  math(EXPR frame "${frame} + 1920")
endmacro()

# The part's script: its quests (in their board order, after the ones
# before them); BOARDS gets "shot:open" for each board picture.
begin_run()
set(boards "")
foreach(quest ${played})
  list(FIND group0 ${quest} in0)
  list(FIND arrivals ${quest} arrived)
  if(NOT arrived EQUAL -1)
    set(group 0)
    list(LENGTH arrivals listed)
    set(position ${arrived})
  elseif(in0 EQUAL -1)
    set(group 1)
    list(LENGTH group1 listed)
    list(FIND group1 ${quest} position)
  else()
    set(group 0)
    list(LENGTH group0 listed)
    set(position ${in0})
  endif()
  math(EXPR open "${listed} - ${position}")
  give_up(${quest} ${group} ${open})
  clear(${quest} ${group} ${open})
endforeach()
at(0 screenshot home.png)
math(EXPR frames "${frame} + 10")
math(EXPR dump "${frame} + 5")

set(dir ${WORK}/part${PART})
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/ms0)
file(WRITE ${dir}/script.txt "${script}")
file(WRITE ${dir}/slot.txt "slot 0\nimage ${WORK}/new.sav\ndaytime 0\nset 239308 s16 2140\n")
set(quests "")
foreach(quest ${group0} ${group1} ${arrivals})
  list(FIND before ${quest} done)
  list(FIND arrivals ${quest} arrived)
  list(FIND played ${quest} mine)
  if(NOT arrived EQUAL -1 AND mine EQUAL -1)
    # Not yet brought by the week.
  elseif(done EQUAL -1)
    list(APPEND quests --open-quest ${quest})
  else()
    list(APPEND quests --open-quest ${quest},cleared)
  endif()
endforeach()
execute_process(COMMAND ${SAVESLOT} ${quests} ${dir}/slot.txt ${dir}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ms0
                        --script script.txt --dump-save ${dump}:${dir}/end.sav
                WORKING_DIRECTORY ${dir} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${frames} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()

# The quest's field in play: the HUD's red gauge full with its label along
# the bottom, the party's cat (its orange coat) on the field above the HUD,
# and the target counter's box right of the minimap with its name and count,
# or hidden.
function(expect_field png asks)
  picture_probe(gauge ${png} RECT 4,240,164,272 MATCH E03030,40)
  picture_probe(label ${png} RECT 100,236,190,256 MATCH FFE040,50)
  picture_probe(cat ${png} RECT 0,34,330,236 MATCH C08040,40)
  if(gauge_match LESS 1000 OR label_match LESS 40 OR cat_match LESS 150)
    message(FATAL_ERROR "${png} is not the quest in play with its party: ${gauge_match} gauge, ${label_match} "
                        "label and ${cat_match} cat pixels")
  endif()
  picture_probe(box ${png} RECT 342,246,476,266)
  math(EXPR contrast "${box_light} - ${box_dark}")
  if(asks AND contrast LESS 100)
    message(FATAL_ERROR "${png}: the target counter shows nothing (luma ${box_dark} to ${box_light})")
  elseif(NOT asks AND box_colours GREATER 40)
    message(FATAL_ERROR "${png}: a target counter for a quest that asks only for the way")
  endif()
endfunction()

# The clear or failed screen's text across the middle band, none of the
# other's (a culture-shock popup that comes once the party's pickups are
# told may cover the text's upper half).
function(expect_end png colour other what)
  picture_probe(text ${png} RECT 150,116,330,156 MATCH ${colour},30)
  picture_probe(wrong ${png} RECT 150,116,330,156 MATCH ${other},30)
  if(text_match LESS 60 OR wrong_match GREATER 10)
    message(FATAL_ERROR "${png} is not the ${what} screen: ${text_match} of its text's pixels, ${wrong_match} of "
                        "the other's")
  endif()
endfunction()

foreach(entry ${boards})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 shot)
  list(GET entry 1 open)
  string(REGEX MATCH "^[0-9]+" quest ${shot})
  foreach(part board field)
    if(NOT EXISTS ${dir}/${shot}-${part}.png)
      message(FATAL_ERROR "no ${shot}-${part}.png:\n${out}")
    endif()
  endforeach()
  expect_board(${dir}/${shot}-board.png ${open})
  list(FIND asks_for_nothing ${quest} nothing)
  if(nothing EQUAL -1)
    expect_field(${dir}/${shot}-field.png TRUE)
  else()
    expect_field(${dir}/${shot}-field.png FALSE)
  endif()
  if(shot MATCHES "giveup$")
    expect_text_panel(${dir}/${quest}-giveup-question.png 240 110 3 CURSOR 1)
    expect_end(${dir}/${quest}-giveup-failed.png FFA0A0 60E0FF failed)
  else()
    expect_end(${dir}/${quest}-clear-clear.png 60E0FF FFA0A0 clear)
  endif()
endforeach()
expect_village(${dir}/home.png)

# The cleared byte of QUEST's entry in the quest list of IMAGE (192
# entries).
function(quest_cleared var image quest)
  file(READ ${image} list OFFSET 98500 LIMIT 6144 HEX)
  foreach(i RANGE 0 191)
    math(EXPR at "64 * ${i}")
    string(SUBSTRING ${list} ${at} 8 id)
    string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" id ${id})
    math(EXPR id "0x${id}")
    if(id EQUAL quest)
      math(EXPR at "${at} + 20")
      string(SUBSTRING ${list} ${at} 2 cleared)
      math(EXPR cleared "0x${cleared}")
      set(${var} ${cleared} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${image}: no entry of quest ${quest} in the quest list")
endfunction()
foreach(quest ${group0} ${group1} ${arrivals})
  quest_cleared(cleared ${dir}/end.sav ${quest})
  list(FIND before ${quest} earlier)
  list(FIND played ${quest} mine)
  if((NOT earlier EQUAL -1 OR NOT mine EQUAL -1) AND NOT cleared EQUAL 1)
    message(FATAL_ERROR "quest ${quest} is not cleared after part ${PART}")
  elseif(earlier EQUAL -1 AND mine EQUAL -1 AND NOT cleared EQUAL 0)
    message(FATAL_ERROR "quest ${quest} is cleared after part ${PART}, which did not play it")
  endif()
endforeach()
