# The effect sets of the sample disc the build lays out.
set(SfxSampleDiscTest_DEPS app platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_sfx_SfxSampleDiscTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_sfx_SfxSampleDiscTest sample_disc)
# Effects from sources written by tools/sfx.
set(SfxPlayerTest_DEPS tool_sfxparam)
set(SfxManagerTest_DEPS tool_sfxparam)
set(SfxKeyTrackTest_DEPS tool_sfxparam)
set(SfxParamBinderTest_DEPS tool_sfxparam tool_binder foundation_system)
set(SfxElementTest_DEPS tool_sfxparam platform_display)
set(SfxInstanceTest_DEPS tool_sfxparam platform_display)
set(SfxDrawTest_DEPS tool_sfxparam platform_display)
set(SfxSpriteTest_DEPS tool_sfxparam platform_display)
set(SfxPoolTest_DEPS tool_sfxparam)
set(SfxCarriersTest_DEPS tool_sfxparam platform_display)
set(SfxAnimPathTest_DEPS tool_sfxparam tool_ani tool_binder platform_display)
set(SfxLocatorsTest_DEPS tool_sfxparam platform_display)
