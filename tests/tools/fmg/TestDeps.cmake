set(FmgWriterTest_DEPS tool_fmg)
