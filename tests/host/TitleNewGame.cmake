# The title on the sample disc through a named new game to day 1: pictures of
# "Press_Start_Button", the plates, the start modes, notice 6002 over the
# new-game screen, the keyboard holding the typed name and the cat question,
# each checked for what it shows; the in-game scene's line with the map area,
# its parameter and the typed cat name (full-width "Tama" in Shift-JIS).
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P TitleNewGame.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames 1420 --virtual-clock --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1420 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
string(HEX "${out}" hex)
# "in-game scene: map area 100, parameter 100076, cat "Ｔａｍａ"
string(HEX "in-game scene: map area 100, parameter 100076, cat \"" prefix)
if(NOT hex MATCHES "${prefix}82738281828d8281")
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
