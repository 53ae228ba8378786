/*
 * Keeps the small per-cat state behind talk topics and moves it between memory and its
 * little-endian saved forms. Both readers clear the object first, so whatever a form lacks ends up
 * at its cleared value. The cat id and level class pass through neither the readers nor CopyFrom,
 * so InitForCat must supply the id before GetTalkFileNumber can find a row.
 */
#include "gamedata/cats/CatTalkMemory.h"

#include "foundation/util/LittleEndian.h"
#include "resource/CharacterRow.h"

namespace {

constexpr uint32_t kTalkFileOffset = 8;
constexpr int32_t kTalkFileFirst = 700;
constexpr int32_t kTalkFileLast = 899;

}  // namespace

void CCatTalkMemory::Clear()
{
    m_topic[0] = 255;
    m_topic[1] = m_topic[2] = m_topic[3] = 0;
    m_flags = 0;
    m_values[0] = m_values[1] = m_values[2] = 0;
}

void CCatTalkMemory::InitForCat(int32_t catId)
{
    Clear();
    m_catId = catId;
    m_topic[3] = 3;
}

void CCatTalkMemory::Write(uint8_t* out) const
{
    if (out == nullptr)
        return;
    for (uint32_t i = 0; i < 4; ++i)
        out[i] = m_topic[i];
    StoreLe32(out + 4, m_flags);
    for (uint32_t i = 0; i < 3; ++i)
        StoreLe32(out + 8 + 4 * i, static_cast<uint32_t>(m_values[i]));
}

void CCatTalkMemory::Read(const uint8_t* in)
{
    if (in == nullptr)
        return;
    Clear();
    for (uint32_t i = 0; i < 4; ++i)
        m_topic[i] = in[i];
    m_flags = LoadLe32(in + 4);
    for (uint32_t i = 0; i < 3; ++i)
        m_values[i] = static_cast<int32_t>(LoadLe32(in + 8 + 4 * i));
}

void CCatTalkMemory::ReadCompact(const uint8_t* in)
{
    if (in == nullptr)
        return;
    Clear();
    // Topic byte 3 is not in this form and stays 0 from Clear, not the 3 InitForCat sets.
    for (uint32_t i = 0; i < 3; ++i)
        m_topic[i] = in[i];
    // Flag bits outside the mask are dropped: a stored 0x1FF becomes 0x187.
    m_flags = LoadLe32(in + 4) & kCompactFlagMask;
    m_values[1] = static_cast<int32_t>(LoadLe32(in + 8));
}

void CCatTalkMemory::CopyFrom(const CCatTalkMemory* other)
{
    if (other == nullptr || other == this)
        return;
    for (uint32_t i = 0; i < 4; ++i)
        m_topic[i] = other->m_topic[i];
    m_flags = other->m_flags;
    for (uint32_t i = 0; i < 3; ++i)
        m_values[i] = other->m_values[i];
}

void CCatTalkMemory::ResetDaily() { m_topic[1] = m_topic[2] = 0; }

void CCatTalkMemory::ClearNegativeMark()
{
    // The cleared value 255 counts too and becomes 0, while 127 stays.
    if (m_topic[0] >= 128)
        m_topic[0] = 0;
}

int32_t CCatTalkMemory::GetTalkFileNumber() const
{
    if (m_catId < 0)
        return -1;
    const CCharacterRow row(static_cast<uint32_t>(m_catId));
    if (!row.IsValid())
        return -1;
    int32_t file = row.GetRow().U16(kTalkFileOffset);
    if (row.GetImportedLink() != 0)
        file = row.GetImportedTalkId();
    // The range test follows the imported override, so both sources obey it: 700 is returned, 699
    // gives 0.
    return file >= kTalkFileFirst && file <= kTalkFileLast ? file : 0;
}
