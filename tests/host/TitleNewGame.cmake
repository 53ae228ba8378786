# The title on the sample disc through a named new game to day 1: pictures of
# "Press_Start_Button", the plates, the start modes, notice 6002 over the
# new-game screen, the keyboard holding the typed name and the cat question,
# each checked for what it shows; the in-game scene's line with the map area,
# its parameter and the typed cat name (full-width "Tama" in Shift-JIS); the
# save image dumped at frame 1,419: the own village card the day start
# filled, the empty visitor slots and member selection, the day's gift cats.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P TitleNewGame.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1420 --memstick ${WORK}/ms0 --script ${SCRIPT}
                        --dump-save 1419:${WORK}/new.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1420 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
string(HEX "${out}" hex)
# "in-game scene: map area 100, parameter 100076, cat "Ｔａｍａ", the typed
# name printed in UTF-8 as the host's console shows it.
string(HEX "in-game scene: map area 100, parameter 100076, cat \"" prefix)
if(NOT hex MATCHES "${prefix}efbcb4efbd81efbd8defbd8122")
  message(FATAL_ERROR "day 1 did not start with the typed cat:\n${out}")
endif()
foreach(shot press plates modes 6002 keyboard cat_question)
  if(NOT EXISTS ${WORK}/title_${shot}.png)
    message(FATAL_ERROR "no ${shot} picture:\n${err}")
  endif()
endforeach()
# The title's backdrop with "PRESS START" in light letters.
picture_probe(press ${WORK}/title_press.png MATCH 182838,6)
picture_probe(start ${WORK}/title_press.png RECT 140,200,340,224)
if(press_match LESS 100000 OR start_light LESS 200)
  message(FATAL_ERROR "title_press.png shows no title: ${press_match} backdrop pixels, light ${start_light}")
endif()
# The five plates of the title menu.
picture_probe(plates ${WORK}/title_plates.png RECT 140,60,340,224 MATCH B0A288,24)
if(plates_match LESS 15000)
  message(FATAL_ERROR "title_plates.png shows no plates: ${plates_match} plate pixels")
endif()
# The start modes: the two that are not chosen read dark on their light plates.
expect_readable(${WORK}/title_modes.png 120,70,360,96 120,138,360,164)
# Notice 6002: two lines inside the wooden box's panel.
expect_text_panel(${WORK}/title_6002.png 240 136 2)
# The keyboard over the screen: its keys in light letters, the key at the
# cursor in gold.
picture_probe(keys ${WORK}/title_keyboard.png RECT 20,120,460,272 MATCH A58334,12)
if(keys_colours LESS 16 OR keys_light LESS 200 OR keys_match LESS 200)
  message(FATAL_ERROR "title_keyboard.png shows no keyboard: ${keys_colours} colours, light ${keys_light}, "
                      "${keys_match} pixels of the chosen key")
endif()
# The cat question: the question and its two answers inside the window, the
# mark on the second answer where the screen puts the cursor.
expect_text_panel(${WORK}/title_cat_question.png 240 100 3 CURSOR 1)
# Each picture is a screen of its own.
set(pictures)
foreach(shot press plates modes 6002 keyboard cat_question)
  file(SHA256 ${WORK}/title_${shot}.png sum)
  list(FIND pictures ${sum} seen)
  if(NOT seen EQUAL -1)
    message(FATAL_ERROR "the ${shot} picture repeats an earlier one")
  endif()
  list(APPEND pictures ${sum})
endforeach()

# The own card at 237,368: version 1, the names as the profile (32) and the
# village profile (9,696) hold them, each ended within its 17 bytes, the
# companion keys, comment -1, a creation tick, and the counted cats: the
# roster's residents (no companion holds data on a new game).
set(save ${WORK}/new.sav)
set(own 237368)
math(EXPR at "${own} + 83")
expect_le(${save} ${at} 1 1 "the own card's version")
foreach(field "32;32" "49;9696")
  list(GET field 0 offset)
  list(GET field 1 source)
  math(EXPR at "${own} + ${offset}")
  file(READ ${save} name OFFSET ${at} LIMIT 17 HEX)
  file(READ ${save} expected OFFSET ${source} LIMIT 17 HEX)
  # The text up to its first zero byte, which must come within the field.
  set(text "")
  set(ended FALSE)
  foreach(i RANGE 0 16)
    math(EXPR pos "2 * ${i}")
    string(SUBSTRING ${name} ${pos} 2 byte)
    string(SUBSTRING ${expected} ${pos} 2 wanted)
    if(byte STREQUAL "00")
      set(ended TRUE)
      break()
    endif()
    if(NOT byte STREQUAL wanted)
      message(FATAL_ERROR "the own card's name at +${offset}: ${name}, not ${expected}")
    endif()
    string(APPEND text ${byte})
  endforeach()
  if(NOT ended OR text STREQUAL "" OR NOT wanted STREQUAL "00")
    message(FATAL_ERROR "the own card's name at +${offset} (${name}) is not the profile's (${expected}) ended within 17 bytes")
  endif()
endforeach()
foreach(i RANGE 0 4)
  math(EXPR at "${own} + 592 + 8 * ${i}")
  math(EXPR key "50 + 5 * ${i}")
  expect_le(${save} ${at} 2 ${key} "companion key ${i}")
endforeach()
math(EXPR at "${own} + 580")
expect_le(${save} ${at} 4 4294967295 "the own card's comment")
math(EXPR at "${own} + 16")
read_le(tick ${save} ${at} 4)
math(EXPR at "${own} + 20")
read_le(tickHigh ${save} ${at} 4)
if(tick EQUAL 0 AND tickHigh EQUAL 0)
  message(FATAL_ERROR "the own card has no creation tick")
endif()
set(residents 0)
set(residentIds)
set(rosterIds)
foreach(record RANGE 0 299)
  math(EXPR at "9760 + 192 * ${record} + 44")
  read_le(state ${save} ${at} 1)
  math(EXPR at "9760 + 192 * ${record}")
  read_le(id ${save} ${at} 4)
  if(state EQUAL 3)
    math(EXPR residents "${residents} + 1")
    list(APPEND residentIds ${id})
  endif()
  if(id GREATER 0 AND id LESS 10000)
    list(APPEND rosterIds ${id})
  endif()
endforeach()
math(EXPR at "${own} + 67")
expect_le(${save} ${at} 1 ${residents} "the own card's counted cats")
# No visitor on a new game's first day (slots at 238,288), every topic free.
foreach(k RANGE 0 2)
  math(EXPR at "238288 + 8 * ${k}")
  expect_le(${save} ${at} 2 65535 "visitor slot ${k}")
  math(EXPR at "238312 + ${k}")
  expect_le(${save} ${at} 1 255 "used topic ${k}")
endforeach()
file(READ ${save} selection OFFSET 239308 LIMIT 96 HEX)
string(REPEAT "ff" 96 empty)
if(NOT selection STREQUAL empty)
  message(FATAL_ERROR "the member selection of a new game: ${selection}")
endif()
# The gift record (85,336): counter 0, two distinct roster cats other than
# the player chosen (count 2, chance 100; the choice asks for kind 0 or 1,
# not for residents), the other eight places -1.
expect_le(${save} 85336 4 0 "the gift counter")
read_le(first ${save} 85340 2)
read_le(second ${save} 85342 2)
list(FIND rosterIds ${first} firstAt)
list(FIND rosterIds ${second} secondAt)
if(first EQUAL second OR firstAt EQUAL -1 OR secondAt EQUAL -1)
  message(FATAL_ERROR "the day's gift cats: ${first} and ${second} (roster ${rosterIds})")
endif()
foreach(i RANGE 2 9)
  math(EXPR at "85340 + 2 * ${i}")
  expect_le(${save} ${at} 2 65535 "gift place ${i}")
endforeach()
