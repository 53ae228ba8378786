/*
 * Keeps one quest's state in its little-endian save bytes, so the getters decode them and saving
 * or loading is a plain copy. SetDone writes the done mark and its day together; the day questions
 * then compare that day with the current village's day counter, reached through the game-data
 * root, and answer false when there is no village.
 */
#include "gamedata/progress/QuestProgressEntry.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"

#include <cstring>

namespace {

// The current village's day counter; false without a root or a village.
bool CurrentDay(uint32_t* day)
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        return false;
    *day = static_cast<uint32_t>(village->GetDayCounter());
    return true;
}

}  // namespace

void CQuestProgressEntry::Clear() { std::memset(m_saved, 0, sizeof(m_saved)); }

void CQuestProgressEntry::ClearWithId(int32_t id)
{
    Clear();
    StoreLe32(m_saved + kIdOffset, static_cast<uint32_t>(id));
}

int32_t CQuestProgressEntry::GetId() const { return static_cast<int32_t>(LoadLe32(m_saved + kIdOffset)); }

int32_t CQuestProgressEntry::GetDoneDay() const { return LoadLe16(m_saved + kDoneDayOffset); }

void CQuestProgressEntry::SetDone(bool flag)
{
    m_saved[kDoneOffset] = flag ? 1 : 0;
    uint32_t day = 0;
    // Only setting needs the village: clearing works without one, and a failed lookup still leaves
    // the mark set above.
    if (!flag)
        StoreLe16(m_saved + kDoneDayOffset, 0);
    else if (CurrentDay(&day))
        StoreLe16(m_saved + kDoneDayOffset, static_cast<uint16_t>(day));
}

bool CQuestProgressEntry::DoneAtLeastDaysAgo(uint32_t n) const
{
    uint32_t day = 0;
    if (!IsDone() || !CurrentDay(&day))
        return false;
    // Done on day 5 and asked on day 8 gives 3, true for n up to 3; done on day 9 wraps to
    // 4294967295, true for every n.
    return day - static_cast<uint32_t>(GetDoneDay()) >= n;
}

bool CQuestProgressEntry::IsDoneToday() const
{
    uint32_t day = 0;
    return IsDone() && CurrentDay(&day) && day == static_cast<uint32_t>(GetDoneDay());
}

void CQuestProgressEntry::WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_saved, kSaveSize); }

void CQuestProgressEntry::ReadSave(SaveSource source) { std::memcpy(m_saved, source.data(), kSaveSize); }

void CQuestProgressEntry::ApplySystem(SaveSource record) { std::memcpy(m_saved, record.data(), kZeroOffset); }
