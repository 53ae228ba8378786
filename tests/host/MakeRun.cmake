# What `make run` shows without a display: the game plays make_run_script.txt
# headless on the sample disc, as the Makefile runs it (drawing only the frames
# it takes pictures of, which leaves them as they are), and its pictures show
# the title's plates, the keyboard holding the cat's name, and the village
# with its HUD (faded in, and at the last frame after a short walk).
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P MakeRun.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
set(frames 1500)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/run/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ms0 --script ${SCRIPT}
                        --screenshot-at ${frames}:../screenshot.png
                WORKING_DIRECTORY ${WORK}/run RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${frames} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot run/title run/name-entry run/village screenshot)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
  endif()
endforeach()
picture_probe(plates ${WORK}/run/title.png RECT 140,60,340,224 MATCH B0A288,24)
if(plates_match LESS 15000)
  message(FATAL_ERROR "title.png shows no title plates: ${plates_match} plate pixels")
endif()
picture_probe(keys ${WORK}/run/name-entry.png RECT 20,120,460,272 MATCH A58334,12)
if(keys_colours LESS 16 OR keys_light LESS 200 OR keys_match LESS 200)
  message(FATAL_ERROR "name-entry.png shows no keyboard: ${keys_colours} colours, light ${keys_light}, "
                      "${keys_match} pixels of the chosen key")
endif()
expect_village(${WORK}/run/village.png)
expect_village(${WORK}/screenshot.png)
