# Reads of a save image the game dumped (--dump-save), by offset.

# The little-endian value of size bytes at offset of a dumped image.
function(read_le var image offset size)
  file(READ ${image} hex OFFSET ${offset} LIMIT ${size} HEX)
  set(value "")
  math(EXPR last "${size} - 1")
  foreach(i RANGE 0 ${last})
    math(EXPR at "2 * ${i}")
    string(SUBSTRING ${hex} ${at} 2 byte)
    set(value "${byte}${value}")
  endforeach()
  math(EXPR value "0x${value}")
  set(${var} ${value} PARENT_SCOPE)
endfunction()
# Ends the script unless the value is expected, naming what it is.
function(expect_le image offset size expected what)
  read_le(value ${image} ${offset} ${size})
  if(NOT value EQUAL expected)
    message(FATAL_ERROR "${what}: ${value}, not ${expected}")
  endif()
endfunction()

# The offset of cat id's roster record in the image: 300 records of 192
# bytes from 9,760, each with its id (s32) at +0.
function(cat_record var image id)
  foreach(i RANGE 0 299)
    math(EXPR at "9760 + 192 * ${i}")
    read_le(found ${image} ${at} 4)
    if(found EQUAL id)
      set(${var} ${at} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no roster record of cat ${id} in ${image}")
endfunction()
