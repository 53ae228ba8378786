# The week's evening events (WeekOfPlay.cmake calls these from its day loop
# with the day and its folder). From its start the third day plans evening
# party 0 (the evening party list's entry 0 at 142,888: s32 id, u16 times
# held, u8 scheduled); its evening plays the party's scene 2 in the running
# village with the drawn cast (cast ids at 142,920), photographed at frame
# 900 of week_party_script.txt, and counts it held once.
set(WEEK_EVENING_DIR ${CMAKE_CURRENT_LIST_DIR})

# The day's script, the frames of its save question and of the next
# morning, and its extra dumps, for the days that hold an evening event.
macro(evening_day_run day dir)
  if(${day} EQUAL 3)
    set(script ${WEEK_EVENING_DIR}/week_party_script.txt)
    set(question 1100)
    set(morning 1400)
    set(dumps --dump-save 900:${dir}/party.sav)
  endif()
endmacro()

# The party's picture: the village at night under the party's scene, with
# its three drawn cats standing in a row (the cats' yellow in each third
# of the row) and no day dial.
function(expect_party_picture png)
  picture_probe(whole ${png})
  picture_probe(dial ${png} RECT 400,0,480,75 MATCH F8E490,24)
  if(whole_colours LESS 16 OR NOT dial_match EQUAL 0)
    message(FATAL_ERROR "${png}: ${whole_colours} colours, ${dial_match} pixels of a day dial")
  endif()
  foreach(rect 100,110,180,210 180,110,270,210 270,110,360,210)
    picture_probe(cat ${png} RECT ${rect} MATCH F0E040,60)
    if(cat_match LESS 800)
      message(FATAL_ERROR "${png}: ${cat_match} pixels of a cat in ${rect}, not one of the party's cats")
    endif()
  endforeach()
endfunction()

function(evening_day_checks day dir prompt morning)
  read_le(scheduled ${WORK}/day${day}.sav 142894 1)
  read_le(held ${prompt} 142892 2)
  read_le(after ${prompt} 142894 1)
  if(day EQUAL 3)
    # Planned from the day's start, held once in its evening during phase
    # 2 (93,862) with its cast drawn from the three resident cats.
    expect_le(${dir}/party.sav 93862 1 2 "the phase during the party")
    read_le(cast ${dir}/party.sav 142920 2)
    read_le(fourth ${dir}/party.sav 142926 2)
    if(NOT scheduled EQUAL 1 OR NOT held EQUAL 1 OR NOT after EQUAL 0 OR cast EQUAL 65535
       OR NOT fourth EQUAL 65535)
      message(FATAL_ERROR "day 3: party 0 scheduled ${scheduled} in the morning, held ${held} and scheduled "
                          "${after} after the day, cast ${cast} .. ${fourth}")
    endif()
    expect_party_picture(${dir}/party.png)
  else()
    if(day LESS 3)
      set(want 0)
    else()
      set(want 1)
    endif()
    if(NOT scheduled EQUAL 0 OR NOT held EQUAL want OR NOT after EQUAL 0)
      message(FATAL_ERROR "day ${day}: party 0 scheduled ${scheduled} in the morning, held ${held} and "
                          "scheduled ${after} after the day (held ${want} wanted)")
    endif()
  endif()
endfunction()
