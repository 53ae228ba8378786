set(BinderManifestTest_DEPS tool_binder fs)
