# The fixture host_new_game: the named new game of title_new_game_script.txt
# (NEW_GAME) played once, its save images after frames 1,400 (the village has
# faded in) and 1,419 written as WORK/new-1400.sav and WORK/new-1419.sav for
# every check that continues that game from a slot (copy_new_game_image of
# GameRun.cmake; in process, LUMITARA_NEW_GAME_IMAGES of NewGameImage.h).
#   cmake -DLUMITARA=... -DWORK=... -DNEW_GAME=... -P NewGameImages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1420 --memstick ${WORK}/ms0 --script ${NEW_GAME}
                        --dump-save 1400:${WORK}/new-1400.sav --dump-save 1419:${WORK}/new-1419.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1420 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(frame 1400 1419)
  if(NOT EXISTS ${WORK}/new-${frame}.sav)
    message(FATAL_ERROR "no image after frame ${frame}:\n${out}\n${err}")
  endif()
  file(SIZE ${WORK}/new-${frame}.sav size)
  if(NOT size EQUAL 265116)
    message(FATAL_ERROR "the new game's image after frame ${frame} has ${size} bytes")
  endif()
endforeach()
