# The host executable itself, run headless on the sample disc with the virtual
# clock: a bounded run ends with exit code 0 and says how many frames ran.
set(host_test_ms ${CMAKE_CURRENT_BINARY_DIR}/host_test_ms0)
set(host_test_dir ${CMAKE_CURRENT_SOURCE_DIR}/host)
# The fixture host_new_game: the named new game of title_new_game_script.txt
# played once. The checks that continue that game from a slot take its save
# images from there (NEW_GAME_IMAGES and copy_new_game_image of GameRun.cmake;
# in process NewGameImage.h) and name the fixture in FIXTURES_REQUIRED, so
# ctest plays it first.
set(host_new_game ${CMAKE_CURRENT_BINARY_DIR}/host_test_new_game)
add_test(NAME host.ANamedNewGameLeavesItsImagesForTheChecksThatContinueIt
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DWORK=${host_new_game}
                 -DNEW_GAME=${host_test_dir}/title_new_game_script.txt -P ${host_test_dir}/NewGameImages.cmake)
set_tests_properties(host.ANamedNewGameLeavesItsImagesForTheChecksThatContinueIt PROPERTIES
                     FIXTURES_SETUP host_new_game)
# A check that takes long: SECONDS is its CPU time in the check build on one
# engine thread (about its time on a quiet machine). ctest starts the costly
# checks first, so that on a clean clone, with no timings of its own yet,
# they do not run last and alone; the timeout is ten times that (300 s at
# least), room for a machine loaded at several times its cores.
function(host_check_takes test seconds)
  math(EXPR timeout "${seconds} * 10")
  if(timeout LESS 300)
    set(timeout 300)
  endif()
  set_tests_properties(${test} PROPERTIES COST ${seconds} TIMEOUT ${timeout})
endfunction()
add_test(NAME host.RunsBoundedFramesHeadless
         COMMAND lumitara --headless --frames 12 --virtual-clock --memstick ${host_test_ms})
set_tests_properties(host.RunsBoundedFramesHeadless PROPERTIES PASS_REGULAR_EXPRESSION "lumitara: 12 frames")
add_test(NAME host.ScriptEventsReachTheirModules
         COMMAND lumitara --headless --frames 8 --virtual-clock --memstick ${host_test_ms}
                 --script ${host_test_dir}/sample_script.txt)
set_tests_properties(host.ScriptEventsReachTheirModules PROPERTIES
                     PASS_REGULAR_EXPRESSION "lumitara: 8 frames"
                     FAIL_REGULAR_EXPRESSION "bad arguments|unknown verb")
# Host settings that cannot do what they ask end the run before it starts,
# naming the setting: an unknown script verb or bad arguments, a folder as
# the script, and pictures or dumps to a folder that is not there.
foreach(refusal
        "UnknownScriptVerb;--script|${host_test_dir}/unknown_verb_script.txt;script line 3: unknown verb 'jump'"
        "BadScriptArguments;--script|${host_test_dir}/bad_arguments_script.txt;script line 3: bad arguments to 'press'"
        "FolderAsScript;--script|${host_test_dir};is a folder, not a script"
        "ScreenshotToNoFolder;--screenshot-at|4:/no/such/folder/shot.png;--screenshot-at: cannot write /no/such/folder"
        "SaveDumpToNoFolder;--dump-save|4:/no/such/folder/save.bin;--dump-save: cannot write /no/such/folder"
        "ScriptScreenshotToAFolder;--script|${host_test_dir}/screenshot_to_folder_script.txt;script line 2: /tmp is a folder")
  list(GET refusal 0 name)
  list(GET refusal 1 args)
  list(GET refusal 2 expect)
  add_test(NAME host.Refuses${name}
           COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara>
                   "-DARGS=--headless|--frames|8|--virtual-clock|--memstick|${host_test_ms}|${args}"
                   "-DEXPECT=${expect}" -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ExpectRefusal.cmake)
endforeach()
# A damaged disc ends the run non-zero within a bounded number of frames,
# naming the file the game cannot go on without: each of the archive's files
# removed, halved or flipped where it is read, and the resident tables, the
# title's layouts and the main font removed, cut or flipped inside it, and a
# disc image with a flipped byte.
foreach(case LUMITARA.BHD:removed LUMITARA.BHD:halved LUMITARA.BHD:flipped:4 LUMITARA.BND:removed
        LUMITARA.BND:halved LUMITARA.FAT:removed LUMITARA.FAT:halved LUMITARA.FAT:flipped:20
        Param/ResidentParam.bnd:removed Param/ResidentParam.bnd:halved Param/ResidentParam.bnd:flipped:16
        menu/Drb/Title.drb:removed menu/Drb/Title.drb:halved menu/Drb/Title.drb:flipped
        font/MainFont.bnd:removed font/MainFont.bnd:halved font/MainFont.bnd:flipped:16 ISO:flipped:4)
  string(REGEX REPLACE "[/.:]" "_" name "${case}")
  add_test(NAME host.DamagedDiscNames_${name}
           COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DDISCARCHIVE=$<TARGET_FILE:discarchive>
                   -DDISC=${CMAKE_BINARY_DIR}/disc -DGAME=${CMAKE_BINARY_DIR}/sample_game -DCASE=${case}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_damaged_${name}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/host/DamagedDisc.cmake)
endforeach()
# A save dump asked for while there is no game data ends the run the same way.
add_test(NAME host.RefusesASaveDumpWithoutGameData
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara>
                 "-DARGS=--headless|--frames|8|--virtual-clock|--memstick|${host_test_ms}|--dump-save|3:${CMAKE_CURRENT_BINARY_DIR}/host_test_no_save.bin"
                 "-DEXPECT=--dump-save: frame 3: no game data" -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ExpectRefusal.cmake)
add_test(NAME host.RefusesABadScript
         COMMAND lumitara --headless --frames 8 --memstick ${host_test_ms} --script ${host_test_dir}/HostOptionsTest.cpp)
set_tests_properties(host.RefusesABadScript PROPERTIES WILL_FAIL TRUE)
add_test(NAME host.RefusesAMissingDisc COMMAND lumitara --headless --frames 1 /no/such/disc)
set_tests_properties(host.RefusesAMissingDisc PROPERTIES WILL_FAIL TRUE)
# A folder that is no game disc (this one has no PSP_GAME/USRDIR) is refused
# as a missing disc is, and a file that is no image too, with libcdio's
# complaint naming the file.
add_test(NAME host.RefusesAFolderWithoutTheGameFolder
         COMMAND lumitara --headless --frames 1 --memstick ${host_test_ms} ${host_test_dir})
set_tests_properties(host.RefusesAFolderWithoutTheGameFolder PROPERTIES
                     PASS_REGULAR_EXPRESSION "lumitara: no disc at" FAIL_REGULAR_EXPRESSION "frames|archive")
add_test(NAME host.RefusesAFileThatIsNoImage
         COMMAND lumitara --headless --frames 1 --memstick ${host_test_ms} ${host_test_dir}/sample_script.txt)
set_tests_properties(host.RefusesAFileThatIsNoImage PROPERTIES
                     PASS_REGULAR_EXPRESSION "umd: [^\n]*sample_script.txt: .*lumitara: no disc at"
                     FAIL_REGULAR_EXPRESSION "\\+\\+ WARN|frames")
add_test(NAME host.RefusesABadInstallKey
         COMMAND lumitara --headless --frames 1 --memstick ${host_test_ms} --install-key 12345)
set_tests_properties(host.RefusesABadInstallKey PROPERTIES WILL_FAIL TRUE)
add_test(NAME host.DumpsAGameFileReadThroughTheLoader
         COMMAND lumitara --headless --frames 2 --virtual-clock --memstick ${host_test_ms}
                 --dump-file game:/font/jis2ucs.bin:${CMAKE_CURRENT_BINARY_DIR}/host_test_jis2ucs.bin)
set_tests_properties(host.DumpsAGameFileReadThroughTheLoader PROPERTIES
                     PASS_REGULAR_EXPRESSION "dumped game:/font/jis2ucs.bin \\(65536 bytes\\).*lumitara: 2 frames")
# The model viewer draws the sample object (a missing light row, model or a
# refused image would say so on stderr).
add_test(NAME host.ViewsTheSampleObject
         COMMAND lumitara --headless --frames 31 --virtual-clock --skip-unseen --ge-threads 1
                 --memstick ${host_test_ms} --view-model game:/model/obj/o000100.bnd --view-time 0.5
                 --screenshot-at 30:${CMAKE_CURRENT_BINARY_DIR}/host_test_view_model.png)
set_tests_properties(host.ViewsTheSampleObject PROPERTIES PASS_REGULAR_EXPRESSION "lumitara: 31 frames"
                     FAIL_REGULAR_EXPRESSION "view-model:|flver:")
# The viewer plays the sample character's walk on its model: the pictures at
# frames 1 and 20 differ with the motion and are the same without it.
add_test(NAME host.ViewsTheSampleCharacterWalking
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_view_motion
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ViewMotion.cmake)
# The map viewer drops a body over the sample village's flat ground: it comes
# to rest on it (height 0) within four seconds.
add_test(NAME host.DropsABodyOntoTheSampleVillage
         COMMAND lumitara --headless --frames 120 --virtual-clock --skip-unseen --ge-threads 1
                 --memstick ${host_test_ms} --view-map m0100 --view-drop 5,5)
set_tests_properties(host.DropsABodyOntoTheSampleVillage PROPERTIES
                     PASS_REGULAR_EXPRESSION "view-drop: 4 hit parts\n.*view-drop: y=-?0\\.00[0-9]* resting=1\nlumitara: 120 frames"
                     FAIL_REGULAR_EXPRESSION "view-map: no|view-drop: no|refused")
# The map viewer draws the sample village from its map camera.
add_test(NAME host.ViewsTheSampleVillageFromItsMapCamera
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_view_map
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ViewMap.cmake)
# The game in process on the sample disc (each run is a death test: the game
# ends its own process).
# The HUD run reads its pictures back.
set(VillageRunTest_DEPS tool_image)
cmake_language(DEFER CALL add_dependencies test_host_VillageRunTest sample_disc)
cmake_language(DEFER CALL add_dependencies test_host_QuestRunTest sample_disc)
cmake_language(DEFER CALL add_dependencies test_host_QuestCombatTest sample_disc)
cmake_language(DEFER CALL add_dependencies test_host_QuestCompanionsTest sample_disc)
cmake_language(DEFER CALL add_dependencies test_host_QuestReactionsTest sample_disc)
# The sample quest's first fight from the side: the enemy standing, knocked
# out and back on its feet after its respawn.
add_test(NAME host.TheSampleQuestsFirstEnemyFallsAndStandsAgainAtItsSpawnPoint
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_combat
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_combat_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestCombat.cmake)
# The defeat quest's HUD counter rising as the enemies it asks for fall.
add_test(NAME host.TheDefeatQuestsCounterRisesAsItsEnemiesFall
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_defeats
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_defeats_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestDefeats.cmake)
# A quest pickup's item banner with the item's name in its band.
add_test(NAME host.TheSampleQuestsPickupShowsItsItemBannerInItsBand
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_banner
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_banner_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestBanner.cmake)
# The headless boot's pictures, read back: the loading screen shows early.
set(HeadlessLoadingTest_DEPS tool_image)
cmake_language(DEFER CALL target_compile_definitions test_host_HeadlessLoadingTest PRIVATE
               LUMITARA_EXE="$<TARGET_FILE:lumitara>")
cmake_language(DEFER CALL add_dependencies test_host_HeadlessLoadingTest lumitara sample_disc)
# The sample village resumed from the title at two times of day, the slots
# laid out by the save-slot writer from an image the game dumps; the pictures
# read back.
set(VillageDuskTest_DEPS tool_image tool_saveslot)
cmake_language(DEFER CALL target_compile_definitions test_host_VillageDuskTest PRIVATE
               LUMITARA_EXE="$<TARGET_FILE:lumitara>" LUMITARA_NEW_GAME_IMAGES="${host_new_game}")
set(VillageDuskTest_PROPERTIES FIXTURES_REQUIRED host_new_game)
cmake_language(DEFER CALL add_dependencies test_host_VillageDuskTest lumitara sample_disc)
# The quest road in process: the member screen's departure writes the party
# record and the saved parties and requests the quest field.
set(QuestRoundTest_DEPS tool_saveslot)
cmake_language(DEFER CALL target_compile_definitions test_host_QuestRoundTest PRIVATE
               LUMITARA_NEW_GAME_IMAGES="${host_new_game}")
set(QuestRoundTest_PROPERTIES FIXTURES_REQUIRED host_new_game)
cmake_language(DEFER CALL add_dependencies test_host_QuestRoundTest sample_disc)
# The race's start boost on the local rider and its pig, in process on the
# slot of the race's screens check.
set(PigRaceScreensTest_DEPS tool_saveslot)
cmake_language(DEFER CALL target_compile_definitions test_host_PigRaceScreensTest PRIVATE
               LUMITARA_NEW_GAME_IMAGES="${host_new_game}")
set(PigRaceScreensTest_PROPERTIES FIXTURES_REQUIRED host_new_game)
cmake_language(DEFER CALL add_dependencies test_host_PigRaceScreensTest sample_disc)
# The front end's notice and logos on the sample disc, START skipping the
# second logo. The picture checks read the pictures with tools/image.
add_test(NAME host.TheFrontEndShowsTheNoticeAndBothLogos
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_title_front
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/title_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/TitleFront.cmake)
# The title on the sample disc through a named new game to day 1.
add_test(NAME host.TheTitleAndANamedNewGameStartDayOne
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_title_new_game
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/title_new_game_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/TitleNewGame.cmake)
# The title's options (a level down, then discarded) and its gallery (a
# picture, the staff roll), each picture read for what it shows.
add_test(NAME host.TheTitlesOptionsDiscardALevelAndTheGalleryShowsAPictureAndTheStaffRoll
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_title_extras
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/title_extras_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/TitleExtras.cmake)
# Standby and suspend on the frame before a blocking load: the run goes on
# once the script's resume comes, to day 1 in the village.
add_test(NAME host.APowerEventBeforeABlockingLoadStillLetsTheRunGoOn
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_power_wait
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/power_wait_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/PowerWait.cmake)
# The title's data install: its progress and end, the next start reading
# the installed copy with the disc out, a stop half way and a
# write-protected stick.
add_test(NAME host.TheTitleInstallsTheDataAndTheNextStartReadsTheCopy
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DDISC=${CMAKE_BINARY_DIR}/disc
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_title_install
                 -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/host
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/TitleInstall.cmake)
# The title's screens over its plates: the data transfer on its own ground,
# the empty save list and the downloadable content saying why, the preset
# start's solid question that cross answers.
add_test(NAME host.TheTitlesScreensStandOverItsPlatesAndSayWhyTheyEnd
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_title_screens
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/title_screens_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/TitleScreens.cmake)
# The new game's preset start against the plain one, each into the village
# with the status panel open.
add_test(NAME host.APresetStartOpensTheVillageWithThePresetsMoneyAndGallery
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_preset_start
                 -DPRESET=${CMAKE_CURRENT_SOURCE_DIR}/host/preset_start_script.txt
                 -DPLAIN=${CMAKE_CURRENT_SOURCE_DIR}/host/village_hud_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/PresetStart.cmake)
# What `make run` shows without a display: the logos, a new game and the
# village, in pictures.
add_test(NAME host.MakeRunPlaysFromTheLogosIntoTheVillage
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_make_run
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/make_run_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/MakeRun.cmake)
# The same new game lives its first day on the virtual clock and ends it.
add_test(NAME host.ANamedNewGameLivesItsFirstDayToDayTwo
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_first_day
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/first_day_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/FirstDay.cmake)
# The same new game walks the player through the sample village.
add_test(NAME host.TheStickWalksThePlayerThroughTheSampleVillage
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_walk
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_walk_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageWalk.cmake)
# The same new game walks the player east along the lane: its camera region
# turns the map camera onto the side path, and circle in its exit builds the
# village again at the second entry point.
add_test(NAME host.TheLanesRegionsTurnTheCameraAndLeadBackIntoTheVillage
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_stage
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_stage_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageStage.cmake)
# The same new game walks the player up to cat 2130 and presses circle: the
# key guide offers the talk, then the cat's balloon shows.
add_test(NAME host.WalkingUpToCat2130AndPressingCircleOpensItsTalk
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_talk
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_talk_script.txt -DFRAMES=1476
                 -DCHECK=talk -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageWalk.cmake)
# The same new game walks up to cat 2130 and presses square: the key guide
# offers the lift, the cat goes over the player's head and walks with it,
# square again puts it down in front of the player.
add_test(NAME host.SquareLiftsCat2130OverThePlayerAndPutsItDownInFront
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_lift
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_lift_script.txt -DFRAMES=1614
                 -DCHECK=lift -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageWalk.cmake)
# The same walk with the host skipping the pixels of frames nobody looks at:
# the same pictures and the same save image at the end.
add_test(NAME host.SkippingUnseenFramesKeepsThePicturesAndTheSave
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_skip_unseen
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_walk_script.txt -DFRAMES=1500
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/SkipUnseen.cmake)
# 55,600 frames, drawn only where the script takes pictures.
host_check_takes(host.ANamedNewGameLivesItsFirstDayToDayTwo 130)
# The same new game keeps the village's books on the west spot of the
# lane's walk and lives the day to its end.
add_test(NAME host.AVillageEventKeepsTheBooksAndTheDayEndsThroughItsEvent
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_books
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_books_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageBooks.cmake)
host_check_takes(host.AVillageEventKeepsTheBooksAndTheDayEndsThroughItsEvent 125)
# The quest board of a resumed village whose slot the save-slot writer opened
# ten quests in, through its list pages, a quest's two detail pages and the
# cleared tab, each picture read for what it shows.
add_test(NAME host.TheQuestBoardListsTakesAndTurnsOverTheVillagesQuests
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_board
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_board_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestBoard.cmake)
set_tests_properties(host.TheQuestBoardListsTakesAndTurnsOverTheVillagesQuests PROPERTIES FIXTURES_REQUIRED host_new_game)
# The quest road: the board's spot takes quest 1001 into the member screen,
# its saved parties, party grid and member list each read for what they
# show; the departure opens the quest field with its HUD and writes the
# saved parties back; back home the skill kitchen cooks a cat's dish.
add_test(NAME host.TheQuestRoadRunsFromTheBoardThroughTheMemberScreenAndTheFieldToTheKitchen
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_round
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_round_script.txt
                 -DITEMS=${CMAKE_SOURCE_DIR}/data/disc/Param/Resident/ItemParam.param.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestRound.cmake)
set_tests_properties(host.TheQuestRoadRunsFromTheBoardThroughTheMemberScreenAndTheFieldToTheKitchen PROPERTIES FIXTURES_REQUIRED host_new_game)
# Every quest of the sample's two boards from cat 3012's talk menu: each
# given up on START's question and then played to its clear by a party of
# a village cat, the pictures of each try read for what they show and the
# quests' cleared bytes read from the saves. Eight parts of two quests (the
# seventh of one) share the boot that lays out the new game's image.
set(board_quests_args -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot> -DIMAGE=$<TARGET_FILE:image>
                      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_board_quests -DNEW_GAME_IMAGES=${host_new_game})
add_test(NAME host.TheBoardQuestsStartFromANewGame
         COMMAND ${CMAKE_COMMAND} ${board_quests_args} -DPART=boot -P ${CMAKE_CURRENT_SOURCE_DIR}/host/BoardQuests.cmake)
set_tests_properties(host.TheBoardQuestsStartFromANewGame PROPERTIES FIXTURES_SETUP board_quests
                     FIXTURES_REQUIRED host_new_game)
foreach(part 1 2 3 4 5 6 7 8)
  add_test(NAME host.BoardQuestsPart${part}PlayFromTheirDepartureToTheirClearAndToAGiveUp
           COMMAND ${CMAKE_COMMAND} ${board_quests_args} -DPART=${part} -P ${CMAKE_CURRENT_SOURCE_DIR}/host/BoardQuests.cmake)
  set_tests_properties(host.BoardQuestsPart${part}PlayFromTheirDepartureToTheirClearAndToAGiveUp
                       PROPERTIES FIXTURES_REQUIRED board_quests)
endforeach()
# Fishing at counter 0 of map 301, reached through the village's way there
# from a resumed village whose slot holds bait; each picture read for what it
# shows.
add_test(NAME host.ThePlayerCastsAtTheFishingCounterOfMap301
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_fishing
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/fishing_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/Fishing.cmake)
set_tests_properties(host.ThePlayerCastsAtTheFishingCounterOfMap301 PROPERTIES FIXTURES_REQUIRED host_new_game)
# The sample quest from start-up: its field with the player, START's give-up
# question, and its first choice giving the quest up.
add_test(NAME host.TheSampleQuestPlaysItsFieldAndGivesUpOnStart
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_field
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_field_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestField.cmake)
# The sample quest's stage from the side: the camera on the party's start.
add_test(NAME host.TheSampleQuestsStageShowsThePartysStartFromTheSide
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_stage
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_stage_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestStage.cmake)
# The sample quest's sections: the party and only the first stretch's
# enemies once the field has faded in, then the second stretch once the
# party has walked on.
add_test(NAME host.TheSampleQuestsPartyWalksFromTheFirstStretchIntoTheSecond
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_sections
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_sections_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestSections.cmake)
# The sample quest's companions: their three suggestions offered while they
# stand, then square's order walking them on.
add_test(NAME host.TheSampleQuestsCompanionsOfferAndTakeSquaresOrder
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_companions
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_companions_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestCompanions.cmake)
# The sample quest's companions reacting to what they see: the attack goes
# for a calm enemy and keeps off a raging one, the search finds the hidden
# gathering spot and gathers it up.
add_test(NAME host.TheSampleQuestsCompanionsReactToAnEnemysTemperAndAHiddenSpot
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_reactions
                 -DATTACK=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_reactions_script.txt
                 -DSEARCH=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_reactions_spot_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestReactions.cmake)
# Layouts shown in place of the title: the gallery's group and picture pages
# and the multiplayer menu; a view of no set or no template is refused.
add_test(NAME host.TheGalleryGridAndTheMultiplayerMenuShowThroughTheLayoutView
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_view_layout
                 -DGALLERY=${CMAKE_CURRENT_SOURCE_DIR}/host/view_layout_gallery_script.txt
                 -DMULTIPLAY=${CMAKE_CURRENT_SOURCE_DIR}/host/view_layout_multiplay_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ViewLayout.cmake)
# The room list, the party plates, the item trade and the download list
# shown through the layout view with its sample party and download list.
add_test(NAME host.TheRoomListPartyPlatesTradeAndDownloadListShowThroughTheLayoutView
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_view_layout_widgets
                 -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/host -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ViewLayoutWidgets.cmake)
# In process: the gallery asks for an unlocked picture's thumbnail and puts
# it into the Title set once loaded.
cmake_language(DEFER CALL add_dependencies test_host_ViewLayoutTest sample_disc)
foreach(refusal "NoSet;Nowhere:Layout_Multiplay;--view-layout: no layout set 'Nowhere'"
        "NoTemplate;System:Layout_Nowhere;--view-layout: layout set 'System' has no template 'Layout_Nowhere'")
  list(GET refusal 0 name)
  list(GET refusal 1 view)
  list(GET refusal 2 expect)
  add_test(NAME host.RefusesALayoutViewOf${name}
           COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara>
                   "-DARGS=--headless|--frames|60|--virtual-clock|--memstick|${host_test_ms}|--view-layout|${view}"
                   "-DEXPECT=${expect}" -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ExpectRefusal.cmake)
endforeach()
# The automatic load at the title on a good, a damaged and an empty stick.
add_test(NAME host.TheTitleLoadsAGoodSaveAndRefusesADamagedOne
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_title_saves
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/title_saves_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/TitleSaves.cmake)
# Every save the title's load list shows loads or says why it cannot, on a
# stick whose system slot is missing.
add_test(NAME host.TheTitlesListLoadsEveryListedSaveOrSaysWhyNot
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_title_list_load
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/TitleListLoad.cmake)
set_tests_properties(host.TheTitlesListLoadsEveryListedSaveOrSaysWhyNot PROPERTIES FIXTURES_REQUIRED host_new_game)
# A save cut by the memory stick's removal at each write step: the title's
# list and the loaded data agree, and the other slot is kept.
add_test(NAME host.ASaveCutAtEachWriteStepIsListedAsTheSaveItHolds
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_save_cut
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/SaveCut.cmake)
set_tests_properties(host.ASaveCutAtEachWriteStepIsListedAsTheSaveItHolds PROPERTIES FIXTURES_REQUIRED host_new_game)
# The issue's end-to-end run: day 1 saved to slot 0, quit, START, Continue.
add_test(NAME host.ANewGameSavedAfterDayOneContinuesFromTheTitle
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_save_continue
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/title_save_continue_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/SaveAndContinue.cmake)
# A saved village with a second of its day left continues from the title: the
# day's end produces at the field, finishes the ranch's upgrade and commits
# the levels; the next day rolls the facilities' open flags.
add_test(NAME host.AContinuedVillageEndsItsDayWithTheFacilitiesAtWork
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_facility_day
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/title_continue_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/FacilityDay.cmake)
set_tests_properties(host.AContinuedVillageEndsItsDayWithTheFacilitiesAtWork PROPERTIES FIXTURES_REQUIRED host_new_game)
# A named new game lives seven village days, each continued with its last
# second left: every day ends through its save and go-on questions and the
# next morning's village shows; the fifth evening holds the sample dinner;
# from the fourth day's end a visitor holds a pending event talk each
# morning, whose group the morning's village events load; an album card's
# visitor stands in the village on its mornings, and the fourth day's quest
# clear is celebrated on the way back.
add_test(NAME host.ANewGameLivesAWeekOfVillageDays
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DVILLAGECARD=$<TARGET_FILE:villagecard>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_week_of_play
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/title_continue_script.txt
                 -DDINNER_SCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/week_dinner_script.txt
                 -DCELEBRATION_SCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/week_celebration_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/WeekOfPlay.cmake)
set_tests_properties(host.ANewGameLivesAWeekOfVillageDays PROPERTIES FIXTURES_REQUIRED host_new_game)
# A saved village whose day is over continues from the title: the day change
# spreads the running culture over the cats and makes the money's medal
# pending.
add_test(NAME host.AContinuedVillageStartsItsDayWithItsCultureAndMedals
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_day_rules
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/day_rules_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/DayRules.cmake)
set_tests_properties(host.AContinuedVillageStartsItsDayWithItsCultureAndMedals PROPERTIES FIXTURES_REQUIRED host_new_game)
# A saved village with one album card, continued at a day's end, has that
# card's village as today's visitor.
add_test(NAME host.AContinuedDayChoosesTheAlbumsCardAsTodaysVisitor
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DVILLAGECARD=$<TARGET_FILE:villagecard> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_visitor_day
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/title_continue_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VisitorDay.cmake)
set_tests_properties(host.AContinuedDayChoosesTheAlbumsCardAsTodaysVisitor PROPERTIES FIXTURES_REQUIRED host_new_game)
# 57,600 frames: like the first-day run.
host_check_takes(host.ANewGameSavedAfterDayOneContinuesFromTheTitle 135)
# What the game installs, and the village behaviours that need it.
cmake_language(DEFER CALL add_dependencies test_host_GameHooksTest sample_disc)
# The village party's spawn effects and the player's motion event that
# triggers a village event, in process.
cmake_language(DEFER CALL add_dependencies test_host_VillageCharacterEventsTest sample_disc)
# A talk that a village event opens as the map starts, closed with circle,
# in process.
cmake_language(DEFER CALL add_dependencies test_host_VillageEventTalkTest sample_disc)
# The lift on the sample disc in process: the holdable part's states, the
# held cat at the player's node 27, its landing in front and its talk.
cmake_language(DEFER CALL add_dependencies test_host_VillageLiftTest sample_disc)
# The feeding on the sample disc in process: square beside cat 2140, the
# present screen's choice, the cat's gain, record and the food taken.
cmake_language(DEFER CALL add_dependencies test_host_VillageFeedTest sample_disc)
# The plaza, map 200, reached through map 500, swaps its parts and lights when
# the village's evening begins.
cmake_language(DEFER CALL add_dependencies test_host_VillagePlazaTest sample_disc)
# The sample village's sprout grows with the exchanges of its card place.
set(VillageGrowthTest_DEPS tool_saveslot tool_villagecard)
cmake_language(DEFER CALL target_compile_definitions test_host_VillageGrowthTest PRIVATE
               LUMITARA_NEW_GAME_IMAGES="${host_new_game}")
set(VillageGrowthTest_PROPERTIES FIXTURES_REQUIRED host_new_game)
cmake_language(DEFER CALL add_dependencies test_host_VillageGrowthTest sample_disc)
# The map viewer shows sample effects from the command line; in process, its
# pictures are read back for what they must show.
add_test(NAME host.ViewsTheSampleEffectsOverTheVillage
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_view_sfx
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ViewSfx.cmake)
set(ViewSfxTest_DEPS tool_image)
cmake_language(DEFER CALL add_dependencies test_host_ViewSfxTest sample_disc)
# Scene 1 of the sample disc in the village (--view-scene): its cuts, the
# village after it, and START skipping it.
add_test(NAME host.TheSampleSceneLoadsPlaysItsTwoCutsAndGivesTheVillageBack
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_scene
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_scene_script.txt
                 -DSKIP_SCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_scene_skip_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageScene.cmake)
# The sample quest's events: the scroll freezes once the party has walked
# into the second stretch (quest-events.png) and the quest ends; in process,
# the frozen flag, the requirement on the HUD and the village requested back.
add_test(NAME host.TheSampleQuestsEventsFreezeItsScrollAndEndIt
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_events
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_events_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestEvents.cmake)
cmake_language(DEFER CALL add_dependencies test_host_QuestEventsTest sample_disc)
# The staging commands on the live player and the mill of the sample village.
cmake_language(DEFER CALL add_dependencies test_host_VillageStagingTest sample_disc)
# The gather spot, the work spot and a keeper of the sample village hand out
# goods through the live pickup sequence.
cmake_language(DEFER CALL add_dependencies test_host_VillageGoodsTest sample_disc)
# The village's item spot opens the item list to choose from: fifty icons a
# page in sort-key order with hearts, the frame on the cursor, the details
# of its stack, L and R turning pages. It waits for the item spot's event
# to run (the field's spots and the screen commands of village events).
add_test(NAME host.TheItemSpotOpensTheItemListInSortKeyOrder
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_items
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_items_script.txt
                 -DITEMS=${CMAKE_SOURCE_DIR}/data/disc/Param/Resident/ItemParam.param.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageItems.cmake)
set_tests_properties(host.TheItemSpotOpensTheItemListInSortKeyOrder PROPERTIES FIXTURES_REQUIRED host_new_game)
# The village's shop spots on map 100, walked in turn from a continued slot:
# each shop's screen shows its rows or its icon grid, a production, a
# purchase, a delivery, a sale, a warehouse move and the spa change the
# village as the save images show, and the spa ends the day.
add_test(NAME host.TheVillagesShopSpotsOpenTheShopsAndTheirDealsChangeTheVillage
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_shops
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_shops_script.txt
                 -DITEMS=${CMAKE_SOURCE_DIR}/data/disc/Param/Resident/ItemParam.param.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageShops.cmake)
set_tests_properties(host.TheVillagesShopSpotsOpenTheShopsAndTheirDealsChangeTheVillage PROPERTIES FIXTURES_REQUIRED host_new_game)
# Names as the keyboard takes them (eight of the widest letter, full-width
# quotation marks) on the name plates and the own pamphlet's profile.
add_test(NAME host.TypedNamesAreDrawnAndFitTheirBoxes
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_names_fit
                 -DNEW_GAME=${CMAKE_CURRENT_SOURCE_DIR}/host/title_new_game_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/NamesFit.cmake)
# The pause notice of SELECT in the village: cross leaves it, circle (as its
# text says) ends it and the day runs again.
add_test(NAME host.ThePauseNoticeStandsUntilCircleGoesOn
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_pause_notice
                 -DNEW_GAME=${CMAKE_CURRENT_SOURCE_DIR}/host/title_new_game_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/PauseNotice.cmake)
# The item shop bought from until the money runs out: each part the money
# covers bought on its own visit, then a dear one and an owned one refused
# with their notices; the money and the village's part list read from the
# save.
add_test(NAME host.TheItemShopSellsPartsUntilTheMoneyRunsOutAndSaysWhyItRefuses
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_item_shop
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ItemShopPurchases.cmake)
set_tests_properties(host.TheItemShopSellsPartsUntilTheMoneyRunsOutAndSaysWhyItRefuses PROPERTIES FIXTURES_REQUIRED host_new_game)
# The village's service spots on maps 100 and 500, walked from a continued
# slot: the medal shop with its quantity box makes medals from materials, the
# music list, the medal select uses a medal on the picked cat, and the exit
# between the maps leads to the fortune teller's talk menu.
add_test(NAME host.TheVillagesServiceSpotsOpenTheirScreensOnMaps100And500
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_services
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_services_script.txt
                 -DITEMS=${CMAKE_SOURCE_DIR}/data/disc/Param/Resident/ItemParam.param.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageServices.cmake)
set_tests_properties(host.TheVillagesServiceSpotsOpenTheirScreensOnMaps100And500 PROPERTIES FIXTURES_REQUIRED host_new_game)
# The village's tutorial book, its tutorial list with the "New" marks and
# the talk menu's product totals, each picture read for what it shows.
add_test(NAME host.TheVillageOpensItsTutorialsAndProductTotals
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_tutorials
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_tutorials_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageTutorials.cmake)
set_tests_properties(host.TheVillageOpensItsTutorialsAndProductTotals PROPERTIES FIXTURES_REQUIRED host_new_game)
# In process: decide on the item spot's list returns the cursor's item in UI
# value 55 with flag 45 set, flag 44 cleared and the window layer off.
cmake_language(DEFER CALL add_dependencies test_host_VillageItemsTest sample_disc)
# The lane of the sample village: its camera region, presence region and exit.
cmake_language(DEFER CALL add_dependencies test_host_VillageStageTest sample_disc)
# The cat commands on the live cat 2130 of the sample village.
cmake_language(DEFER CALL add_dependencies test_host_VillageCatsTest sample_disc)
# Circle beside cat 2130 plays its talk event: the talk, then the village
# with the cat out on its walk route; square on the gust spot plays its
# emote-and-talk scene; each picture read for what it shows.
add_test(NAME host.Cat2130sTalkEventTalksAndSendsItOnItsRoute
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_cats
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_cats_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageCats.cmake)
# The village shop and storage layouts shown through the layout view, each
# picture read for its plates, grids, frames or gauge.
add_test(NAME host.TheFeastWarehousePresentAndGaugeLayoutsShowThroughTheLayoutView
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_view_layout_shop_screens
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/view_layout_shop_screens_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/ViewLayoutShopScreens.cmake)
# The quest field's HUD along the top: the gauge, the minimap cat, the horn.
add_test(NAME host.TheSampleQuestsHudShowsItsGaugeMinimapAndHorn
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_quest_hud
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/quest_hud_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QuestHud.cmake)
# The village menu from a continued slot: START opens the main list, the
# warp list shows map 301 with its picture, the culture-shock list, the
# pamphlet album with two cards and a booklet page, the warp to map 301's
# entry point 3019, and the leave questions fade the village out to the
# front end.
add_test(NAME host.StartOpensTheVillageMenuWhoseEntriesWarpListAndLeave
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DVILLAGECARD=$<TARGET_FILE:villagecard> -DIMAGE=$<TARGET_FILE:image>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_menu
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_menu_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageMenu.cmake)
set_tests_properties(host.StartOpensTheVillageMenuWhoseEntriesWarpListAndLeave PROPERTIES FIXTURES_REQUIRED host_new_game)
# The village menu's cat list sorted by its second kind: the kind is in the
# profile's byte 47 of the image dumped after the menu closed, and still
# there once that image was saved to the slot and continued again.
add_test(NAME host.TheCatListsSortKindIsKeptInTheProfileAcrossASaveAndAReload
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_village_sort
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/village_sort_script.txt
                 -DCONTINUE=${CMAKE_CURRENT_SOURCE_DIR}/host/village_continue_only_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/VillageSort.cmake)
set_tests_properties(host.TheCatListsSortKindIsKeptInTheProfileAcrossASaveAndAReload PROPERTIES FIXTURES_REQUIRED host_new_game)
# The pig race from the race spot of map 100 to map 500: its pictures read
# for the track, the pigs at the start and the leader, map 500's HUD, and the
# card's one race.
add_test(NAME host.APigRaceFromTheRaceSpotRunsOnCourseMap700AndReturnsToMap500
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_pig_race
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/pig_race_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/PigRace.cmake)
set_tests_properties(host.APigRaceFromTheRaceSpotRunsOnCourseMap700AndReturnsToMap500 PROPERTIES FIXTURES_REQUIRED host_new_game)
# A pig race of three sets from the race spot: the player's pig takes the
# give point's item, the HUD shows it and its uses, and each set holds its
# pigs in its own map's track band.
add_test(NAME host.AThreeSetPigRaceShowsAHeldItemItsUsesAndEachSetsTrackBand
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_pig_race_items
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/pig_race_items_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/PigRaceItems.cmake)
set_tests_properties(host.AThreeSetPigRaceShowsAHeldItemItsUsesAndEachSetsTrackBand PROPERTIES FIXTURES_REQUIRED host_new_game)
# The race's screens from the race spot: racer, food and course selects,
# SET, the count down, the HUD, the quit window, the goal banner, the set
# result and the retry question, each picture read for what it shows, and
# the food eaten from the storage.
add_test(NAME host.ThePigRacesScreensRunFromTheRacerSelectToTheRetryQuestion
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_pig_race_screens
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/pig_race_screens_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/PigRaceScreens.cmake)
set_tests_properties(host.ThePigRacesScreensRunFromTheRacerSelectToTheRetryQuestion PROPERTIES FIXTURES_REQUIRED host_new_game)
# The own village's situation and the own card's booklet from START: the
# situation's two pages and pages 1 to 9 of the card, each read for its
# layout and figures.
add_test(NAME host.TheOwnPamphletTurnsThroughEveryPageOfTheOwnCard
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DSAVESLOT=$<TARGET_FILE:saveslot>
                 -DIMAGE=$<TARGET_FILE:image> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/host_test_pamphlet_pages
                 -DNEW_GAME_IMAGES=${host_new_game}
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/pamphlet_script.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/PamphletPages.cmake)
set_tests_properties(host.TheOwnPamphletTurnsThroughEveryPageOfTheOwnCard PROPERTIES FIXTURES_REQUIRED host_new_game)
# A continued slot whose day change made the money medal pending: cat 100
# announces it under its mark and cat 2140 tells the money as its condition
# topic, in process, each picture read back.
set(VillageTopicsTest_DEPS tool_saveslot tool_image)
cmake_language(DEFER CALL target_compile_definitions test_host_VillageTopicsTest PRIVATE
               LUMITARA_NEW_GAME_IMAGES="${host_new_game}")
set(VillageTopicsTest_PROPERTIES FIXTURES_REQUIRED host_new_game)
cmake_language(DEFER CALL add_dependencies test_host_VillageTopicsTest sample_disc)
# The longer of the other checks (seconds as host_check_takes takes them).
host_check_takes(host.SkippingUnseenFramesKeepsThePicturesAndTheSave 30)
foreach(part 1 2 3 4 5 6 8)
  host_check_takes(host.BoardQuestsPart${part}PlayFromTheirDepartureToTheirClearAndToAGiveUp 16)
endforeach()
host_check_takes(host.ASaveCutAtEachWriteStepIsListedAsTheSaveItHolds 15)
host_check_takes(host.TheQuestRoadRunsFromTheBoardThroughTheMemberScreenAndTheFieldToTheKitchen 12)
host_check_takes(host.ANewGameLivesAWeekOfVillageDays 30)
host_check_takes(host.APowerEventBeforeABlockingLoadStillLetsTheRunGoOn 11)
