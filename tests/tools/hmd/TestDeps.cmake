set(HmdObjTest_DEPS tool_hmd world foundation_memory)
