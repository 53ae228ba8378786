/*
 * Answers the condition tests of event scripts from the state of the game and its village. The
 * tests share one signature; those with arguments read them in order through a CEventArgReader and
 * give 0 when they run short, then look up the current game data or village and return their
 * answer as an integer. Many are a comparison, where the script supplies a code and a value and
 * CompareByCode sets what was measured against them. The Fill functions at the end bind the tests
 * to numeric ids, one condition table per group, so a script reaches a test only by its table and
 * id.
 */
#include "app/flow/SceneRequests.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventPlayer.h"
#include "event/VillageDevelopment.h"
#include "field/FieldAreaState.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/PendingEntryRecord.h"
#include "menu/MenuPad.h"
#include "multiplayer/NetSession.h"
#include "resource/ParamManager.h"
#include "save/PlayerProfile.h"
#include "village/rules/MapTables.h"
#include "village/rules/SharedRules.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds an id whose answer is 0 whatever its arguments are. The parameters stay unnamed but must
// remain, since SetTest takes functions of this signature.
int32_t False(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return 0; }

// Gives null both without game data and without a current village, so a caller needs a single
// check. A village that is not null also proves that GetGameData is not null, which
// CompareKnownItemCount relies on.
CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// A compare test's u32 code and s32 value against what measure reads of the
// source; 0 when the arguments run short or the source is missing.
template <typename Source, typename Measure>
int32_t CompareMeasured(const EvdArgs& args, CEventInstance* event, Source* source, Measure measure)
{
    // The reads must follow the order and widths of the script's arguments, here two of 32 bits.
    // Some tests below take the code as 16 or 8 bits, so they read for themselves instead of
    // coming through here.
    CEventArgReader in(args, event);
    const uint32_t code = in.U32();
    const int32_t value = in.S32();
    // The checks come first so that measure runs on a source that exists. The measured value is
    // the left operand and the script's value the right one; swapping them would turn round every
    // ordering test.
    return in.Ok() && source != nullptr && CompareByCode(code, measure(*source), value);
}

// The s32 id that is a test's one argument, and the game data; null when the
// argument runs short or there is no game data.
CGameData* ReadIdAndData(const EvdArgs& args, CEventInstance* event, int32_t* id)
{
    // The id is written even when the argument runs short, so a caller has to check the returned
    // pointer before it uses the id.
    CEventArgReader in(args, event);
    *id = in.S32();
    return in.Ok() ? GetGameData() : nullptr;
}

// A mask of two pools. Passed to the storage calls, it makes the item counts below cover both at
// once.
constexpr uint32_t kBothPools = kItemPoolBox | kItemPoolSpecial;
// The key under which the param manager is asked for the item rows that CountKnown walks.
constexpr int32_t kItemParamKey = 7;

// Facility levels and the mode flag. The mode is slot byte 0, which the
// facility commands keep equal to it.
enum class FacilityValue : uint8_t { kPending, kCurrent, kHighest, kMode };

// Type and Value are template parameters because the test signature has no room to say which
// facility or which level is meant. Each pairing becomes a plain function that can be put in a
// table.
template <int32_t Type, FacilityValue Value>
int32_t CompareFacility(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CVillageData* village = CurrentVillage();
    // The mode is answered as 0 or 1 and takes no code or value, so the arguments are not read at
    // all. The level forms below do read both.
    if constexpr (Value == FacilityValue::kMode) {
        const CFacilityKind* facility = village != nullptr ? village->GetFacility(Type) : nullptr;
        return facility != nullptr && facility->GetHistoryByte(0) != 0;
    } else {
        const CFacilityKind* facility = village != nullptr ? village->GetFacility(Type) : nullptr;
        // Value is fixed at compile time, so the lambda captures nothing and each instance reads
        // one of the three levels.
        return CompareMeasured(args, event, facility, [](const CFacilityKind& kind) {
            const int32_t level = Value == FacilityValue::kPending   ? kind.GetLevel()
                                  : Value == FacilityValue::kCurrent ? kind.GetCommittedLevel()
                                                                     : kind.GetHighestLevel();
            return level;
        });
    }
}

// Record and Counter are fixed per instance, as in CompareFacility; only the compare code and the
// value come from the script.
template <int32_t Record, DevelopmentCounter Counter>
int32_t CompareDevelopment(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    return CompareMeasured(args, event, CurrentVillage(),
                           [](const CVillageData& village) { return GetDevelopmentCounter(village, Record, Counter); });
}

// Both ids are taken from facility 3's own constants, so the tests here and the facility agree on
// which entries are special.
constexpr int32_t kStockItem3010 = CFacility3::kUpgradeB;
constexpr int32_t kStockItem3600 = CFacility3::kInProgressB;

// The stock list is facility 3's upgrade list; its special entry is the
// upgrade in progress, graded by its countdown.
int32_t CompareStockCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint32_t code = in.U32();
    // A mask of what to count: bit 0 the upgrade in progress, bit 1 the upgrade list. With parts
    // 3, an ordinary upgrade in progress and a list of 4 that includes kStockItem3010, n goes 1,
    // 5, 4. With neither bit set, 0 is compared.
    const int32_t parts = in.S32();
    const int32_t value = in.S32();
    const CVillageData* village = CurrentVillage();
    if (!in.Ok() || village == nullptr)
        return 0;
    const CFacility3& stock = village->GetFacility3();
    int32_t n = 0;
    // The upgrade in progress adds one at most, and only while its countdown is above 0. The
    // kStockItem3600 upgrade is left out even then.
    if ((parts & 0x1) != 0 && stock.GetCountdown() > 0 && stock.GetUpgradeInProgress() != kStockItem3600)
        n = 1;
    if ((parts & 0x2) != 0) {
        n += stock.GetUpgradeCount();
        // kStockItem3010 is taken off again because it does not count as stock here;
        // IsStockItem3010Listed asks for it separately.
        if (stock.HasUpgrade(kStockItem3010))
            n -= 1;
    }
    return CompareByCode(code, n, value);
}

int32_t IsStockItem3010Listed(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr && village->GetFacility3().HasUpgrade(kStockItem3010);
}

// The recorded item lists by their capacities: list A (350) is special set
// A, list B (100, kind 24) set C and list C (10) set B.
int32_t IsInRecordListC(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t id = in.S16();
    CVillageData* village = CurrentVillage();
    // A negative id is refused before the lookup, so an argument of -1 gives 0 and is not searched
    // for.
    return in.Ok() && village != nullptr && id >= 0 && village->GetSpecialSetB().Contains(id);
}

// The notice masks are the trade record's kind bits (mask A pending, mask B
// unlocked); a bit number is taken mod 32, a negative one too.
template <bool MaskB>
int32_t IsNoticeMaskSet(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // Read as a signed byte and then masked to 0 to 31: 33 becomes bit 1, and 255, which is -1
    // when signed, becomes bit 31.
    const auto bit = static_cast<int8_t>(in.U8());
    const CVillageData* village = CurrentVillage();
    if (!in.Ok() || village == nullptr)
        return 0;
    const CTradeRecord& trade = village->GetTradeRecord();
    return MaskB ? trade.IsKindUnlocked(bit & 31) : trade.IsKindPending(bit & 31);
}

int32_t IsNoticeMaskBBitFive(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr && village->GetTradeRecord().IsKind5Unlocked();
}

int32_t HasTradeOfKind(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // Signed like the bit number above but passed on without the mod 32, so a byte of 255 reaches
    // IsKindRunning as -1.
    const auto kind = static_cast<int8_t>(in.U8());
    const CVillageData* village = CurrentVillage();
    return in.Ok() && village != nullptr && village->GetTradeRecord().IsKindRunning(kind);
}

int32_t CompareDevelopmentScore(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    return CompareMeasured(args, event, CurrentVillage(),
                           [](const CVillageData& village) { return DevelopmentScore(village); });
}

// Group 6: the village's calendar and quests.
int32_t IsCycleDay(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t day = in.S16();
    const CVillageData* village = CurrentVillage();
    // The day counter is cut to its low 16 bits, unsigned, before the remainder, so the right side
    // is 0 to 4. Day counter 12 gives 2. An argument below 0 or above 4 therefore never matches.
    return in.Ok() && village != nullptr &&
           day == static_cast<int32_t>(static_cast<uint16_t>(village->GetDayCounter()) % 5);
}

// The phase is a template parameter so that one body serves two ids of the time table, phases 0
// and 4, without arguments.
template <int32_t Phase>
int32_t IsPhase(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr && village->GetPhase() == Phase;
}

int32_t CompareDaySeconds(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    const CVillageData* village = CurrentVillage();
    // The day time is divided as an integer, so a part of a second is dropped: 1999 compares as 1.
    // The script's value is an unsigned 16-bit number of seconds, 65535 at most.
    return in.Ok() && village != nullptr && CompareByCode(code, village->GetProgress().GetDayTime() / 1000, value);
}

// The sixteen time stamps are the flag record's daily words (0 past them).
int32_t IsStampOlderThan(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t stamp = in.S32();
    const float seconds = in.F32();
    const CVillageData* village = CurrentVillage();
    if (!in.Ok() || village == nullptr)
        return 0;
    // Elapsed time is worked out in 64 bits, so the subtraction cannot wrap, and a stamp later
    // than now gives a negative number. Day time 95000 and stamp 30000 give 65000: a limit of 60
    // seconds passes, while 65 seconds does not, because the time must be strictly exceeded. A
    // negative stamp index becomes a very large unsigned one, past the sixteen stamps.
    const CVillageProgress& progress = village->GetProgress();
    const int64_t elapsed =
        int64_t{progress.GetDayTime()} - progress.GetFlags().GetDailyValue(static_cast<uint32_t>(stamp));
    // "Not at most" lets a NaN through.
    return !(static_cast<float>(elapsed) <= seconds * 1000.0f);
}

// A quest entry's state is its done byte, stamped with its done day.
const CQuestProgressEntry* FindEntry(const CVillageData& village, int32_t id, bool questList)
{
    // Quests and village quests are kept in separate lists, so an id means something only together
    // with questList. The result can be null, and both tests that take the list from the script
    // check for that.
    const CQuestProgress& quests = village.GetProgress().GetQuestProgress();
    return questList ? quests.FindQuest(id) : quests.FindVillageQuest(id);
}

int32_t GetQuestState(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    // Zero picks the village quests and any other value the quest list. CompareActiveQuestCount is
    // stricter and accepts just 0 and 1.
    const uint8_t list = in.U8();
    const CVillageData* village = CurrentVillage();
    const CQuestProgressEntry* entry = in.Ok() && village != nullptr ? FindEntry(*village, id, list != 0) : nullptr;
    // An id that is not in the chosen list answers the same as a quest not yet done.
    return entry != nullptr && entry->IsDone();
}

int32_t CountDone(const CQuestProgress& quests, bool questList)
{
    return questList ? quests.CountDoneQuests() : quests.CountDoneVillageQuests();
}

int32_t CompareActiveQuestCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint8_t list = in.U8();
    // The code is one byte here and the value two. Reading either at another width would shift
    // what follows it.
    const uint8_t code = in.U8();
    const uint16_t value = in.U16();
    // The arguments are checked apart from the village because the two cases answer differently:
    // short arguments give 0, while a missing village gives 1 without any comparison.
    if (!in.Ok())
        return 0;
    const CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return 1;
    // List 0 counts the done village quests and list 1 the done quests. Any other list counts as 0
    // but is still compared, so the test can pass if the code and value accept 0.
    const int32_t n = list <= 1 ? CountDone(village->GetProgress().GetQuestProgress(), list == 1) : 0;
    return CompareByCode(code, n, value);
}

int32_t IsSinglePlayer(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return !IsMultiplayerActive(); }

// The session keeps no member record of its own, so only the leave request
// and the field layer decide.
int32_t IsFieldInputFree(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    return !IsAdhocLeaveRequested() && menupad::IsFieldLayerEnabled();
}

// Group 32: a facility's status byte is its used flag, which the event
// conditions read (and the flag-B commands write); of the local player's
// village.
int32_t GetFacilityStatus(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // As a signed byte, a value such as 200 turns negative and fails the range check below, which
    // admits facilities 0 to 4.
    const int8_t which = static_cast<int8_t>(in.U8());
    // Goes through GameDataVillage and not CurrentVillage, so the answer concerns the local
    // player's village whichever one is current. The game data is checked before that call.
    const CVillageData* village = GetGameData() != nullptr ? GameDataVillage() : nullptr;
    const CFacilityKind* facility =
        in.Ok() && village != nullptr && which >= 0 && which <= 4 ? village->GetFacility(which) : nullptr;
    return facility != nullptr && facility->IsUsed();
}

// Group 32: the village's status byte, the signed first byte of its day
// state record.
int32_t CompareVillageStatusByte(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    return CompareMeasured(args, event, CurrentVillage(),
                           [](const CVillageData& village) { return village.GetDayStateRecord().GetState(); });
}

// The profile's byte before its stages (record 100): the daily condition.
int32_t CompareProfileByte(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    return CompareMeasured(args, event, CurrentVillage(),
                           [](const CVillageData& village) { return village.GetProfile().GetDailyCondition(); });
}

// Group 32: the mark set and switch A's companion byte.
int32_t IsVillageMarkSet(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t bit = in.S32();
    const CVillageData* village = CurrentVillage();
    return in.Ok() && village != nullptr && village->TestMark(bit);
}

// Gives the stored value itself, not a 0 or 1 made from it, and 0 when there is no village.
int32_t GetVillageSwitchA(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr ? village->GetSwitchedValue() : 0;
}

// Group 18.
int32_t IsQuestOlderThan(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    // The day count sits between the id and the list byte, so the argument layout differs from
    // that of GetQuestState although both end in FindEntry.
    const uint16_t days = in.U16();
    const uint8_t list = in.U8();
    const CVillageData* village = CurrentVillage();
    const CQuestProgressEntry* entry = in.Ok() && village != nullptr ? FindEntry(*village, id, list != 0) : nullptr;
    return entry != nullptr && entry->DoneAtLeastDaysAgo(days);
}

// A village quest is on offer: not under way (or, on the event player's
// second pass, waited for long enough), and its host cat no resident.
constexpr uint32_t kVillageQuestWaitOffset = 7;
// Byte offset of the host cat's id in a village quest's row, read as a signed 16-bit value. The
// wait above is a single signed byte.
constexpr uint32_t kVillageQuestHostOffset = 36;

int32_t IsVillageQuestOffered(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    CVillageData* village = CurrentVillage();
    // The event player is needed as well as the village, because its second-pass flag chooses
    // between the two rules below.
    if (!in.Ok() || g_villageEventPlayer == nullptr || village == nullptr)
        return 0;
    const CQuestProgressEntry* entry = FindEntry(*village, id, false);
    const CParamRowView row = LookUpRecordRow(CQuestProgress::kVillageQuestTableKey, id);
    // Both the progress entry and the table row must exist: the entry tells whether and when the
    // quest was done, the row gives its wait and its host.
    if (entry == nullptr || !row)
        return 0;
    // On the first pass a quest that is done is not offered again. On the second pass it comes
    // back once its wait is over.
    if (g_villageEventPlayer->GetSecondPass() == 0) {
        if (entry->IsDone())
            return 0;
    } else {
        const int32_t wait = row.S8(kVillageQuestWaitOffset);
        // A negative wait rules the quest out on the second pass. It has to be tested before the
        // cast, which would make -1 a count of over four billion days.
        if (wait < 0 || !entry->DoneAtLeastDaysAgo(static_cast<uint32_t>(wait)))
            return 0;
    }
    // A host of 0 or less means that the quest names no cat, so nothing is looked up and the host
    // cannot stand in the way.
    const int32_t host = row.S16(kVillageQuestHostOffset);
    const CCatRecord* cat = host > 0 ? village->GetRoster().FindById(host) : nullptr;
    // A host that the roster does not know is treated like one who has not moved in; only a cat
    // found to be a resident blocks the offer.
    return cat == nullptr || !cat->IsResident();
}

// Some id given, and every given id a cat without work assigned.
bool AreCatsFree(const CVillageData& village, const int32_t (&ids)[5])
{
    // An id of -1 marks an unused place. Ids 12, -1, -1, -1, -1 pass if cat 12 is free, and five
    // times -1 fails because any stays false. One unknown or busy cat fails the whole set at once.
    bool any = false;
    for (const int32_t id : ids) {
        if (id == -1)
            continue;
        const CCatRecord* cat = village.GetRoster().FindByIdConst(id);
        if (cat == nullptr || cat->IsWorkAssigned())
            return false;
        any = true;
    }
    return any;
}

int32_t AreCatsAvailable(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // Wider than the 16-bit arguments so that the array fits AreCatsFree. The reads are signed, so
    // an argument of 0xFFFF arrives as -1, an unused place.
    int32_t ids[5];
    for (int32_t& id : ids)
        id = in.S16();
    const CVillageData* village = CurrentVillage();
    return in.Ok() && village != nullptr && AreCatsFree(*village, ids);
}

int32_t AreRankedCatsAvailable(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // All five criteria come first in the arguments and all five indices after them, not in pairs,
    // so two loops are needed.
    int32_t criteria[5];
    for (int32_t& criterion : criteria)
        criterion = in.S16();
    int32_t ids[5];
    CVillageData* village = CurrentVillage();
    for (int32_t i = 0; i < 5; ++i) {
        // The index is read even without a village, so that the reader goes through all the
        // arguments. If they run short, the ids found are dropped by the Ok check at the end.
        const uint16_t index = in.U16();
        // A place whose lookup gives -1 counts as unused in AreCatsFree and does not fail the
        // test.
        ids[i] = village != nullptr ? village->GetRoster().GetRankedCatId(criteria[i], index, false) : -1;
    }
    return in.Ok() && village != nullptr && AreCatsFree(*village, ids);
}

// No event talk of the cat's list waits: it follows its plan row.
bool IsUnscheduled(const CVillageData& village, int32_t id)
{
    // A cat missing from the roster counts as not unscheduled, so the test fails for an unknown
    // id.
    const CCatRecord* cat = village.GetRoster().FindByIdConst(id);
    return cat != nullptr && cat->GetCurrentTalkId() < 0;
}

int32_t IsCatUnscheduled(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t id = in.S16();
    const CVillageData* village = CurrentVillage();
    return in.Ok() && village != nullptr && IsUnscheduled(*village, id);
}

int32_t IsRankedCatUnscheduled(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // The cat is named by its rank under a criterion and not by its id. The lookup happens in the
    // return expression, after the checks, because it goes through the village's roster.
    const int16_t criterion = in.S16();
    const uint16_t index = in.U16();
    CVillageData* village = CurrentVillage();
    return in.Ok() && village != nullptr &&
           IsUnscheduled(*village, village->GetRoster().GetRankedCatId(criterion, index, false));
}

// The profile's one counter is its quest count, compared unsigned.
int32_t CompareProfileCounter(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    // The player comes from the game data, so that is checked first, and no current village is
    // needed for this test.
    const CPlayerProfile* profile = GetGameData() != nullptr ? GameDataPlayer() : nullptr;
    return in.Ok() && profile != nullptr &&
           CompareByCode(code, static_cast<uint32_t>(profile->GetQuestCount()), uint32_t{value});
}

// An open quest of the limited kind 3 that belongs to a sequence (its
// order byte set) is under way.
int32_t HasActiveSpecialQuest(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    constexpr int32_t kSpecialKind = 3;
    const CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return 0;
    const CQuestProgress& quests = village->GetProgress().GetQuestProgress();
    for (uint32_t i = 0; i < quests.QuestCount(); ++i) {
        const CQuestProgressEntry* entry = quests.QuestAt(static_cast<int32_t>(i));
        // Entries that are not open are passed over before the table lookup, so rows are searched
        // for open quests alone.
        if (entry == nullptr || !entry->IsOpen())
            continue;
        const CParamRowView row = LookUpRecordRow(CQuestProgress::kQuestTableKey, entry->GetId());
        // A quest without a row is skipped, not taken as a match. The first quest that fits ends
        // the walk, since one is enough.
        if (row && row.S8(CQuestProgress::kKindOffset) == kSpecialKind && row.U8(CQuestProgress::kOrderOffset) != 0)
            return 1;
    }
    return 0;
}

int32_t IsNoRequestLive(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return LiveRequestCount() == 0; }

int32_t IsMapAreaRequested(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    // Area 0 is a valid request; a negative number stands for none.
    return g_sceneRequests.mapAreaRequest >= 0;
}

// Group 8.
int32_t IsEntryRequested(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    return g_villageEventPlayer != nullptr && g_villageEventPlayer->IsEntryRequested();
}

int32_t IsLeaveRequested(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    return g_villageEventPlayer != nullptr && g_villageEventPlayer->IsLeaveRequested();
}

int32_t IsCurrentMap(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t map = in.S32();
    // Compared with the shared scene requests, so this works without a village or an event player.
    return in.Ok() && map == g_sceneRequests.currentMap;
}

int32_t IsListedMapOpen(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t index = in.U16();
    const CVillageData* village = CurrentVillage();
    // The argument is a position in a list of maps, not a map id. GetMapIdOfList17 turns it into
    // the id that the village is asked about.
    return in.Ok() && village != nullptr && village->IsMapOpen17(GetMapIdOfList17(index));
}

// Group 20: what the player owns, counted in pools 2 and 4.
uint32_t CountHeld(CItemStorage& storage, int32_t number)
{
    return ItemStorageCount(storage, CItemId(static_cast<int32_t>(static_cast<uint32_t>(number))), kBothPools);
}

int32_t HasItemCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t item = in.S32();
    const uint8_t n = in.U8();
    CGameData* data = GetGameData();
    // At least n, not exactly n. Both sides are unsigned, so an n of 0 passes as soon as there is
    // game data, even for an item the player does not hold.
    return in.Ok() && data != nullptr && CountHeld(data->GetItemStorage(), item) >= n;
}

int32_t HasItemsTotal(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    int16_t items[5];
    for (int16_t& item : items)
        item = in.S16();
    const uint8_t n = in.U8();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr)
        return 0;
    uint32_t sum = 0;
    // The counts are added up until they reach n. For items 5, -1, 9, -1, -1 with 2 and 3 held and
    // n of 4, the sum goes 2, 2, 5 and the third round answers. An item listed twice is counted
    // twice. The comparison also runs for unused places, so an n of 0 passes even if all five are
    // -1.
    for (const int16_t item : items) {
        if (item != -1)
            sum += CountHeld(data->GetItemStorage(), item);
        if (sum >= n)
            return 1;
    }
    return 0;
}

int32_t HasItemKindCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t kind = in.S16();
    const uint8_t n = in.U8();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr)
        return 0;
    CItemStorage& storage = data->GetItemStorage();
    uint32_t sum = 0;
    const uint32_t slots = CItemStorage::GetCapacity(kBothPools);
    // The index runs through both pools as one range, so capacity and stack lookup have to use the
    // same mask. Stack sizes are added, not stacks, and the walk stops once n is reached. The
    // comparison comes after the skip, so even an n of 0 needs one stack of the kind.
    for (uint32_t i = 0; i < slots; ++i) {
        const CItemStack& stack = storage.GetStackAt(i, kBothPools);
        if (stack.IsEmpty() || CItemStorage::KindOf(ItemParamRow(stack.GetItem().GetNumber())) != kind)
            continue;
        sum += stack.GetCount();
        if (sum >= n)
            return 1;
    }
    return 0;
}

// The items that pool 4 holds, sorted once per test so each row is a
// search, not a walk of the pool (the test runs every frame).
class CHeldInPool4
{
public:
    // Copies the numbers of the filled slots and sorts them. The copy does not follow later
    // changes to the storage, so the object should live no longer than one test.
    explicit CHeldInPool4(CItemStorage& storage)
    {
        const uint32_t slots = CItemStorage::GetCapacity(kItemPoolSpecial);
        // The bound on m_count keeps the writes inside the array whatever capacity the storage
        // reports.
        for (uint32_t i = 0; i < slots && m_count < kMax; ++i) {
            const CItemStack& stack = storage.GetStackAt(i, kItemPoolSpecial);
            if (!stack.IsEmpty())
                m_items[m_count++] = stack.GetItem().GetNumber();
        }
        std::sort(m_items, m_items + m_count);
    }
    // The search is valid only because the constructor sorted the items. The number is narrowed to
    // the element type of the array before it is compared.
    bool Holds(int32_t number) const
    {
        return std::binary_search(m_items, m_items + m_count, static_cast<int16_t>(number));
    }

private:
    static constexpr uint32_t kMax = CItemStorage::kPool4Size;
    // Not cleared on construction: only the first m_count entries hold values, and both the sort
    // and the search stop there.
    int16_t m_items[kMax];
    uint32_t m_count = 0;
};

// Counts the item rows of one kind that the player holds in pool 4 or that stand in the given
// list. It goes by rows and not by holdings, so an item found in both places counts once and
// several stacks of it do too. List is a template parameter; the type needs GetCount and At.
template <typename List>
int32_t CountKnown(CItemStorage& storage, const List& list, int32_t kind)
{
    const CParamManager* params = GetParamManager();
    // Without a param manager there are 0 rows, so the loop below does not run and params is not
    // used.
    const int32_t rows = params != nullptr ? params->GetRowCount(kItemParamKey) : 0;
    const CHeldInPool4 held(storage);
    // The list's length once: its own search measures it on every call.
    const uint32_t listed = list.GetCount();
    // Finds the first entry not below id, which requires the list to be in ascending order. In 3,
    // 8, 15 a search for 8 narrows to position 1 and matches. A search for 20 ends at low 3, equal
    // to the length, and the check on low stops it before it reads past the end.
    auto isListed = [&](int32_t id) {
        uint32_t low = 0, high = listed;
        while (low < high) {
            const uint32_t mid = low + (high - low) / 2;
            if (list.At(mid) < id)
                low = mid + 1;
            else
                high = mid;
        }
        return id >= 0 && low < listed && list.At(low) == id;
    };
    int32_t count = 0;
    for (int32_t i = 0; i < rows; ++i) {
        // The kind is checked first, so the two searches are made just for rows that can count.
        if (CItemStorage::KindOf(params->GetRowViewByIndex(kItemParamKey, i)) != kind)
            continue;
        const int32_t id = static_cast<int32_t>(params->GetRowId(kItemParamKey, i));
        // Pool 4 is searched by the number that CItemId makes of the row id, the list by the row
        // id itself.
        if (held.Holds(CItemId(id).GetNumber()) || isListed(id))
            ++count;
    }
    return count;
}

int32_t CompareKnownItemCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t which = in.U16();
    const uint16_t n = in.U16();
    CGameData* data = GetGameData();
    CVillageData* village = CurrentVillage();
    // The village check covers the game data as well, since CurrentVillage gives null without it;
    // that is why data is used below without a check of its own.
    if (!in.Ok() || village == nullptr || which > 3)
        return 0;
    CItemStorage& storage = data->GetItemStorage();
    int32_t c = 0;
    // Three of the four choices share special set A, and the kind alone tells them apart: choice
    // 2, for example, counts its items of kind 22. Set C goes with kind 24. A set passed with the
    // wrong kind would miss its listed items.
    switch (which) {
    case 0:
        c = CountKnown(storage, village->GetSpecialSetA(), 21);
        break;
    case 1:
        c = CountKnown(storage, village->GetSpecialSetC(), 24);
        break;
    case 2:
        c = CountKnown(storage, village->GetSpecialSetA(), 22);
        break;
    default:
        c = CountKnown(storage, village->GetSpecialSetA(), 23);
        break;
    }
    return c >= n;
}

// The two tallies of a kind are its added counts today and in all.
int32_t CompareItemTally(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int8_t index = static_cast<int8_t>(in.U8());
    const int8_t tally = static_cast<int8_t>(in.U8());
    const uint16_t code = in.U16();
    const int32_t value = in.S32();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr)
        return 0;
    const CItemStorage& storage = data->GetItemStorage();
    int32_t t = 0;
    // An index outside the kinds, or a tally other than 0 or 1, is not refused: t stays 0 and is
    // compared, so such a test can still pass. Index is signed, which is why the lower bound is
    // checked too.
    if (index >= 0 && index < CItemStorage::kKindCount) {
        if (tally == 0)
            t = static_cast<int32_t>(storage.GetTodayCount(index));
        else if (tally == 1)
            t = static_cast<int32_t>(storage.GetTotalCount(index));
    }
    return CompareByCode(code, t, value);
}

// The trade offer is the day's barter offer; the byte after its done byte
// is its fallback mark.
int32_t GetTradeOfferDone(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    return data != nullptr && data->GetBarterOffer().IsDone();
}

int32_t CanPayTradeOffer(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return 0;
    const CBarterOfferRecord& offer = data->GetBarterOffer();
    // A wanted item of 0 means that nothing is asked for, and such an offer cannot be paid.
    // Otherwise the amounts in both pools together must reach the wanted count.
    return offer.GetWantedItem() != 0 &&
           CountHeld(data->GetItemStorage(), offer.GetWantedItem()) >= static_cast<uint32_t>(offer.GetWantedCount());
}

int32_t IsTradeOfferOpen(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    return data != nullptr && data->GetBarterOffer().IsNotFallback();
}

int32_t CompareMoney(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    // The source is the game data itself, so money can be compared without a current village.
    return CompareMeasured(args, event, GetGameData(),
                           [](CGameData& data) { return data.GetItemStorage().GetMoney(); });
}

// Group 10: dinners and evening parties.
int32_t IsVillagePhaseFive(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    return g_villageEventPlayer != nullptr && g_villageEventPlayer->GetPhase() == 5;
}

// The list's own flag is its selection switch.
int32_t GetEveningPartyFlag(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    // The selection is returned as it stands, and 0 if there is no game data.
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetEveningPartyList().GetSelection() : 0;
}

int32_t IsTopDinner(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    int32_t id = 0;
    CGameData* data = ReadIdAndData(args, event, &id);
    if (data == nullptr)
        return 0;
    const CDinnerRecord& dinners = data->GetDinnerRecord();
    const int32_t index = dinners.FindById(id);
    // The id must be found before the positions are compared; otherwise a negative result from
    // both lookups would pass as a match.
    return index >= 0 && index == dinners.FindTopPending();
}

int32_t IsDinnerSecondFlagSet(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    int32_t id = 0;
    CGameData* data = ReadIdAndData(args, event, &id);
    if (data == nullptr)
        return 0;
    const CDinnerRecord& dinners = data->GetDinnerRecord();
    const int32_t index = dinners.FindById(id);
    // Passes for a mark of exactly 1, not for any other value.
    return index >= 0 && dinners.GetMarked(index) == 1;
}

int32_t CompareEveningPartyTotal(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    CGameData* data = GetGameData();
    return in.Ok() && data != nullptr && CompareByCode(code, data->GetEveningPartyList().GetTotalHeld(), value);
}

int32_t CompareEveningPartyValue(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr)
        return 0;
    const CEveningPartyList& parties = data->GetEveningPartyList();
    const int32_t index = parties.FindById(id);
    // An id that is not in the list gives 0 outright. It is not compared as a party held 0 times,
    // so a test for "fewer than" fails on it as well.
    return index >= 0 && CompareByCode(code, parties.GetTimesHeld(index), value);
}

// Group 9: the breakfast list.
int32_t IsBreakfastStampedToday(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    return data != nullptr && data->GetBreakfastRecord().FindServedToday().has_value();
}

int32_t HasBreakfastToday(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return 0;
    CBreakfastRecord& breakfasts = data->GetBreakfastRecord();
    // A breakfast served today decides if it has a row id. If there is none, or its row id is 0,
    // the best one on the list is asked instead. IsBreakfastStampedToday stops at the first
    // question and ignores the row id.
    const auto today = breakfasts.FindServedToday();
    if (today.has_value() && today->GetRowId() != 0)
        return 1;
    const auto best = breakfasts.FindBest();
    return best.has_value() && best->GetRowId() != 0;
}

// A breakfast's enabled byte, or with Served its second byte.
template <bool Served>
int32_t GetBreakfastByte(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    int32_t id = 0;
    CGameData* data = ReadIdAndData(args, event, &id);
    if (data == nullptr)
        return 0;
    const auto entry = data->GetBreakfastRecord().FindById(id);
    // The entry is optional, so it is read only after has_value; an unknown id answers 0 for both
    // bytes.
    return entry.has_value() && (Served ? entry->IsServed() : entry->IsAvailable());
}

// Group 40: culture.
int32_t CompareCulturePoints(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    return CompareMeasured(args, event, GetGameData(),
                           [](CGameData& data) { return data.GetCultureShockRecord().GetPoints(); });
}

int32_t IsCultureShockSet(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t table = in.U16();
    const uint16_t id = in.U16();
    CGameData* data = GetGameData();
    // The first argument is not the table itself but a position that LookupIndex6 translates; the
    // second is passed on unchanged.
    return in.Ok() && data != nullptr && data->GetCultureShockRecord().IsSet(LookupIndex6(table), id);
}

// Binds the level tests of one facility. Id 1 is the pending level throughout, while the current
// level's id differs between facilities and is passed in. Ids 4 and 5 are taken only with
// modeAndHighest, so a caller that uses either for something else must pass false.
template <int32_t Type>
void FillFacility(CEventConditionTable& table, int32_t currentId, bool modeAndHighest)
{
    table.SetTest(1, CompareFacility<Type, FacilityValue::kPending>);
    table.SetTest(currentId, CompareFacility<Type, FacilityValue::kCurrent>);
    if (modeAndHighest) {
        table.SetTest(4, CompareFacility<Type, FacilityValue::kMode>);
        table.SetTest(5, CompareFacility<Type, FacilityValue::kHighest>);
    }
}

// Counter A is at id 1 for each record and counter B at the id given, which is 2 except for record
// 500.
template <int32_t Record>
void FillDevelopment(CEventConditionTable& table, int32_t counterBId)
{
    table.SetTest(1, CompareDevelopment<Record, DevelopmentCounter::kA>);
    table.SetTest(counterBId, CompareDevelopment<Record, DevelopmentCounter::kB>);
}

}  // namespace

void FillFacilityZeroConditions(CEventConditionTable& table)
{
    FillFacility<0>(table, 3, false);
    table.SetTest(2, False);
}
// The current level sits at id 2 here, the id that several other facilities fill with False.
void FillFacilityOneConditions(CEventConditionTable& table) { FillFacility<1>(table, 2, false); }
void FillFacilityTwoConditions(CEventConditionTable& table)
{
    FillFacility<2>(table, 3, false);
    table.SetTest(2, False);
}
void FillFacilityThreeConditions(CEventConditionTable& table)
{
    // Facility 3 uses ids 4 and 5 for its own tests, 5 being the current level. With
    // modeAndHighest set, the mode and highest level tests would be bound to the same two ids.
    FillFacility<3>(table, 5, false);
    table.SetTest(2, False);
    table.SetTest(3, CompareStockCount);
    table.SetTest(4, IsStockItem3010Listed);
}
void FillFacilityFourConditions(CEventConditionTable& table)
{
    FillFacility<4>(table, 3, false);
    table.SetTest(2, False);
}
// One of the facilities with the full set: levels at 1, 3 and 5 and the mode at 4. Facilities 6, 7
// and 8 are bound the same way but set nothing at id 2.
void FillFacilityFiveConditions(CEventConditionTable& table)
{
    FillFacility<5>(table, 3, true);
    table.SetTest(2, False);
}
void FillFacilitySixConditions(CEventConditionTable& table) { FillFacility<6>(table, 3, true); }
void FillFacilitySevenConditions(CEventConditionTable& table) { FillFacility<7>(table, 3, true); }
void FillFacilityEightConditions(CEventConditionTable& table) { FillFacility<8>(table, 3, true); }
void FillFacilityNineConditions(CEventConditionTable& table)
{
    FillFacility<9>(table, 3, true);
    table.SetTest(2, False);
}

void FillVillageDevelopmentConditions(CEventConditionTable& table)
{
    // Record 100 shares its table with the tests on the village as a whole, which take the ids
    // from 10 up; the other development tables hold just their counters.
    FillDevelopment<100>(table, 2);
    table.SetTest(10, CompareVillageStatusByte);
    table.SetTest(11, IsInRecordListC);
    // Id 20 asks mask B, the unlocked kinds, and id 22 mask A, the pending ones, so the ids run
    // against the order of the letters.
    table.SetTest(20, IsNoticeMaskSet<true>);
    table.SetTest(21, HasTradeOfKind);
    table.SetTest(22, IsNoticeMaskSet<false>);
    table.SetTest(23, IsNoticeMaskBBitFive);
    table.SetTest(30, GetFacilityStatus);
    table.SetTest(40, CompareProfileByte);
    table.SetTest(41, CompareDevelopmentScore);
    table.SetTest(42, IsVillageMarkSet);
    table.SetTest(43, GetVillageSwitchA);
}
void FillDevelopmentRecord200Conditions(CEventConditionTable& table) { FillDevelopment<200>(table, 2); }
void FillDevelopmentRecord210Conditions(CEventConditionTable& table) { FillDevelopment<210>(table, 2); }
void FillDevelopmentRecord220Conditions(CEventConditionTable& table) { FillDevelopment<220>(table, 2); }
void FillDevelopmentRecord400Conditions(CEventConditionTable& table) { FillDevelopment<400>(table, 2); }
void FillDevelopmentRecord500Conditions(CEventConditionTable& table)
{
    // Counter B moves to id 3 for this record, and id 2 is given the constant 0.
    FillDevelopment<500>(table, 3);
    table.SetTest(2, False);
}
void FillDevelopmentRecord650Conditions(CEventConditionTable& table) { FillDevelopment<650>(table, 2); }

void FillVillageTimeConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsCycleDay);
    // Ids 4 and 22 are the same test with different phases, 0 and 4; the id is not the phase
    // number.
    table.SetTest(4, IsPhase<0>);
    table.SetTest(5, CompareDaySeconds);
    table.SetTest(6, IsStampOlderThan);
    table.SetTest(10, GetQuestState);
    table.SetTest(11, CompareActiveQuestCount);
    table.SetTest(20, IsSinglePlayer);
    table.SetTest(21, IsFieldInputFree);
    table.SetTest(22, IsPhase<4>);
    table.SetTest(23, IsMapAreaRequested);
}

void FillVillageQuestConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsVillageQuestOffered);
    table.SetTest(2, IsQuestOlderThan);
    table.SetTest(3, AreCatsAvailable);
    table.SetTest(4, IsCatUnscheduled);
    table.SetTest(11, IsNoRequestLive);
    // Ids 20 and 21 are the ranked forms of 3 and 4: the same checks on cats, found by criterion
    // and index instead of by id.
    table.SetTest(20, AreRankedCatsAvailable);
    table.SetTest(21, IsRankedCatUnscheduled);
    table.SetTest(25, HasActiveSpecialQuest);
    table.SetTest(51, CompareProfileCounter);
    table.SetTest(50, False);
}

void FillVillagePlayerConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsEntryRequested);
    table.SetTest(2, IsLeaveRequested);
    table.SetTest(10, IsCurrentMap);
    table.SetTest(20, IsListedMapOpen);
}

void FillItemConditions(CEventConditionTable& table)
{
    table.SetTest(1, HasItemCount);
    table.SetTest(2, HasItemsTotal);
    table.SetTest(3, HasItemKindCount);
    table.SetTest(4, CompareKnownItemCount);
    table.SetTest(10, CompareItemTally);
    table.SetTest(30, GetTradeOfferDone);
    table.SetTest(31, CanPayTradeOffer);
    table.SetTest(32, IsTradeOfferOpen);
}

void FillMoneyConditions(CEventConditionTable& table) { table.SetTest(1, CompareMoney); }

void FillDinnerConditions(CEventConditionTable& table)
{
    // Ids 3 to 5 deal with the phase and the dinners, 10 to 12 with the evening parties. Id 3 asks
    // the event player and not the dinner record.
    table.SetTest(3, IsVillagePhaseFive);
    table.SetTest(4, IsTopDinner);
    table.SetTest(5, IsDinnerSecondFlagSet);
    table.SetTest(10, CompareEveningPartyTotal);
    table.SetTest(11, CompareEveningPartyValue);
    table.SetTest(12, GetEveningPartyFlag);
}

void FillBreakfastConditions(CEventConditionTable& table)
{
    // Ids 1 and 3 are one template: false reads whether the breakfast is available, true whether
    // it has been served. Swapping the two flags would still compile.
    table.SetTest(1, GetBreakfastByte<false>);
    table.SetTest(2, HasBreakfastToday);
    table.SetTest(3, GetBreakfastByte<true>);
    table.SetTest(4, IsBreakfastStampedToday);
}

void FillCultureShockConditions(CEventConditionTable& table)
{
    table.SetTest(1, CompareCulturePoints);
    table.SetTest(2, IsCultureShockSet);
    table.SetTest(10, False);
}
