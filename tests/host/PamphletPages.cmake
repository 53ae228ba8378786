# The own card's booklet on the sample disc: a slot from a named new game's
# image (dumped at frame 1,419 of title_new_game_script.txt) with the
# kitchen record's second grade at 1 (9,632 + 67,153: the skill page is in
# the booklet), exhibit 2501 in the village's set B (9,632 + 70,408), and on
# the own card (the
# album's at 146,168 + 91,200) one race counter (area 0, length 0, one set,
# first place, card offset 126) and the fortune 1000 (offset 580);
# pamphlet_script.txt opens the booklet from START and turns it with R.
# Each picture is read for what it shows:
#   pamphlet-p1.png: the profile, its title bar with the village's name;
#   pamphlet-p2.png, -p3.png: the left column's plates with their values;
#   pamphlet-p4.png: ten job plates with their counts;
#   pamphlet-p5.png: five cat entries, the cursor one's red paper;
#   pamphlet-p7.png: the ten exhibit places, the cursor's red frame and
#     the owned exhibit's blue picture;
#   pamphlet-p8.png: the four area plates, the first one red;
#   pamphlet-p9.png: the fortune's green set with its text.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME=... -DSCRIPT=... -P PamphletPages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
set(FRAMES 1240)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new/ms0 ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames 1420 --virtual-clock --skip-unseen --memstick ${WORK}/new/ms0
                        --script ${NEW_GAME} --dump-save 1419:${WORK}/new.sav
                WORKING_DIRECTORY ${WORK}/new RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT EXISTS ${WORK}/new.sav)
  message(FATAL_ERROR "no new game's image:\n${out}\n${err}")
endif()
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\nset 76785 u8 1\nset 80040 s16 2501\nset 237494 s16 1\nset 237948 s32 1000\n")
execute_process(COMMAND ${SAVESLOT} ${WORK}/slot.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} --headless --frames ${FRAMES} --virtual-clock --skip-unseen --memstick ${WORK}/ms0
                        --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${FRAMES} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
set(pages)
foreach(n RANGE 1 9)
  set(shot ${WORK}/pamphlet-p${n}.png)
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "no ${shot}:\n${out}\n${err}")
  endif()
  picture_probe(whole ${shot})
  if(whole_colours LESS 16)
    message(FATAL_ERROR "${shot}: ${whole_colours} colours, not a page with its figures")
  endif()
  list(APPEND pages ${shot})
endforeach()
function(expect_pixels png rect colour minimum what)
  picture_probe(p ${png} RECT ${rect} MATCH ${colour})
  if(p_match LESS minimum)
    message(FATAL_ERROR "${png}: ${p_match} pixels of ${what}, not ${minimum} or more")
  endif()
endfunction()
function(expect_few_pixels png rect colour maximum what)
  picture_probe(p ${png} RECT ${rect} MATCH ${colour})
  if(p_match GREATER maximum)
    message(FATAL_ERROR "${png}: ${p_match} pixels of ${what}, more than ${maximum}")
  endif()
endfunction()
set(red B83028,28)
set(plate F0E0B8,16)
# The profile: the title bar with the village's name, the rows readable.
expect_pixels(${WORK}/pamphlet-p1.png 40,18,460,48 2A4A6A,16 9000 "the profile's title bar")
expect_readable(${WORK}/pamphlet-p1.png 28,22,320,44 140,54,320,74 148,128,260,148)
# Facility levels and totals: without the story cleared only the left
# column, at the marker's place, its eight and five plates readable.
expect_pixels(${WORK}/pamphlet-p2.png 130,46,350,236 ${plate} 25000 "the eight level plates")
expect_pixels(${WORK}/pamphlet-p2.png 136,46,148,236 8A5A2A,24 600 "the moved column's plate edges")
expect_few_pixels(${WORK}/pamphlet-p2.png 340,46,470,236 8A5A2A,24 20 "plate edges of the hidden right column")
expect_readable(${WORK}/pamphlet-p2.png 148,52,340,72 148,213,340,233)
expect_pixels(${WORK}/pamphlet-p3.png 130,46,350,236 ${plate} 15000 "the five total plates")
expect_few_pixels(${WORK}/pamphlet-p3.png 136,170,148,236 8A5A2A,24 20 "plate edges below the five totals")
expect_readable(${WORK}/pamphlet-p3.png 148,52,340,72)
# Jobs: ten plates with their counts.
expect_pixels(${WORK}/pamphlet-p4.png 24,46,460,220 ${plate} 45000 "the ten job plates")
expect_readable(${WORK}/pamphlet-p4.png 28,52,226,74 244,188,442,210)
# Top cats: the first entry's red paper and the cat's picture beside it.
expect_pixels(${WORK}/pamphlet-p5.png 24,24,234,194 ${red} 5000 "the cursor entry's red paper")
picture_probe(cat ${WORK}/pamphlet-p5.png RECT 287,32,415,160)
if(cat_colours LESS 4)
  message(FATAL_ERROR "pamphlet-p5.png: the cat's picture is missing (${cat_colours} colours)")
endif()
expect_readable(${WORK}/pamphlet-p5.png 28,60,228,88)
# Skill ranks: the first job's red marker in the job list, the names
# readable, the three rank slots' plates.
expect_pixels(${WORK}/pamphlet-p6.png 24,24,164,48 ${red} 2000 "the first job's red marker")
expect_few_pixels(${WORK}/pamphlet-p6.png 24,50,164,228 ${red} 50 "markers of the other jobs")
expect_readable(${WORK}/pamphlet-p6.png 30,48,160,66)
expect_pixels(${WORK}/pamphlet-p6.png 176,24,456,234 ${plate} 30000 "the three rank slots")
# Exhibits: the cursor's red frame on the first place, the owned exhibit's
# blue picture on the second.
expect_pixels(${WORK}/pamphlet-p7.png 28,32,116,120 ${red} 900 "the cursor's frame")
expect_pixels(${WORK}/pamphlet-p7.png 124,44,188,108 3C78C8,48 600 "exhibit 2501's picture")
expect_few_pixels(${WORK}/pamphlet-p7.png 208,44,272,108 3C78C8,48 20 "a picture of an exhibit not owned")
# The race record: four area plates, the first one red.
expect_pixels(${WORK}/pamphlet-p8.png 28,28,188,52 ${red} 3000 "the first area's red plate")
expect_readable(${WORK}/pamphlet-p8.png 48,56,188,76)
# The fortune: the green set's bar and the first part's text.
expect_pixels(${WORK}/pamphlet-p9.png 20,12,460,242 3A7A3A,24 9000 "the fortune set's green")
expect_readable(${WORK}/pamphlet-p9.png 40,116,420,140)
# Every page differs from every other.
foreach(a RANGE 1 9)
  foreach(b RANGE 1 9)
    if(a LESS b)
      execute_process(COMMAND ${IMAGE} diff ${WORK}/pamphlet-p${a}.png ${WORK}/pamphlet-p${b}.png --rect 0,0,480,246
                      RESULT_VARIABLE ran OUTPUT_VARIABLE diff)
      string(REGEX MATCH "differ ([0-9]+)" found "${diff}")
      if(NOT ran EQUAL 0 OR NOT found OR CMAKE_MATCH_1 LESS 2000)
        message(FATAL_ERROR "pamphlet-p${a}.png and pamphlet-p${b}.png hardly differ: ${diff}")
      endif()
    endif()
  endforeach()
endforeach()
