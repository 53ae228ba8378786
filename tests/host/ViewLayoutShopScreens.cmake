# The layouts of the feast, spa, friendship, point shop, present and
# warehouse screens, shown with --view-layout (their screens are reached by
# the village spots later), each picture read for what it must show:
#   feast.png: the four plates of "Feast_menu_L_top", each with its red bar;
#   warehouse.png: both item grids with a select frame on their first cell,
#     and the decorations between them;
#   present.png: the friend panel's full gauge bar and its ten stars;
#   gauge.png: the friendship overlay's bar in "Friend";
#   spa.png and pointshop.png: opened and drawn (the panels' dark base).
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P ViewLayoutShopScreens.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
foreach(run "Layout_Feast_menu;feast" "Layout_Warehouse_menu;warehouse" "Layout_Present_menu;present"
        "Village_FE3;gauge" "Layout_Feast_spa;spa" "Layout_lumitarapoint_shop_menu;pointshop")
  list(GET run 0 layout)
  list(GET run 1 shot)
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 80 --memstick ${WORK}/ms0
                          --view-layout Village:${layout} --script ${SCRIPT}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "layout Village:${layout} opened.*lumitara: 80 frames")
    message(FATAL_ERROR "lumitara --view-layout Village:${layout} ended with ${ran}:\n${out}\n${err}")
  endif()
  if(NOT EXISTS ${WORK}/view.png)
    message(FATAL_ERROR "no picture of ${layout}")
  endif()
  file(RENAME ${WORK}/view.png ${WORK}/${shot}.png)
endforeach()

# At least N pixels of COLOUR in RECT of PNG.
function(expect_pixels png what rect colour n)
  picture_probe(p ${WORK}/${png} RECT ${rect} MATCH ${colour})
  if(p_match LESS ${n})
    message(FATAL_ERROR "${png}: ${what}: ${p_match} pixels, not the ${n} it must show")
  endif()
endfunction()

# Four plates of 200 x 24, their bars red.
expect_pixels(feast.png "the four red plates" 16,16,216,128 B83028,16 18000)
# A 22-pixel frame outline on each grid's first cell, and the four marks.
expect_pixels(warehouse.png "the left grid's select frame" 8,32,124,90 FFE040,24 80)
expect_pixels(warehouse.png "the right grid's select frame" 242,32,358,90 FFE040,24 80)
expect_pixels(warehouse.png "the decorations" 230,80,250,130 4080F0,24 90)
# The 188 x 8 gauge, and ten stars of 10 x 10.
expect_pixels(present.png "the friend gauge" 260,60,460,80 E83060,16 1400)
expect_pixels(present.png "the ten stars" 260,78,460,92 FFD040,24 1000)
expect_pixels(gauge.png "the friendship bar" 150,24,330,72 E83060,16 1300)
expect_pixels(spa.png "the price panel" 16,140,216,216 283848,16 10000)
expect_pixels(spa.png "the guest panel" 244,16,464,216 283848,16 30000)
expect_pixels(pointshop.png "the description panel" 260,16,460,112 283848,16 15000)
