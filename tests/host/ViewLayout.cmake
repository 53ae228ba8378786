# Layouts no game screen opens yet, shown with --view-layout on a cleared
# game data, each picture read for what it must show:
#   gallery-groups.png: the gallery's group page with its two named plates
#     (the first highlighted, the second light with its name) and plates 3-6
#     hidden;
#   gallery-pictures.png: circle on group 1 shows its pictures: all six
#     plates, each titled with the same locked title (nothing is unlocked),
#     and the page keys of a group of seven;
#   multiplay-menu.png: the multiplayer menu's sixteen plates, texts 6201..
#     running down the left column first (read by each text's width).
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DGALLERY=... -DMULTIPLAY=... -P ViewLayout.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
foreach(run "Title:Layout_Download_contents,106=0;${GALLERY};100" "System:Layout_Multiplay;${MULTIPLAY};70")
  list(GET run 0 view)
  list(GET run 1 script)
  list(GET run 2 frames)
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ${WORK}/ms0
                          --view-layout ${view} --script ${script}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE ",.*" "" shown "${view}")
  if(NOT ran EQUAL 0 OR NOT out MATCHES "layout ${shown} opened.*lumitara: ${frames} frames")
    message(FATAL_ERROR "lumitara --view-layout ${view} ended with ${ran}:\n${out}\n${err}")
  endif()
endforeach()
foreach(shot gallery-groups gallery-pictures multiplay-menu)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png")
  endif()
endforeach()

# The plates' light ground, and the dark text colour of the plates without
# the focus.
set(plate E8E0C8,8)
set(ink 351D12,60)

# The gallery's plates: 200 x 24 from (20, 36), 28 apart.
function(gallery_plate prefix png index)
  math(EXPR top "36 + 28 * ${index}")
  math(EXPR bottom "${top} + 24")
  picture_probe(p ${png} RECT 20,${top},220,${bottom} MATCH ${plate})
  math(EXPR text_top "${top} + 2")
  math(EXPR text_bottom "${top} + 22")
  picture_probe(t ${png} RECT 68,${text_top},216,${text_bottom} MATCH ${ink})
  set(${prefix}_ground ${p_match} PARENT_SCOPE)
  set(${prefix}_light ${p_light} PARENT_SCOPE)
  set(${prefix}_ink ${t_match} PARENT_SCOPE)
endfunction()

gallery_plate(first ${WORK}/gallery-groups.png 0)
gallery_plate(second ${WORK}/gallery-groups.png 1)
if(first_light LESS 200 OR second_ground LESS 3000 OR second_ink LESS 20)
  message(FATAL_ERROR "gallery-groups.png: the two named plates are not shown (${first_light} luma on the first, "
                      "${second_ground} ground and ${second_ink} text pixels on the second)")
endif()
foreach(index 2 3 4 5)
  gallery_plate(hidden ${WORK}/gallery-groups.png ${index})
  if(hidden_ground GREATER 0 OR hidden_light GREATER 60)
    message(FATAL_ERROR "gallery-groups.png: plate ${index} of a group without a name is shown")
  endif()
endforeach()

gallery_plate(first ${WORK}/gallery-pictures.png 0)
if(first_light LESS 200)
  message(FATAL_ERROR "gallery-pictures.png: the first picture's plate is not shown")
endif()
set(title_ink "")
foreach(index 1 2 3 4 5)
  gallery_plate(picture ${WORK}/gallery-pictures.png ${index})
  if(picture_ground LESS 3000 OR picture_ink LESS 20)
    message(FATAL_ERROR "gallery-pictures.png: picture plate ${index} is not shown with a title")
  endif()
  if(title_ink STREQUAL "")
    set(title_ink ${picture_ink})
  elseif(NOT picture_ink EQUAL title_ink)
    message(FATAL_ERROR "gallery-pictures.png: plate ${index}'s title (${picture_ink} pixels) is not the locked "
                        "title the others show (${title_ink})")
  endif()
endforeach()
# The page keys and arrows of a group of more than six pictures.
picture_probe(keys ${WORK}/gallery-pictures.png RECT 20,220,220,240 MATCH F0C090,24)
if(keys_match LESS 100)
  message(FATAL_ERROR "gallery-pictures.png: no page arrows for a group of seven (${keys_match} pixels)")
endif()

# The multiplayer menu: plates 200 x 24 from (30, 12), 28 apart, the right
# column 220 further. Plate 1 has the focus; the others' texts are dark, and
# their widths (about 15 pixels a character) follow texts 6202.. in plate
# order: down the left column, then down the right.
set(chars 0 4 5 6 6 5 4 5 5 5 4 2 3 4 2 3)
foreach(index RANGE 0 15)
  math(EXPR column "${index} / 8")
  math(EXPR row "${index} % 8")
  math(EXPR left "30 + 220 * ${column}")
  math(EXPR top "12 + 28 * ${row}")
  math(EXPR right "${left} + 200")
  math(EXPR bottom "${top} + 24")
  picture_probe(p ${WORK}/multiplay-menu.png RECT ${left},${top},${right},${bottom})
  if(p_light LESS 200)
    message(FATAL_ERROR "multiplay-menu.png: plate ${index} is not shown")
  endif()
  if(index EQUAL 0)
    continue()
  endif()
  math(EXPR text_left "${left} + 8")
  math(EXPR text_right "${left} + 196")
  math(EXPR text_top "${top} + 2")
  math(EXPR text_bottom "${top} + 22")
  execute_process(COMMAND ${IMAGE} probe ${WORK}/multiplay-menu.png --rect ${text_left},${text_top},${text_right},${text_bottom}
                          --match ${ink} OUTPUT_VARIABLE out)
  string(REGEX MATCH "box ([0-9]+),[0-9]+,([0-9]+)," box "${out}")
  math(EXPR width "${CMAKE_MATCH_2} - ${CMAKE_MATCH_1}")
  list(GET chars ${index} n)
  math(EXPR expected "15 * ${n}")
  math(EXPR off "${width} - ${expected}")
  math(EXPR text "6201 + ${index}")
  if(off LESS -6 OR off GREATER 6)
    message(FATAL_ERROR "multiplay-menu.png: plate ${index}'s text is ${width} pixels wide, not the ${n} characters "
                        "of text ${text} in plate order")
  endif()
endforeach()
