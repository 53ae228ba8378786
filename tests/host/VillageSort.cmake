# The member screens' last sort kind in the player profile (byte 47 of
# section 1 at 32: image byte 79) across a save and a reload: a slot from a
# named new game's image (dumped at frame 1,419 of title_new_game_script.txt)
# is continued, village_sort_script.txt sorts the village menu's cat list by
# its second kind and closes the menu, and the image dumped then holds kind
# 1 in a record of the current form (byte 124 of the profile, image byte
# 156). That image, put back in the slot and continued again
# (village_continue_only_script.txt), still holds it.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -DCONTINUE=... -P VillageSort.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0 ${WORK}/again/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
expect_le(${WORK}/new.sav 79 1 0 "the new game's sort kind")

# Continues the image in the slot of memstick and dumps the game's image at
# the frame.
function(continue_and_dump image memstick script frames dump)
  file(WRITE ${memstick}/../slot.txt "slot 0\nimage ${image}\n")
  execute_process(COMMAND ${SAVESLOT} ${memstick}/../slot.txt ${memstick} RESULT_VARIABLE wrote ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "saveslot: ${err}")
  endif()
  math(EXPR last "${frames} - 1")
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ${memstick}
                          --script ${script} --dump-save ${last}:${dump}
                  WORKING_DIRECTORY ${memstick}/.. RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${frames} frames" OR NOT EXISTS ${dump})
    message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
  endif()
endfunction()

continue_and_dump(${WORK}/new.sav ${WORK}/ms0 ${SCRIPT} 1040 ${WORK}/sorted.sav)
expect_le(${WORK}/sorted.sav 79 1 1 "the sort kind the menu closed with")
expect_le(${WORK}/sorted.sav 156 1 1 "the profile record's form")
continue_and_dump(${WORK}/sorted.sav ${WORK}/again/ms0 ${CONTINUE} 720 ${WORK}/again.sav)
expect_le(${WORK}/again.sav 79 1 1 "the sort kind after the reload")
