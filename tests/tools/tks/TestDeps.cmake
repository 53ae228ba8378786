set(TksWriterTest_DEPS tool_tks)
