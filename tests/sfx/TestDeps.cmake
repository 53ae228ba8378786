# The effect sets of the sample disc the build lays out, and the kinds that
# draw from them.
set(SfxSampleDiscTest_DEPS app platform_umd platform_display platform_kernel tool_sfxparam)
set(SfxIconSpriteTest_DEPS ${SfxSampleDiscTest_DEPS} app)
set(SfxModelParticleTest_DEPS ${SfxSampleDiscTest_DEPS} app)
cmake_language(DEFER CALL target_compile_definitions test_sfx_SfxSampleDiscTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL target_compile_definitions test_sfx_SfxIconSpriteTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL target_compile_definitions test_sfx_SfxModelParticleTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_sfx_SfxSampleDiscTest sample_disc)
cmake_language(DEFER CALL add_dependencies test_sfx_SfxIconSpriteTest sample_disc)
cmake_language(DEFER CALL add_dependencies test_sfx_SfxModelParticleTest sample_disc)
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
set(SfxParticleSystemTest_DEPS tool_sfxparam platform_display)
set(SfxEmitterTest_DEPS tool_sfxparam platform_display)
set(SfxMoverTest_DEPS tool_sfxparam platform_display)
set(SfxScreenFlareTest_DEPS tool_sfxparam platform_display)
set(ModelEffectSetTest_DEPS tool_sfxparam platform_display)
