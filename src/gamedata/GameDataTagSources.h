#pragma once

#include "resource/MessageTagSources.h"

// The message tags' values and texts that the game data holds: the current
// village's day counter and resident count, the item storage's money, roster
// cats (existence, level, present), the current player's last obtained item
// and the profiles' and the current village's names. Everything else stays the base's (absent) until
// its layer derives from this and adds it.
class CGameDataTagSources : public CMessageTagSources
{
public:
    bool GetValue(MessageTagValue value, int32_t argument, int32_t& out) const override;
    const char* GetText(MessageTagText text, int32_t argument) const override;
};

// Installs one instance for the message tags (start-up, once the game data
// exists); UninstallGameDataTagSources puts the base's answers back.
void InstallGameDataTagSources();
void UninstallGameDataTagSources();
