#pragma once

#include "resource/ParamRowServices.h"

// What the typed parameter rows ask of the game data: the 20 imported cats
// through the game data's imported-cat table (null while there is no game
// data or no table), the guest cards of the visitor record, and the player
// model variant of the village rules. The
// other answers stay the base's until their layers derive from this and add
// theirs.
class CGameDataRowServices : public CParamRowServices
{
public:
    const CImportedCat* GetImportedCat(int32_t entry) const override;
    // The visitor record's card of slot 0..2 and its owner's row.
    const CGuestCardInfo* GetGuestCard(int32_t slot) const override;
    const CParamRowView* GetGuestRow(int32_t slot) const override;
    int16_t AddPlayerModelVariant(int16_t modelId) const override;
    // The current player profile's name (the name typed for the own cat).
    const char* GetOwnCatName() const override;
};

// Installs one instance for the typed rows (start-up, once the game data
// exists); UninstallGameDataRowServices puts the base's answers back.
void InstallGameDataRowServices();
void UninstallGameDataRowServices();

// The village rules' growth stages from the current village's card set: the
// exchange ratio of card place 0..4 (0 without game data).
float CurrentVillageGrowthFraction(int32_t stageIndex);
// Installs it as the village rules' growth-fraction source (start-up).
void InstallVillageGrowthFraction();
