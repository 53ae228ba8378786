// The four racer entries, the course record and the choice of computer
// racers.

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/progress/QuestProgressEntry.h"
#include "minigame/race/RaceProgress.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kPlayerKey = 58;
constexpr int32_t kNpcKey = 63;
constexpr uint32_t kPlayerCatOffset = 80;
constexpr int32_t kQuestRow10 = 2027;

// The cat lives in the current village with state 3.
bool IsResident(int32_t id)
{
    // Without a village there is no roster to search, and the cat counts as not resident.
    CVillageData* village = GameDataVillage();
    const CCatRecord* cat = village != nullptr ? village->GetRoster().FindById(id) : nullptr;
    return cat != nullptr && cat->IsResident();
}

bool IsQuestDone(int32_t id)
{
    const CVillageData* village = GameDataVillage();
    const CQuestProgressEntry* entry =
        village != nullptr ? village->GetProgress().GetQuestProgress().FindVillageQuest(id) : nullptr;
    return entry != nullptr && entry->IsDone();
}

// Gives the computer racer row that a challenge puts in the last slot. Challenges outside 1 to 10
// give -1, which leaves the random pick of MakeComputerEntry in place.
int32_t ForcedChallengeRow(int32_t challenge)
{
    if (challenge >= 1 && challenge <= 4)
        return 11;
    if (challenge == 5 || challenge == 10)
        return 10;
    if (challenge >= 6 && challenge <= 8)
        return 12;
    if (challenge == 9)
        return 13;
    return -1;
}

}  // namespace

void CRaceProgress::ResetEntries()
{
    for (RaceEntry& entry : m_entries)
        entry = RaceEntry{};
}

bool CRaceProgress::SetEntry(int32_t slot, const RaceEntry& entry)
{
    if (slot < 0 || slot >= kRacerCount)
        return false;
    m_entries[slot] = entry;
    return true;
}

void CRaceProgress::SetCourse(const RaceCourseRecord& course)
{
    m_course.courseId = course.courseId;
    // Only the sets in use are copied; variants beyond them keep what an earlier course left
    // there.
    const int32_t sets = std::clamp<int32_t>(course.setCount, 0, RaceCourseRecord::kMaxSets);
    for (int32_t i = 0; i < sets; ++i)
        m_course.setVariants[i] = course.setVariants[i];
    m_course.setCount = course.setCount;
    m_course.sharedSeed = course.sharedSeed;
}

int32_t CRaceProgress::GetSetVariant(int32_t set) const
{
    // A set number out of range reads the variant of set 0.
    return m_course.setVariants[set >= 0 && set < RaceCourseRecord::kMaxSets ? set : 0];
}

// Gathers the rows allowed now, drops those already racing, draws one, and then lets a challenge
// replace the draw. Only bad arguments return false: when nothing can be drawn the entry keeps the
// ids the caller gave it and the call still returns true.
bool CRaceProgress::MakeComputerEntry(int32_t slot, RaceEntry* entry)
{
    if (slot < 0 || slot >= kRacerCount || entry == nullptr)
        return false;
    m_computerCandidates.Clear();
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(kNpcKey) : 0;
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t n = int32_t(params->GetRowId(kNpcKey, i));
        // Rows below 100 are not drawn, except row 10 once its quest is done.
        if (n < 100 && !(n == 10 && IsQuestDone(kQuestRow10)))
            continue;
        const CParamRowView row = LookUpParamRow(kNpcKey, uint32_t(n));
        if (!row.IsValid())
            continue;
        // Rows 101 to 103 are open without conditions. Any other row needs both its rider and the
        // cat of its linked player row to be residents of the village.
        if (n < 101 || n > 103) {
            const CParamRowView player = LookUpParamRow(kPlayerKey, row.U16(2));
            if (!IsResident(row.S16(0)) || !player.IsValid() || !IsResident(player.U16(kPlayerCatOffset)))
                continue;
        }
        m_computerCandidates.PushBack(n);
    }
    // The minimum of three is tested before the used rows are taken out, so three candidates with
    // two already racing still leave one to pick.
    if (m_computerCandidates.Count() >= 3) {
        for (uint32_t i = 0; i < m_computerCandidates.Count();) {
            const int32_t n = m_computerCandidates[i];
            const bool used =
                m_entries[1].computerRow == n || m_entries[2].computerRow == n || m_entries[3].computerRow == n;
            // The index stays put after an erase, because another candidate now sits at that
            // place.
            if (used)
                m_computerCandidates.EraseAt(i);
            else
                ++i;
        }
        const int32_t count = int32_t(m_computerCandidates.Count());
        if (count > 0) {
            // A single candidate is taken without a draw, so the random sequence does not advance.
            const int32_t index =
                count == 1 ? 0 : RandomSourceRange(GetRandomGenerator(kRandomRaceCharacters), 0, count - 1);
            const int32_t n = m_computerCandidates[uint32_t(index)];
            const CParamRowView row = LookUpParamRow(kNpcKey, uint32_t(n));
            const CParamRowView player = row.IsValid() ? LookUpParamRow(kPlayerKey, row.U16(2)) : CParamRowView{};
            if (row.IsValid() && player.IsValid()) {
                entry->catId = int16_t(player.U16(kPlayerCatOffset));
                entry->riderId = row.S16(0);
                entry->computerRow = int16_t(n);
            }
        }
    }
    // This comes after the draw and overwrites its result: offline, challenge 7 puts row 12 in
    // slot 3 whatever was picked above.
    if (!IsMultiplayerActive() && slot == 3) {
        const int32_t forced = ForcedChallengeRow(m_challenge);
        if (forced >= 0) {
            const CParamRowView row = LookUpParamRow(kNpcKey, uint32_t(forced));
            const CParamRowView player = row.IsValid() ? LookUpParamRow(kPlayerKey, row.U16(2)) : CParamRowView{};
            entry->catId = int16_t(player.IsValid() ? player.U16(kPlayerCatOffset) : 0);
            entry->riderId = row.IsValid() ? row.S16(0) : 0;
            entry->computerRow = int16_t(forced);
            entry->challenge = m_challenge;
        }
    }
    // The detour through 16 unsigned bits stops sign extension: a rider id of -1 is looked up as
    // 65535, not as 4294967295.
    const CCharacterRow rider(uint32_t(uint16_t(entry->riderId)));
    if (rider.IsValid()) {
        entry->coat = int16_t(rider.GetValue32());
        const char* name = rider.GetName();
        // Clearing the whole name first and copying one byte less than its size keeps it
        // terminated, even when the source name is too long.
        std::memset(entry->name, 0, sizeof entry->name);
        if (name != nullptr)
            std::strncpy(entry->name, name, sizeof entry->name - 1);
    }
    return true;
}
