# A save cut by the memory stick's removal at each of its write steps, then
# the title's list and a load: the list and the data agree and nothing else
# is lost. The stick holds slot 0, a named new game's image (dumped at frame
# 1,419 of title_new_game_script.txt) on day 3 with a second of its day
# left, and slot 1 on day 7; the system slot names slot 0. Continued from
# the title, the day ends and the player saves day 4 over slot 1; the stick
# is pulled out (msremove) after frame CUT and put back ten frames later.
# The save steps one a frame from frame 1,002: the eight of slot 1's files
# (the record's first rename at frame 1,005, the data file's at 1,006), then
# from frame 1,013 the four of the system slot (its rename at 1,015). A second run of the title on
# that stick loads slot 1 from the list: its row shows the old save's title
# and date when the data is the old save (day 7), the new one's when it is
# the new save (day 4); slot 0's row and files stay as they were; the
# automatic load reads the slot the system slot names. While the system slot
# is written the save's panel stays up.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -P SaveCut.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/base)
copy_new_game_image(1419 ${WORK}/new.sav)
file(WRITE ${WORK}/slot0.txt "slot 0\nimage ${WORK}/new.sav\nday 3\ndaytime 1799000\ntitle Lumitara  Day 3\n")
file(WRITE ${WORK}/slot1.txt "slot 1\nimage ${WORK}/new.sav\nday 7\ntitle Lumitara  Day 7\nnosystem\n")
foreach(slot 0 1)
  execute_process(COMMAND ${SAVESLOT} ${WORK}/slot${slot}.txt ${WORK}/base/ms0 RESULT_VARIABLE wrote
                  ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "saveslot ${slot}: ${err}")
  endif()
endforeach()
set(savedata PSP/SAVEDATA)
file(SHA256 ${WORK}/base/ms0/${savedata}/SAVESLOT00/SAVE.DAT slot0_data)
file(SHA256 ${WORK}/base/ms0/${savedata}/SAVESLOT00/SLOTINFO.TXT slot0_record)

function(lumitara dir frames script)
  file(WRITE ${dir}/script.txt ${script})
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames}
                          --memstick ${dir}/ms0 --script ${dir}/script.txt ${ARGN}
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${frames} frames")
    message(FATAL_ERROR "lumitara in ${dir} ended with ${ran}:\n${out}\n${err}")
  endif()
endfunction()
set(front "40 press circle\n41 release circle\n260 press start\n261 release start\n340 press start\n"
          "341 release start\n450 press circle\n451 release circle\n")
# The saved day runs out: yes to the save question, slot 1 on the save list,
# yes to overwriting it (left, circle).
set(save "${front}520 press circle\n521 release circle\n950 press circle\n951 release circle\n"
         "970 press down\n971 release down\n980 press circle\n981 release circle\n990 press left\n"
         "991 release left\n1000 press circle\n1001 release circle\n")
# The title's list (slot 1 picked) after the automatic load.
set(title "${front}500 screenshot menu.png\n520 press down\n521 release down\n540 press circle\n"
          "541 release circle\n600 screenshot list.png\n605 press down\n606 release down\n610 press circle\n"
          "611 release circle\n")
# The title's list and load on the stick at dir: the automatic load's day,
# the list's rows 0 and 1 and the day loaded from slot 1.
function(title_load dir)
  lumitara(${dir} 700 "${title}" --dump-save 499:${dir}/menu.sav --dump-save 690:${dir}/loaded.sav)
  read_le(auto ${dir}/menu.sav 93860 2)
  read_le(loaded ${dir}/loaded.sav 93860 2)
  set(auto_day ${auto} PARENT_SCOPE)
  set(loaded_day ${loaded} PARENT_SCOPE)
endfunction()
function(same_row a b row var)
  math(EXPR top "35 + 20 * ${row}")
  math(EXPR bottom "${top} + 18")
  execute_process(COMMAND ${IMAGE} diff ${a} ${b} --rect 12,${top},468,${bottom} OUTPUT_VARIABLE out
                  RESULT_VARIABLE ran)
  if(NOT ran EQUAL 0 AND NOT out MATCHES "differ")
    message(FATAL_ERROR "cannot compare ${a} and ${b}")
  endif()
  if(out MATCHES "differ 0 ")
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The lists to compare: the stick before the save, and after a whole save.
file(MAKE_DIRECTORY ${WORK}/old ${WORK}/whole)
file(COPY ${WORK}/base/ms0 DESTINATION ${WORK}/old)
title_load(${WORK}/old)
if(NOT auto_day EQUAL 3 OR NOT loaded_day EQUAL 7)
  message(FATAL_ERROR "before the save: the automatic load read day ${auto_day}, slot 1 day ${loaded_day}")
endif()
file(COPY ${WORK}/base/ms0 DESTINATION ${WORK}/whole)
lumitara(${WORK}/whole 1100 "${save}1004 screenshot saving.png\n1014 screenshot system.png\n1060 screenshot continue.png\n")
expect_text_panel(${WORK}/whole/continue.png 240 100 3 CURSOR 0)
# The system slot's write shows the save's own panel, not a load's.
picture_probe(panel ${WORK}/whole/saving.png RECT 60,96,420,176 MATCH FFFFFF,40)
file(SHA256 ${WORK}/whole/saving.png saving)
file(SHA256 ${WORK}/whole/system.png system)
if(panel_match LESS 200 OR NOT saving STREQUAL system)
  message(FATAL_ERROR "the system slot's write does not show the saving panel (${panel_match} text pixels)")
endif()
title_load(${WORK}/whole)
if(NOT auto_day EQUAL 4 OR NOT loaded_day EQUAL 4)
  message(FATAL_ERROR "after the save: the automatic load read day ${auto_day}, slot 1 day ${loaded_day}")
endif()
same_row(${WORK}/old/list.png ${WORK}/whole/list.png 1 unchanged)
if(unchanged)
  message(FATAL_ERROR "the list shows slot 1 the same before and after the save")
endif()

# The cuts: up to frame 1,005 the old save stays, from 1,006 the new one is
# there; the system slot names slot 1 from frame 1,015.
foreach(cut 1001 1002 1003 1004 1005 1006 1007 1008 1009 1012 1013 1014 1015 1016)
  set(dir ${WORK}/cut${cut})
  file(MAKE_DIRECTORY ${dir})
  file(COPY ${WORK}/base/ms0 DESTINATION ${dir})
  math(EXPR back "${cut} + 10")
  math(EXPR shot "${cut} + 40")
  math(EXPR frames "${shot} + 1")
  lumitara(${dir} ${frames} "${save}${cut} msremove\n${back} msinsert\n${shot} screenshot cut.png\n")
  # The cut save asks to save again (the stick was not found) or, once slot
  # 1 is written (its last step at frame 1,009), whether to go on.
  if(cut LESS 1009)
    expect_text_panel(${dir}/cut.png 240 100 4 CURSOR 0)
  else()
    expect_text_panel(${dir}/cut.png 240 100 3 CURSOR 0)
  endif()
  title_load(${dir})
  if(cut LESS_EQUAL 1005)
    set(expected old)
    set(day 7)
  else()
    set(expected whole)
    set(day 4)
  endif()
  if(NOT loaded_day EQUAL day)
    message(FATAL_ERROR "cut after frame ${cut}: slot 1 loads day ${loaded_day}, not ${day}")
  endif()
  same_row(${WORK}/${expected}/list.png ${dir}/list.png 1 agrees)
  if(NOT agrees)
    message(FATAL_ERROR "cut after frame ${cut}: the list's slot 1 does not show the ${expected} save it holds")
  endif()
  same_row(${WORK}/old/list.png ${dir}/list.png 0 kept)
  file(SHA256 ${dir}/ms0/${savedata}/SAVESLOT00/SAVE.DAT data)
  file(SHA256 ${dir}/ms0/${savedata}/SAVESLOT00/SLOTINFO.TXT record)
  if(NOT kept OR NOT data STREQUAL slot0_data OR NOT record STREQUAL slot0_record)
    message(FATAL_ERROR "cut after frame ${cut}: slot 0 changed")
  endif()
  set(auto 3)
  if(cut GREATER_EQUAL 1015)
    set(auto 4)
  endif()
  if(NOT auto_day EQUAL auto)
    message(FATAL_ERROR "cut after frame ${cut}: the automatic load read day ${auto_day}, not ${auto}")
  endif()
endforeach()
