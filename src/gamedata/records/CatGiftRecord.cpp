/*
 * Holds the state of the gift choice and moves part of it to and from a 64-byte little-endian
 * block. The counter, both lists and the reserved bytes travel in that block. The tuning values,
 * the candidates and the last-stored byte do not, so ReadSave leaves them as they were.
 */
#include "gamedata/records/CatGiftRecord.h"

#include "foundation/util/LittleEndian.h"
#include "resource/ParamRowHelpers.h"

#include <cstring>

namespace {

constexpr int32_t kGameRuleKey = 80;

}  // namespace

CCatGiftRecord::CCatGiftRecord()
{
    // Filled here because Reset leaves the tuning alone; a later Reset therefore keeps the values
    // Clear read.
    for (int16_t& value : m_tuning)
        value = -1;
    Reset();
}

void CCatGiftRecord::Reset()
{
    m_lastStored = 0;
    for (int32_t& candidate : m_candidates)
        candidate = -1;
    m_counter = 0;
    std::memset(m_reserved, 0, sizeof(m_reserved));
    ClearChosen(false);
    ClearChosen(true);
}

void CCatGiftRecord::Clear()
{
    Reset();
    for (int32_t i = 0; i < kTuningCount; ++i) {
        // Tuning i comes from row 30 + i, so the enum order must follow the row order: kDayGap (5)
        // reads row 35.
        const CParamRowView row = LookUpParamRow(kGameRuleKey, static_cast<uint32_t>(kFirstRuleRow + i));
        m_tuning[i] = row.IsValid() ? static_cast<int16_t>(row.S32(0)) : int16_t{-1};
    }
}

void CCatGiftRecord::WriteSave(SaveDest destination) const
{
    uint8_t* out = destination.data();
    std::memset(out, 0, kSaveSize);
    StoreLe32(out, static_cast<uint32_t>(m_counter));
    for (int32_t i = 0; i < kListSize; ++i) {
        // An empty entry (-1) is stored as 0xFFFF; ReadSave casts back through s16, without which
        // it would load as 65,535.
        StoreLe16(out + 4 + 2 * i, static_cast<uint16_t>(m_single[i]));
        StoreLe16(out + 24 + 2 * i, static_cast<uint16_t>(m_multi[i]));
    }
    std::memcpy(out + 44, m_reserved, sizeof(m_reserved));
}

void CCatGiftRecord::ReadSave(SaveSource source)
{
    const uint8_t* in = source.data();
    m_counter = static_cast<int32_t>(LoadLe32(in));
    for (int32_t i = 0; i < kListSize; ++i) {
        m_single[i] = static_cast<int16_t>(LoadLe16(in + 4 + 2 * i));
        m_multi[i] = static_cast<int16_t>(LoadLe16(in + 24 + 2 * i));
    }
    std::memcpy(m_reserved, in + 44, sizeof(m_reserved));
}

int32_t CCatGiftRecord::GetChosen(bool multiplayer, int32_t i) const
{
    if (i < 0 || i >= kListSize)
        return -1;
    return multiplayer ? m_multi[i] : m_single[i];
}

void CCatGiftRecord::SetChosen(bool multiplayer, int32_t i, int32_t id)
{
    if (i < 0 || i >= kListSize)
        return;
    (multiplayer ? m_multi : m_single)[i] = static_cast<int16_t>(id);
}

void CCatGiftRecord::ClearChosen(bool multiplayer)
{
    for (int16_t& id : multiplayer ? m_multi : m_single)
        id = -1;
}
