set(VillageMenuTaskTest_DEPS tool_drb tool_fmg fs)
