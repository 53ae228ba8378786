# The title on the sample disc through a named new game to day 1: pictures of
# "Press_Start_Button", the plates, notice 6002 over the new-game screen and
# the keyboard holding the typed name; the in-game scene's line with the map
# area, its parameter and the typed cat name (full-width "Tama" in Shift-JIS).
#   cmake -DLUMITARA=... -DWORK=... -DSCRIPT=... -P TitleNewGame.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames 1420 --virtual-clock --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1420 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
string(HEX "${out}" hex)
# "in-game scene: map area 100, parameter 100076, cat "Ｔａｍａ"
string(HEX "in-game scene: map area 100, parameter 100076, cat \"" prefix)
if(NOT hex MATCHES "${prefix}82738281828d8281")
  message(FATAL_ERROR "day 1 did not start with the typed cat:\n${out}")
endif()
set(pictures)
foreach(shot press plates 6002 keyboard)
  if(NOT EXISTS ${WORK}/title_${shot}.png)
    message(FATAL_ERROR "no ${shot} picture:\n${err}")
  endif()
  file(SHA256 ${WORK}/title_${shot}.png sum)
  list(FIND pictures ${sum} seen)
  if(NOT seen EQUAL -1)
    message(FATAL_ERROR "the ${shot} picture repeats an earlier one")
  endif()
  list(APPEND pictures ${sum})
endforeach()
