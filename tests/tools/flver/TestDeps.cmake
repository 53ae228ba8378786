set(FlverFromObjTest_DEPS tool_flver)
