set(SfxWriterTest_DEPS tool_sfxparam sfx)
