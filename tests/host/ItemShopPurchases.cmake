# The item shop bought from until the money runs out, on the sample disc: a
# named new game's image (dumped at frame 1,419 of title_new_game_script.txt)
# whose day drew all five of the sample's offers (guild parts 6320 .. 6324
# for 3,000, 60,000, 150, 300 and 800), laid out by the save-slot writer
# with 1,300 in money and continued from the title. The player walks onto
# the first shop spot of map 100 (7, 15.2) and, once a purchase (the shop
# closes after each), opens the item shop from its talk menu again: the
# three parts the money covers are bought one by one, cheapest first; then
# decide on a part dearer than the 50 left, and on a part just bought. The
# script is written here from the offers' order in the image (five s32 row
# ids at 79,056).
#
# Each picture is read for what it shows:
#   shop-N.png (N the visit, 0 .. 3): the shop's five rows with the cursor
#     row on its red paper, as many of the other rows grey as are owned or
#     too dear by then (grey text, none dark), and the price panel;
#   question-N.png: the purchase question in its box, the mark on its
#     second answer;
#   too-dear.png, owned.png: the refusal's one line in its box.
# The save image dumped after the last visit holds the money 1,300 less the
# three prices (50), the three bought parts in the village's part list (the
# decoration set, 300 s16 at 80,060) and not the two refused ones, and the
# item shop's event counted three times (village variable 611, at 96,720).
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DWORK=... -DNEW_GAME=... -P ItemShopPurchases.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new/ms0 ${WORK}/ms0)
execute_process(COMMAND ${LUMITARA} --headless --frames 1420 --virtual-clock --skip-unseen --memstick ${WORK}/new/ms0
                        --script ${NEW_GAME} --dump-save 1419:${WORK}/new.sav
                WORKING_DIRECTORY ${WORK}/new RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT EXISTS ${WORK}/new.sav)
  message(FATAL_ERROR "no new game's image:\n${out}\n${err}")
endif()

# The sample's ItemShop rows: row id, part, price.
set(offers 0:6322:150 1:6323:300 2:6324:800 10:6320:3000 11:6321:60000)
set(money 1300)
# The day's five offers in slot order; the shop lists them so.
set(slots "")
foreach(slot RANGE 4)
  math(EXPR at "79056 + 4 * ${slot}")
  read_le(row ${WORK}/new.sav ${at} 4)
  foreach(offer ${offers})
    string(REPLACE ":" ";" offer ${offer})
    list(GET offer 0 id)
    if(id EQUAL row)
      list(GET offer 1 part)
      list(GET offer 2 price)
      list(APPEND slots ${part}:${price})
    endif()
  endforeach()
endforeach()
list(LENGTH slots offered)
if(NOT offered EQUAL 5)
  message(FATAL_ERROR "the new game's day offers ${offered} of the five parts: ${slots}")
endif()
# The index of PART in the shop's list.
function(index_of var part)
  set(i 0)
  foreach(slot ${slots})
    if(slot MATCHES "^${part}:")
      set(${var} ${i} PARENT_SCOPE)
      return()
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
endfunction()

# The script. From the title: the notice, START twice, the automatic load
# and Continue; south-east to the fence, then east onto the first shop spot.
set(script "40 press circle\n41 release circle\n260 press start\n261 release start\n340 press start\n341 release start\n")
string(APPEND script "450 press circle\n451 release circle\n520 press circle\n521 release circle\n")
string(APPEND script "701 stick 255 255\n885 stick 255 128\n905 stick 128 128\n")
macro(tap frame button)
  math(EXPR tap_at "${frame}")
  math(EXPR tap_off "${frame} + 1")
  string(APPEND script "${tap_at} press ${button}\n${tap_off} release ${button}\n")
endmacro()
macro(shot frame name)
  math(EXPR shot_at "${frame}")
  string(APPEND script "${shot_at} screenshot ${name}\n")
endmacro()
# Circle opens the spot's talk menu; up twice from its first choice (the
# explosive shop) is the item shop: circle opens it on its first row.
macro(open_shop t)
  tap(${t} circle)
  tap(${t}+40 up)
  tap(${t}+45 up)
  tap(${t}+60 circle)
endmacro()
# Moves the shop's cursor from row FROM to row TO from frame T, 5 apart.
macro(move_cursor t from to)
  set(move_at ${t})
  if(${to} GREATER ${from})
    math(EXPR moves "${to} - ${from}")
    set(key down)
  else()
    math(EXPR moves "${from} - ${to}")
    set(key up)
  endif()
  if(moves GREATER 0)
    foreach(m RANGE 1 ${moves})
      tap(${move_at} ${key})
      math(EXPR move_at "${move_at} + 5")
    endforeach()
  endif()
endmacro()

set(t 920)
set(visit 0)
set(bought "")
set(spent 0)
foreach(part 6322 6323 6324)
  index_of(row ${part})
  open_shop(${t})
  move_cursor(${t}+105 0 ${row})
  shot(${t}+140 shop-${visit}.png)
  tap(${t}+150 circle)
  shot(${t}+190 question-${visit}.png)
  tap(${t}+200 up)
  tap(${t}+210 circle)
  list(APPEND bought ${part})
  math(EXPR visit "${visit} + 1")
  math(EXPR t "${t} + 320")
endforeach()
# The last visit: decide on the bench (3,000, more than the 50 left), close
# the notice, decide on the flower bed bought first, close, leave.
index_of(dear 6320)
index_of(owned 6322)
open_shop(${t})
move_cursor(${t}+105 0 ${dear})
shot(${t}+140 shop-${visit}.png)
tap(${t}+150 circle)
shot(${t}+190 too-dear.png)
tap(${t}+200 circle)
move_cursor(${t}+230 ${dear} ${owned})
tap(${t}+260 circle)
shot(${t}+300 owned.png)
tap(${t}+310 circle)
tap(${t}+350 cross)
math(EXPR dump "${t} + 420")
math(EXPR frames "${t} + 430")
file(WRITE ${WORK}/script.txt "${script}")

file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\n")
execute_process(COMMAND ${SAVESLOT} --money ${money} ${WORK}/slot.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} --headless --frames ${frames} --virtual-clock --skip-unseen --memstick ${WORK}/ms0
                        --script ${WORK}/script.txt --dump-save ${dump}:${WORK}/end.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${frames} frames")
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()
foreach(shot shop-0 shop-1 shop-2 shop-3 question-0 question-1 question-2 too-dear owned)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png:\n${out}\n${err}")
  endif()
endforeach()

# The list: five rows 26 apart from y 50 at x 20..220 (the sixth hidden),
# the cursor's on the red paper; the others dark, or grey when the part is
# owned or dearer than the money at that visit; the price panel's paper.
set(red B83028,28)
function(expect_shop png cursor grey)
  math(EXPR top "50 + 26 * ${cursor}")
  math(EXPR bottom "${top} + 24")
  picture_probe(paper ${png} RECT 20,${top},220,${bottom} MATCH ${red})
  if(paper_match LESS 2500)
    message(FATAL_ERROR "${png}: no red paper on row ${cursor} (${paper_match} pixels)")
  endif()
  picture_probe(panel ${png} RECT 240,16,470,250 MATCH E8DCB8,24)
  if(panel_match LESS 30000)
    message(FATAL_ERROR "${png}: no price panel (${panel_match} pixels)")
  endif()
  set(greys 0)
  foreach(row RANGE 4)
    if(row EQUAL cursor)
      continue()
    endif()
    math(EXPR top "50 + 26 * ${row}")
    math(EXPR bottom "${top} + 24")
    picture_probe(text ${png} RECT 24,${top},216,${bottom})
    if(text_dark LESS 100)
      continue()
    endif()
    math(EXPR greys "${greys} + 1")
  endforeach()
  if(NOT greys EQUAL grey)
    message(FATAL_ERROR "${png}: ${greys} grey rows besides the cursor's, not ${grey}")
  endif()
endfunction()

# Grey rows besides the cursor's at each visit: the money (1,300, 1,150,
# 850, 50) against the prices, and the parts owned by then.
set(left ${money})
set(owned_now "")
foreach(visit RANGE 3)
  set(grey 0)
  if(visit LESS 3)
    list(GET bought ${visit} target)
  else()
    set(target 6320)
  endif()
  foreach(slot ${slots})
    string(REPLACE ":" ";" slot ${slot})
    list(GET slot 0 part)
    list(GET slot 1 price)
    list(FIND owned_now ${part} have)
    if(NOT part EQUAL target AND (NOT have EQUAL -1 OR price GREATER left))
      math(EXPR grey "${grey} + 1")
    endif()
    if(part EQUAL target)
      set(target_price ${price})
    endif()
  endforeach()
  index_of(row ${target})
  expect_shop(${WORK}/shop-${visit}.png ${row} ${grey})
  if(visit LESS 3)
    expect_text_panel(${WORK}/question-${visit}.png 240 136 3 CURSOR 1)
    math(EXPR left "${left} - ${target_price}")
    list(APPEND owned_now ${target})
  endif()
endforeach()
expect_text_panel(${WORK}/too-dear.png 240 98 1)
expect_text_panel(${WORK}/owned.png 240 98 1)

# Money before less the prices; the bought parts kept, the refused not.
math(EXPR expected "${money} - 150 - 300 - 800")
expect_le(${WORK}/end.sav 129660 4 ${expected} "the money after the three purchases")
set(parts "")
foreach(i RANGE 299)
  math(EXPR at "80060 + 2 * ${i}")
  read_le(id ${WORK}/end.sav ${at} 2)
  if(id EQUAL 65535)
    break()
  endif()
  list(APPEND parts ${id})
endforeach()
foreach(part 6322 6323 6324)
  list(FIND parts ${part} found)
  if(found EQUAL -1)
    message(FATAL_ERROR "part ${part} was paid for and is not in the village's part list (${parts})")
  endif()
endforeach()
foreach(part 6320 6321)
  list(FIND parts ${part} found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "part ${part} was refused and is in the village's part list (${parts})")
  endif()
endforeach()
expect_le(${WORK}/end.sav 96720 4 3 "the runs of the item shop's event 1300")
