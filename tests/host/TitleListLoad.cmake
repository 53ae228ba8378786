# Every save the title's load list shows loads, or the list's screen says why
# it cannot, on a stick without its system slot. Slots 0, 1 and 4 hold a
# named new game's image (dumped at frame 1,419 of title_new_game_script.txt)
# on days 2, 4 and 9, slot 2 one with a flipped byte, slot 3 one whose record
# matches but whose magic the game refuses; slot 4 is written last. The
# automatic load takes the newest good save (day 9) as it would with a
# system slot naming it, and the menu comes up as it does then; the list
# marks slots 2 and 3 damaged in red and the others in white; each slot is
# picked in a run of its own: a good one is read in (its day in the dumped
# game data) and slot 1 is continued into the village, a damaged one shows
# the utility's damaged panel and leaves the day-9 save loaded.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME_IMAGES=... -P TitleListLoad.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
set(days 2 4 6 7 9)
foreach(slot RANGE 4)
  list(GET days ${slot} day)
  set(extra "")
  if(slot EQUAL 2)
    set(extra "damage flip 100000\n")
  elseif(slot EQUAL 3)
    set(extra "set 0 u32 0\n")
  endif()
  file(WRITE ${WORK}/slot${slot}.txt
       "slot ${slot}\nimage ${WORK}/new.sav\nday ${day}\ntitle Lumitara  Day ${day}\nnosystem\n${extra}")
  execute_process(COMMAND ${SAVESLOT} ${WORK}/slot${slot}.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "saveslot ${slot}: ${err}")
  endif()
endforeach()

# The title up to the load list, then the picks of a run.
set(title "40 press circle\n41 release circle\n260 press start\n261 release start\n340 press start\n"
          "341 release start\n450 press circle\n451 release circle\n500 screenshot menu.png\n"
          "520 press down\n521 release down\n540 press circle\n541 release circle\n600 screenshot list.png\n")
function(run name stick script frames)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(MAKE_DIRECTORY ${WORK}/${name})
  # cp -a keeps the data files' times to the nanosecond (file(COPY) keeps whole
  # seconds), and the automatic load orders the saves by them.
  execute_process(COMMAND cp -a ${stick} ${WORK}/${name}/ms0)
  file(WRITE ${WORK}/${name}/script.txt ${script})
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames}
                          --memstick ${WORK}/${name}/ms0 --script ${WORK}/${name}/script.txt
                          --dump-save 499:${WORK}/${name}/menu.sav --dump-save 750:${WORK}/${name}/picked.sav
                          ${ARGN}
                  WORKING_DIRECTORY ${WORK}/${name} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${frames} frames")
    message(FATAL_ERROR "the ${name} run ended with ${ran}:\n${out}\n${err}")
  endif()
endfunction()
function(expect_plates png)
  picture_probe(menu ${png} RECT 140,60,340,224 MATCH B0A288,24)
  if(menu_match LESS 15000)
    message(FATAL_ERROR "${png} shows no title plates: ${menu_match} plate pixels")
  endif()
endfunction()

# The same stick with a system slot naming slot 4: the menu to match.
file(COPY ${WORK}/ms0 DESTINATION ${WORK}/named)
file(WRITE ${WORK}/named/system.txt "slot 4\nimage ${WORK}/new.sav\nday 9\ntitle Lumitara  Day 9\n")
execute_process(COMMAND ${SAVESLOT} ${WORK}/named/system.txt ${WORK}/named/ms0 RESULT_VARIABLE wrote
                ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
run(reference ${WORK}/named/ms0 "${title}" 610)
expect_plates(${WORK}/reference/menu.png)
expect_le(${WORK}/reference/menu.sav 93860 2 9 "the day the named save holds")

foreach(slot RANGE 4)
  list(GET days ${slot} day)
  set(script "${title}")
  foreach(down RANGE ${slot})
    if(down GREATER 0)
      math(EXPR at "600 + 10 * ${down}")
      math(EXPR up "${at} + 1")
      string(APPEND script "${at} press down\n${up} release down\n")
    endif()
  endforeach()
  string(APPEND script "660 press circle\n661 release circle\n690 screenshot picked.png\n")
  set(frames 760)
  if(slot EQUAL 2 OR slot EQUAL 3)
    string(APPEND script "700 press circle\n701 release circle\n740 screenshot plates.png\n")
  elseif(slot EQUAL 1)
    # Continue on the loaded day-4 save.
    string(APPEND script "720 press circle\n721 release circle\n1400 screenshot village.png\n")
    set(frames 1401)
  endif()
  if(slot EQUAL 1)
    run(slot${slot} ${WORK}/ms0 "${script}" ${frames} --dump-save 1400:${WORK}/slot1/village.sav)
  else()
    run(slot${slot} ${WORK}/ms0 "${script}" ${frames})
  endif()
  set(dir ${WORK}/slot${slot})
  # Without the system slot the newest good save is loaded, as if named.
  file(SHA256 ${dir}/menu.png menu)
  file(SHA256 ${WORK}/reference/menu.png reference)
  if(NOT menu STREQUAL reference)
    message(FATAL_ERROR "without the system slot the title's menu differs from the one over the named save")
  endif()
  expect_le(${dir}/menu.sav 93860 2 9 "the day the automatic load read without the system slot")
  # The list: slots 2 and 3 in red (damaged), the others' titles in white.
  foreach(row RANGE 4)
    math(EXPR top "35 + 20 * ${row}")
    math(EXPR bottom "${top} + 18")
    picture_probe(red ${dir}/list.png RECT 52,${top},330,${bottom} MATCH FF6060,40)
    picture_probe(white ${dir}/list.png RECT 52,${top},330,${bottom} MATCH FFFFFF,40)
    if(row EQUAL 2 OR row EQUAL 3)
      if(red_match LESS 100)
        message(FATAL_ERROR "list.png: slot ${row} is not marked damaged (${red_match} red pixels)")
      endif()
    elseif(red_match GREATER 0 OR white_match LESS 100)
      message(FATAL_ERROR "list.png: slot ${row} shows ${red_match} red and ${white_match} white pixels")
    endif()
  endforeach()
  if(slot EQUAL 2 OR slot EQUAL 3)
    # The utility's panel says the save is damaged; the menu comes back with
    # the day-9 save still loaded.
    picture_probe(panel ${dir}/picked.png RECT 60,96,420,176 MATCH FFFFFF,40)
    picture_probe(outside ${dir}/picked.png RECT 0,0,480,90 MATCH FFFFFF,40)
    if(panel_match LESS 200 OR outside_match GREATER 0)
      message(FATAL_ERROR "picked.png of slot ${slot} shows no damaged panel (${panel_match} text pixels)")
    endif()
    expect_plates(${dir}/plates.png)
    expect_le(${dir}/picked.sav 93860 2 9 "the day loaded after the damaged slot ${slot} was picked")
  else()
    expect_plates(${dir}/picked.png)
    expect_le(${dir}/picked.sav 93860 2 ${day} "the day loaded from slot ${slot}")
  endif()
endforeach()
expect_village(${WORK}/slot1/village.png)
expect_le(${WORK}/slot1/village.sav 93860 2 4 "the day the continued village plays")
