set(RaceMenuTaskTest_DEPS tool_drb tool_fmg fs)
set(RaceSignScreensTest_DEPS tool_drb tool_fmg fs)
set(RaceGoalBannerTest_DEPS tool_drb tool_fmg fs)
set(RaceSelectScreensTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
