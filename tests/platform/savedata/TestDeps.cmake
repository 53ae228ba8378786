set(SaveDataTest_DEPS tool_saveslot)
