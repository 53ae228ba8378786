set(InfoDialogTest_DEPS tool_drb tool_fmg fs)
set(SystemMenuTaskTest_DEPS tool_drb tool_fmg fs field tool_tks)
set(LoadingScreenTest_DEPS tool_drb tool_fmg fs)
set(TitleFrontTest_DEPS tool_drb tool_fmg fs)
# The notice picture boots the sample disc the build lays out.
set(NoticePictureTest_DEPS app tool_image platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_screens_front_NoticePictureTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_screens_front_NoticePictureTest sample_disc)
set(TitleScreenTest_DEPS tool_drb tool_fmg tool_saveslot tool_param fs)
set(NewGameMenuTest_DEPS tool_drb tool_fmg tool_textconv tool_param fs)
set(BalloonWindowTest_DEPS field)
set(DataConvertMenuTest_DEPS tool_drb tool_fmg fs)
set(QuestBoardMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
