# The week's new quests on board group 0, for WeekOfPlay.cmake's day loop:
# on the third day village quest 2620 opens quest 111 (a defeat, 討伐), on
# the fifth 2630 opens quest 112 (an exploration, 探索). Each day's end
# (the image at its save question) holds them open from their day on and not
# before (the quest list of the quest progress: 32-byte entries from 98,500,
# the id at +0, the open byte at +8). On the morning after each arrival the
# village is continued from the title with its whole day left and the board
# opened on it (--view-quest-board 0):
#   board-D.png (D the morning's day): a name on a plate for each quest
#     brought so far (no rule of the sample opens its quest 1001, so the
#     board holds only these), the first plate red, the other plates empty;
#   board-D-Q.png: the detail of quest Q (the cursor on its plate): its
#     name on the red plate, the sheet with its label, heading and target; on
#     the sixth morning 111's and 112's differ in name and label.

# The village's level, its stage (the village profile's requested and
# applied stage, s8 at 9,714 and 9,715): raised on the fourth day and
# applied at its end, so every day's end from the fourth holds 1 and 1 and
# the ones before 0 and 0. The facility shop (walked to from the morning as
# the shops' check walks from its start, its talk menu's second choice) is
# photographed on the fourth morning, while the applied stage is 0, and on
# the fifth:
#   shop-4.png: five offers on its six rows, the sixth empty, one page (no
#     page arrows);
#   shop-5.png: the second stage and the plaza's first rank among them,
#     which need the first stage: six rows named (rows 1 and 2 not the
#     fourth morning's) and a second page, its arrows shown.

include(${CMAKE_CURRENT_LIST_DIR}/BoardPictures.cmake)

# The byte at OFFSET of QUEST's entry in the quest list of IMAGE.
function(week_quest_byte var image quest offset)
  foreach(i RANGE 0 191)
    math(EXPR at "98500 + 32 * ${i}")
    read_le(id ${image} ${at} 4)
    if(id EQUAL quest)
      math(EXPR at "${at} + ${offset}")
      read_le(value ${image} ${at} 1)
      set(${var} ${value} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${image}: no entry of quest ${quest} in the quest list")
endfunction()

# A quest's detail page: the name on the red plate at y 34..58, the sheet
# with the label (y 66..86), the heading and the text readable.
function(week_expect_detail png)
  picture_probe(p ${png} RECT 76,34,404,58 MATCH B83028,28)
  picture_probe(n ${png} RECT 86,34,394,58 MATCH FFFFFF,30)
  picture_probe(s ${png} RECT 90,190,390,206 MATCH F7E7C6,20)
  if(p_match LESS 5000 OR n_match LESS 60 OR s_match LESS 2000)
    message(FATAL_ERROR "${png} shows no quest detail: ${p_match} plate, ${n_match} name, ${s_match} sheet pixels")
  endif()
  expect_readable(${png} 244,66,390,86 90,90,390,110 90,114,390,204)
endfunction()

# DAY's checks once its run has ended (DIR its folder, the next morning's
# image in WORK).
function(week_board day dir)
  set(arrivals 3:111 5:112)
  set(brought "")
  foreach(arrival ${arrivals})
    string(REPLACE ":" ";" arrival ${arrival})
    list(GET arrival 0 from)
    list(GET arrival 1 quest)
    week_quest_byte(open ${dir}/prompt.sav ${quest} 8)
    if(day LESS from AND NOT open EQUAL 0)
      message(FATAL_ERROR "day ${day}: quest ${quest} open at the day's end before its day ${from}")
    elseif(NOT day LESS from AND NOT open EQUAL 1)
      message(FATAL_ERROR "day ${day}: quest ${quest} not open at the day's end (its day is ${from})")
    endif()
    if(NOT day LESS from)
      list(APPEND brought ${quest})
    endif()
    if(day EQUAL from)
      set(arrived TRUE)
    endif()
  endforeach()
  if(NOT arrived)
    return()
  endif()

  # The next morning, continued with the day ahead and the board opened.
  math(EXPR next "${day} + 1")
  set(board ${dir}/board)
  file(MAKE_DIRECTORY ${board}/ms0)
  file(WRITE ${board}/slot.txt "slot 0\nimage ${WORK}/day${next}.sav\ndaytime 0\n")
  execute_process(COMMAND ${SAVESLOT} ${board}/slot.txt ${board}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "saveslot: ${err}")
  endif()
  string(CONCAT script "40 press circle\n41 release circle\n260 press start\n261 release start\n340 press start\n"
             "341 release start\n450 press circle\n451 release circle\n520 press circle\n521 release circle\n"
             "650 screenshot board-${next}.png\n")
  # Each new quest's target page in turn (the cursor starts on the first
  # and moves down to the next), back to the list.
  set(frame 650)
  set(steps 30:press:circle 31:release:circle)
  foreach(quest ${brought})
    foreach(step ${steps} 50:screenshot:board-${next}-${quest}.png 60:press:cross 61:release:cross)
      string(REPLACE ":" ";" step ${step})
      list(GET step 0 offset)
      list(GET step 1 verb)
      list(GET step 2 what)
      math(EXPR at "${frame} + ${offset}")
      string(APPEND script "${at} ${verb} ${what}\n")
    endforeach()
    math(EXPR frame "${frame} + 80")
    set(steps 10:press:down 11:release:down 30:press:circle 31:release:circle)
  endforeach()
  file(WRITE ${board}/script.txt "${script}")
  math(EXPR frames "${frame} + 10")
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ${board}/ms0
                          --view-quest-board 0 --script ${board}/script.txt
                  WORKING_DIRECTORY ${board} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "quest board of group 0 opened.*lumitara: ${frames} frames")
    message(FATAL_ERROR "day ${next}'s board: lumitara ended with ${ran}:\n${out}\n${err}")
  endif()
  list(LENGTH brought count)
  expect_board(${board}/board-${next}.png ${count})
  foreach(quest ${brought})
    week_expect_detail(${board}/board-${next}-${quest}.png)
  endforeach()
  if(count EQUAL 2)
    set(a ${board}/board-${next}-111.png)
    set(b ${board}/board-${next}-112.png)
    pictures_differ(name ${a} ${b} 86,34,394,58)
    pictures_differ(label ${a} ${b} 244,66,390,86)
    if(NOT name OR NOT label)
      message(FATAL_ERROR "quests 111 and 112 show the same detail (name differs ${name}, label ${label})")
    endif()
  endif()
endfunction()

# A continued morning of the week (IMAGE) walked to a shop of the first
# spot's talk menu, CHOICE the keys from its first choice (down: the facility
# shop; up twice: the item shop).
function(week_shop_picture image run png choice)
  file(MAKE_DIRECTORY ${run}/ms0)
  file(WRITE ${run}/slot.txt "slot 0\nimage ${image}\ndaytime 1000000\n")
  execute_process(COMMAND ${SAVESLOT} ${run}/slot.txt ${run}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "saveslot: ${err}")
  endif()
  # From the title as the board's run; south-east to the fence, east onto
  # the first shop spot (7, 15.2), its talk menu, the choice.
  set(keys "")
  set(at 980)
  foreach(key ${choice})
    math(EXPR off "${at} + 1")
    string(APPEND keys "${at} press ${key}\n${off} release ${key}\n")
    math(EXPR at "${at} + 5")
  endforeach()
  file(WRITE ${run}/script.txt
       "40 press circle\n41 release circle\n260 press start\n261 release start\n340 press start\n"
       "341 release start\n450 press circle\n451 release circle\n520 press circle\n521 release circle\n"
       "701 stick 255 255\n885 stick 255 128\n905 stick 128 128\n920 press circle\n921 release circle\n"
       "${keys}1000 press circle\n1001 release circle\n1040 screenshot ${png}\n")
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1050 --memstick ${run}/ms0 --script ${run}/script.txt
                  WORKING_DIRECTORY ${run} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1050 frames" OR NOT EXISTS ${run}/${png})
    message(FATAL_ERROR "${run}: lumitara ended with ${ran}:\n${out}\n${err}")
  endif()
endfunction()

# The facility shop's row R (0..5) named (its rank word, grey or dark, in
# x 130..200) or empty (a dash only).
function(week_expect_shop_row png row named)
  math(EXPR top "52 + 24 * ${row}")
  math(EXPR bottom "${top} + 20")
  picture_probe(grey ${png} RECT 130,${top},200,${bottom} MATCH 8C8C8C,40)
  picture_probe(dark ${png} RECT 130,${top},200,${bottom} MATCH 31201C,40)
  math(EXPR ink "${grey_match} + ${dark_match}")
  if(named AND ink LESS 30)
    message(FATAL_ERROR "${png}: row ${row} shows no offer's rank (${ink} pixels)")
  elseif(NOT named AND ink GREATER 10)
    message(FATAL_ERROR "${png}: row ${row} is not empty (${ink} rank pixels)")
  endif()
endfunction()

function(week_shop day dir)
  if(day LESS 4)
    set(want 0)
  else()
    set(want 1)
  endif()
  foreach(at 9714:requested 9715:applied)
    string(REPLACE ":" ";" at ${at})
    list(GET at 0 offset)
    list(GET at 1 what)
    expect_le(${dir}/prompt.sav ${offset} 1 ${want} "day ${day}: the village's ${what} stage at the day's end")
  endforeach()
  if(NOT day EQUAL 4)
    return()
  endif()
  set(before ${dir}/shop-before/shop-4.png)
  set(after ${dir}/shop-after/shop-5.png)
  week_shop_picture(${WORK}/day4.sav ${dir}/shop-before shop-4.png down)
  week_shop_picture(${WORK}/day5.sav ${dir}/shop-after shop-5.png down)
  foreach(png ${before} ${after})
    # The cursor row on its red paper with its light name, the price panel.
    picture_probe(red ${png} RECT 10,52,235,72 MATCH B83028,28)
    picture_probe(paper ${png} RECT 240,16,470,250 MATCH E8DCB8,24)
    if(red_match LESS 3000 OR paper_match LESS 40000)
      message(FATAL_ERROR "${png} is not the facility shop: ${red_match} cursor and ${paper_match} panel pixels")
    endif()
    expect_readable(${png} 20,52,220,72)
  endforeach()
  foreach(row 1 2 3 4)
    week_expect_shop_row(${before} ${row} TRUE)
  endforeach()
  week_expect_shop_row(${before} 5 FALSE)
  foreach(row 1 2 3 4 5)
    week_expect_shop_row(${after} ${row} TRUE)
  endforeach()
  picture_probe(arrows ${before} RECT 60,218,180,238 MATCH FAD23C,28)
  picture_probe(more ${after} RECT 60,218,180,238 MATCH FAD23C,28)
  pictures_differ(new ${before} ${after} 20,76,130,120)
  if(NOT arrows_match EQUAL 0 OR more_match LESS 40 OR NOT new)
    message(FATAL_ERROR "the facility shop's offers did not change with the village's stage: page arrows "
                        "${arrows_match} then ${more_match} pixels, rows 1 and 2 changed ${new}")
  endif()
endfunction()
