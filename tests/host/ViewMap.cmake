# Views the sample village from its map camera at dusk: every static part is
# built, and the pictures at two reference points (the first and second
# placement points, after frames 60 and 120) each show the village (16
# colours or more) and differ.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -P ViewMap.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 121 --memstick ${WORK}/ms0
                        --view-map m0100 --view-time 0.75
                        --screenshot-at 60:${WORK}/m60.png --screenshot-at 120:${WORK}/m120.png
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR err MATCHES "view-map:|flver:|msb:|ani:" OR NOT out MATCHES "view-map: m0100: 5 static parts")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot m60 m120)
  picture_probe(view ${WORK}/${shot}.png)
  if(view_colours LESS 16)
    message(FATAL_ERROR "${shot}.png shows no village: ${view_colours} colours")
  endif()
endforeach()
file(SHA256 ${WORK}/m60.png at60)
file(SHA256 ${WORK}/m120.png at120)
if(at60 STREQUAL at120)
  message(FATAL_ERROR "the village looks the same from two reference points")
endif()
