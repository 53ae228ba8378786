#include "gamedata/SystemImage.h"

uint32_t SystemImageSize() { return kSystemImageSize; }

bool SystemImageRead(CGameData*, std::span<const uint8_t>, bool) { return false; }

bool LoadSystemSaveFile(CGameData*) { return false; }
