/*
 * Turns a message tag and its argument into a number or a text read from the game data. GetValue
 * returns false and GetText null when there is no answer, which is kept apart from a real 0. Both
 * fetch the game data and the current village on each call, and each case checks the pointers it
 * needs itself. The helpers above them cover what takes more than one step: card names, places of
 * the village map and the trading cats. The one shared state is the text buffer in CardName.
 */
#include "gamedata/GameDataTagSources.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/ParamManager.h"
#include "resource/TradeRow.h"
#include "save/PlayerProfile.h"
#include "save/SaveDataManager.h"
#include "village/rules/SharedRules.h"

namespace {

const CGameDataTagSources g_sources;

constexpr int32_t kTradeWorkplace = 13;
// At most this many cats of the workplace are listed, so a row's place of 10 or more never finds
// one.
constexpr uint32_t kTradeListCapacity = 10;
constexpr int32_t kPlaceCount = 17;

// A card's player or village name, ended within its field, in a text that
// lasts until the next call.
const char* CardName(const CVillageCard* card, bool player)
{
    // The visitor, album and pamphlet names all share this buffer. A caller that needs two of them
    // together must copy the first before asking for the second.
    static char text[CVillageCard::kNameSize];
    if (card == nullptr)
        return nullptr;
    if (player)
        card->CopyPlayerName(text);
    else
        card->CopyVillageName(text);
    return text;
}

const CCatRecord* RosterCat(const CVillageData* village, int32_t id)
{
    return village != nullptr ? village->GetRoster().FindByIdConst(id) : nullptr;
}

// Places 1..10 are the facilities' (field and fishing ground, ranch, mine,
// insect-catching ground and their five new ones), by facility type; the
// others have a stage byte.
constexpr int32_t kPlaceFacility[kPlaceCount] = {-1, 0, 4, 3, 1, 2, 5, 9, 8, 6, 7, -1, -1, -1, -1, -1, -1};

// The facility level of a place (its record's level: the upgrade count of
// the ranch); false for another place.
bool PlaceFacilityLevel(const CVillageData& village, int32_t place, int32_t& out)
{
    // The range is tested before the table is read, since the place comes straight from a tag's
    // argument. Place 2 gives facility type 4 and place 7 type 9, while places 0 and 11..16 give
    // -1 and so never reach GetFacility.
    const int32_t type = place >= 0 && place < kPlaceCount ? kPlaceFacility[place] : -1;
    const CFacilityRecord* facility = type >= 0 ? village.GetFacility(type) : nullptr;
    if (facility == nullptr)
        return false;
    out = facility->GetLevel();
    return true;
}

// The stage byte of a place: the guild the village's applied stage, the
// plaza the look's, the pig park the race course's, the hot spring, the row
// houses and the statue plaza the levels of the special building, growth
// and event records, the new kitchen its kitchen grade.
bool PlaceStageByte(const CVillageData& village, int32_t place, int32_t& out)
{
    // The cases are just the places with -1 in kPlaceFacility, so a place from 0 to 16 answers
    // either as a facility or by its stage byte, not both. Keep the two in step when a place
    // changes kind.
    switch (place) {
    case 0:
        out = village.GetProfile().GetAppliedStage();
        return true;
    case 15:
        out = village.GetLookRecord().GetAppliedStage();
        return true;
    case 13:
        out = village.GetRaceCourseRecord().GetAppliedStage();
        return true;
    case 11:
        // The level is taken as a signed byte, here and in the two cases below: a stored 255 would
        // come out as -1.
        out = static_cast<int8_t>(village.GetShopBuildingRecord().GetLevel());
        return true;
    case 14:
        out = static_cast<int8_t>(village.GetGrowthRecord().GetLevel());
        return true;
    case 16:
        out = static_cast<int8_t>(village.GetEventLevelRecord().GetLevel());
        return true;
    case 12:
        out = village.GetKitchenRecord().GetGrade();
        return true;
    default:
        return false;
    }
}

// The trading cat of a Trade row: the row's s16 at 6, or once the story is
// cleared the row's byte 25 as a place in the trade workplace's list.
bool TradeCatId(CVillageData* village, int32_t rowId, int32_t& out)
{
    // An unknown row is the one way to fail here; it is tested first, so it gives no answer
    // whatever the state of the story.
    const CTradeRow row(rowId);
    if (!row.IsValid())
        return false;
    // With no village the story counts as not cleared, and the row's fixed cat is given.
    if (village == nullptr || !village->GetProgress().IsStoryCleared()) {
        out = row.GetRow().S16(6);
        return true;
    }
    CCatRecord* list[kTradeListCapacity] = {};
    const uint32_t count = village->GetRoster().ListGroupAscending(kTradeWorkplace, list, kTradeListCapacity);
    const uint32_t place = row.GetRow().U8(25);
    // With three cats listed, place 2 gives the third cat's id and place 3 gives -1. The tag still
    // counts as answered then, so a caller must be ready for -1 as well as for false. The test
    // against count also keeps the null entries of the list from being read.
    out = place < count ? list[place]->GetId() : -1;
    return true;
}

}  // namespace

bool CGameDataTagSources::GetValue(MessageTagValue value, int32_t argument, int32_t& out) const
{
    // Asked ahead of the game data, so the error code can be had even while no game data exists.
    if (value == MessageTagValue::SaveErrorCode)
        return GetSaveDataErrorCode(out);
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return false;
    CVillageData* village = data->GetCurrentVillage();
    // Either of these two pointers may be null here. That alone is no failure: money, the barter
    // offer and the own card's values need neither.
    const CPlayerProfile* player = GameDataPlayer();
    switch (value) {
    case MessageTagValue::DayCount:
        if (village == nullptr)
            return false;
        out = village->GetDayCounter();
        return true;
    case MessageTagValue::Money:
        out = data->GetItemStorage().GetMoney();
        return true;
    case MessageTagValue::ResidentCount:
        if (village == nullptr)
            return false;
        out = village->GetRoster().CountResidents(false);
        return true;
    case MessageTagValue::RosterCatExists:
        // A missing cat or village is an answer of 0 here, whereas the level and present tags
        // below fail for it.
        out = RosterCat(village, argument) != nullptr ? 1 : 0;
        return true;
    case MessageTagValue::CatLevel:
    case MessageTagValue::PresentItemId:
    case MessageTagValue::PresentCount: {
        const CCatRecord* cat = RosterCat(village, argument);
        if (cat == nullptr)
            return false;
        // The three tags share one lookup; the item id and its count are both read from what the
        // cat holds.
        if (value == MessageTagValue::CatLevel)
            out = cat->GetLevel();
        else
            out = value == MessageTagValue::PresentItemId ? cat->GetHeldItemId() : cat->GetHeldItemValue();
        return true;
    }
    case MessageTagValue::CatJob: {
        // The new job is read from the local player's own village.
        const CCatRecord* cat = RosterCat(GameDataVillage(), argument);
        if (cat == nullptr)
            return false;
        out = cat->GetWorkplace();
        return true;
    }
    case MessageTagValue::ObtainedItemId:
    case MessageTagValue::ObtainedItemCount:
    case MessageTagValue::PlayerQuestId:
    case MessageTagValue::PlayerVoiceGroupA:
        if (player == nullptr)
            return false;
        // The last branch takes whatever the tests above it leave, now PlayerVoiceGroupA. A
        // further tag added to these case labels needs its own test before it.
        if (value == MessageTagValue::ObtainedItemId)
            out = player->GetValue20();
        else if (value == MessageTagValue::ObtainedItemCount)
            out = player->GetLastObtainedCount();
        else if (value == MessageTagValue::PlayerQuestId)
            out = player->GetCurrentQuestId();
        else
            out = IsVoiceTypeGroupA(player->GetVoiceType()) ? 1 : 0;
        return true;
    case MessageTagValue::LotteryItemId:
        out = data->GetBarterOffer().GetWantedItem();
        return true;
    case MessageTagValue::TradeCatId:
        return TradeCatId(village, argument, out);
    case MessageTagValue::MapReachable:
        if (village == nullptr)
            return false;
        out = village->HasVisitedMap(argument) ? 1 : 0;
        return true;
    case MessageTagValue::PlaceFlag:
        // Place 17 or -1 gives no answer, which differs from the 0 of a place whose bit is clear.
        if (village == nullptr || argument < 0 || argument >= kPlaceCount)
            return false;
        out = village->GetMapOpenBit17(argument) ? 1 : 0;
        return true;
    case MessageTagValue::EventVariable: {
        // The sign is tested before the cast, as -1 would turn into 4294967295. A null from
        // ValueAt means there is no such variable, and the tag fails instead of reading 0.
        const int32_t* variable = village != nullptr && argument >= 0
                                      ? village->GetProgress().GetFlags().ValueAt(uint32_t(argument))
                                      : nullptr;
        if (variable == nullptr)
            return false;
        out = *variable;
        return true;
    }
    case MessageTagValue::FacilityLevel:
        // Without a village the helper isn't called, so the dereference is reached with a valid
        // pointer only.
        return village != nullptr && PlaceFacilityLevel(*village, argument, out);
    case MessageTagValue::StageByte:
        return village != nullptr && PlaceStageByte(*village, argument, out);
    case MessageTagValue::SkillUpCatId:
        // The cat the skill kitchen last cooked for.
        if (village == nullptr)
            return false;
        // The id is widened without its sign: a stored -1 would read as 65535, so a test for a
        // negative id never holds.
        out = static_cast<uint16_t>(village->GetKitchenRecord().GetLastCat());
        return true;
    case MessageTagValue::GMedalCatId:
        // The medal record keeps no cat: the tag answers nothing until the
        // medal screen gives it one.
        return false;
    case MessageTagValue::HostCostumeCount:
        out = data->GetVillageCardAlbum().GetOwnCard().GetCostumes();
        return true;
    case MessageTagValue::HostGCatTotal:
        // The masters' byte: the certified cats' count shares the old word.
        out = data->GetVillageCardAlbum().GetOwnCard().GetMasters();
        return true;
    case MessageTagValue::VisitedCultureId:
    case MessageTagValue::VisitedFirstCatId:
    case MessageTagValue::VisitedExplorationClears:
    case MessageTagValue::VisitedCostumeCount:
    case MessageTagValue::VisitedGCatTotal:
    case MessageTagValue::VisitedVoiceGroupA: {
        // The argument is the visitor slot. Unlike the guest cards of the parameter rows, a card
        // is not asked whether it is used, so an unused one still answers with what it holds.
        const CVillageCard* card = data->GetVisitorSlots().SlotAt(argument);
        if (card == nullptr)
            return false;
        // The voice group is the fall-through of this chain, so a new Visited tag has to be tested
        // before it.
        out = value == MessageTagValue::VisitedCultureId           ? card->GetTrend()
              : value == MessageTagValue::VisitedFirstCatId        ? card->GetCatId(0)
              : value == MessageTagValue::VisitedExplorationClears ? card->GetExpeditionsCleared()
              : value == MessageTagValue::VisitedCostumeCount      ? card->GetCostumes()
              : value == MessageTagValue::VisitedGCatTotal         ? card->GetMasters()
                                                                   : (IsVoiceTypeGroupA(card->GetBodyType()) ? 1 : 0);
        return true;
    }
    case MessageTagValue::PamphletCardExists:
    case MessageTagValue::PamphletCardValid:
    case MessageTagValue::PamphletFriendship:
    case MessageTagValue::PamphletTarget: {
        if (village == nullptr)
            return false;
        const CVillageCardSet5& set = village->GetCardSet();
        const CVillageCard* card = set.CardAt(set.GetSelectedIndex());
        // With no card at the selected place, the first three tags give 0 and still count as
        // answered. The target is a constant and does not depend on the card. The null test stands
        // before IsValid and GetExchangeCount in each arm.
        out = value == MessageTagValue::PamphletCardExists   ? (card != nullptr ? 1 : 0)
              : value == MessageTagValue::PamphletCardValid  ? (card != nullptr && CVillageCard::IsValid(card) ? 1 : 0)
              : value == MessageTagValue::PamphletFriendship ? (card != nullptr ? card->GetExchangeCount() : 0)
                                                             : CVillageCardSet5::kExchangeTarget;
        return true;
    }
    default:
        return false;
    }
}

const char* CGameDataTagSources::GetText(MessageTagText text, int32_t argument) const
{
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const CVillageData* village = data->GetCurrentVillage();
    // Only the two player-name tags set this and break to the shared return at the end; the other
    // cases return by themselves.
    const CPlayerProfile* player = nullptr;
    switch (text) {
    case MessageTagText::VillageName:
        return village != nullptr ? village->GetProfile().GetName() : nullptr;
    case MessageTagText::CurrentPlayerName:
        player = GameDataPlayer();
        break;
    case MessageTagText::PlayerName:
        // A negative index leaves player null, and so the text; cast unchecked it would become a
        // huge index.
        if (argument >= 0)
            player = data->GetPlayerAt(static_cast<uint32_t>(argument));
        break;
    case MessageTagText::VisitedVillageName:
        // False picks the village's name and true, in the cases below, the player's. An empty slot
        // passes through CardName as null.
        return CardName(data->GetVisitorSlots().SlotAt(argument), false);
    case MessageTagText::AlbumCardPlayer:
        return CardName(data->GetVillageCardAlbum().CardAt(argument), true);
    case MessageTagText::PamphletCardPlayer:
        return village != nullptr ? CardName(village->GetCardSet().CardAt(argument), true) : nullptr;
    case MessageTagText::PamphletHolderName:
        // This text comes from the card set itself, so it leaves the buffer of CardName untouched.
        return village != nullptr ? village->GetCardSet().GetSelectedName() : nullptr;
    case MessageTagText::CatLevelTitle: {
        const CCatRecord* cat = RosterCat(village, argument);
        return cat != nullptr ? cat->GetLevelTitle() : nullptr;
    }
    default:
        return nullptr;
    }
    return player != nullptr ? player->GetName() : nullptr;
}

void InstallGameDataTagSources() { SetMessageTagSources(&g_sources); }

void UninstallGameDataTagSources()
{
    // The address tells whether these sources are still the installed ones; sources set later by
    // someone else stay.
    if (&GetMessageTagSources() == &g_sources)
        SetMessageTagSources(nullptr);
}
