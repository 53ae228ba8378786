/*
 * Carries daytime level changes over to their committed copies. Plain setters touch the working or
 * pending byte alone; the Commit methods here move it on and add what depends on it, such as a
 * highest level or a day stamp.
 */
#include "gamedata/records/VillageLevelRecords.h"

#include "gamedata/GameData.h"
#include "gamedata/progress/VillageProgress.h"
#include "gamedata/records/MedalRecord.h"

void CDayStateRecord::Clear()
{
    std::memset(m_bytes, 0, sizeof(m_bytes));
    // Zero would be a real pending state, so "none" is stored as 0xFF, which GetPendingState reads
    // back as -1.
    m_bytes[1] = static_cast<uint8_t>(-1);
}

void CDayStateRecord::Commit()
{
    if (GetPendingState() < 0)
        return;
    m_bytes[0] = m_bytes[1];
    m_bytes[1] = static_cast<uint8_t>(-1);
}

void CDayStateRecord::ReadSystem(SystemSource source)
{
    m_bytes[0] = source[0];
    m_bytes[1] = source[0];
}

bool CDayStateRecord::IsValidSaved(SaveSource source)
{
    const int32_t state = static_cast<int8_t>(source[0]);
    const int32_t pending = static_cast<int8_t>(source[1]);
    return state >= 0 && state <= 1 && pending >= -1 && pending <= 1;
}

void CShopBuildingRecord::Clear()
{
    std::memset(m_bytes, 0, sizeof(m_bytes));
    SetLevel(0);
    m_bytes[1] = m_bytes[0];
}

void CShopBuildingRecord::SetLevel(int32_t value)
{
    m_bytes[0] = static_cast<uint8_t>(value);
    if (CGameData* data = GetGameData())
        CheckMedalSpecialLevel(data->GetMedalRecord());
}

void CShopBuildingRecord::Commit()
{
    // The highest level never falls: committing 1 and later 0 leaves highest 1, committed 0.
    if (m_bytes[2] < m_bytes[0])
        m_bytes[2] = m_bytes[0];
    m_bytes[1] = m_bytes[0];
}

void CGrowthLevelRecord::Commit(CVillageProgress& progress)
{
    if (m_bytes[1] == m_bytes[0])
        return;
    m_bytes[1] = m_bytes[0];
    // Level 12 marks stamp 36 + 12 = 48, the last one.
    if (m_bytes[0] <= kMaxLevel)
        progress.MarkDay(kFirstStamp + m_bytes[0]);
}

void CGrowthLevelRecord::ReadSystem(SaveSource source)
{
    m_bytes[0] = source[0];
    m_bytes[1] = source[1];
}
