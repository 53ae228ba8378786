# The map viewer shows sample effects on the sample village, as the command
# lines below run them: the icon sprite with spawn value 69, the flare chain,
# and the path, whose two pictures 15 frames apart differ.
#   cmake -DLUMITARA=... -DWORK=... -P ViewSfx.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
foreach(run "107,69;--frames;30;--screenshot-at;29:${WORK}/icon.png"
            "105;--frames;30;--screenshot-at;29:${WORK}/flares.png"
            "106;--frames;46;--screenshot-at;30:${WORK}/path-a.png;--screenshot-at;45:${WORK}/path-b.png")
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --memstick ${WORK}/ms0 --view-map m0100 --view-sfx ${run}
                  RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR err MATCHES "view-map:|view-sfx:|refused" OR NOT out MATCHES "lumitara: [0-9]+ frames")
    message(FATAL_ERROR "lumitara --view-sfx ${run} ended with ${ran}:\n${out}\n${err}")
  endif()
endforeach()
foreach(picture icon flares path-a path-b)
  if(NOT EXISTS ${WORK}/${picture}.png)
    message(FATAL_ERROR "no ${picture}.png")
  endif()
endforeach()
file(SHA256 ${WORK}/path-a.png a)
file(SHA256 ${WORK}/path-b.png b)
if(a STREQUAL b)
  message(FATAL_ERROR "the path's two pictures are the same")
endif()
