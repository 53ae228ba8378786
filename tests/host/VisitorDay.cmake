# A saved village with one card in its album, continued from the title at a
# day's end (phase 3), chooses that card's village as today's visitor. The
# card is written by tools/villagecard; the slot is a named new game's image
# (dumped at frame 1,419 of title_new_game_script.txt) with the card put at
# album card 0 (146,168) and phase 3 set; the save image is dumped after the
# day start.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DVILLAGECARD=... -DWORK=... -DNEW_GAME_IMAGES=... -DSCRIPT=... -P VisitorDay.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/ms0)
copy_new_game_image(1419 ${WORK}/new.sav)
file(WRITE ${WORK}/card.txt "# Another player's village.\nid 0102030405060708090a0b0c0d0e0f10\ntick 63840000000000000\n"
           "player Mirabel\nvillage Hollow\ncounted 12\nexperience 4000\nexchanges 4\nexchange_day 700000\n")
execute_process(COMMAND ${VILLAGECARD} ${WORK}/card.txt ${WORK}/visitor.card RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "villagecard: ${err}")
endif()
# Day 2 over (phase 3 at 93,862): continuing starts the next day.
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${WORK}/new.sav\nday 2\nset 93862 u8 3\nput 146168 ${WORK}/visitor.card\n")
execute_process(COMMAND ${SAVESLOT} ${WORK}/slot.txt ${WORK}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "saveslot: ${err}")
endif()
execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames 701 --memstick ${WORK}/ms0
                        --script ${SCRIPT} --dump-save 700:${WORK}/day.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: 701 frames" OR NOT EXISTS ${WORK}/day.sav)
  message(FATAL_ERROR "lumitara ended with ${ran}:\n${out}\n${err}")
endif()

set(day ${WORK}/day.sav)
expect_le(${day} 93860 4 2 "day and phase after the day start (day 2, phase 0)")
# Visitor slot 0 holds album card 0, the others none (slots at 238,288).
expect_le(${day} 238288 2 0 "visitor slot 0")
expect_le(${day} 238296 2 65535 "visitor slot 1")
expect_le(${day} 238304 2 65535 "visitor slot 2")
# Today's history row (238,320) holds the card's first 32 bytes; the album
# card itself is as it was put.
file(READ ${WORK}/visitor.card card HEX)
string(SUBSTRING ${card} 0 64 head)
file(READ ${day} history OFFSET 238320 LIMIT 32 HEX)
if(NOT history STREQUAL head)
  message(FATAL_ERROR "today's visitor history: ${history}, not the card's ${head}")
endif()
file(READ ${day} stored OFFSET 146168 LIMIT 912 HEX)
if(NOT stored STREQUAL card)
  message(FATAL_ERROR "album card 0 changed over the day start")
endif()
