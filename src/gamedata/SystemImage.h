#pragma once

#include <cstdint>
#include <span>

class CGameData;

// The system image: an older, smaller layout of the game state, only ever
// read: a sibling product's carried-over save (save kind 5) and the disc's
// preset start "game:/system/kvx1save.dat". Sections at fixed offsets: the
// profile's form at 32 (3,296 bytes, nothing taken from it), village block 0
// at 3,328, the item storage at 63,332, the settings at 70,180 - 32, the
// culture-shock record, the evening parties, dinners, breakfasts, the
// downloadable-content flags, the gallery, the card album and the member
// selection up to 123,076.
constexpr uint32_t kSystemImageMagic = 49;
constexpr uint32_t kSystemImageSize = 123076;

uint32_t SystemImageSize();
// Applies source over a cleared game data. True when it was applied; false,
// with nothing changed, for a missing game data, a buffer shorter than the
// image, a wrong magic or size word. keepSettings leaves the settings as
// they are.
bool SystemImageRead(CGameData* gameData, std::span<const uint8_t> source, bool keepSettings);
// The new game's preset start: the disc's image over the cleared state
// (settings kept; the cleared state alone when the file gives nothing), then
// the adjustments every such start makes. True when the file was applied.
bool LoadSystemSaveFile(CGameData* gameData);
