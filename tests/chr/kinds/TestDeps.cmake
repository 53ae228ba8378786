# The kinds are built into the characters' library.
set(VillagePresenceTest_DEPS chr tool_chract tool_param tool_msb foundation_system)
