set(RaceAiBrainTest_DEPS tool_param) set(RaceAiStatesTest_DEPS tool_param)
