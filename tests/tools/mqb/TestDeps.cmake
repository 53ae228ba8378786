set(MqbTextTest_DEPS tool_mqb graphics)
