# The title's options and gallery on the sample disc: the options' music
# marks one level down, their discard question, the marks back at six after
# its first choice; the gallery's groups, its open picture centred in the
# viewer, the staff roll's credits risen from below over its background, the
# grid back after START, the title menu back after the gallery.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P TitleExtras.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 1640 --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 1640 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot options options-question options-again gallery-grid gallery-group gallery-picture gallery-next staffroll
             gallery-roll-back gallery-back)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot} picture:\n${err}")
  endif()
endforeach()
# The options: the music row's level marks "BGM_level_1" to "5" lit, 6 to
# 8 hidden, over the row's dark backdrop; six again once the discard
# question's first choice has put the level back.
function(count_level_marks png out)
  set(count 0)
  foreach(mark RANGE 1 8)
    math(EXPR x0 "268 + (${mark} - 1) * 20")
    math(EXPR x1 "${x0} + 14")
    picture_probe(mark ${png} RECT ${x0},86,${x1},92 MATCH 70C8E8,30)
    if(mark_match GREATER 60)
      math(EXPR count "${count} + 1")
      if(NOT count EQUAL mark)
        message(FATAL_ERROR "${png}: level mark ${mark} lit after an unlit one")
      endif()
    endif()
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()
count_level_marks(${WORK}/options.png lowered)
expect_help_bar_apart(${WORK}/options.png)
count_level_marks(${WORK}/options-again.png restored)
if(NOT lowered EQUAL 5 OR NOT restored EQUAL 6)
  message(FATAL_ERROR "the music marks show ${lowered} after one step down and ${restored} after the discard")
endif()
# The discard question over the options, its cursor on "No".
expect_text_panel(${WORK}/options-question.png 240 110 3 CURSOR 1)
# The grid: the focused group's light plate at the top of the list.
picture_probe(grid ${WORK}/gallery-grid.png RECT 20,36,220,60 MATCH FFD890,30)
picture_probe(about ${WORK}/gallery-grid.png RECT 250,136,470,236 MATCH FFFFFF,40)
if(grid_match LESS 2000 OR about_match LESS 100)
  message(FATAL_ERROR "gallery-grid.png shows no focused group plate with its description: ${grid_match} plate "
                      "pixels, ${about_match} of the description")
endif()
# The first group's grid: the open picture's thumbnail (its sky) in the
# frame above the description.
picture_probe(thumbnail ${WORK}/gallery-group.png RECT 250,6,470,126 MATCH 80B0E8,30)
if(thumbnail_match LESS 500)
  message(FATAL_ERROR "gallery-group.png shows no thumbnail: ${thumbnail_match} sky pixels")
endif()
# The picture: its sky centred on the screen (x 240), nothing in the corner.
picture_probe(sky ${WORK}/gallery-picture.png RECT 180,80,300,190 MATCH 80B0E8,30)
picture_probe(corner ${WORK}/gallery-picture.png RECT 0,0,170,70)
if(sky_match LESS 2000 OR sky_x LESS 238 OR sky_x GREATER 242 OR corner_light GREATER 8)
  message(FATAL_ERROR "gallery-picture.png: ${sky_match} sky pixels centred at ${sky_x}, corner light ${corner_light}")
endif()
# R moves on to the next entry of the grid: its picture centred, its number.
picture_probe(next ${WORK}/gallery-next.png RECT 180,80,300,190 MATCH 80B0E8,30)
file(SHA256 ${WORK}/gallery-picture.png first)
file(SHA256 ${WORK}/gallery-next.png second)
if(next_match LESS 2000 OR first STREQUAL second)
  message(FATAL_ERROR "gallery-next.png shows no next picture: ${next_match} sky pixels")
endif()
# The staff roll: white credits in the lower part over the dusk background.
picture_probe(credits ${WORK}/staffroll.png RECT 30,100,300,272 MATCH FFFFFF,10)
picture_probe(dusk ${WORK}/staffroll.png RECT 0,0,480,60)
if(credits_match LESS 200 OR dusk_colours LESS 20 OR dusk_dark LESS 60)
  message(FATAL_ERROR "staffroll.png: ${credits_match} credit pixels, background of ${dusk_colours} colours")
endif()
# After START the gallery's grid is back; after the gallery the title menu
# with its focused blue plate.
picture_probe(rollback ${WORK}/gallery-roll-back.png RECT 20,36,220,236 MATCH FFD890,30)
if(rollback_match LESS 2000)
  message(FATAL_ERROR "gallery-roll-back.png shows no grid: ${rollback_match} pixels")
endif()
picture_probe(menu ${WORK}/gallery-back.png RECT 140,128,340,156 MATCH 3060B0,40)
if(menu_match LESS 4000)
  message(FATAL_ERROR "gallery-back.png shows no title menu: ${menu_match} pixels")
endif()
