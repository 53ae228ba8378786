/*
 * Loads and runs the village's event groups at the day start, keeps the sorted list of extra
 * groups the roster's cats are on, and answers questions about evening parties, feasts and
 * dinners. LoadVillageEvents is the main path: it loads the fixed groups, runs the ones meant for
 * the day start, drops them, then rebuilds ExtraVillageEvents and loads its groups into the same
 * list 0. The skip test installed for the village event player reads that shared list too, so its
 * answers change with each rebuild. Missing game data or a missing player is an ordinary case and
 * ends a step early.
 */
#include "app/EveningEvents.h"

#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventSet.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "multiplayer/NetSession.h"
#include "village/EveningBooking.h"
#include "resource/ParamRowView.h"

#include <algorithm>
#include <cstdio>

CInlineFixedVector<int32_t, 32> ExtraVillageEvents;

namespace {

constexpr int32_t kEveningPartyKey = 36;
constexpr int32_t kFeastSpaKey = 83;
constexpr uint32_t kFinalFeastOffset = 10;
constexpr int32_t kDinnerKey = 77;
constexpr int32_t kForcedDinnerId = 5;
constexpr int32_t kDayStartGroup = 4000;

constexpr int32_t kResidentGroups[] = {2050, 2550, 2560, 2570};
constexpr int32_t kDayGroups[] = {4100, 4200, 4300, 4400, 4150, 4250, 4350, 4450, 4160, 4260, 4360, 4460, 4600,
                                  4601, 4700, 4800, 4900, 4650, 4750, 4850, 4950, 4660, 4760, 4860, 4960};
// The counter groups run once at the day start and are removed again.
constexpr int32_t kCounterGroups[] = {4100, 4150, 4160, 4200, 4250, 4260, 4300, 4350, 4360, 4400, 4450, 4460};
// The village-quest kind each counter group's second pass follows.
constexpr struct
{
    int32_t kind;
    int32_t group;
} kCounterPasses[] = {{0, 4100}, {0, 4150}, {0, 4160}, {1, 4200}, {1, 4250}, {1, 4260},
                      {2, 4300}, {2, 4350}, {2, 4360}, {3, 4400}, {3, 4450}, {3, 4460}};
// VillageQuest.param: the quest's event (group * 100000 + number) and the
// cat it names.
constexpr uint32_t kVillageQuestEventOffset = 20;
constexpr uint32_t kVillageQuestCatOffset = 36;
// An event word packs group and number in decimal: 410000007 / 100000 gives group 4100 and
// 410000007 % 100000 gives number 7.
constexpr int32_t kEventWordSplit = 100000;
// The trigger and origin of an event the day start runs.
constexpr int32_t kDayStartTriggerKind = 5;

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

bool IsMultiplayerPlay() { return IsSharedPlayActive() || IsMultiplayerPlayStarted(); }

// Closes every village quest, reopens those kept open or done today and runs
// their events once; a quest open only for today whose row names a resident
// cat keeps its event still.
void StartVillageQuestEvents(CVillageEventPlayer& player, CVillageData& village)
{
    CQuestProgress& quests = village.GetProgress().GetQuestProgress();
    const int32_t count = static_cast<int32_t>(quests.VillageQuestCount());
    // All are closed before any is reopened, so a quest neither kept open nor done today ends up
    // closed whatever its state was before.
    for (int32_t i = 0; i < count; ++i)
        quests.VillageQuestAt(i)->SetOpen(false);
    for (int32_t i = 0; i < count; ++i) {
        CQuestProgressEntry& entry = *quests.VillageQuestAt(i);
        const bool kept = entry.IsKeptOpen();
        if (!kept && !entry.IsDoneToday())
            continue;
        // The quest is open from here on even if its row or event turns out to be missing; the
        // checks below only decide whether its event runs.
        entry.SetOpen(true);
        const CParamRowView row = LookUpRecordRow(CQuestProgress::kVillageQuestTableKey, entry.GetId());
        if (!row)
            continue;
        if (!kept) {
            const CCatRecord* cat = village.GetRoster().FindById(row.S16(kVillageQuestCatOffset));
            if (cat != nullptr && cat->IsResident())
                continue;
        }
        const int32_t word = row.S32(kVillageQuestEventOffset);
        CEventInstance* event = player.FindEvent(0, word / kEventWordSplit, word % kEventWordSplit);
        if (event == nullptr)
            continue;
        event->SetTrigger(kDayStartTriggerKind, 0, -1);
        event->SetOrigin(kDayStartTriggerKind, 0, -1);
        // One update with a zero time step runs the event here without advancing its time.
        event->Update(0.0f);
    }
}

// Each counter group runs once; a second time, as its second pass, while its
// village-quest kind is below its limit.
void RunCounterGroups(CVillageEventPlayer& player, const CQuestProgress* quests)
{
    for (const auto& pass : kCounterPasses) {
        CEventSet* set = player.FindEventSet(0, pass.group);
        if (set == nullptr)
            continue;
        // The flag belongs to the player and not to the set, so it is reset for each group: the
        // group before may have left it at 1.
        player.SetSecondPass(0);
        set->Update(0.0f);
        // Without quest progress the second pass is left out. A kind covers three groups, so kind
        // 1 at its limit stops the second pass of 4200, 4250 and 4260.
        if (quests != nullptr && !quests->IsVillageQuestKindAtLimit(pass.kind)) {
            player.SetSecondPass(1);
            set->Update(0.0f);
        }
    }
}

}  // namespace

bool IsExtraVillageEvent(int32_t group) { return ExtraVillageEvents.IndexOf(group) >= 0; }

bool InsertExtraVillageEvent(int32_t group)
{
    if (ExtraVillageEvents.IsFull() || IsExtraVillageEvent(group))
        return false;
    uint32_t at = 0;
    while (at < ExtraVillageEvents.Count() && ExtraVillageEvents[at] < group)
        ++at;
    // The pushed value only makes room; the shift and the store below put it in order. Inserting
    // 3000 into 2050, 4100 finds at = 1, grows the list to 2050, 4100, 3000, moves 4100 up to
    // index 2 and writes 3000 at index 1.
    ExtraVillageEvents.PushBack(group);
    for (uint32_t i = ExtraVillageEvents.Count() - 1; i > at; --i)
        ExtraVillageEvents[i] = ExtraVillageEvents[i - 1];
    ExtraVillageEvents[at] = group;
    return true;
}

void RebuildExtraVillageEvents()
{
    ExtraVillageEvents.Clear();
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    CCatRoster& roster = village->GetRoster();
    const int32_t used = static_cast<int32_t>(roster.GetUsedCount());
    for (int32_t i = 0; i < used && i < CCatRoster::kRecordCount; ++i) {
        const CCatRecord* cat = roster.GetByIndex(i);
        if (cat == nullptr || cat->GetId() < 0)
            continue;
        const int32_t entry = cat->GetCurrentTalkId();
        // Several cats may be on events of one group. The insertion refuses the repeat, so its
        // result needs no check here.
        if (entry >= 0)
            InsertExtraVillageEvent(entry / kEventWordSplit);
    }
}

void InstallExtraVillageEventTest()
{
    SetExtraVillageEventTest(&IsExtraVillageEvent);
    // The starter only arms the event with its trigger and origin and runs no update itself. False
    // tells the shop that the player or the event was not found.
    CMewlinShop::SetEventStarter([](int32_t group, int32_t number) {
        CEventInstance* event =
            g_villageEventPlayer != nullptr ? g_villageEventPlayer->FindEvent(0, group, number) : nullptr;
        if (event == nullptr)
            return false;
        event->SetTrigger(1, 0, -1);
        event->SetOrigin(1, 0, -1);
        return true;
    });
}

bool IsEveningEventPending()
{
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return false;
    const CEveningPartyList& parties = data->GetEveningPartyList();
    const int32_t party = parties.FindScheduled();
    // A scheduled party settles the answer alone: if its row is missing the result is false and no
    // feast is looked for.
    if (party >= 0)
        return static_cast<bool>(LookUpRecordRow(kEveningPartyKey, parties.GetId(party)));
    const int32_t feast = data->GetFeastSpaRecord().FindRequest();
    if (feast < 0)
        return false;
    // The final feast (byte 10 of its row; it casts the best workers) is
    // held in a scene of its own; a feast without its row is none.
    const CParamRowView row = LookUpRecordRow(kFeastSpaKey, feast);
    // The row is tested first because the byte can be read only from a row that exists.
    return row && row.S8(kFinalFeastOffset) == 0;
}

void LoadExtraVillageEvents()
{
    if (g_villageEventPlayer == nullptr || IsMultiplayerPlay())
        return;
    for (const int32_t group : ExtraVillageEvents)
        g_villageEventPlayer->Load(0, group);
}

void LoadVillageEvents(bool newDay, bool networkPlay)
{
    CVillageEventPlayer* player = g_villageEventPlayer;
    if (player == nullptr)
        return;
    // At most 30 groups go in: 4 resident, 1 day-start and 25 day groups. A longer table must
    // still fit the 64 places.
    CInlineFixedVector<int32_t, 64> groups;
    for (const int32_t group : kResidentGroups)
        groups.PushBack(group);
    if (!networkPlay) {
        if (newDay)
            groups.PushBack(kDayStartGroup);
        for (const int32_t group : kDayGroups)
            groups.PushBack(group);
    }
    std::sort(groups.begin(), groups.end());
    for (const int32_t group : groups)
        player->Load(0, group);
    // Network play ends here with just the resident groups loaded: no event is run and
    // ExtraVillageEvents keeps its earlier contents.
    if (networkPlay)
        return;
    if (newDay) {
        if (CEventSet* set = player->FindEventSet(0, kDayStartGroup))
            set->Update(0.0f);
        // The set goes before the quest events are looked up, so a quest cannot run an event of
        // this group on a new day.
        player->RemoveEventSet(0, kDayStartGroup);
    }
    CVillageData* village = CurrentVillage();
    if (village != nullptr)
        StartVillageQuestEvents(*player, *village);
    RunCounterGroups(*player, village != nullptr ? &village->GetProgress().GetQuestProgress() : nullptr);
    // Removed only now, because a village quest's event may lie in one of these groups and is
    // looked up among the loaded sets.
    for (const int32_t group : kCounterGroups)
        player->RemoveEventSet(0, group);
    RebuildExtraVillageEvents();
    LoadExtraVillageEvents();
}

void ApplyStoryCompletion()
{
    if (CGameData* data = GetGameData()) {
        data->ApplyPartyMilestone();
        data->ApplyPartyMilestoneFlags();
    }
}

void ApplyForcedDinner()
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    CDinnerRecord& dinners = data->GetDinnerRecord();
    // FindById turns the dinner's id into the index that SetState takes.
    dinners.SetState(dinners.FindById(kForcedDinnerId), 1);
    ApplyStoryCompletion();
}

bool ReadDinnerRow(int32_t dinnerIndex, DinnerRowFields* fields)
{
    const CGameData* data = GetGameData();
    if (data == nullptr || fields == nullptr)
        return false;
    const CParamRowView row = data->GetDinnerRecord().GetRow(dinnerIndex);
    if (!row)
        return false;
    // The fields are written only once the row is known to exist, so after a false result the
    // caller still has its own values, by default -1.
    fields->mapNumber = row.S32(0);
    fields->castFile = row.S16(4);
    fields->eventNumber = row.S16(6);
    return true;
}

void FormatDinnerCastPath(int32_t castFile, char* path, uint32_t capacity)
{
    // The number is padded to three digits, so 7 gives dinner007.param, and a larger one such as
    // 1234 is written in full. A path longer than the buffer is cut to fit capacity, terminator
    // included.
    std::snprintf(path, capacity, "game:/Param/Cast/dinner%03d.param", castFile);
}

void FormatCelebrationCastPath(int32_t castFile, char* path, uint32_t capacity)
{
    std::snprintf(path, capacity, "game:/Param/Cast/Celebration%03d.param", castFile);
}
