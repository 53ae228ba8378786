# How every host check runs the game: headless on the virtual clock, the
# graphics engine drawing only the frames a picture is taken of (and the two
# before each) on one thread. Each picture is the one a run drawing every frame
# on every core takes, byte for byte (SkipUnseen.cmake; the engine's thread
# tests), and a check that runs beside seven others on a shared machine gains
# nothing from more threads.
#   include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
#   execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames N ...)
set(GAME_RUN --headless --virtual-clock --skip-unseen --ge-threads 1)

# A check that continues the named new game of title_new_game_script.txt
# takes its save image from the fixture host_new_game (NewGameImages.cmake),
# which plays that game once for all of them: the image after frame FRAME
# (1400 or 1419) copied to DEST. NEW_GAME_IMAGES is the fixture's folder.
function(copy_new_game_image frame dest)
  set(image ${NEW_GAME_IMAGES}/new-${frame}.sav)
  if(NOT EXISTS ${image})
    message(FATAL_ERROR "no image of the new game after frame ${frame} in '${NEW_GAME_IMAGES}' "
                        "(the fixture host_new_game makes it)")
  endif()
  file(COPY_FILE ${image} ${dest})
endfunction()
