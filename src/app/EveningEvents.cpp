#include "app/EveningEvents.h"

#include "event/EventPlayer.h"
#include "event/EventSet.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "multiplayer/NetSession.h"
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

CatListEntrySource g_listEntrySource = nullptr;

constexpr int32_t kResidentGroups[] = {2050, 2550, 2560, 2570};
constexpr int32_t kDayGroups[] = {4100, 4200, 4300, 4400, 4150, 4250, 4350, 4450, 4160, 4260, 4360, 4460, 4600,
                                  4601, 4700, 4800, 4900, 4650, 4750, 4850, 4950, 4660, 4760, 4860, 4960};
// The counter groups run once at the day start and are removed again.
constexpr int32_t kCounterGroups[] = {4100, 4150, 4160, 4200, 4250, 4260, 4300, 4350, 4360, 4400, 4450, 4460};

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

bool IsMultiplayerPlay() { return IsSharedPlayActive() || IsMultiplayerPlayStarted(); }

}  // namespace

bool IsExtraVillageEvent(int32_t group) { return ExtraVillageEvents.IndexOf(group) >= 0; }

bool InsertExtraVillageEvent(int32_t group)
{
    if (ExtraVillageEvents.IsFull() || IsExtraVillageEvent(group))
        return false;
    uint32_t at = 0;
    while (at < ExtraVillageEvents.Count() && ExtraVillageEvents[at] < group)
        ++at;
    ExtraVillageEvents.PushBack(group);
    for (uint32_t i = ExtraVillageEvents.Count() - 1; i > at; --i)
        ExtraVillageEvents[i] = ExtraVillageEvents[i - 1];
    ExtraVillageEvents[at] = group;
    return true;
}

void SetCatListEntrySource(CatListEntrySource source) { g_listEntrySource = source; }

void RebuildExtraVillageEvents()
{
    ExtraVillageEvents.Clear();
    CVillageData* village = CurrentVillage();
    if (village == nullptr || g_listEntrySource == nullptr)
        return;
    CCatRoster& roster = village->GetRoster();
    const int32_t used = static_cast<int32_t>(roster.GetUsedCount());
    for (int32_t i = 0; i < used && i < CCatRoster::kRecordCount; ++i) {
        const CCatRecord* cat = roster.GetByIndex(i);
        if (cat == nullptr || cat->GetId() < 0)
            continue;
        const int32_t entry = g_listEntrySource(*cat);
        if (entry >= 0)
            InsertExtraVillageEvent(entry / 100000);
    }
}

void InstallExtraVillageEventTest() { SetExtraVillageEventTest(&IsExtraVillageEvent); }

bool IsEveningEventPending()
{
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return false;
    const CEveningPartyList& parties = data->GetEveningPartyList();
    const int32_t party = parties.FindScheduled();
    if (party >= 0)
        return static_cast<bool>(LookUpRecordRow(kEveningPartyKey, parties.GetId(party)));
    const int32_t feast = data->GetFeastSpaRecord().FindRequest();
    if (feast < 0)
        return false;
    const CParamRowView row = LookUpRecordRow(kFeastSpaKey, feast);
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
    if (networkPlay)
        return;
    if (newDay) {
        if (CEventSet* set = player->FindEventSet(0, kDayStartGroup))
            set->Update(0.0f);
        player->RemoveEventSet(0, kDayStartGroup);
    }
    // The counter groups' first pass; the second pass (for counters still
    // below their threshold) and the village quests' own events wait for the
    // quest progress rules.
    for (const int32_t group : kCounterGroups) {
        if (CEventSet* set = player->FindEventSet(0, group)) {
            player->SetSecondPass(0);
            set->Update(0.0f);
        }
    }
    for (const int32_t group : kCounterGroups)
        player->RemoveEventSet(0, group);
    RebuildExtraVillageEvents();
    LoadExtraVillageEvents();
}

void ApplyStoryCompletion()
{
    if (CVillageData* village = CurrentVillage())
        village->GetProgress().SetStoryCleared();
}

void ApplyForcedDinner()
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    CDinnerRecord& dinners = data->GetDinnerRecord();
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
    fields->mapNumber = row.S32(0);
    fields->castFile = row.S16(4);
    fields->eventNumber = row.S16(6);
    return true;
}

void FormatDinnerCastPath(int32_t castFile, char* path, uint32_t capacity)
{
    std::snprintf(path, capacity, "game:/Param/Cast/dinner%03d.param", castFile);
}

void FormatCelebrationCastPath(int32_t castFile, char* path, uint32_t capacity)
{
    std::snprintf(path, capacity, "game:/Param/Cast/Celebration%03d.param", castFile);
}
