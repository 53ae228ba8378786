#pragma once

#include "gamedata/GameDataTagSources.h"

// The message tags' sources as the running game answers them: the game data's
// (CGameDataTagSources), the menus' UI values, the field interaction's focus,
// the talk manager's partner and the talk topic's album card. The boot
// sequence installs it with the game data.
class CGameTagSources final : public CGameDataTagSources
{
public:
    bool GetValue(MessageTagValue value, int32_t argument, int32_t& out) const override;
};

void InstallGameTagSources();
// Puts the base's answers back when the game's sources are installed.
void UninstallGameTagSources();
