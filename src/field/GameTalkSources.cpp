/*
 * Answers the talk selector's questions from the live game state: cat records, the village, the
 * player's profile, pending medals and celebrations, the card album, parameter rows and the
 * multiplayer session. The methods hold no state of their own; they look up the owning object at
 * every call and fall back to -1, 0 or false when it is missing. Cat questions go through one
 * shared lookup by id. The daily update at the end puts such a source object behind a selector and
 * runs it over the roster's talk memories.
 */
#include "field/GameTalkSources.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CastRoleTable.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/CelebrationRecord.h"
#include "gamedata/records/MedalRecord.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "save/DayNumber.h"
#include "save/PlayerProfile.h"
#include "village/FacilityShop.h"

namespace {

constexpr int32_t kTalkConditionTable = 85;
// Both offsets count bytes within a row of table 85. GetConditionRow reads one unsigned byte at 17
// and a signed 32-bit number at 20, so they must follow any change of the row layout.
constexpr uint32_t kConditionChanceOffset = 17;
constexpr uint32_t kConditionValueOffset = 20;

// The five new facilities by their shop kind.
constexpr int32_t kNewFacilityKinds[5] = {11, 8, 10, 9, 12};

// With maxed set a facility counts from level 6 up, otherwise from level 1 up. Levels 0, 1, 3, 6
// and 7 give 2 when maxed and 4 when not.
int64_t CountNewFacilities(bool maxed)
{
    int64_t count = 0;
    for (int32_t kind : kNewFacilityKinds) {
        const int32_t level = FacilityLevelOfType(kind);
        if (maxed ? level >= 6 : level > 0)
            ++count;
    }
    return count;
}

// Null stands for a missing roster as well as an unknown id, so callers need only one test.
const CCatRecord* FindCat(int32_t catId)
{
    const CCatRoster* roster = CurrentCatRoster();
    return roster != nullptr ? roster->FindByIdConst(catId) : nullptr;
}

// Working cats are the masters of their workplace: the record's one byte
// that tells a cat's standing in its group.
int64_t CountWorkingCats()
{
    const CCatRoster* roster = CurrentCatRoster();
    int64_t count = 0;
    // The roster test sits in the loop condition, so without a roster the body never runs and the
    // count stays 0.
    for (uint32_t i = 0; roster != nullptr && i < roster->GetUsedCount(); ++i) {
        const CCatRecord* cat = roster->GetByIndexConst(static_cast<int32_t>(i));
        if (cat != nullptr && cat->IsResident() && cat->IsMaster())
            ++count;
    }
    return count;
}

// Days from a stamp of the player's profile to the village day; -1 while
// the stamp is unset (negative).
int64_t DaysSincePlayerStamp(int32_t stamp)
{
    const CVillageData* village = GameDataVillage();
    if (village == nullptr || stamp < 0)
        return -1;
    // Widened before subtracting, so the difference cannot overflow 32 bits. A stamp of 10 on day
    // 14 gives 4, and a stamp of the current day gives 0.
    return int64_t{village->GetDayCounter()} - stamp;
}

}  // namespace

int32_t CGameTalkSources::GetTalkFile(int32_t catId)
{
    const CCatRecord* cat = FindCat(catId);
    if (cat == nullptr)
        return -1;
    const int32_t talkFile = cat->GetTalkMemory().GetTalkFileNumber();
    const CMessageBank* bank = GetMessageBank();
    const int32_t slot = TalkFileToMessageSlot(talkFile);
    // A number is handed out only when it lies in 700 to 899 and its text is loaded at this
    // moment. The slot is tested for being negative before it is used to ask the bank.
    if (talkFile < 700 || talkFile > 899 || bank == nullptr || slot < 0 || !bank->IsLoaded(slot))
        return -1;
    return talkFile;
}

// Judged by the talk file number in the cat's record, not by reading a parameter row. Unlike
// GetTalkFile it needs neither the 700 to 899 range nor loaded text.
bool CGameTalkSources::HasCharacterRow(int32_t catId)
{
    const CCatRecord* cat = FindCat(catId);
    return cat != nullptr && cat->GetTalkMemory().GetTalkFileNumber() != -1;
}

bool CGameTalkSources::HasMessage(int32_t talkFile, int32_t entry)
{
    const CMessageBank* bank = GetMessageBank();
    const int32_t slot = TalkFileToMessageSlot(talkFile);
    return bank != nullptr && slot >= 0 && entry >= 0 && bank->HasMessage(slot, entry);
}

// The leading :: reaches the global generator; without it the name would resolve to this method,
// which would call itself without end.
int32_t CGameTalkSources::RandomNext() { return static_cast<int32_t>(::RandomNext()); }

int32_t CGameTalkSources::GetVillageDay()
{
    const CVillageData* village = GameDataVillage();
    return village != nullptr ? village->GetDayCounter() : 0;
}

int32_t CGameTalkSources::GetCatLevel(int32_t catId)
{
    const CCatRecord* cat = FindCat(catId);
    return cat != nullptr ? cat->GetLevel() : 0;
}

int32_t CGameTalkSources::GetCatGroup(int32_t catId)
{
    const CCatRecord* cat = FindCat(catId);
    return cat != nullptr ? cat->GetWorkplace() : -1;
}

int32_t CGameTalkSources::GetPreviousCatGroup(int32_t catId)
{
    const CCatRecord* cat = FindCat(catId);
    return cat != nullptr ? cat->GetPreviousWorkplace() : -1;
}

bool CGameTalkSources::IsGuest() { return NetIsMultiplayerGuest(); }

// The host is the member in slot 0, and only while a multiplayer session is active.
bool CGameTalkSources::IsHost()
{
    const CNetMember* self = NetGetSelfMember();
    return IsMultiplayerActive() && self != nullptr && self->slot == 0;
}

bool CGameTalkSources::IsSharedPlayStarted() { return IsMultiplayerActive() && IsMultiplayerPlayStarted(); }

// The top pending celebration is turned into its row's announcement entry. The result is -1 both
// when nothing is pending and when the row cannot be found.
int32_t CGameTalkSources::GetPendingCelebrationEntry()
{
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return -1;
    const CCelebrationRecord& celebrations = data->GetCelebrationRecord();
    const int32_t top = celebrations.FindTopPending();
    if (top < 0)
        return -1;
    const CParamRowView row = celebrations.GetRow(top);
    return row ? row.S32(CCelebrationRecord::kAnnouncementOffset) : -1;
}

// The outputs are written only when the result is true. True means a medal is pending, not that it
// has a message: with its row missing, entry is -1 and talkFile 0, so callers must look at entry
// too.
bool CGameTalkSources::GetPendingMedal(int32_t kind, int32_t* entry, int32_t* talkFile)
{
    CGameData* data = GetGameData();
    if (data == nullptr || (kind != 0 && kind != 1))
        return false;
    CMedalRecord& medals = data->GetMedalRecord();
    const CMedalEntry* top = kind == 0 ? medals.FindTopPendingKind0() : medals.FindTopPendingKind1();
    if (top == nullptr)
        return false;
    // A pending medal whose row went missing is announced by nothing.
    const CParamRowView row = LookUpRecordRow(CMedalRecord::kTableKey, top->id);
    *entry = row ? row.S32(CMedalRecord::kAnnouncementOffset) : -1;
    *talkFile = row ? row.U16(CMedalRecord::kTalkFileOffset) : 0;
    return true;
}

bool CGameTalkSources::GetConditionRow(int32_t rowId, int32_t talkFile, ConditionRow* out)
{
    CParamManager* params = GetParamManager();
    // A negative id has to be refused before the cast below, where -1 would become row 4294967295.
    if (params == nullptr || rowId < 0)
        return false;
    const CParamRowView row = params->GetRowView(kTalkConditionTable, static_cast<uint32_t>(rowId));
    if (!row)
        return false;
    out->chance = row.U8(kConditionChanceOffset);
    out->value = row.S32(kConditionValueOffset);
    // A row that does not apply to the talk file still counts as found, so the caller must read
    // this flag besides the return value.
    out->appliesToTalkFile = TalkConditionAppliesTo(row, talkFile);
    return true;
}

// catId matters only for kResetMarker and argument only for kFacilityLevel; the other values
// ignore both. When the source is missing, the day values and the marker give -1, while counts,
// levels and money give 0.
int64_t CGameTalkSources::GetValue(Value value, int32_t catId, int32_t argument)
{
    const CVillageData* village = GameDataVillage();
    switch (value) {
    case Value::kDaysSinceStamp54:
        // Here -1 marks an absent village, since 0 would read as a stamp set today.
        return village != nullptr ? village->GetProgress().DaysSince(54) : -1;
    case Value::kResetMarker: {
        const CCatRecord* cat = FindCat(catId);
        return cat != nullptr ? cat->GetTalkTopicValue() : -1;
    }
    case Value::kFacilityListSum: {
        int64_t sum = 0;
        // Adds up the lists of facility types 0 to 4; the village test in the condition leaves the
        // sum at 0 without one.
        for (int32_t type = 0; village != nullptr && type < 5; ++type)
            sum += village->GetFacility(type)->SumListCounts();
        return sum;
    }
    case Value::kFacilityLevel:
        return FacilityLevelOfType(argument);
    case Value::kEventRaisedCounter:
        return village != nullptr ? village->GetEventLevelRecord().GetLevel() : 0;
    case Value::kWorkingCats:
        return CountWorkingCats();
    case Value::kResidents: {
        const CCatRoster* roster = CurrentCatRoster();
        return roster != nullptr ? roster->CountResidents(false) : 0;
    }
    case Value::kResidentExperience: {
        const CCatRoster* roster = CurrentCatRoster();
        return roster != nullptr ? roster->SumResidentExperience() : 0;
    }
    case Value::kFacilitiesAtLevel6:
        return CountNewFacilities(true);
    case Value::kFacilitiesAbove0:
        return CountNewFacilities(false);
    case Value::kDaysSincePlayerStampA: {
        const CPlayerProfile* player = GameDataPlayer();
        return player != nullptr ? DaysSincePlayerStamp(player->GetLastQuestDay()) : -1;
    }
    case Value::kDaysSincePlayerStampB: {
        const CPlayerProfile* player = GameDataPlayer();
        return player != nullptr ? DaysSincePlayerStamp(player->GetLastWorkDay()) : -1;
    }
    case Value::kMoney: {
        const CGameData* data = GetGameData();
        return data != nullptr ? data->GetItemStorage().GetMoney() : 0;
    }
    }
    // Reached only by a value that has no case above.
    return 0;
}

// Reports which places of the cat's group are taken, as a bit mask, and the cat's own place from
// its character row. Both outputs stay untouched when the result is false.
bool CGameTalkSources::GetAcquaintances(int32_t catId, uint32_t* filled, int32_t* ownSlot)
{
    CVillageData* village = GameDataVillage();
    if (village == nullptr || catId < 0)
        return false;
    const CCharacterRow row(static_cast<uint32_t>(catId));
    if (!row.IsValid())
        return false;
    const int32_t group = row.GetRow().S32(CCatGroupGrid::kGroupOffset);
    // Group 0 is refused along with negative ones, so the valid groups run from 1 to kGroupCount -
    // 1.
    if (group < 1 || group >= CCatGroupGrid::kGroupCount)
        return false;
    const CCatGroupGrid grid(*village);
    *filled = 0;
    for (int32_t member = 0; member < CCatGroupGrid::kMemberCount; ++member) {
        // Bit n stands for member n: with only members 0 and 2 present the mask is 1 + 4 = 5. The
        // mask has room for 32 members.
        if (grid.GetMemberId(group, member) != -1)
            *filled |= 1u << member;
    }
    *ownSlot = row.GetRow().S32(CCatGroupGrid::kMemberOffset);
    return true;
}

bool CGameTalkSources::GetAlbumCard(int32_t index, AlbumCard* out)
{
    const CGameData* data = GetGameData();
    const CVillageCard* card = data != nullptr ? data->GetVillageCardAlbum().CardAt(index) : nullptr;
    // An unused card is treated like a missing one, and out is left as it was.
    if (card == nullptr || !card->IsUsed())
        return false;
    out->shown = card->IsReceivedAsHost();
    out->receiveCount = card->GetExchangeCount();
    out->daysBefore = CDayNumber::Difference(GetTodayDayNumber(), CDayNumber(card->GetLastExchangeDay()));
    return true;
}

int32_t CGameTalkSources::GetSpecialResidentLink(int32_t catId)
{
    // The sign is tested before the cast to unsigned, so a negative id answers 0 without a row
    // lookup.
    return catId >= 0 ? CCharacterRow(static_cast<uint32_t>(catId)).GetGuestLink() : 0;
}

int32_t CGameTalkSources::GetVisitorGiftEntry(int32_t catId)
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetVisitorSlots().GiftTalkFor(catId) : -1;
}

int32_t CGameTalkSources::GetVisitorTopicEntry(int32_t catId)
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetVisitorSlots().TopicTalkFor(catId) : -1;
}

// One selector serves the whole roster. Cats are not filtered by residence, so those that are not
// residents get their daily update too; an index without a record is skipped.
void RunDailyTalkUpdate()
{
    CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr)
        return;
    CGameTalkSources sources;
    CTalkSelector selector(sources);
    for (uint32_t i = 0; i < roster->GetUsedCount(); ++i) {
        if (CCatRecord* cat = roster->GetByIndex(static_cast<int32_t>(i)))
            selector.DailyUpdate(cat->GetTalkMemory());
    }
}
