# Names as the keyboard takes them, drawn and fitted on the sample disc: the
# front-end run of title_new_game_script.txt with the cat named "WWWWWWWW"
# (eight of the widest full-width letter, the keyboard's limit) and the
# village '"WWWWWW"' (full-width quotation marks around it), then START's
# village menu and the own card's pamphlet as pamphlet_script.txt opens
# them. Each picture is read for what it shows:
#   name-cat.png: the cat's name on its plate, its ink inside the plate;
#   name-village.png: the village's name with both quotation marks drawn;
#   name-pamphlet.png: the profile's title bar with the village's name and
#     both marks, the chief's eight letters in their blue, ending before the
#     "Residents" label, which stays readable.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DNEW_GAME=... -P NamesFit.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
file(READ ${NEW_GAME} script)
string(REPLACE "940 osktype Tama\n" "940 osktype WWWWWWWW\n" script "${script}")
string(REPLACE "1110 osktype Lumi\n" "1110 osktype \"WWWWWW\"\n" script "${script}")
string(REGEX REPLACE "[0-9]+ screenshot [^\n]*\n" "" script "${script}")
# The plates after each name; in the village (from frame 1,420) START, one
# down to the situation, circle, cross, four down to the pamphlet plate,
# circle, circle on the own card.
string(APPEND script "998 screenshot name-cat.png\n1150 screenshot name-village.png\n"
                     "1520 press start\n1521 release start\n1580 press down\n1581 release down\n"
                     "1600 press circle\n1601 release circle\n1700 press cross\n1701 release cross\n"
                     "1730 press down\n1731 release down\n1734 press down\n1735 release down\n"
                     "1738 press down\n1739 release down\n1742 press down\n1743 release down\n"
                     "1760 press circle\n1761 release circle\n1790 press circle\n1791 release circle\n"
                     "1830 screenshot name-pamphlet.png\n")
file(WRITE ${WORK}/script.txt "${script}")
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1840 --memstick ${WORK}/ms0
                        --script ${WORK}/script.txt
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1840 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot name-cat name-village name-pamphlet)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
  endif()
endforeach()

# At least MINIMUM pixels of COLOUR in RECT, or with NONE none at all.
function(expect_ink png rect colour minimum what)
  picture_probe(p ${png} RECT ${rect} MATCH ${colour})
  if(minimum STREQUAL "NONE")
    if(p_match GREATER 0)
      message(FATAL_ERROR "${png}: ${p_match} pixels of ${what} in ${rect}")
    endif()
  elseif(p_match LESS minimum)
    message(FATAL_ERROR "${png}: ${p_match} pixels of ${what} in ${rect}, not ${minimum} or more")
  endif()
endfunction()

# The name plates (x 120..360): the cat's eight letters, dark on the blue
# cursor plate, end inside it; the village's quotation marks left and right
# of its six letters.
expect_ink(${WORK}/name-cat.png 232,60,359,86 31201C,40 300 "the cat's name")
expect_ink(${WORK}/name-cat.png 344,60,359,86 31201C,40 30 "the cat's last letter")
expect_ink(${WORK}/name-village.png 232,60,248,86 31201C,40 4 "the opening quotation mark")
expect_ink(${WORK}/name-village.png 344,60,359,86 31201C,40 4 "the closing quotation mark")
# The pamphlet's title bar (white on blue): both marks around the six
# letters, before the village suffix.
expect_ink(${WORK}/name-pamphlet.png 28,22,44,44 FFFFFF,40 4 "the title's opening quotation mark")
expect_ink(${WORK}/name-pamphlet.png 140,22,156,44 FFFFFF,40 4 "the title's closing quotation mark")
# The chief's row: the name's blue letters from x 140, none from 270 on,
# where the "Residents" label begins (at 274).
expect_ink(${WORK}/name-pamphlet.png 140,54,270,76 1A3A8A,40 300 "the chief's name")
expect_ink(${WORK}/name-pamphlet.png 270,54,360,76 1A3A8A,40 NONE "the chief's name past its box")
expect_readable(${WORK}/name-pamphlet.png 274,54,350,76)
