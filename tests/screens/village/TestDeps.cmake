set(VillageMenuTaskTest_DEPS tool_drb tool_fmg fs)
set(NpcTalkMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(HandoverRequestsTest_DEPS gamedata foundation_memory tool_param tool_tks)
# The talk-menu picture boots the sample disc the build lays out.
set(TalkMenuPictureTest_DEPS app tool_image platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_screens_village_TalkMenuPictureTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_screens_village_TalkMenuPictureTest sample_disc)
set(HudLayoutTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
# The HUD picture boots the sample disc the build lays out.
set(HudPictureTest_DEPS app tool_image tool_fmg platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_screens_village_HudPictureTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_screens_village_HudPictureTest sample_disc)
set(ItemListMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(CultureShockNoticeTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(ExplosiveShopMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(EnhancingShopsTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(ResourceProductionMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(KitchenAndCatShopTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
# The shop picture boots the sample disc the build lays out.
set(ShopPictureTest_DEPS app tool_image platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_screens_village_ShopPictureTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_screens_village_ShopPictureTest sample_disc)
set(FeastMenusTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(FriendshipGaugeMenuTest_DEPS tool_drb tool_fmg fs)
set(ItemGridScreensTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(VillageWarehouseMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(TradeMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
# The trade picture boots the sample disc the build lays out.
set(TradePictureTest_DEPS app tool_image platform_umd platform_display platform_kernel)
cmake_language(DEFER CALL target_compile_definitions test_screens_village_TradePictureTest PRIVATE
               LUMITARA_SAMPLE_DISC="${LUMITARA_SAMPLE_DISC}")
cmake_language(DEFER CALL add_dependencies test_screens_village_TradePictureTest sample_disc)
set(MessagePagesTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(ItemProductionShopMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(MusicRecordMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(MedalSelectMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(VillageSituationMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(FortuneTellingMenuTest_DEPS tool_drb tool_fmg tool_param tool_divine fs gamedata)
set(CostumeChangeMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
set(GuildCustomMenuTest_DEPS tool_drb tool_fmg tool_param fs gamedata)
