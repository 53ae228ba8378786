# A named new game lives seven village days on the sample disc: each day is
# continued from the title with its last second left (tools/saveslot's
# daytime over the image the day before dumped; the first is the shared new
# game's image after frame 1,419), ends through the day's end and its save
# and go-on questions (title_continue_script.txt), and the next morning
# starts; the save image is dumped at the save question and on the next
# morning, whose village is photographed. The fifth day's evening holds
# dinner 10 (week_dinner_script.txt photographs it). From the fourth day's
# end on, the day-end pass keeps village quest 2610 open, and each day start
# runs its event before it gathers the cats' pending talks: the visitor 8100
# holds a pending event talk of its talk file 800, so the fifth morning's
# village events include group 800, whose event sets saved village variable
# 605 (at 96,696) to 7. WeekBoard.cmake's checks follow each day: the
# board's new quests on the third and fifth days, photographed the mornings
# after, and the village's stage raised on the fourth, with the facility
# shop photographed that morning and the next; the item shop's stock, drawn
# anew each day, is photographed on the fourth and fifth mornings
# (WeekStock.cmake).
# The visitor and the celebration are WeekVisitor.cmake's (its fourth day
# keeps a hundred seconds for a quest). The third evening holds an evening
# party and the seventh the final feast (WeekEvening.cmake).
#   cmake -DLUMITARA=... -DSAVESLOT=... -DVILLAGECARD=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=...
#         -DDINNER_SCRIPT=... -DCELEBRATION_SCRIPT=... -P WeekOfPlay.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WeekBoard.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WeekStock.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WeekVisitor.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WeekEvening.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
copy_new_game_image(1419 ${WORK}/day1.sav)
week_visitor_card(${WORK} first_slot_lines)

# Cat 8100's pending talk: slot 0 of its ring (s32 at 76 of its record).
function(pending_talk var image)
  cat_record(record ${image} 8100)
  math(EXPR at "${record} + 76")
  read_le(talk ${image} ${at} 4)
  set(${var} ${talk} PARENT_SCOPE)
endfunction()

foreach(day RANGE 1 7)
  math(EXPR next "${day} + 1")
  set(dir ${WORK}/day${day})
  file(MAKE_DIRECTORY ${dir}/ms0)
  # The fifth day's evening holds dinner 10 (its script waits for it).
  set(script ${SCRIPT})
  set(question 900)
  set(morning 1200)
  set(daytime 1799000)
  set(dumps "")
  set(slot_lines "")
  set(slot_args "")
  if(day EQUAL 1)
    set(slot_lines ${first_slot_lines})
  endif()
  if(day EQUAL 5)
    set(script ${DINNER_SCRIPT})
    set(question 1100)
    set(morning 1400)
    set(dumps --dump-save 920:${dir}/dinner.sav)
  endif()
  week_visitor_day(${day} ${dir})
  evening_day_run(${day} ${dir})
  file(WRITE ${dir}/slot.txt "slot 0\nimage ${WORK}/day${day}.sav\ndaytime ${daytime}\n${slot_lines}")
  execute_process(COMMAND ${SAVESLOT} ${slot_args} ${dir}/slot.txt ${dir}/ms0 RESULT_VARIABLE wrote
                  ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "saveslot: ${err}")
  endif()
  math(EXPR frames "${morning} + 1")
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ${dir}/ms0
                          --script ${script} ${dumps} --dump-save ${question}:${dir}/prompt.sav
                          --dump-save ${morning}:${WORK}/day${next}.sav
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${frames} frames")
    message(FATAL_ERROR "day ${day}: lumitara ended with ${ran}:\n${out}\n${err}")
  endif()
  set(prompt ${dir}/prompt.sav)
  expect_text_panel(${dir}/save_question.png 240 100 3 CURSOR 0)
  expect_village(${dir}/next_day.png)
  # Day and phase words at 93,860: day over at the question, then the
  # next day's morning.
  math(EXPR over "${next} + 3 * 65536")
  expect_le(${dir}/prompt.sav 93860 4 ${over} "day ${day}: day and phase at the save question")
  expect_le(${WORK}/day${next}.sav 93860 4 ${next} "day ${day}: day and phase on the next morning")

  # Dinner 10's entry (s32 id, u8 state, u8 marked at 145,072): pending on
  # the fifth day from its start, held (marked) by its evening and served
  # once. The dinner's
  # picture shows the village map under the evening's light with no day dial.
  if(day EQUAL 5)
    expect_le(${WORK}/day5.sav 145072 4 10 "dinner entry 1's id")
    expect_le(${WORK}/day5.sav 145076 2 1 "dinner 10 on the fifth morning (pending, not held)")
    expect_le(${dir}/dinner.sav 93862 1 1 "the phase during the dinner")
    picture_probe(whole ${dir}/dinner.png)
    picture_probe(dial ${dir}/dinner.png RECT 400,0,480,75 MATCH F8E490,24)
    if(whole_colours LESS 16 OR NOT dial_match EQUAL 0)
      message(FATAL_ERROR "dinner.png: ${whole_colours} colours, ${dial_match} pixels of a day dial")
    endif()
  endif()
  if(day LESS 5)
    expect_le(${prompt} 145076 2 0 "dinner 10 after day ${day}'s end")
  else()
    expect_le(${prompt} 145076 2 256 "dinner 10 after day ${day}'s end (held once, not pending again)")
  endif()

  evening_day_checks(${day} ${dir} ${prompt})

  pending_talk(talk ${WORK}/day${next}.sav)
  read_le(variable ${WORK}/day${next}.sav 96696 4)
  if(day LESS 4)
    set(want_talk 4294967295)
    set(want_variable 0)
  else()
    set(want_talk 80000001)
    set(want_variable 7)
  endif()
  if(NOT talk EQUAL want_talk OR NOT variable EQUAL want_variable)
    message(FATAL_ERROR "day ${day}: on the next morning cat 8100's pending talk ${talk} and variable 605 "
                        "${variable} (${want_talk} and ${want_variable} wanted)")
  endif()
  # The board's new quests and the shop's stock by the village's level
  # (WeekBoard.cmake).
  week_board(${day} ${dir})
  week_shop(${day} ${dir})
  week_stock(${day} ${dir})
  week_visitor_checks(${day} ${dir})
endforeach()
