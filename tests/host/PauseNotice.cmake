# The village clock's pause notice on the sample disc: the named new game of
# title_new_game_script.txt plays on in the village, where SELECT posts the
# pause notice ("ひと休み中です。○でつづけます。"), cross leaves it standing
# and circle, as its text says, ends the pause. Each picture is read for
# what it shows:
#   pause-posted.png, pause-cross.png: the notice's two lines in their box;
#   pause-ended.png: the village with its HUD back and no box.
# Save images dumped while the notice stands hold one day time (the day
# stands still), and two dumped after circle a later one than the first.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DNEW_GAME=... -P PauseNotice.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
file(READ ${NEW_GAME} script)
string(APPEND script "1450 press select\n1451 release select\n1490 screenshot pause-posted.png\n"
                     "1500 press cross\n1501 release cross\n1540 screenshot pause-cross.png\n"
                     "1550 press circle\n1551 release circle\n1590 screenshot pause-ended.png\n")
file(WRITE ${WORK}/script.txt "${script}")
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1620 --memstick ${WORK}/ms0
                        --script ${WORK}/script.txt --dump-save 1495:${WORK}/posted.sav
                        --dump-save 1545:${WORK}/cross.sav --dump-save 1560:${WORK}/ended.sav
                        --dump-save 1615:${WORK}/later.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1620 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot pause-posted pause-cross pause-ended)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
  endif()
endforeach()
expect_text_panel(${WORK}/pause-posted.png 240 136 2)
expect_text_panel(${WORK}/pause-cross.png 240 136 2)
expect_village(${WORK}/pause-ended.png)
# The box's paper (F8F0D8, about 4,500 pixels while it stands) is gone.
picture_probe(box ${WORK}/pause-ended.png RECT 164,118,316,154 MATCH F8F0D8,16)
if(box_match GREATER 1500)
  message(FATAL_ERROR "pause-ended.png still shows the notice's box (${box_match} pixels of its paper)")
endif()

# The day time (at 94,120): still while the notice stands, running after.
read_le(posted ${WORK}/posted.sav 94120 4)
read_le(cross ${WORK}/cross.sav 94120 4)
read_le(ended ${WORK}/ended.sav 94120 4)
read_le(later ${WORK}/later.sav 94120 4)
if(NOT posted EQUAL cross OR NOT later GREATER ended)
  message(FATAL_ERROR "the day time does not stand under the notice and run after it: ${posted} and ${cross} "
                      "ms under it, ${ended} and ${later} ms after")
endif()
