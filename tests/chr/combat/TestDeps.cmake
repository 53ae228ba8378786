# The combat parts are built into the characters' library.
set(StatusGaugeTest_DEPS chr tool_param foundation_system)
set(HitReactionTest_DEPS chr app tool_chract tool_param tool_sfxparam foundation_system)
set(GaugeCharacterTest_DEPS chr app gamedata save tool_chract tool_param tool_sfxparam foundation_system)
set(BulletTest_DEPS chr tool_param foundation_system)
set(QuestCatCommandsTest_DEPS chr app event tool_chract tool_param tool_sfxparam foundation_system)
