# The quest board's pictures (include after PictureChecks.cmake).

# The board's list: plate 0 (the quest to take) red with its light name,
# plates 1 .. OPEN - 1 paper with a dark name, the rest of the six empty.
function(expect_board png open)
  foreach(plate RANGE 5)
    math(EXPR top "62 + 26 * ${plate}")
    math(EXPR bottom "${top} + 24")
    picture_probe(red ${png} RECT 76,${top},404,${bottom} MATCH B83028,28)
    if(plate EQUAL 0)
      picture_probe(name ${png} RECT 86,${top},394,${bottom} MATCH FFFFFF,30)
      if(red_match LESS 5000 OR name_match LESS 60)
        message(FATAL_ERROR "${png}: the first plate is no red plate with its quest's name: ${red_match} red, "
                            "${name_match} name pixels")
      endif()
      continue()
    endif()
    picture_probe(paper ${png} RECT 76,${top},404,${bottom} MATCH F7E7C6,20)
    picture_probe(name ${png} RECT 86,${top},394,${bottom} MATCH 31201C,30)
    if(red_match GREATER 20 OR paper_match LESS 3000)
      message(FATAL_ERROR "${png}: plate ${plate} is no paper plate: ${paper_match} paper, ${red_match} red pixels")
    endif()
    if(plate LESS open AND (name_match LESS 120 OR name_x LESS 110))
      message(FATAL_ERROR "${png}: plate ${plate} of ${open} open quests shows no name (${name_match} pixels)")
    elseif(NOT plate LESS open AND (name_match GREATER 80 OR NOT name_x LESS 104))
      message(FATAL_ERROR "${png}: plate ${plate} is not empty with ${open} open quests (${name_match} pixels)")
    endif()
  endforeach()
endfunction()
