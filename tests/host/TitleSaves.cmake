# The title's automatic load on sticks laid out by the save-slot writer from a
# game image the host dumps: a good save puts the plates up at once (Continue
# in the middle plate), and so does the same save without its system slot or
# with a damaged one (the newest good save is loaded); a save with a flipped
# byte shows a notice and then the empty stick's plates (Continue greyed), and
# its file is left as it was. The pictures are checked for the plates and the
# notice's line inside its box before they are compared.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P TitleSaves.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/boot/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 200 --memstick ${WORK}/boot/ms0
                        --dump-save 199:${WORK}/image.sav
                WORKING_DIRECTORY ${WORK}/boot RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT EXISTS ${WORK}/image.sav)
  message(FATAL_ERROR "no game image:\n${out}\n${err}")
endif()
file(WRITE ${WORK}/good.txt "slot 0\nimage ${WORK}/image.sav\nplayer Tama\nday 3\n")
file(WRITE ${WORK}/bad.txt "slot 0\nimage ${WORK}/image.sav\nplayer Tama\nday 3\ndamage flip 5000\n")
file(WRITE ${WORK}/nosystem.txt "slot 2\nimage ${WORK}/image.sav\nplayer Tama\nday 3\nnosystem\n")
file(COPY_FILE ${WORK}/nosystem.txt ${WORK}/badsystem.txt)
set(sticks good bad none nosystem badsystem)
foreach(stick ${sticks})
  file(MAKE_DIRECTORY ${WORK}/${stick}/ms0)
  if(NOT stick STREQUAL "none")
    execute_process(COMMAND ${SAVESLOT} ${WORK}/${stick}.txt ${WORK}/${stick}/ms0 RESULT_VARIABLE wrote
                    ERROR_VARIABLE err)
    if(NOT wrote EQUAL 0)
      message(FATAL_ERROR "saveslot ${stick}: ${err}")
    endif()
  endif()
endforeach()
# A system record cut short.
file(WRITE ${WORK}/badsystem/ms0/PSP/SAVEDATA/SYSDSLOT00/KVXSYS.DAT "KVXS")
set(save ${WORK}/bad/ms0/PSP/SAVEDATA/SAVESLOT00/SAVE.DAT)
file(SHA256 ${save} before)
foreach(stick ${sticks})
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 620 --memstick ${WORK}/${stick}/ms0
                          --script ${SCRIPT}
                  WORKING_DIRECTORY ${WORK}/${stick} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 620 frames")
    message(FATAL_ERROR "lumitara on the ${stick} stick ended with ${ran}:\n${out}\n${err}")
  endif()
  foreach(shot after_load plates)
    file(SHA256 ${WORK}/${stick}/${shot}.png ${stick}_${shot})
  endforeach()
endforeach()
foreach(shot good/after_load bad/plates none/plates)
  picture_probe(menu ${WORK}/${shot}.png RECT 140,60,340,224 MATCH B0A288,24)
  if(menu_match LESS 15000)
    message(FATAL_ERROR "${shot}.png shows no title plates: ${menu_match} plate pixels")
  endif()
endforeach()
expect_text_panel(${WORK}/bad/after_load.png 240 136 1)
if(NOT bad_plates STREQUAL none_plates)
  message(FATAL_ERROR "the damaged save's plates differ from the empty stick's (Continue not greyed?)")
endif()
# The damaged save is refused with a notice (5101 or 5104) before the plates.
if(bad_after_load STREQUAL bad_plates OR bad_after_load STREQUAL good_after_load)
  message(FATAL_ERROR "the damaged save showed no notice")
endif()
if(good_after_load STREQUAL none_plates)
  message(FATAL_ERROR "the good save left Continue as without a save")
endif()
foreach(stick nosystem badsystem)
  if(NOT ${stick}_after_load STREQUAL good_after_load OR NOT ${stick}_plates STREQUAL good_plates)
    message(FATAL_ERROR "the ${stick} stick's title differs from the good one's (its save hidden?)")
  endif()
endforeach()
file(SHA256 ${save} after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the damaged save was changed")
endif()
