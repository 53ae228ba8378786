/*
 * Holds the village's calendar in one little-endian byte block laid out as the head of the save,
 * so saving copies it whole and then has the flags and quest progress write their own parts behind
 * it. A stamp holds the day counter's value when its milestone was first marked, and 0 means
 * unmarked, so a counter starting at 1 keeps real days apart from unmarked ones. The milestone
 * methods only choose a stamp and leave the first-day rule to MarkDay.
 */
#include "gamedata/progress/VillageProgress.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"

#include <algorithm>
#include <cstring>

CVillageProgress::CVillageProgress() { m_flags.Clear(); }

CVillageProgress::~CVillageProgress() { std::memset(m_head, 0, sizeof(m_head)); }

void CVillageProgress::Clear()
{
    // Zeroing comes first because the day, phase and stamp written below lie in the same block.
    std::memset(m_head, 0, sizeof(m_head));
    m_flags.Clear();
    m_quests.Clear();
    m_eventTimer.Clear();
    SetS16(kDayCounterOffset, 1);
    SetPhase(3);
    SetS16(kStampsOffset + 2 * kStampNewGame, 1);
}

void CVillageProgress::SetS16(uint32_t offset, int32_t v) { StoreLe16(m_head + offset, static_cast<uint16_t>(v)); }
void CVillageProgress::SetS32(uint32_t offset, int32_t v) { StoreLe32(m_head + offset, static_cast<uint32_t>(v)); }
int32_t CVillageProgress::GetS32(uint32_t offset) const { return static_cast<int32_t>(LoadLe32(m_head + offset)); }

int32_t CVillageProgress::GetDayCounter() const { return LoadLe16(m_head + kDayCounterOffset); }

int32_t CVillageProgress::GetStamp(int32_t index) const
{
    if (index < 0 || index >= kStampCount)
        return 0;
    return LoadLe16(m_head + kStampsOffset + 2 * static_cast<uint32_t>(index));
}

int32_t CVillageProgress::GetDayTime() const { return GetS32(kDayTimeOffset); }
int32_t CVillageProgress::GetMarkedTime() const { return GetS32(kMarkedTimeOffset); }

int32_t CVillageProgress::DaysSince(int32_t index) const
{
    const int32_t stamp = GetStamp(index);
    return stamp == 0 ? -1 : GetDayCounter() - stamp;
}

void CVillageProgress::MarkDay(int32_t index)
{
    // A stamp taken on day 5 stays 5 when marked again on day 9, so DaysSince then gives 4.
    if (index >= 0 && index < kStampCount && GetStamp(index) == 0)
        SetS16(kStampsOffset + 2 * static_cast<uint32_t>(index), GetDayCounter());
}

void CVillageProgress::AdvanceDay() { SetS16(kDayCounterOffset, std::clamp(GetDayCounter() + 1, 1, kMaxDay)); }

void CVillageProgress::AddDayTime(int32_t ms)
{
    // Summed in 64 bits so a large ms cannot overflow before the clamp; 1,799,000 + 5,000 ends at
    // 1,800,000, which IsDayTimeUp accepts.
    const int64_t sum = static_cast<int64_t>(GetDayTime()) + ms;
    SetS32(kDayTimeOffset, static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kDayLengthMs)));
}

void CVillageProgress::ResetDayTime()
{
    SetS32(kDayTimeOffset, 0);
    SetS32(kMarkedTimeOffset, 0);
}

void CVillageProgress::SetMarkedTime(int32_t ms) { SetS32(kMarkedTimeOffset, ms); }

void CVillageProgress::MarkResidentMilestone()
{
    const CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr)
        return;
    const int32_t residents = roster->CountResidents(false);
    static constexpr struct
    {
        int32_t count;
        int32_t stamp;
    } kSteps[] = {{100, kStampResidents30 + 3},
                  {75, kStampResidents30 + 2},
                  {50, kStampResidents30 + 1},
                  {30, kStampResidents30}};
    // The thresholds must stay in falling order, since the first match ends the search even if its
    // stamp was already marked: 80 residents reach stamp 6, while a rising order would stop at
    // stamp 4.
    for (const auto& step : kSteps) {
        if (residents >= step.count) {
            MarkDay(step.stamp);
            return;
        }
    }
}

void CVillageProgress::MarkQuestMilestone(int32_t questId)
{
    if ((questId >= 401 && questId <= 410) || (questId >= 450 && questId <= 456))
        MarkDay(kStampQuest);
}

void CVillageProgress::WriteSave(SaveDest destination) const
{
    std::memcpy(destination.data(), m_head, kHeadSize);
    m_flags.WriteSave(destination.subspan<kFlagsOffset, CFlagBits::kSaveSize>());
    m_quests.WriteSave(destination.subspan<kQuestOffset, kQuestSaveSize>());
}

void CVillageProgress::ReadSave(SaveSource source)
{
    std::memcpy(m_head, source.data(), kHeadSize);
    m_flags.ReadSave(source.subspan<kFlagsOffset, CFlagBits::kSaveSize>());
    m_quests.ReadSave(source.subspan<kQuestOffset, kQuestSaveSize>());
}

void CVillageProgress::ReadSystem(SystemSource source)
{
    const uint8_t* in = source.data();
    // Three bytes take the two-byte day counter and the phase, stopping short of the story-cleared
    // mark at 3.
    std::memcpy(m_head + kDayCounterOffset, in, 3);
    std::memcpy(m_head + kStampsOffset, in + kStampsOffset, 2 * kSystemStampCount);
    // With only 64 stamps in the system head, the day time sits at 132 there (4 + 2 * 64) but at
    // 260 here.
    std::memcpy(m_head + kDayTimeOffset, in + kSystemDayTimeOffset, 4);
    m_flags.ReadSave(source.subspan<kSystemHeadSize, CFlagBits::kSaveSize>());
    m_quests.ReadSystem(source.subspan<kSystemQuestOffset, kQuestSystemSize>());
}

void SetVillageFlagBit(uint32_t n, bool on)
{
    CGameData* data = GetGameData();
    if (CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr)
        village->GetProgress().GetFlags().Set(n, on);
}
