# The week's evening events (WeekOfPlay.cmake calls these from its day loop
# with the day and its folder); each evening's scene is photographed at
# frame 900 (evening.png, the save image dumped there as evening.sav). From
# its start the third day plans evening party 0 (the evening party list's
# entry 0 at 142,888: s32 id, u16 times held, u8 scheduled); its evening
# (week_party_script.txt) plays the party's scene 2 in the running village
# with the drawn cast (cast ids at 142,920) and counts the party held once.
# Both follow the village's lived days, which each day-end pass counts in
# saved village variable 618 (at 96,748). The seventh day's start gives
# three residents job points, and late in the day an event books the final
# feast, FeastSpaParam row 1 (the feast
# record's request bytes at 142,986): its evening (week_feast_script.txt)
# holds scene 3 on the feast hall, map 220, cast from the three best workers
# (the feast's cast ids at 142,952), clears the request, and the second cat
# roll follows the day (roll.png at frame 1200) before the save question.
set(WEEK_EVENING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(FEAST_REQUESTS 142986)

# The day's script, the frames of its save question and of the next
# morning, and its extra dump, for the days that hold an evening event.
macro(evening_day_run day dir)
  if(${day} EQUAL 3)
    set(script ${WEEK_EVENING_DIR}/week_party_script.txt)
    set(question 1100)
    set(morning 1400)
    set(dumps --dump-save 900:${dir}/evening.sav)
  elseif(${day} EQUAL 7)
    set(script ${WEEK_EVENING_DIR}/week_feast_script.txt)
    set(question 1500)
    set(morning 1800)
    set(dumps --dump-save 900:${dir}/evening.sav)
  endif()
endmacro()

# An evening's scene: many colours and no day dial.
function(expect_evening_scene png)
  picture_probe(whole ${png})
  picture_probe(dial ${png} RECT 400,0,480,75 MATCH F8E490,24)
  if(whole_colours LESS 16 OR NOT dial_match EQUAL 0)
    message(FATAL_ERROR "${png}: ${whole_colours} colours, ${dial_match} pixels of a day dial")
  endif()
endfunction()

# The party: the village at night under the party's scene, its three drawn
# cats in a row (the cats' yellow in each third of the row).
function(expect_party_picture png)
  expect_evening_scene(${png})
  foreach(rect 100,110,180,210 180,110,270,210 270,110,360,210)
    picture_probe(cat ${png} RECT ${rect} MATCH F0E040,60)
    if(cat_match LESS 800)
      message(FATAL_ERROR "${png}: ${cat_match} pixels of a cat in ${rect}, not one of the party's cats")
    endif()
  endforeach()
endfunction()

# The final feast: the hall's evening set, its table glowing under the
# lanterns' light and the lantern trees round it, and the three best
# workers (their lantern-lit brown, wherever the shuffle put them) before
# the table.
function(expect_feast_picture png)
  expect_evening_scene(${png})
  picture_probe(table ${png} RECT 140,10,340,150 MATCH FFDB7B,40)
  picture_probe(lanterns ${png} RECT 0,20,480,190 MATCH 4A7118,30)
  picture_probe(cats ${png} RECT 60,105,440,215 MATCH 632808,24)
  if(table_match LESS 15000 OR lanterns_match LESS 2000 OR cats_match LESS 3000)
    message(FATAL_ERROR "${png}: ${table_match} pixels of the lit table, ${lanterns_match} of the lantern trees "
                        "and ${cats_match} of the feast's cats")
  endif()
endfunction()

# The cat roll: the thanks rising in white over its paw-print picture.
function(expect_roll_picture png)
  picture_probe(ground ${png} MATCH F7E3C6,12)
  picture_probe(paws ${png} MATCH DEAE84,24)
  picture_probe(thanks ${png} RECT 30,140,300,272 MATCH FFFFFF,8)
  if(ground_match LESS 50000 OR paws_match LESS 8000 OR thanks_match LESS 300)
    message(FATAL_ERROR "${png}: ${ground_match} pixels of the roll's picture, ${paws_match} of its paws and "
                        "${thanks_match} of its white thanks")
  endif()
endfunction()

function(evening_day_checks day dir prompt)
  math(EXPR lived "${day} - 1")
  expect_le(${WORK}/day${day}.sav 96748 4 ${lived} "the days lived before day ${day}")
  read_le(scheduled ${WORK}/day${day}.sav 142894 1)
  read_le(held ${prompt} 142892 2)
  read_le(after ${prompt} 142894 1)
  read_le(feast ${prompt} ${FEAST_REQUESTS} 2)
  set(planned 0)
  if(day EQUAL 3)
    set(planned 1)
  endif()
  set(want 1)
  if(day LESS 3)
    set(want 0)
  endif()
  if(NOT scheduled EQUAL planned OR NOT held EQUAL want OR NOT after EQUAL 0 OR NOT feast EQUAL 0)
    message(FATAL_ERROR "day ${day}: party 0 scheduled ${scheduled} in the morning, held ${held} (${want} wanted) "
                        "and scheduled ${after} after the day; feast requests ${feast} after it")
  endif()
  if(day EQUAL 3)
    # Held during phase 2 (93,862) with its cast drawn from the three
    # resident cats.
    expect_le(${dir}/evening.sav 93862 1 2 "the phase during the party")
    read_le(cast ${dir}/evening.sav 142920 2)
    read_le(fourth ${dir}/evening.sav 142926 2)
    if(cast EQUAL 65535 OR NOT fourth EQUAL 65535)
      message(FATAL_ERROR "day 3: the party's cast ${cast} .. ${fourth}")
    endif()
    expect_party_picture(${dir}/evening.png)
  elseif(day EQUAL 7)
    # Not requested in the morning; requested (row 1) while it is held in
    # phase 2 with three best workers among its first ten places.
    expect_le(${WORK}/day7.sav ${FEAST_REQUESTS} 2 0 "the feast requests on the seventh morning")
    expect_le(${dir}/evening.sav ${FEAST_REQUESTS} 2 256 "the feast requests during the feast")
    expect_le(${dir}/evening.sav 93862 1 2 "the phase during the feast")
    set(cast "")
    foreach(place RANGE 15)
      math(EXPR at "142952 + 2 * ${place}")
      read_le(id ${dir}/evening.sav ${at} 2)
      if(NOT id EQUAL 65535)
        list(APPEND cast ${place}:${id})
      endif()
    endforeach()
    list(SORT cast)
    string(REGEX REPLACE "[0-9]+:" "" ids "${cast}")
    list(SORT ids)
    if(NOT ids STREQUAL "2130;2140;3012" OR cast MATCHES "1[0-5]:")
      message(FATAL_ERROR "day 7: the feast's cast (place:id) ${cast}, not the three best workers in places 0..9")
    endif()
    expect_feast_picture(${dir}/evening.png)
    expect_roll_picture(${dir}/roll.png)
  endif()
endfunction()
