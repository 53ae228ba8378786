# The sample quest 1001 played from start-up with --view-quest and
# quest_banner_script.txt. quest-banner.png: the player has just picked up
# the wild berry the quest asks for, and the item banner shows across the
# top in its band (4, 8)-(472, 32): the berry's name, the same glyphs as the
# name on the HUD's target line (yellow, in the HUD's bottom row), then the
# Japanese "obtained" suffix ("を手に入れた！", its "に" two pieces and its
# "！" narrow), in white inside the band and none of it below; the HUD
# uncovered: the gauge's red bar and its "HIGH" label, the target line with
# its counter reading 1/1.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DSCRIPT=... -P QuestBanner.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 474 --memstick ${WORK}/ms0
                        --view-quest 1001 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(shot ${WORK}/quest-banner.png)
if(NOT ran EQUAL 0 OR NOT EXISTS ${shot})
  message(FATAL_ERROR "lumitara ended with ${ran} without quest-banner.png:\n${out}\n${err}")
endif()
# The band: its dark base across, the banner's white line in it.
picture_probe(base ${shot} RECT 4,8,472,32 MATCH 302010,10)
picture_probe(line ${shot} RECT 4,8,472,32 MATCH FFFFFF,50)
picture_probe(below ${shot} RECT 4,32,472,52 MATCH FFFFFF,50)
if(base_match LESS 3000 OR line_match LESS 150 OR below_match GREATER 0)
  message(FATAL_ERROR "quest-banner.png shows no banner in its band: ${base_match} base pixels, ${line_match} "
                      "white text pixels in it, ${below_match} below it")
endif()
# The banner's first four glyphs are those of the target's name
# ("落ちた木", the later ones fall on other sub-pixel places); the banner
# holds the name's glyphs (the target line's before its counter) and the
# suffix's eight pieces.
glyph_bitmaps(banner ${shot} 4,8,472,32 FFFFFF,70)
glyph_bitmaps(target ${shot} 326,246,480,266 F0D860,70)
list(LENGTH target target_count)
list(LENGTH banner banner_count)
math(EXPR name_count "${target_count} - 3")
math(EXPR suffix_count "${banner_count} - ${name_count}")
if(name_count LESS 4 OR NOT suffix_count EQUAL 8)
  message(FATAL_ERROR "quest-banner.png: ${banner_count} glyphs in the banner for a name of ${name_count} "
                      "glyphs on the target line, not the name and the eight pieces of the suffix")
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
# The suffix ends in the narrow "！": a mark one column pair wide.
list(GET banner -1 mark)
string(REPLACE "/" ";" mark_rows "${mark}")
list(GET mark_rows 0 mark_row)
string(LENGTH "${mark_row}" mark_width)
if(mark_width GREATER 4)
  message(FATAL_ERROR "quest-banner.png: the banner does not end in the suffix's \"！\":\n${mark}")
endif()
# The HUD is uncovered: the gauge's bar and label, and the counter has
# counted the berry as it went into the bag.
picture_probe(bar ${shot} RECT 4,240,164,272 MATCH E03030,40)
picture_probe(label ${shot} RECT 100,236,190,256 MATCH FFE040,50)
picture_read_hud_figures(figures ${shot} 440,246,472,266)
if(bar_match LESS 1000 OR label_match LESS 40 OR NOT figures STREQUAL "1/1")
  message(FATAL_ERROR "quest-banner.png: the HUD is covered: ${bar_match} red gauge pixels, ${label_match} "
                      "label pixels, the counter reads '${figures}'")
endif()
