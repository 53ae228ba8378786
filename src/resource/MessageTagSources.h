#pragma once

#include <cstdint>

// The game values that message tags read, each named by what it is and, where
// it takes one, by an argument (a cat id, a place, a visited-village slot).
enum class MessageTagValue : int32_t {
    DayCount,                  // the current village's day counter
    Money,                     // money in the game data's item storage
    ResidentCount,             // resident cats of the current village
    ObtainedItemId,            // the current player's last obtained item
    ObtainedItemCount,         //
    PresentItemId,             // (cat id) the roster cat's last present
    PresentCount,              // (cat id)
    RosterCatExists,           // (cat id) 1 when the roster holds the cat
    LotteryItemId,             // the game data's current lottery item
    PlayerQuestId,             // the current player's quest id
    InteractionTargetId,       // the field interaction's target cat id
    CatJob,                    // (cat id) the roster cat's job byte
    TalkTargetId,              // the talk target's id (int16)
    SkillUpCatId,              // the current village's skill-up cat (uint16)
    GMedalCatId,               // the game data's G-medal cat (uint16)
    VisitedCultureId,          // (slot 0..2) the card's trend culture
    VisitedFirstCatId,         // (slot)
    VisitedExplorationClears,  // (slot)
    VisitedCostumeCount,       // (slot)
    VisitedGCatTotal,          // (slot)
    VisitedVoiceGroupA,        // (slot) 1 when the card's voice type is in group A
    HostCostumeCount,          // the host card's
    HostGCatTotal,             //
    MapReachable,              // (map id) 1 when the reachable list holds it
    PlaceFlag,                 // (place 0..16) the village's flag bit of the place
    FacilityLevel,             // (place) level of the place's facility record
    StageByte,                 // (place) the village's signed stage byte of the place
    CatLevel,                  // (cat id) the roster cat's level
    AlbumIndex,                // the talk topic's chosen album card index
    EventVariable,             // (n) the current village's event variable
    PlayerVoiceGroupA,         // 1 when the current player's voice type is in group A
    UiValue,                   // (n) the menu framework's UI value
    PamphletCardExists,        // 1 when the holder has a card at its current index
    PamphletCardValid,         //
    PamphletFriendship,        // the current card's friendship value
    PamphletTarget,            // the holder's target value
    SaveErrorCode,             // the save-data error record's code
    TradeCatId,                // (Trade row id) the trading cat's character id
};

enum class MessageTagText : int32_t {
    CurrentPlayerName,
    PlayerName,          // (profile 0..3)
    VillageName,         // the current village's
    VisitedVillageName,  // (slot 0..2)
    PamphletCardPlayer,  // (card 0..4 of the pamphlet holder)
    AlbumCardPlayer,     // (album index 0..99)
    PamphletHolderName,  //
    CatLevelTitle,       // (cat id) the roster cat's level title
};

// What the message tags need of the layers above this one (game data, village
// rules, field interaction, menus). The game installs its implementation once
// those layers exist; this base answers as a game without them: every value
// and text is absent, so the tags that read them append nothing.
class CMessageTagSources
{
public:
    virtual ~CMessageTagSources() = default;

    // False when the value does not exist (no game data, no such record).
    virtual bool GetValue(MessageTagValue, int32_t /*argument*/, int32_t& /*out*/) const { return false; }
    // Null when the text does not exist.
    virtual const char* GetText(MessageTagText, int32_t /*argument*/) const { return nullptr; }
};

const CMessageTagSources& GetMessageTagSources();
// Installs sources (null: back to the base). The object must outlive its use.
void SetMessageTagSources(const CMessageTagSources* sources);
