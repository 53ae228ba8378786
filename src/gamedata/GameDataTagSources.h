#pragma once

#include "resource/MessageTagSources.h"

// The message tags' values and texts that the game data holds: the current
// village (day, residents, roster cats, visited maps, place flags, event
// variables, name), the item storage's money, the current player's profile,
// the barter offer, the trading cats and the save-data error code. The menu
// and field values stay the base's (absent) here; the game's sources derive
// from this and add them.
class CGameDataTagSources : public CMessageTagSources
{
public:
    bool GetValue(MessageTagValue value, int32_t argument, int32_t& out) const override;
    const char* GetText(MessageTagText text, int32_t argument) const override;
};

// Test seam: installs one instance for the message tags (the game installs
// its own sources, which derive from these); UninstallGameDataTagSources
// puts the base's answers back.
void InstallGameDataTagSources();
void UninstallGameDataTagSources();
