set(ParamSourceTest_DEPS tool_param resource)
