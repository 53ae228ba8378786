# Views the sample character with and without its walk and checks that the
# walk is what moves it: with the motion the pictures after frames 1 and 20
# differ. The first frame's picture shows nothing drawn yet, so the motion is
# shown by frames 2 and 20: they differ with it and are the same without it.
# The pictures of frames 2 and 20 are first checked to show the character
# (its brown body in the light of day, 5,000 pixels or more).
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -P ViewMotion.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
foreach(kind walking standing)
  set(motion "")
  if(kind STREQUAL "walking")
    set(motion --view-motion game:/model/chr/c0100_00.anibnd,1)
  endif()
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 21 --memstick ${WORK}/ms0
                          --view-model game:/model/chr/c0100.bnd ${motion}
                          --screenshot-at 1:${WORK}/${kind}_1.png --screenshot-at 2:${WORK}/${kind}_2.png
                          --screenshot-at 20:${WORK}/${kind}_20.png
                  RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR err MATCHES "view-model:|view-motion:|flver:|ani:")
    message(FATAL_ERROR "lumitara ${kind} ended with ${ran}:\n${out}\n${err}")
  endif()
  foreach(frame 1 2 20)
    file(SHA256 ${WORK}/${kind}_${frame}.png ${kind}_${frame})
  endforeach()
endforeach()
foreach(shot walking_2 walking_20 standing_2 standing_20)
  picture_probe(body ${WORK}/${shot}.png MATCH 6B4521,40)
  if(body_match LESS 5000)
    message(FATAL_ERROR "${shot}.png shows no character: ${body_match} body pixels")
  endif()
endforeach()
if(walking_1 STREQUAL walking_20)
  message(FATAL_ERROR "the walking character looks the same after frames 1 and 20")
endif()
if(walking_2 STREQUAL walking_20)
  message(FATAL_ERROR "the walking character looks the same after frames 2 and 20")
endif()
if(NOT standing_2 STREQUAL standing_20)
  message(FATAL_ERROR "the character without a motion changed between frames 2 and 20")
endif()
if(walking_2 STREQUAL standing_2)
  message(FATAL_ERROR "the walk's first pose looks like the bind pose")
endif()
