#pragma once

#include <cstdint>
#include <span>

class CGameData;

// The system image: an older, smaller layout of the game state, only ever
// read: a sibling product's carried-over save (save kind 5) and the disc's
// preset start "game:/system/kvx1save.dat". Its reader is not built yet, so
// every image is refused and the game data is left as it was; callers count a
// refused image as a failed load.
constexpr uint32_t kSystemImageSize = 123076;

uint32_t SystemImageSize();
// True when source was applied to gameData (never, until the reader exists).
bool SystemImageRead(CGameData* gameData, std::span<const uint8_t> source, bool keepSettings);
// Loads the disc's preset image and applies it; false when it was not applied.
bool LoadSystemSaveFile(CGameData* gameData);
