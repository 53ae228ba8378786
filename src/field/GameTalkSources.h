#pragma once

#include "field/TalkSelector.h"

// Topic selection over the game's records: the roster's cats, their talk
// files and workplaces, the message bank, the talk-condition rows, the
// pending medals and celebrations, the village's facilities, levels, cat
// groups and card album, the player's profile and the session's roles.
class CGameTalkSources final : public CTalkSelectorSources
{
public:
    int32_t GetTalkFile(int32_t catId) override;
    bool HasCharacterRow(int32_t catId) override;
    bool HasMessage(int32_t talkFile, int32_t entry) override;
    int32_t RandomNext() override;
    int32_t GetVillageDay() override;
    int32_t GetCatLevel(int32_t catId) override;
    // A cat's group is its workplace.
    int32_t GetCatGroup(int32_t catId) override;
    int32_t GetPreviousCatGroup(int32_t catId) override;
    bool IsGuest() override;
    bool IsHost() override;
    bool IsSharedPlayStarted() override;
    int32_t GetPendingCelebrationEntry() override;
    bool GetPendingMedal(int32_t kind, int32_t* entry, int32_t* talkFile) override;
    // TalkCondition rows: the talk-file mask's 17 bytes at 0, the chance
    // as a u8 at 17, the topic value as an s32 at 20.
    bool GetConditionRow(int32_t rowId, int32_t talkFile, ConditionRow* out) override;
    int64_t GetValue(Value value, int32_t catId, int32_t argument) override;
    // The acquaintance group is the cat's group of the village's cat-group
    // grid, Character row s32 144; its own slot its member number, s32 148.
    bool GetAcquaintances(int32_t catId, uint32_t* filled, int32_t* ownSlot) override;
    // A card counts as shown once it came in while this console hosted the
    // session: the card's one receipt flag.
    bool GetAlbumCard(int32_t index, AlbumCard* out) override;
    int32_t GetSpecialResidentLink(int32_t catId) override;
    int32_t GetVisitorGiftEntry(int32_t catId) override;
    int32_t GetVisitorTopicEntry(int32_t catId) override;
};

// The start of a village day outside shared play: every roster cat's talk
// memory takes its daily update (what already holds is used up, the small
// talk moves on).
void RunDailyTalkUpdate();
