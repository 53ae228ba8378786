# The quest board on the sample disc: a named new game's image dumped in the
# village, laid out by the save-slot writer with ten quests of board group 0
# open (104 and 108 cleared), resumed with --view-quest-board 0 and
# quest_board_script.txt. Each picture is read for what it must show:
#   quest-list.png: six paper plates, the cursor's (the first) red with its
#     light name, the others' names dark, "1/2" and both page arrows;
#   quest-page2.png: the last two quests, four empty plates, "2/2";
#   quest-target.png, quest-briefing.png: the detail of the first quest of
#     page 2 (its name on the red plate, the sheet with the label, a heading
#     and the text), the two pages differing in heading, text and page number
#     but not in label;
#   quest-cleared.png: the two cleared quests, four empty plates, "1/1" and
#     no arrows.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DSCRIPT=... -DNEW_GAME_IMAGES=... -P QuestBoard.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/board/ms0)
copy_new_game_image(1400 ${WORK}/image.sav)
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/image.sav\n")
set(quests "")
foreach(quest 101 102 103 104,cleared 105 106 107 108,cleared 109 110)
  list(APPEND quests --open-quest ${quest})
endforeach()
execute_process(COMMAND ${SAVESLOT} ${quests} ${WORK}/slot.txt ${WORK}/board/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 790 --memstick ${WORK}/board/ms0
                        --view-quest-board 0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK}/board RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "quest board of group 0 opened.*lumitara: 790 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
set(shots ${WORK}/board)
foreach(shot quest-list quest-page2 quest-target quest-briefing quest-cleared)
  if(NOT EXISTS ${shots}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
  endif()
endforeach()

# Plate I (0..5) of the list, on the screen at x 76..404, y 62 + 26 I: its red
# paper, its cream paper and its name's text (dark on paper, light on red).
# An empty plate's two-character text is centred left of x 104, a name's
# right of x 110. Tolerances are hexadecimal.
set(red B83028,28)
set(cream F7E7C6,20)
set(dark 31201C,30)
set(light FFFFFF,30)
function(expect_plate png plate kind)
  math(EXPR top "62 + 26 * ${plate}")
  math(EXPR bottom "${top} + 24")
  picture_probe(p ${png} RECT 76,${top},404,${bottom} MATCH ${red})
  set(red_pixels ${p_match})
  picture_probe(p ${png} RECT 76,${top},404,${bottom} MATCH ${cream})
  set(paper_pixels ${p_match})
  if(kind STREQUAL "cursor")
    picture_probe(t ${png} RECT 86,${top},394,${bottom} MATCH ${light})
    if(red_pixels LESS 5000 OR t_match LESS 60)
      message(FATAL_ERROR "${png}: plate ${plate} is no red cursor plate with its name: ${red_pixels} red, "
                          "${t_match} name pixels")
    endif()
    return()
  endif()
  picture_probe(t ${png} RECT 86,${top},394,${bottom} MATCH ${dark})
  if(red_pixels GREATER 20 OR paper_pixels LESS 3000)
    message(FATAL_ERROR "${png}: plate ${plate} is no paper plate: ${paper_pixels} paper, ${red_pixels} red pixels")
  endif()
  if(kind STREQUAL "name" AND (t_match LESS 120 OR t_x LESS 110))
    message(FATAL_ERROR "${png}: plate ${plate} shows no quest name: ${t_match} text pixels about x ${t_x}")
  elseif(kind STREQUAL "empty" AND (t_match LESS 20 OR t_match GREATER 80 OR NOT t_x LESS 104))
    message(FATAL_ERROR "${png}: plate ${plate} is not empty: ${t_match} text pixels about x ${t_x}")
  endif()
endfunction()

# The page arrows (yellow) beside "L" and "R", shown or not.
function(expect_arrows png shown)
  picture_probe(l ${png} RECT 84,220,100,236 MATCH FAD23C,28)
  picture_probe(r ${png} RECT 380,220,396,236 MATCH FAD23C,28)
  if(shown AND (l_match LESS 40 OR r_match LESS 40))
    message(FATAL_ERROR "${png}: the page arrows are missing: ${l_match} and ${r_match} arrow pixels")
  elseif(NOT shown AND (l_match GREATER 0 OR r_match GREATER 0))
    message(FATAL_ERROR "${png}: page arrows on a single page: ${l_match} and ${r_match} arrow pixels")
  endif()
endfunction()

foreach(shot list page2 target briefing cleared)
  set(${shot} ${shots}/quest-${shot}.png)
endforeach()
expect_plate(${list} 0 cursor)
foreach(plate 1 2 3 4 5)
  expect_plate(${list} ${plate} name)
endforeach()
expect_arrows(${list} TRUE)
expect_plate(${page2} 0 cursor)
expect_plate(${page2} 1 name)
foreach(plate 2 3 4 5)
  expect_plate(${page2} ${plate} empty)
  expect_plate(${cleared} ${plate} empty)
endforeach()
expect_arrows(${page2} TRUE)
expect_plate(${cleared} 0 cursor)
expect_plate(${cleared} 1 name)
expect_arrows(${cleared} FALSE)
# The page number between the arrows: the page at x 200..234, the count at
# 246..280. "1/2" then "2/2": the page changed, the count not; the cleared
# tab's "1/1": the count changed, the page not.
set(page 200,218,234,238)
set(count 246,218,280,238)
expect_readable(${list} ${page} ${count})
pictures_differ(d ${list} ${page2} ${page})
pictures_differ(e ${list} ${page2} ${count})
if(NOT d OR e)
  message(FATAL_ERROR "quest-page2.png does not show page 2 of the same 2 pages")
endif()
pictures_differ(d ${list} ${cleared} ${page})
pictures_differ(e ${list} ${cleared} ${count})
if(d OR NOT e)
  message(FATAL_ERROR "quest-cleared.png does not show page 1 of 1")
endif()

# The detail: the quest's name on the red plate at y 34..58, the sheet under
# it with the label (right, y 66..86), the heading (y 90..110) and the text
# (y 114..204).
set(label 244,66,390,86)
set(heading 90,90,390,110)
set(text 90,114,390,204)
foreach(png ${target} ${briefing})
  picture_probe(p ${png} RECT 76,34,404,58 MATCH ${red})
  picture_probe(n ${png} RECT 86,34,394,58 MATCH ${light})
  picture_probe(s ${png} RECT 90,190,390,206 MATCH ${cream})
  if(p_match LESS 5000 OR n_match LESS 60 OR s_match LESS 2000)
    message(FATAL_ERROR "${png} shows no quest detail: ${p_match} plate, ${n_match} name, ${s_match} sheet pixels")
  endif()
  expect_readable(${png} ${label} ${heading} ${text})
endforeach()
pictures_differ(same_label ${target} ${briefing} ${label})
pictures_differ(new_heading ${target} ${briefing} ${heading})
pictures_differ(new_text ${target} ${briefing} ${text})
pictures_differ(new_page ${target} ${briefing} ${page})
pictures_differ(same_name ${target} ${briefing} 86,34,394,58)
if(same_label OR same_name OR NOT new_heading OR NOT new_text OR NOT new_page)
  message(FATAL_ERROR "the briefing page is not the target page's quest turned over (label ${same_label}, name "
                      "${same_name}, heading ${new_heading}, text ${new_text}, page ${new_page})")
endif()
