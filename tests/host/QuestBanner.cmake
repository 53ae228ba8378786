# The sample quest 1001 played from start-up with --view-quest and
# quest_banner_script.txt. quest-banner.png: the player has just picked up
# the wild berry the quest asks for, and the item banner shows across the
# top in its band (4, 8)-(472, 32): the berry's name, the same glyphs as the
# name on the HUD's target line below (yellow), in white inside the band
# and none of it below; the target line itself uncovered, its counter
# reading 1/1.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestBanner.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --virtual-clock --frames 440 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(shot ${WORK}/quest-banner.png)
if(NOT ran EQUAL 0 OR NOT EXISTS ${shot})
  message(FATAL_ERROR "lumitara ended with ${ran} without quest-banner.png:\n${out}\n${err}")
endif()
# The glyphs of COLOUR in RECT as a list of their bitmaps.
function(glyph_bitmaps var png rect colour)
  execute_process(COMMAND ${IMAGE} glyphs ${png} --rect ${rect} --match ${colour} OUTPUT_VARIABLE found)
  string(REGEX MATCHALL "glyph [0-9,]+ [#./]+" glyphs "${found}")
  set(bitmaps "")
  foreach(glyph ${glyphs})
    string(REGEX REPLACE "glyph [0-9,]+ " "" bits "${glyph}")
    list(APPEND bitmaps "${bits}")
  endforeach()
  set(${var} "${bitmaps}" PARENT_SCOPE)
endfunction()
# The band: its dark base across, the banner's white line in it.
picture_probe(base ${shot} RECT 4,8,472,32 MATCH 302010,10)
picture_probe(line ${shot} RECT 4,8,472,32 MATCH FFFFFF,50)
picture_probe(below ${shot} RECT 4,32,472,52 MATCH FFFFFF,50)
if(base_match LESS 3000 OR line_match LESS 150 OR below_match GREATER 0)
  message(FATAL_ERROR "quest-banner.png shows no banner in its band: ${base_match} base pixels, ${line_match} "
                      "white text pixels in it, ${below_match} below it")
endif()
# The banner's first four glyphs are those of the target's name ("落ちた木").
glyph_bitmaps(banner ${shot} 4,8,472,32 FFFFFF,70)
glyph_bitmaps(target ${shot} 196,30,262,50 F0D860,70)
list(LENGTH target target_count)
if(target_count LESS 4)
  message(FATAL_ERROR "quest-banner.png: the HUD's target line shows ${target_count} glyphs of its name")
endif()
foreach(i RANGE 3)
  list(GET banner ${i} a)
  list(GET target ${i} b)
  string(LENGTH "${a}" a_length)
  string(LENGTH "${b}" b_length)
  set(differ 0)
  if(a_length EQUAL b_length)
    math(EXPR last "${a_length} - 1")
    foreach(k RANGE ${last})
      string(SUBSTRING "${a}" ${k} 1 ca)
      string(SUBSTRING "${b}" ${k} 1 cb)
      if(NOT ca STREQUAL cb)
        math(EXPR differ "${differ} + 1")
      endif()
    endforeach()
  endif()
  math(EXPR allowed "${b_length} / 10")
  if(NOT a_length EQUAL b_length OR differ GREATER allowed)
    message(FATAL_ERROR "quest-banner.png: the banner's glyph ${i} is not the target name's:\n${a}\n${b}")
  endif()
endforeach()
# The counter has counted the berry as it went into the bag.
picture_read_hud_figures(figures ${shot} 296,30,330,50)
if(NOT figures STREQUAL "1/1")
  message(FATAL_ERROR "quest-banner.png: the HUD's counter reads '${figures}', not 1/1")
endif()
