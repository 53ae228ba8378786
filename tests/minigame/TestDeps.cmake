set(RaceWaitNoticeTest_DEPS tool_drb tool_fmg fs)
