# The field items are built into the characters' library.
set(ItemObjectManagerTest_DEPS chr tool_chract tool_param foundation_system)
set(DropItemSourceTest_DEPS chr tool_chract tool_param tool_sfxparam foundation_system)
set(ItemUseTest_DEPS chr tool_chract tool_param foundation_system)
set(CollectBehavioursTest_DEPS chr field tool_chract tool_param foundation_system)
set(VillagePickupSequenceTest_DEPS chr app field tool_chract tool_param tool_msb foundation_system)
