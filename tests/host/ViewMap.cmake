# Views the sample village from its map camera at dusk: every static part is
# built, and the pictures at two reference points (the first and second
# placement points, after frames 60 and 120) differ.
#   cmake -DLUMITARA=... -DWORK=... -P ViewMap.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames 121 --virtual-clock --memstick ${WORK}/ms0
                        --view-map m0100 --view-time 0.75
                        --screenshot-at 60:${WORK}/m60.png --screenshot-at 120:${WORK}/m120.png
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR err MATCHES "view-map:|flver:|msb:|ani:" OR NOT out MATCHES "view-map: m0100: 5 static parts")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
file(SHA256 ${WORK}/m60.png at60)
file(SHA256 ${WORK}/m120.png at120)
if(at60 STREQUAL at120)
  message(FATAL_ERROR "the village looks the same from two reference points")
endif()
