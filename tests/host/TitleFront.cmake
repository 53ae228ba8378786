# The front end on the sample disc: the start-up notice shows until decided,
# then the two logos one after the other, and START on the second ends them
# for the title. Each picture is checked for what it shows (the notice's two
# lines inside its box, each logo's backdrop and emblem, the title's "PRESS
# START" after them), then the four are compared.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P TitleFront.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 340 --memstick ${WORK}/ms0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 340 frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot notice logo1 logo2 after)
  if(NOT EXISTS ${WORK}/title_${shot}.png)
    message(FATAL_ERROR "no ${shot} picture:\n${err}")
  endif()
endforeach()
# The start-up notice: its two lines inside the wooden box's panel.
expect_text_panel(${WORK}/title_notice.png 240 136 2)
# The first logo: a white backdrop with the orange paw; the second: a dark
# green backdrop with the green emblem.
picture_probe(white ${WORK}/title_logo1.png MATCH FFFFFF,8)
picture_probe(paw ${WORK}/title_logo1.png MATCH CC5A28,40)
picture_probe(green ${WORK}/title_logo2.png MATCH 102018,8)
picture_probe(leaves ${WORK}/title_logo2.png MATCH 309050,40)
if(white_match LESS 100000 OR paw_match LESS 4000 OR green_match LESS 100000 OR leaves_match LESS 3000)
  message(FATAL_ERROR "the logos are not shown: ${white_match} white and ${paw_match} paw pixels, "
                      "${green_match} green and ${leaves_match} emblem pixels")
endif()
# After START: the title, no logo, with its "PRESS START".
picture_probe(title ${WORK}/title_after.png MATCH FFFFFF,8)
picture_probe(start ${WORK}/title_after.png RECT 140,200,340,224)
if(NOT title_match LESS 1000 OR start_light LESS 120)
  message(FATAL_ERROR "title_after.png shows no title: ${title_match} white pixels, light ${start_light}")
endif()
foreach(shot notice logo1 logo2 after)
  file(SHA256 ${WORK}/title_${shot}.png ${shot})
endforeach()
if(notice STREQUAL logo1 OR logo1 STREQUAL logo2 OR logo2 STREQUAL after)
  message(FATAL_ERROR "the notice, the two logos and the title are not four pictures")
endif()
