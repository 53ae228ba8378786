# The front end on the sample disc: the start-up notice shows until decided,
# then the two logos one after the other, and START on the second ends them
# (the screen is covered at once).
#   cmake -DLUMITARA=... -DWORK=... -DSCRIPT=... -P TitleFront.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames 300 --virtual-clock --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 300 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot notice logo1 logo2 after)
  if(NOT EXISTS ${WORK}/title_${shot}.png)
    message(FATAL_ERROR "no ${shot} picture:\n${err}")
  endif()
  file(SHA256 ${WORK}/title_${shot}.png ${shot})
endforeach()
if(notice STREQUAL logo1 OR logo1 STREQUAL logo2 OR logo2 STREQUAL after)
  message(FATAL_ERROR "the notice, the two logos and the covered screen are not four pictures")
endif()
