# The new game's preset start on the sample disc against the plain one: the
# preset script (start mode 2, yes to 1010) and village_hud_script.txt (start
# mode 1), each into the village with the status panel open. The preset's
# picture shows the panel's Japanese labels and reads 3000 (the last digit cell the plain game's
# "0", the three cells before it drawn where the plain game's are empty),
# the red roofs of the map's houses and the village's own house (both games);
# its save holds money 3,000, maps 100 and 110 among the visited maps and
# gallery picture 4002 unlocked; the plain game's holds money 0 and 4002
# locked.
#   cmake -DLUMITARA=... -DIMAGE=... -DWORK=... -DPRESET=... -DPLAIN=... -P PresetStart.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
foreach(run "preset;${PRESET};1460;1455" "plain;${PLAIN};1430;1425")
  list(GET run 0 name)
  list(GET run 1 script)
  list(GET run 2 frames)
  list(GET run 3 dumpAt)
  file(MAKE_DIRECTORY ${WORK}/${name}/ms0)
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick ${WORK}/${name}/ms0
                          --script ${script} --dump-save ${dumpAt}:${WORK}/${name}.sav
                  WORKING_DIRECTORY ${WORK}/${name} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${frames} frames")
    message(FATAL_ERROR "the ${name} run ended with ${ran}:\n${out}\n${err}")
  endif()
endforeach()

set(preset ${WORK}/preset/preset-village.png)
set(plain ${WORK}/plain/hud-panel.png)
expect_village(${preset})
# The panel's day plate at both ends.
foreach(point 330,82 460,94)
  string(REPLACE "," ";" xy ${point})
  list(GET xy 0 x)
  list(GET xy 1 y)
  math(EXPR x1 "${x} + 1")
  math(EXPR y1 "${y} + 1")
  picture_probe(plate ${preset} RECT ${x},${y},${x1},${y1} MATCH E0C070,40)
  if(NOT plate_match EQUAL 1)
    message(FATAL_ERROR "preset-village.png shows no status panel at ${point}")
  endif()
endforeach()
# The panel's labels in their grey at x 328..390: the money's, the cats'
# and the experience's, two, two and three glyphs each ("お金", "ネコ",
# "経験値"; Latin words would be five, four and three letters), and the
# day plate's "日目" in its dark ink right of the day's figure.
foreach(label "120;2;money" "136;2;cats" "152;3;experience")
  list(GET label 0 top)
  list(GET label 1 count)
  list(GET label 2 what)
  math(EXPR bottom "${top} + 16")
  glyph_bitmaps(glyphs ${preset} 328,${top},390,${bottom} C0C8D0,40)
  list(LENGTH glyphs found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "preset-village.png: ${found} glyphs in the ${what} label, not ${count}")
  endif()
endforeach()
glyph_bitmaps(day ${preset} 410,80,464,98 20302A,40)
list(LENGTH day day_glyphs)
if(NOT day_glyphs EQUAL 2)
  message(FATAL_ERROR "preset-village.png: ${day_glyphs} glyphs after the day's figure, not the two of its label")
endif()
# The money row, digits 8 pixels wide ending at x 464: the units cell reads
# as the plain game's "0", the three before it carry light strokes there
# and none in the plain game.
function(differing var a b rect)
  execute_process(COMMAND ${IMAGE} diff ${a} ${b} --rect ${rect} OUTPUT_VARIABLE out)
  string(REGEX MATCH "differ ([0-9]+)" found "${out}")
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
differing(units ${preset} ${plain} 457,122,465,133)
if(NOT units EQUAL 0)
  message(FATAL_ERROR "the money's last digit is not the plain game's 0: ${units} pixels differ")
endif()
foreach(cell 433 441 449)
  math(EXPR right "${cell} + 8")
  picture_probe(digit ${preset} RECT ${cell},122,${right},133)
  picture_probe(blank ${plain} RECT ${cell},122,${right},133)
  if(digit_light LESS 200 OR blank_light GREATER_EQUAL 200)
    message(FATAL_ERROR "the money cell at x ${cell}: light ${digit_light} (preset), ${blank_light} (plain)")
  endif()
endforeach()
# The houses' red roofs in the upper half, lit by the village's light.
picture_probe(roofs ${preset} RECT 0,0,340,136 MATCH 562220,10)
if(roofs_match LESS 2000)
  message(FATAL_ERROR "preset-village.png shows no house roof: ${roofs_match} roof pixels")
endif()
# The new game's own house (object 9 of house slot 100, spawned at the map's
# slot part 0) with its blue roof at the left, in both games.
foreach(picture ${preset} ${plain})
  picture_probe(house ${picture} RECT 0,20,120,100 MATCH 5288FF,10)
  if(house_match LESS 1500 OR house_x GREATER 60)
    message(FATAL_ERROR "${picture} shows no village house at the left: ${house_match} roof pixels at x ${house_x}")
  endif()
endforeach()

# The saves: money (item storage at 121,060, money at +8,600), the visited
# maps (village section at 9,632), the gallery (ids at 145,896, bits 256 on).
function(gallery_unlocked var save id)
  set(${var} FALSE PARENT_SCOPE)
  foreach(i RANGE 0 127)
    math(EXPR at "145896 + 2 * ${i}")
    read_le(entry ${save} ${at} 2)
    if(entry EQUAL id)
      math(EXPR at "145896 + 256 + ${i} / 8")
      read_le(bits ${save} ${at} 1)
      math(EXPR bit "(${bits} >> (${i} % 8)) & 1")
      if(bit EQUAL 1)
        set(${var} TRUE PARENT_SCOPE)
      endif()
    endif()
  endforeach()
endfunction()
expect_le(${WORK}/preset.sav 129660 4 3000 "the preset's money")
expect_le(${WORK}/plain.sav 129660 4 0 "the plain game's money")
set(visited)
foreach(i RANGE 0 31)
  math(EXPR at "9632 + 2 * ${i}")
  read_le(map ${WORK}/preset.sav ${at} 2)
  list(APPEND visited ${map})
endforeach()
foreach(map 100 110)
  list(FIND visited ${map} found)
  if(found EQUAL -1)
    message(FATAL_ERROR "map ${map} is not among the preset's visited maps: ${visited}")
  endif()
endforeach()
gallery_unlocked(presetOpen ${WORK}/preset.sav 4002)
gallery_unlocked(plainOpen ${WORK}/plain.sav 4002)
if(NOT presetOpen OR plainOpen)
  message(FATAL_ERROR "gallery picture 4002: preset ${presetOpen}, plain ${plainOpen}")
endif()
