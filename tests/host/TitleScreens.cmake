# The title's screens that stand over its plates (title_screens_script.txt):
# each hides the plates or holds its own ground, says why it has nothing to
# do, and gives the menu back. Pictures:
#   conv.png: the data transfer over its own ground: none of the title's
#     plates (tan B0A288) above or below its two sources, its line shown;
#   conv-end.png, dlc.png: their notices, one line and two lines;
#   load-empty.png: the empty save list's panel with its text, no plate;
#   conv-back.png, load-back.png, dlc-back.png: the title menu again;
#   preset-question.png: the question's ground is solid where a start-mode
#     plate's edge lies behind it;
#   preset-cancelled.png: cross closed the question: the start modes with
#     the preset one focused, no window left.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P TitleScreens.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
set(FRAMES 1520)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${FRAMES} --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${FRAMES} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot conv conv-end conv-back load-empty load-back dlc dlc-back preset-question preset-cancelled)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot} picture:\n${err}")
  endif()
endforeach()

set(plate B0A288,24)
picture_probe(above ${WORK}/conv.png RECT 140,56,340,88 MATCH ${plate})
picture_probe(below ${WORK}/conv.png RECT 140,160,340,196 MATCH ${plate})
picture_probe(line ${WORK}/conv.png RECT 20,200,460,228 MATCH FFFFFF,40)
if(NOT above_match EQUAL 0 OR NOT below_match EQUAL 0 OR line_match LESS 200)
  message(FATAL_ERROR "conv.png: the data transfer does not stand on its own ground: ${above_match} and "
                      "${below_match} title plate pixels above and below its sources, ${line_match} of its line")
endif()
expect_text_panel(${WORK}/conv-end.png 240 136 1)
expect_text_panel(${WORK}/dlc.png 240 136 2)

picture_probe(panel ${WORK}/load-empty.png RECT 60,96,420,176 MATCH FFFFFF,40)
picture_probe(plates ${WORK}/load-empty.png RECT 140,180,340,224 MATCH ${plate})
if(panel_match LESS 100 OR NOT plates_match EQUAL 0)
  message(FATAL_ERROR "load-empty.png: not the empty save list's panel: ${panel_match} text pixels, "
                      "${plates_match} title plate pixels below it")
endif()

foreach(shot conv-back load-back dlc-back)
  picture_probe(menu ${WORK}/${shot}.png RECT 140,128,340,156 MATCH 3060B0,40)
  if(menu_match LESS 4000)
    message(FATAL_ERROR "${shot}.png shows no title menu: ${menu_match} pixels")
  endif()
endforeach()

# Between the question's first line and its answers the window's ground
# lies over the gap above the second start-mode plate: one colour there
# (the display's dither aside), where a see-through ground shows the edge.
picture_probe(ground ${WORK}/preset-question.png RECT 200,96,350,108)
math(EXPR spread "${ground_light} - ${ground_dark}")
if(spread GREATER 6)
  message(FATAL_ERROR "preset-question.png: the question's ground lets the plates show through "
                      "(luma ${ground_dark} to ${ground_light})")
endif()
picture_probe(focus ${WORK}/preset-cancelled.png RECT 120,140,360,164 MATCH 3060B0,40)
picture_probe(window ${WORK}/preset-cancelled.png RECT 100,60,380,180 MATCH F8F8F0,8)
if(focus_match LESS 4000 OR NOT window_match EQUAL 0)
  message(FATAL_ERROR "preset-cancelled.png: cross did not close the question onto the start modes: "
                      "${focus_match} focused plate pixels, ${window_match} of the window's ground")
endif()
