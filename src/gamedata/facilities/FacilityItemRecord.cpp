/*
 * Keeps the save image of a facility building and switches its map objects on and off. The head
 * and the stacks travel together between the buffer and this record. The object ids and the open
 * flag are outside the form and only steer ApplyDisplay.
 */
#include "gamedata/facilities/FacilityItemRecord.h"

#include <cstring>

CFacilityItemRecord::CFacilityItemRecord() = default;

CFacilityItemRecord::~CFacilityItemRecord() { ClearHead(); }

void CFacilityItemRecord::ClearHead()
{
    std::memset(m_head, 0, sizeof(m_head));
    m_stacks.Clear();
}

void CFacilityItemRecord::ClearWithObjects(int32_t first, int32_t second, int32_t third)
{
    ClearHead();
    m_objects[0] = first;
    m_objects[1] = second;
    m_objects[2] = third;
}

int32_t CFacilityItemRecord::GetObjectId(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(kObjectCount) ? m_objects[index] : -1;
}

void CFacilityItemRecord::WriteSave(SaveDest destination) const
{
    uint8_t* out = destination.data();
    std::memcpy(out, m_head, kHeadSize);
    // Stack i goes to 32 + 4 * i, so stack 3 starts at byte 44.
    for (uint32_t i = 0; i < m_stacks.Count(); ++i)
        m_stacks[i].WriteCompact(out + kHeadSize + CItemStack::kCompactSize * i);
}

void CFacilityItemRecord::ReadSave(SaveSource source)
{
    // The stacks below are appended, so the old ones have to go first.
    ClearHead();
    std::memcpy(m_head, source.data(), kHeadSize);
    for (uint32_t i = 0; i < kStackCount; ++i)
        m_stacks.PushBack(CItemStack(source.data() + kHeadSize + CItemStack::kCompactSize * i));
}

void CFacilityItemRecord::ReadSystem(SaveSource source)
{
    ClearHead();
    const uint8_t* in = source.data();
    // Byte 3 and the head bytes from 7 on stay 0 from the clear.
    static constexpr uint32_t kTaken[] = {0, 1, 2, 4, 5, 6};
    for (uint32_t at : kTaken)
        m_head[at] = in[at];
    for (uint32_t i = 0; i < kStackCount; ++i)
        m_stacks.PushBack(CItemStack(in + kHeadSize + CItemStack::kCompactSize * i));
}

void CFacilityItemRecord::ApplyDisplay(DisplayFlagsSetter setDisplayFlags) const
{
    if (setDisplayFlags == nullptr)
        return;
    for (uint32_t i = 0; i < kObjectCount; ++i) {
        if (m_objects[i] < 0)
            continue;
        const bool shown = m_open != 0 && i != 1;
        setDisplayFlags(m_objects[i], shown ? kShownFlags : 0);
    }
}
