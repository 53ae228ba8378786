#pragma once

#include "field/TalkSelector.h"

// Topic selection over the game's records: the roster's cats and their
// talk files, the message bank, the village day and money. Records not kept
// yet (talk-condition rows, medals, celebrations, facilities, imported cats,
// multiplayer roles) answer "none" or 0 through the base.
class CGameTalkSources final : public CTalkSelectorSources
{
public:
    int32_t GetTalkFile(int32_t catId) override;
    bool HasCharacterRow(int32_t catId) override;
    bool HasMessage(int32_t talkFile, int32_t entry) override;
    int32_t RandomNext() override;
    int32_t GetVillageDay() override;
    int32_t GetCatLevel(int32_t catId) override;
    int64_t GetValue(Value value, int32_t catId, int32_t argument) override;
    int32_t GetSpecialResidentLink(int32_t catId) override;
    int32_t GetVisitorGiftEntry(int32_t catId) override;
    int32_t GetVisitorTopicEntry(int32_t catId) override;
};
