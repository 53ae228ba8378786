# The title's options and gallery on the sample disc: the options' labels,
# their music marks one level down, their discard question, the marks back
# at six after its first choice; the gallery's groups, its open picture centred in the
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
# The options' labels, each word as many glyphs as the font draws it in
# (its "ル" two pieces), where a word left in Latin letters draws one a
# letter: the title "オプション" in white, and in the plates' dark ink
# (the cursor's plate red) "サウンド", "音楽", "効果音",
# "インストールデータ", "裏読み込み" and "決定"; the music row's first
# glyph is the effects row's last, "音", and the loading row's "み" comes
# twice.
function(option_label var rect colour count what)
  glyph_bitmaps(glyphs ${WORK}/options.png ${rect} ${colour})
  list(LENGTH glyphs found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "options.png: ${found} glyphs in the ${what} label, not ${count}")
  endif()
  set(${var} "${glyphs}" PARENT_SCOPE)
endfunction()
set(ink 121D35,60)
option_label(title 24,8,224,32 FFFFFF,60 5 "title")
option_label(sound 34,42,214,62 ${ink} 4 "sound")
option_label(music 34,74,214,94 ${ink} 2 "music")
option_label(effects 34,106,214,126 ${ink} 3 "effects")
option_label(media 34,138,214,158 ${ink} 10 "installed data")
option_label(loading 34,170,214,190 ${ink} 5 "loading")
option_label(ok 34,202,214,222 ${ink} 2 "OK")
list(GET music 0 first)
list(GET effects 2 last)
glyphs_match(same_sound "${first}" "${last}")
list(GET loading 2 third)
list(GET loading 4 fifth)
glyphs_match(same_mi "${third}" "${fifth}")
if(NOT same_sound OR NOT same_mi)
  message(FATAL_ERROR "options.png: the music and effects rows share no \"音\" (${same_sound}) or the loading "
                      "row has no second \"み\" (${same_mi})")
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
# The staff roll: white credits in the lower part over the dusk background,
# one smooth fall of light from the top to the bottom: right of the credits
# every band of eight rows is nearly even and hardly lighter than the one
# above it (a hard edge between two pictures breaks both).
picture_probe(credits ${WORK}/staffroll.png RECT 30,100,300,272 MATCH FFFFFF,10)
if(credits_match LESS 200)
  message(FATAL_ERROR "staffroll.png: ${credits_match} credit pixels")
endif()
set(above "")
foreach(y RANGE 8 256 8)
  math(EXPR y1 "${y} + 8")
  picture_probe(band ${WORK}/staffroll.png RECT 320,${y},480,${y1})
  math(EXPR spread "${band_light} - ${band_dark}")
  set(rise 0)
  if(above)
    math(EXPR rise "${band_light} - ${above}")
  endif()
  if(band_dark LESS 60 OR spread GREATER 12 OR rise GREATER 2)
    message(FATAL_ERROR "staffroll.png: the background's rows ${y} to ${y1} read luma ${band_dark} to ${band_light} "
                        "under a band of ${above}: not one smooth dusk")
  endif()
  if(NOT dusk_top)
    set(dusk_top ${band_light})
  endif()
  set(above ${band_light})
endforeach()
math(EXPR fall "${dusk_top} - ${above}")
if(fall LESS 30)
  message(FATAL_ERROR "staffroll.png: the background's light falls by ${fall} from top to bottom, no dusk")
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
