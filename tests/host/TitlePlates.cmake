# The title on the sample disc: "Press_Start_Button", then after START and the
# automatic load's notices the ring of plates (two different pictures).
#   cmake -DLUMITARA=... -DWORK=... -DSCRIPT=... -P TitlePlates.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames 620 --virtual-clock --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 620 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot press plates)
  if(NOT EXISTS ${WORK}/title_${shot}.png)
    message(FATAL_ERROR "no ${shot} picture:\n${err}")
  endif()
  file(SHA256 ${WORK}/title_${shot}.png ${shot})
endforeach()
if(press STREQUAL plates)
  message(FATAL_ERROR "the plates never replaced Press_Start_Button")
endif()
