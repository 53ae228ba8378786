#pragma once

// The village core's test of a free player (CVillageCore::CanPlayerAct):
// the local player character exists with its action script, no window,
// message or scene layer of the pad focus is on, its status flag 0x100 (held
// by talk or an event) is clear and no scene change is requested. Installed
// at start-up.
bool GamePlayerCanAct();
