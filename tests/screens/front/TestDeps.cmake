set(InfoDialogTest_DEPS tool_drb tool_fmg fs)
set(SystemMenuTaskTest_DEPS tool_drb tool_fmg fs field)
set(LoadingScreenTest_DEPS tool_drb tool_fmg fs)
set(TitleFrontTest_DEPS tool_drb tool_fmg fs)
