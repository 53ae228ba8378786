# The issue's end-to-end run: a named new game lives day 1, is saved to slot 0
# on the save screen, the player quits to the title, and START there finds the
# save: Continue resumes the game with the same cat name. The save question's
# picture holds the question and its answers inside the window, the mark on
# the first answer. Only the frames the script takes pictures of are drawn
# (--skip-unseen: the same game, see SkipUnseen.cmake).
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P SaveAndContinue.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 57600 --memstick ${WORK}/ms0
                        --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 57600 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
set(slot ${WORK}/ms0/PSP/SAVEDATA/SAVESLOT00)
if(NOT EXISTS ${slot}/SAVE.DAT)
  message(FATAL_ERROR "no save in slot 0:\n${out}\n${err}")
endif()
file(SIZE ${slot}/SAVE.DAT size)
if(NOT size EQUAL 265116)
  message(FATAL_ERROR "the save has ${size} bytes")
endif()
file(GLOB leftovers ${slot}/*.TMP)
if(leftovers)
  message(FATAL_ERROR "temporary files left: ${leftovers}")
endif()
# The in-game line with the typed cat ("Ｔａｍａ", printed in UTF-8): once for
# day 1, once more after Continue.
string(HEX "${out}" hex)
string(HEX ", cat \"" before)
string(REGEX MATCHALL "${before}efbcb4efbd81efbd8defbd8122" named "${hex}")
list(LENGTH named count)
if(count LESS 2)
  message(FATAL_ERROR "the in-game line named the cat ${count} times:\n${out}")
endif()
if(NOT EXISTS ${WORK}/save_question.png)
  message(FATAL_ERROR "no save question picture:\n${err}")
endif()
expect_text_panel(${WORK}/save_question.png 240 100 3 CURSOR 0)
