# The sample village after a named new game: the pictures before and after the
# stick walked the player differ.
#   cmake -DLUMITARA=... -DWORK=... -DSCRIPT=... -P VillageWalk.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames 1400 --virtual-clock --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1400 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot before after)
  if(NOT EXISTS ${WORK}/walk-${shot}.png)
    message(FATAL_ERROR "no ${shot} picture:\n${out}\n${err}")
  endif()
  file(SHA256 ${WORK}/walk-${shot}.png sum_${shot})
endforeach()
if(sum_before STREQUAL sum_after)
  message(FATAL_ERROR "the walk changed nothing on the screen")
endif()
