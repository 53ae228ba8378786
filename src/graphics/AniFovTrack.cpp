/*
 * Evaluates the field of view of one motion node over time. Bind finds the node's block and takes
 * its initial value; after that the owner alternates SetTime and Evaluate. No position is kept
 * between calls, so the time may jump either way.
 */
#include "graphics/AniFovTrack.h"

#include "graphics/AniFormat.h"
#include "graphics/AniKeyCursor.h"

uint32_t AniNodeFovOffset(const uint8_t* header, const uint8_t* node)
{
    const bool shortNodes = (LoadLe32(header + kAniFlagsOffset) & kAniFlagShortNodes) != 0;
    return LoadLe32(node + (shortNodes ? kAniShortNodeFovOffset : kAniLongNodeFovOffset));
}

bool CAniFovTrack::Bind(const uint8_t* header, const uint8_t* node)
{
    if (header == nullptr || node == nullptr)
        return false;
    const uint32_t blockOffset = AniNodeFovOffset(header, node);
    if (blockOffset == 0)
        return false;
    m_block = header + blockOffset;
    m_keys = header + LoadLe32(m_block + 4);
    m_time = 0;
    m_value = LoadLeFloat(m_block);
    return true;
}

void CAniFovTrack::Evaluate()
{
    if (m_block == nullptr)
        return;
    // The default stands when there are no keys and before the first key's frame.
    m_value = LoadLeFloat(m_block + 12);
    const int32_t count = LoadLeS32(m_block + 8);
    if (count < 1)
        return;
    auto frameOf = [this](int32_t i) { return LoadLeS32(m_keys + kAniFovKeySize * static_cast<uint32_t>(i)); };
    auto fieldOf = [this](int32_t i, uint32_t at) {
        return LoadLeFloat(m_keys + kAniFovKeySize * static_cast<uint32_t>(i) + at);
    };
    for (int32_t i = 0; i + 1 < count; ++i) {
        const float from = static_cast<float>(frameOf(i));
        const float to = static_cast<float>(frameOf(i + 1));
        // The end is exclusive, so span is above 0 here. With keys at frames 10 and 20, time 15
        // gives position 0.5, while time 20 belongs to the next pair or, at the last key, to the
        // constant below.
        if (from <= m_time && m_time < to) {
            const float span = to - from;
            m_value = HermiteScalar(fieldOf(i, 4), fieldOf(i, 12) * span, fieldOf(i + 1, 4), fieldOf(i + 1, 8) * span,
                                    (m_time - from) / span);
            return;
        }
    }
    if (m_time >= static_cast<float>(frameOf(0)))
        m_value = fieldOf(count - 1, 4);
}
