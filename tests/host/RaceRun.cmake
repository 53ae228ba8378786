# The runs the race checks share (LUMITARA, SAVESLOT, WORK, NEW_GAME_IMAGES
# and SCRIPT as their callers take them).
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)

# The named new game's image after frame 1,419 (the fixture host_new_game) as
# ${WORK}/new.sav; WORK is emptied first.
function(race_new_game_image)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/ms0)
  copy_new_game_image(1419 ${WORK}/new.sav)
endfunction()

# The slot the saveslot lines lay out, then SCRIPT for frames frames with
# the save dumped ten frames before the end as ${WORK}/back.sav. The run
# must reach map 500 and take race-back.png there, and leave every picture
# named after the frames (the pictures the function's further arguments
# name must exist).
function(race_run patches frames)
  file(WRITE ${WORK}/slot.txt "${patches}")
  execute_process(COMMAND ${SAVESLOT} ${WORK}/slot.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "saveslot: ${err}")
  endif()
  math(EXPR dump "${frames} - 10")
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ${WORK}/ms0 --script
                          ${SCRIPT} --dump-save ${dump}:${WORK}/back.sav
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT "${out}${err}" MATCHES "map area 500")
    message(FATAL_ERROR "lumitara ended with ${ran} before map 500:\n${out}\n${err}")
  endif()
  string(FIND "${out}" "map area 500" entered)
  string(FIND "${out}" "race-back.png" back_taken)
  if(entered LESS 0 OR NOT back_taken GREATER entered)
    message(FATAL_ERROR "race-back.png was taken before the way back to map 500:\n${out}")
  endif()
  foreach(shot ${ARGN})
    if(NOT EXISTS ${WORK}/${shot}.png)
      message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
    endif()
  endforeach()
endfunction()
