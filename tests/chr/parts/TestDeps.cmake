# The parts are built into the characters' library.
set(LiftAndCarryTest_DEPS chr tool_chract tool_param foundation_system)
set(EventSlotsPartTest_DEPS chr tool_chract tool_param tool_sfxparam foundation_system)
set(EffectAttachmentListTest_DEPS chr tool_chract tool_param tool_sfxparam foundation_system)
set(EmotionPartTest_DEPS chr tool_chract tool_param tool_sfxparam foundation_system)
set(CharacterEventListenerTest_DEPS chr ai tool_chract tool_param tool_sfxparam foundation_system)
set(MinorPartsTest_DEPS chr tool_chract tool_param tool_sfxparam foundation_system)
