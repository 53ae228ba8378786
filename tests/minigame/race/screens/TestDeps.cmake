set(RaceMenuTaskTest_DEPS tool_drb tool_fmg fs)
