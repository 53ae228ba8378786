set(HitShapeTest_DEPS foundation_memory tool_hmd)
set(HmdModelTest_DEPS foundation_memory tool_hmd)
set(HitQueryTest_DEPS foundation_memory tool_hmd)
set(HitWorldTest_DEPS foundation_memory tool_hmd)
set(HitBodyTest_DEPS foundation_memory tool_hmd)
set(RouteGraphTest_DEPS foundation_memory tool_hmd)
set(MsbMapTest_DEPS tool_msb)
set(CameraManagerTest_DEPS tool_ani resource_cache)
set(GameCameraTest_DEPS tool_ani resource_cache)
set(MapCameraTest_DEPS tool_ani resource_cache)
set(RambleCameraTest_DEPS tool_ani tool_param resource_cache)
set(MapPartObjectTest_DEPS tool_hmd tool_msb tool_binder foundation_system)
set(MapStudioMapTest_DEPS tool_msb tool_flver tool_image foundation_system platform_display platform_kernel)
set(MsbRouteMapTest_DEPS tool_msb tool_hmd)
set(MapObjectEventsTest_DEPS tool_tae tool_sfxparam)
set(ObjectManagerTest_DEPS foundation_system platform_display tool_hmd tool_ani tool_tae tool_binder tool_flver tool_msb tool_param
    event)
# The village map of the sample disc the build lays out.
set(ObjectSampleMapTest_DEPS app platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_world_ObjectSampleMapTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_world_ObjectSampleMapTest sample_disc)
# The scene player over scene binders, models and motions the tools write.
set(ScenePlayerTest_DEPS foundation_system platform_display tool_ani tool_binder tool_flver tool_mqb tool_msb
    tool_sfxparam)
set(SceneHolderTest_DEPS foundation_memory tool_param)
set(MapSoundPointsTest_DEPS tool_msb tool_sfxparam)
set(StageTest_DEPS tool_msb tool_param tool_hmd)
set(GameCameraControlTest_DEPS tool_msb tool_param tool_hmd)
