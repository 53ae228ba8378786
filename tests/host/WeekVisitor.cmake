# The week's visitor and celebration (WeekOfPlay.cmake calls these from its
# day loop).
#
# Visitor: the week's first image gets another player's village card at
# album card 0 (146,168), as an exchange would have left it (tools/
# villagecard writes it). Each day change chooses the day's visitors from
# the album; a card whose village visits in slot 0 puts cat 8100 on the
# village map at the front east place (Cast100 row 4), bottom right of the
# morning's picture, in the player's blue coat. The morning after a day
# without a visitor always has one, so the second morning shows it.
#
# Celebration: on the fourth day (week_celebration_script.txt, a hundred
# seconds left) the player takes quest 202 from the second board with party
# 1 (cat 2140) and the party clears it: its first clear makes Celebration
# row 0 pending, and the return to the village plays it (phase 4, on the
# village's own map): cats 9100, 9101 and 9102 come to its places and its
# talk shows until circle closes it; then the day goes on to its end. The slot opens
# quest 202 on its board and puts cat 2140 in party 1.
#   VILLAGECARD and CELEBRATION_SCRIPT are given to WeekOfPlay.cmake.

# Album card 0's visitor slot (s16 at 238,288: 0 = album card 0, -1 none)
# and celebration entry 0 (s32 id, u8 state, u8 marked at 239,468).
set(week_visitor_slot 238288)
set(week_celebration_entry 239468)

# The card and the first slot's line that puts it in the album.
function(week_visitor_card work var)
  file(WRITE ${work}/visitor_card.txt "# Another player's village.\nid 0102030405060708090a0b0c0d0e0f10\n"
             "tick 63840000000000000\nplayer Mirabel\nvillage Hollow\ncounted 12\nexperience 4000\n"
             "exchanges 4\nexchange_day 700000\n")
  execute_process(COMMAND ${VILLAGECARD} ${work}/visitor_card.txt ${work}/visitor.card RESULT_VARIABLE wrote
                  ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "villagecard: ${err}")
  endif()
  set(${var} "put 146168 ${work}/visitor.card\n" PARENT_SCOPE)
endfunction()

# The fourth day's run: its script, a hundred seconds left, the quest open,
# party 1 and a save image during the celebration.
function(week_visitor_day day dir)
  if(NOT day EQUAL 4)
    return()
  endif()
  set(script ${CELEBRATION_SCRIPT} PARENT_SCOPE)
  set(daytime 1700000 PARENT_SCOPE)
  set(question 4400 PARENT_SCOPE)
  set(morning 4700 PARENT_SCOPE)
  set(slot_lines "${slot_lines}set 239308 s16 2140\n" PARENT_SCOPE)
  set(slot_args ${slot_args} --open-quest 202 PARENT_SCOPE)
  set(dumps ${dumps} --dump-save 2930:${dir}/celebration.sav PARENT_SCOPE)
endfunction()

function(week_visitor_checks day dir)
  math(EXPR next "${day} + 1")
  set(morning ${WORK}/day${next}.sav)
  # The visitor at the front east place exactly on the mornings whose slot
  # 0 holds the album's card.
  read_le(slot ${morning} ${week_visitor_slot} 2)
  picture_probe(visitor ${dir}/next_day.png RECT 340,225,395,272 MATCH 52659C,30)
  if(slot EQUAL 0 AND visitor_match LESS 100)
    message(FATAL_ERROR "day ${next}: the morning's visitor is not on the map (${visitor_match} coat pixels)")
  elseif(NOT slot EQUAL 0 AND NOT slot EQUAL 65535)
    message(FATAL_ERROR "day ${next}: visitor slot 0 holds album card ${slot}; the album has one card")
  elseif(slot EQUAL 65535 AND visitor_match GREATER 5)
    message(FATAL_ERROR "day ${next}: no visitor today, yet ${visitor_match} coat pixels at its place")
  endif()
  if(day EQUAL 1 AND NOT slot EQUAL 0)
    message(FATAL_ERROR "day 2: no visitor on the morning after a day without one")
  endif()

  # The celebration: pending (not held) from the clear on, held once by
  # the fourth day's end and pending and held ever after.
  math(EXPR state "${week_celebration_entry} + 4")
  if(day LESS 4)
    expect_le(${dir}/prompt.sav ${state} 2 0 "celebration 0 after day ${day}'s end")
    return()
  endif()
  expect_le(${dir}/prompt.sav ${state} 2 257 "celebration 0 after day ${day}'s end (held once)")
  if(NOT day EQUAL 4)
    return()
  endif()
  picture_probe(clear ${dir}/quest_clear.png RECT 150,116,330,156 MATCH 60E0FF,30)
  if(clear_match LESS 60)
    message(FATAL_ERROR "quest_clear.png is not the quest's clear screen (${clear_match} pixels of its text)")
  endif()
  expect_le(${dir}/celebration.sav 93862 1 4 "the phase during the celebration")
  expect_le(${dir}/celebration.sav ${state} 2 1 "celebration 0 while it plays (pending, not held)")
  # Its talk's box (two lines) over the village (the talk hides the HUD),
  # and its three cats at the places no cat of an ordinary day takes, each
  # in its brown coat.
  expect_text_panel(${dir}/celebration.png 240 95 2)
  foreach(place "west place:62,183,92,218" "player's start place:252,183,282,218" "east place:408,132,438,164")
    string(REGEX MATCH "^(.*):(.*)$" parts "${place}")
    picture_probe(cast ${dir}/celebration.png RECT ${CMAKE_MATCH_2} MATCH 4A3429,16)
    if(cast_match LESS 60)
      message(FATAL_ERROR "celebration.png: no cat of the celebration at the ${CMAKE_MATCH_1} (${cast_match} coat pixels)")
    endif()
  endforeach()
endfunction()
