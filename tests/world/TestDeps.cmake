set(MsbMapTest_DEPS tool_msb)
