# The title's data install on the sample disc, as a player goes through it:
#   1. on an empty stick (title_install_script.txt): install-question.png and
#      install-notice.png, the question and the notice before the copy, each
#      its text panel; install-progress.png,
#      the bar part filled at the copy's half way with its percent and time
#      left; install-done.png, the closing notice's three lines over it;
#      install-back.png, the title menu. The stick then holds the disc's
#      archive data byte for byte and the key record beside it, and the game
#      data (dumped after the menu is back) has the installed-data switch on.
#   2. on that stick, with the dumped image laid out as its save by the
#      save-slot writer (title_installed_script.txt): the automatic load
#      turns the installed data on, the disc is taken out, and the gallery's
#      picture still comes (installed-picture.png: its sky centred), read
#      from the stick's copy; the options show the switch
#      (installed-options.png) and the game data dumped after them records
#      that the device reads the copy. The same road on the same save
#      without the copy shows no picture while the disc is out.
#   3. on an empty stick, stopped half way (title_install_stop_script.txt):
#      install-stop-question.png, the question with the cursor on "no";
#      install-stopped.png, its one-line notice; nothing left on the stick.
#   4. on a write-protected stick (title_install_read_only_script.txt):
#      install-read-only.png, the two-line notice; install-read-only-back.png,
#      the title menu; the stick as it was.
#   cmake -DLUMITARA=... -DSAVESLOT=... -DIMAGE=... -DDISC=... -DWORK=... -DSCRIPTS=... -P TitleInstall.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PictureChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cmake)
file(REMOVE_RECURSE ${WORK})
set(copy_folder PSP/SAVEDATA/QVRT17302DATAINSTALL)
# The settings' installed-data byte in a dumped image (section 4, byte 3).
set(installed_byte 129679)

# Runs the game in folder run on its stick with a script; ARGS adds options.
function(play run script frames)
  file(MAKE_DIRECTORY ${WORK}/${run}/ms0)
  execute_process(COMMAND ${LUMITARA} ${GAME_RUN} --frames ${frames} --memstick
                          ${WORK}/${run}/ms0 --script ${SCRIPTS}/${script} ${ARGN}
                  WORKING_DIRECTORY ${WORK}/${run} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0 OR NOT out MATCHES "lumitara: ${frames} frames")
    message(FATAL_ERROR "lumitara (${script}) ended with ${ran}:\n${out}\n${err}")
  endif()
endfunction()

function(expect_title_menu png)
  picture_probe(menu ${png} RECT 140,128,340,156 MATCH 3060B0,40)
  if(menu_match LESS 4000)
    message(FATAL_ERROR "${png} shows no title menu: ${menu_match} pixels of the focused plate")
  endif()
endfunction()

# 1. The install on an empty stick.
play(install title_install_script.txt 880 --dump-save 870:${WORK}/install/image.sav)
set(shots ${WORK}/install)
expect_text_panel(${shots}/install-question.png 240 110 3)
expect_text_panel(${shots}/install-notice.png 240 136 1)
# The bar (340 by 16 pixels from 70,140) filled between a fifth and four
# fifths, its percent under its left end, the time left under its right.
picture_probe(bar ${shots}/install-progress.png RECT 70,140,410,156 MATCH 60C080,30)
if(bar_match LESS 1100 OR bar_match GREATER 4400 OR bar_x GREATER 240)
  message(FATAL_ERROR "install-progress.png: the bar holds ${bar_match} filled pixels around x ${bar_x}")
endif()
expect_readable(${shots}/install-progress.png 100,164,160,184 340,164,410,184)
expect_text_panel(${shots}/install-done.png 240 136 3)
expect_title_menu(${shots}/install-back.png)
set(copy ${shots}/ms0/${copy_folder})
file(SHA256 ${DISC}/PSP_GAME/USRDIR/LUMITARA.BND disc_data)
file(SHA256 ${copy}/LUMITARA.DBN copied)
if(NOT disc_data STREQUAL copied)
  message(FATAL_ERROR "the installed copy differs from the disc's archive data")
endif()
file(READ ${copy}/PARAM.SFO record)
if(NOT record MATCHES "^LUMITARA INSTALL KEY [0-9A-F]+\n$")
  message(FATAL_ERROR "the copy's key record reads: ${record}")
endif()
expect_le(${shots}/image.sav ${installed_byte} 1 1 "the installed-data switch after the install")

# 2. The next start on that stick reads the copy, also with the disc out.
file(MAKE_DIRECTORY ${WORK}/installed ${WORK}/disc-only)
file(WRITE ${WORK}/slot.txt "slot 0\nimage ${shots}/image.sav\nplayer Tama\nday 1\n")
file(COPY ${shots}/ms0 DESTINATION ${WORK}/installed)
file(MAKE_DIRECTORY ${WORK}/disc-only/ms0)
foreach(run installed disc-only)
  execute_process(COMMAND ${SAVESLOT} ${WORK}/slot.txt ${WORK}/${run}/ms0 RESULT_VARIABLE wrote ERROR_VARIABLE err)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "saveslot: ${err}")
  endif()
  play(${run} title_installed_script.txt 910 --dump-save 905:${WORK}/${run}/image.sav)
endforeach()
expect_le(${WORK}/installed/image.sav ${installed_byte} 1 1 "the installed-data switch with the copy")
expect_le(${WORK}/disc-only/image.sav ${installed_byte} 1 0 "the installed-data switch without a copy")
expect_readable(${WORK}/installed/installed-options.png 24,140,224,160 300,140,400,160)
picture_probe(sky ${WORK}/installed/installed-picture.png RECT 180,80,300,190 MATCH 80B0E8,30)
if(sky_match LESS 2000 OR sky_x LESS 238 OR sky_x GREATER 242)
  message(FATAL_ERROR "installed-picture.png: ${sky_match} sky pixels centred at ${sky_x}")
endif()
picture_probe(none ${WORK}/disc-only/installed-picture.png RECT 180,80,300,190 MATCH 80B0E8,30)
if(none_match GREATER 100)
  message(FATAL_ERROR "without the copy the picture came with the disc out (${none_match} sky pixels)")
endif()

# 3. Stopped half way: the question over the hidden progress, then its notice.
play(stop title_install_stop_script.txt 850)
expect_text_panel(${WORK}/stop/install-stop-question.png 240 110 3 CURSOR 1)
expect_text_panel(${WORK}/stop/install-stopped.png 240 136 1)
foreach(name LUMITARA.DBN PARAM.SFO)
  if(EXISTS ${WORK}/stop/ms0/${copy_folder}/${name})
    message(FATAL_ERROR "the stopped install left ${name} on the stick")
  endif()
endforeach()

# 4. A write-protected stick: the notice, the menu, nothing written.
play(read-only title_install_read_only_script.txt 790 --memstick-read-only)
expect_text_panel(${WORK}/read-only/install-read-only.png 240 136 2)
expect_title_menu(${WORK}/read-only/install-read-only-back.png)
file(GLOB written ${WORK}/read-only/ms0/*)
if(written)
  message(FATAL_ERROR "the write-protected stick was written: ${written}")
endif()
