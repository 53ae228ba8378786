# The sample disc's item shop stock as a dumped save image holds it: the
# day's offers are five s32 ItemShop row ids at 79,056 (ImageBytes.cmake).

# The sample's ItemShop rows: row id, part, price.
set(item_shop_offers 0:6322:150 1:6323:300 2:6324:800 3:6325:200 4:6326:500 10:6320:3000 11:6321:60000
                     12:6327:1200 13:6328:8000 14:6329:20000)

# The five offers of IMAGE in slot order, as part:price.
function(item_shop_slots var image)
  set(slots "")
  foreach(slot RANGE 4)
    math(EXPR at "79056 + 4 * ${slot}")
    read_le(row ${image} ${at} 4)
    set(found "")
    foreach(offer ${item_shop_offers})
      string(REPLACE ":" ";" offer ${offer})
      list(GET offer 0 id)
      if(id EQUAL row)
        list(GET offer 1 part)
        list(GET offer 2 price)
        set(found ${part}:${price})
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${image}: stock slot ${slot} holds ${row}, no row of the item shop")
    endif()
    list(APPEND slots ${found})
  endforeach()
  set(${var} ${slots} PARENT_SCOPE)
endfunction()
