set(VillageMenuTaskTest_DEPS tool_drb tool_fmg fs)
set(NpcTalkMenuTest_DEPS tool_drb tool_fmg fs)
set(HandoverRequestsTest_DEPS gamedata foundation_memory tool_param)
