# The effect sets of the sample disc the build lays out.
set(SfxSampleDiscTest_DEPS app platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_sfx_SfxSampleDiscTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_sfx_SfxSampleDiscTest sample_disc)
