# The headless host skipping the pixel work of frames no picture is taken of
# (--skip-unseen) runs the same game: a run of the script with it ends in the
# same save image and takes the same pictures as a run without it.
# Both runs draw on one thread, as every host check does (GameRun.cmake).
#   cmake -DLUMITARA=... -DWORK=... -DSCRIPT=... -DFRAMES=N -P SkipUnseen.cmake
set(sums)
foreach(run drawn skipped)
  file(REMOVE_RECURSE ${WORK}/${run})
  file(MAKE_DIRECTORY ${WORK}/${run}/ms0)
  set(extra)
  if(run STREQUAL skipped)
    set(extra --skip-unseen)
  endif()
  execute_process(COMMAND ${LUMITARA} --headless --virtual-clock --ge-threads 1 --frames ${FRAMES}
                          --memstick ${WORK}/${run}/ms0 --script ${SCRIPT} --dump-save ${FRAMES}:${WORK}/${run}/end.sav
                          --screenshot-at ${FRAMES}:${WORK}/${run}/end.png ${extra}
                  WORKING_DIRECTORY ${WORK}/${run} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${FRAMES} frames")
    message(FATAL_ERROR "lumitara ${extra} ended with ${ran}:\n${out}\n${err}")
  endif()
  file(GLOB files RELATIVE ${WORK}/${run} ${WORK}/${run}/*.png ${WORK}/${run}/*.sav)
  list(SORT files)
  set(${run}_files ${files})
endforeach()
if(NOT drawn_files STREQUAL skipped_files)
  message(FATAL_ERROR "the runs wrote other files: ${drawn_files} and ${skipped_files}")
endif()
list(LENGTH drawn_files count)
if(count LESS 3)
  message(FATAL_ERROR "too few pictures to compare: ${drawn_files}")
endif()
foreach(name ${drawn_files})
  file(SHA256 ${WORK}/drawn/${name} drawn)
  file(SHA256 ${WORK}/skipped/${name} skipped)
  if(NOT drawn STREQUAL skipped)
    message(FATAL_ERROR "${name} differs with --skip-unseen")
  endif()
endforeach()
