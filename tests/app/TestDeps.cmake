set(DeviceMountsTest_DEPS tool_discarchive platform_umd)
set(BootSequenceTest_DEPS tool_discarchive tool_param tool_binder tool_fmg platform_umd)
set(MovieTaskTest_DEPS platform_pad)
set(FadePadTest_DEPS platform_pad)

# The game boots on the sample disc (resident tables, message files, game data,
# title) and says nothing but its start-up line.
add_test(NAME app.BootsOnTheSampleDiscWithoutAnError
         COMMAND lumitara --headless --frames 12 --virtual-clock --memstick ${CMAKE_CURRENT_BINARY_DIR}/boot_test_ms0)
set_tests_properties(app.BootsOnTheSampleDiscWithoutAnError PROPERTIES
                     PASS_REGULAR_EXPRESSION "msm init OK\nlumitara: 12 frames"
                     FAIL_REGULAR_EXPRESSION "error|fail|refused|cannot" TIMEOUT 60)

# The title text test reads the sample disc the build lays out.
set(TitleTextTest_DEPS platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_app_TitleTextTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_app_TitleTextTest sample_disc)
set(EveningEventsTest_DEPS tool_evd tool_param foundation_system)
set(BannedWordListTest_DEPS tool_fmg)
set(GameSequenceTest_DEPS tool_param platform_pad)
set(OskInputTest_DEPS tool_fmg tool_textconv tool_drb fs)
set(InGameSceneTest_DEPS tool_evd tool_param foundation_system)
set(TitleLoadMenuTest_DEPS foundation_memory platform_io platform_pad platform_savedata tool_saveslot)
set(TitleLoadMenuLayoutTest_DEPS tool_drb tool_fmg fs)
set(CastPreloadTest_DEPS tool_msb tool_param)
set(SceneCastTest_DEPS tool_param tool_tks tool_fmg foundation_system)
set(GameTagSourcesTest_DEPS tool_param tool_fmg)
set(MapAreaPairsTest_DEPS chr tool_chract tool_param foundation_system)
set(QuestSceneTest_DEPS tool_evd tool_param tool_fmg tool_msb foundation_system platform_pad)
# The sample quest's stage, route and sections on the sample disc.
set(QuestStageSampleTest_DEPS platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_app_QuestStageSampleTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_app_QuestStageSampleTest sample_disc)
set(GameTalkWorldTest_DEPS tool_evd tool_param foundation_system)
set(EventReleaseTest_DEPS chr tool_chract tool_param tool_hmd tool_msb tool_binder foundation_system)
# The text fit test measures the sample disc's texts in its layouts.
set(SampleTextFitTest_DEPS platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_app_SampleTextFitTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_app_SampleTextFitTest sample_disc)
# Every exit of the sample disc's maps, read from the disc the build lays out.
set(SampleExitsTest_DEPS platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_app_SampleExitsTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_app_SampleExitsTest sample_disc)
# The sample quest's stage camera over what the game installs.
set(QuestCameraSampleTest_DEPS platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_app_QuestCameraSampleTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_app_QuestCameraSampleTest sample_disc)
set(QuestAiFieldTest_DEPS tool_param)
set(GameVillageServicesTest_DEPS chr tool_chract tool_param foundation_system)
set(GameEventServicesTest_DEPS tool_evd tool_param foundation_system)
