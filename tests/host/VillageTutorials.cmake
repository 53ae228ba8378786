# The village's tutorials and product totals on the sample disc: a slot
# from a named new game's image (dumped at frame 1,419 of
# title_new_game_script.txt), continued from the title; then
# village_tutorials_script.txt walks onto map 100's second service spot and
# its tutorial spot. Each picture is read for what it shows.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -P VillageTutorials.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\n")
execute_process(COMMAND ${SAVESLOT} ${WORK}/slot.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 2730 --memstick ${WORK}/ms0
                        --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 2730 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot village-tutorials village-folder village-book village-folder-read village-root-read product-totals
             facility-products
             tutorial-page1 tutorial-page2 tutorial-page3)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${WORK}/${shot}.png:\n${out}\n${err}")
  endif()
endforeach()
# The list: seven plates, the first the red cursor plate, the others light;
# "New" beside both the unread root leaf and the folder.
set(row 0)
foreach(y 53 79 105 131 157 183 209)
  math(EXPR y0 "${y} - 6")
  math(EXPR y1 "${y} + 6")
  if(row EQUAL 0)
    picture_probe(plate ${WORK}/village-tutorials.png RECT 60,${y0},350,${y1} MATCH C84848,40)
  else()
    picture_probe(plate ${WORK}/village-tutorials.png RECT 60,${y0},350,${y1} MATCH F0E8D0,24)
  endif()
  if(plate_match LESS 2500)
    message(FATAL_ERROR "village-tutorials.png: plate ${row} missing (${plate_match} pixels)")
  endif()
  math(EXPR row "${row} + 1")
endforeach()
# "New" of a row: its red letters right of the plate.
function(new_mark png y out)
  math(EXPR y0 "${y} - 9")
  math(EXPR y1 "${y} + 9")
  picture_probe(mark ${png} RECT 356,${y0},392,${y1} MATCH E04848,60)
  if(mark_match GREATER 40)
    set(${out} 1 PARENT_SCOPE)
  else()
    set(${out} 0 PARENT_SCOPE)
  endif()
endfunction()
new_mark(${WORK}/village-tutorials.png 53 leaf)
new_mark(${WORK}/village-tutorials.png 79 folder)
if(NOT leaf OR NOT folder)
  message(FATAL_ERROR "village-tutorials.png: New on the leaf ${leaf}, on the folder ${folder}")
endif()
# Once the leaf's book is read its mark is gone, in the folder and at the
# root, while the folder keeps its own for its unread second leaf; leaving
# the folder puts the cursor on it.
foreach(shot village-folder-read village-root-read)
  new_mark(${WORK}/${shot}.png 53 leaf)
  new_mark(${WORK}/${shot}.png 79 other)
  if(leaf OR NOT other)
    message(FATAL_ERROR "${shot}.png: New on the read leaf ${leaf}, on the unread row ${other}")
  endif()
endforeach()
picture_probe(cursor ${WORK}/village-root-read.png RECT 60,73,350,85 MATCH C84848,40)
if(cursor_match LESS 2500)
  message(FATAL_ERROR "village-root-read.png: the cursor is not on the folder")
endif()
# The product totals of an empty trade record: the light panel with seven
# placeholder lines; facility 0's products in the same panel. Each with its
# title over the panel and its help and key lines in the bar below.
foreach(shot product-totals facility-products)
  picture_probe(panel ${WORK}/${shot}.png RECT 40,40,440,236 MATCH F0E8D0,30)
  if(panel_match LESS 60000)
    message(FATAL_ERROR "${shot}.png shows no product panel: ${panel_match} pixels")
  endif()
  expect_readable(${WORK}/${shot}.png 10,10,130,32 44,250,264,268 370,250,440,268)
endforeach()
foreach(y 52 77 101 126 150 174 198)
  math(EXPR y0 "${y} - 8")
  math(EXPR y1 "${y} + 8")
  picture_probe(line ${WORK}/product-totals.png RECT 50,${y0},90,${y1})
  if(line_dark GREATER 60)
    message(FATAL_ERROR "product-totals.png: no placeholder text on the line at ${y}")
  endif()
endforeach()
# Tutorial 1 from its spot: its picture shown, the page number "1" / "3"
# turning to "2" with decide.
picture_probe(picture ${WORK}/tutorial-page1.png RECT 112,40,368,168 MATCH 80E090,30)
if(picture_match LESS 20000)
  message(FATAL_ERROR "tutorial-page1.png shows no tutorial picture: ${picture_match} pixels")
endif()
# Page 3 has its own picture: the field's rows under a light sky.
picture_probe(rows ${WORK}/tutorial-page3.png RECT 112,40,368,168 MATCH 80E090,30)
picture_probe(sky ${WORK}/tutorial-page3.png RECT 112,40,368,72 MATCH FFFFD0,30)
if(rows_match LESS 8000 OR sky_match LESS 6000)
  message(FATAL_ERROR "tutorial-page3.png shows no picture of its own: ${rows_match} row and ${sky_match} sky pixels")
endif()
execute_process(COMMAND ${IMAGE} diff ${WORK}/tutorial-page1.png ${WORK}/tutorial-page2.png --rect 400,10,424,32
                OUTPUT_VARIABLE page_diff)
execute_process(COMMAND ${IMAGE} diff ${WORK}/tutorial-page1.png ${WORK}/tutorial-page2.png --rect 426,10,460,32
                OUTPUT_VARIABLE count_diff)
if(NOT page_diff MATCHES "differ [1-9]" OR NOT count_diff MATCHES "differ 0")
  message(FATAL_ERROR "the tutorial's page number did not turn alone:\n${page_diff}\n${count_diff}")
endif()
