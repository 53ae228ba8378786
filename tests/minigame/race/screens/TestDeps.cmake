set(RaceMenuTaskTest_DEPS tool_drb tool_fmg fs)
set(RaceSignScreensTest_DEPS tool_drb tool_fmg fs)
set(RaceGoalBannerTest_DEPS tool_drb tool_fmg fs)
set(RaceHudTest_DEPS tool_drb tool_fmg fs tool_chract tool_param tool_msb foundation_system)
