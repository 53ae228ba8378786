/*
 * Holds the grid of chosen ids and moves it between memory and fixed byte blocks in little-endian
 * order. Both readers empty the grid and then fill it from the block, while the writer puts out
 * the grid followed by the reserved bytes. Access by player and slot goes through one bounds
 * check, so a bad index reads as empty and writes nothing.
 */
#include "gamedata/records/MemberSelection.h"

#include "foundation/util/LittleEndian.h"

#include <cstring>

void CMemberSelection::Clear()
{
    for (auto& row : m_grid)
        for (int16_t& id : row)
            id = -1;
}

void CMemberSelection::WriteSave(SaveDest destination) const
{
    uint8_t* out = destination.data();
    std::memset(out, 0, kSaveSize);
    // Entry (p, s) lies at byte 2 * (12p + s): player 2, slot 3 is at 54. An empty -1 is stored as
    // 0xFFFF and reads back as -1.
    for (int32_t p = 0; p < kPlayerCount; ++p)
        for (int32_t s = 0; s < kSlotCount; ++s)
            StoreLe16(out + 2 * (p * kSlotCount + s), static_cast<uint16_t>(m_grid[p][s]));
    std::memcpy(out + kGridSize, m_reserved, sizeof(m_reserved));
}

void CMemberSelection::ReadSave(SaveSource source)
{
    Clear();
    const uint8_t* in = source.data();
    for (int32_t p = 0; p < kPlayerCount; ++p)
        for (int32_t s = 0; s < kSlotCount; ++s)
            m_grid[p][s] = static_cast<int16_t>(LoadLe16(in + 2 * (p * kSlotCount + s)));
    std::memcpy(m_reserved, in + kGridSize, sizeof(m_reserved));
}

// Takes only the first 96 bytes of the block; m_reserved keeps what it held before the call.
void CMemberSelection::ReadSystem(SystemSource source)
{
    Clear();
    const uint8_t* in = source.data();
    for (int32_t p = 0; p < kPlayerCount; ++p)
        for (int32_t s = 0; s < kSlotCount; ++s)
            m_grid[p][s] = static_cast<int16_t>(LoadLe16(in + 2 * (p * kSlotCount + s)));
}

int32_t CMemberSelection::Get(int32_t player, int32_t slot) const
{
    return InGrid(player, slot) ? m_grid[player][slot] : -1;
}

void CMemberSelection::Set(int32_t player, int32_t slot, int32_t id)
{
    if (InGrid(player, slot))
        m_grid[player][slot] = static_cast<int16_t>(id);
}

int32_t CMemberSelection::CountRow(int32_t player) const
{
    if (player < 0 || player >= kPlayerCount)
        return 0;
    int32_t count = 0;
    for (const int16_t id : m_grid[player])
        count += id != -1 ? 1 : 0;
    return count;
}

// Both ids are narrowed to 16 bits before use. A from of -1 matches the empty slots and fills them
// all with to.
void CMemberSelection::ReplaceId(int32_t from, int32_t to)
{
    for (auto& row : m_grid)
        for (int16_t& id : row)
            if (id == static_cast<int16_t>(from))
                id = static_cast<int16_t>(to);
}
