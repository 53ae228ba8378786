/*
 * Implements small independent actor parts: a zero-filled buffer, float access to a work area by
 * word index, a counter read as a level, and a body model fade.
 */
#include "chr/actor/SmallActionParts.h"

#include "chr/actor/ActionWorkArea.h"
#include "chr/actor/ActorComponents.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/GameModel.h"
#include "multiplayer/NetHandle.h"

#include <algorithm>
#include <cstring>

CClearableBuffer::CClearableBuffer(int32_t size)
{
    if (size > 0)
        m_buffer = static_cast<uint8_t*>(AllocFromHeap(size_t(size), kHeapGameResource));
    // A failed allocation records size 0, so the size never promises bytes that are not there.
    m_size = m_buffer != nullptr ? size : 0;
    Clear();
}

CClearableBuffer::~CClearableBuffer() { FreeToOwnerHeap(m_buffer); }

void CClearableBuffer::Clear()
{
    if (m_buffer != nullptr)
        std::memset(m_buffer, 0, size_t(m_size));
}

float CActionWorkArea::GetFloat(int32_t word) const
{
    float value = 0.0f;
    // Words are 4 bytes wide, so word 3 starts at byte 12; a bad index or absent area reads as 0.
    if (IsPresent() && word >= 0 && word < kWordCount)
        std::memcpy(&value, GetBuffer() + word * 4, sizeof value);
    return value;
}

void CActionWorkArea::SetFloat(int32_t word, float value)
{
    if (IsPresent() && word >= 0 && word < kWordCount)
        std::memcpy(GetBuffer() + word * 4, &value, sizeof value);
}

void CLevelCounterPart::Init(int32_t percent)
{
    // A percent of 40 gives 600, which is level 2; a multiplayer session gives 1000, level 3.
    const int64_t p = IsMultiplayerActive() ? 0 : percent;
    // A percent far outside 0 .. 100 must not overflow.
    m_value = int32_t(std::clamp<int64_t>((100 - p) * 10, INT32_MIN, INT32_MAX));
}

void CLevelCounterPart::Add(int32_t amount)
{
    // Summed in 64 bits so the clamp sees the true total: 9990 plus 20 becomes 9999.
    const int64_t sum = int64_t(m_value) + amount;
    m_value = sum >= kCap ? kCap : int32_t(std::max<int64_t>(sum, INT32_MIN));
}

int32_t CLevelCounterPart::GetLevel() const
{
    if (m_value < 0 || m_value > kCap)
        return 0;
    if (m_value < 100)
        return 0;
    if (m_value < 300)
        return 1;
    if (m_value < 700)
        return 2;
    return 3;
}

void CFadePart::Update(float dt)
{
    const float old = m_alpha;
    if (m_hold != 0) {
        m_alpha = 255.0f;
    } else {
        const float step = kStepPerSecond * dt;
        // With settled clear, a model at 255 stays there, but one already below it keeps fading
        // out.
        const bool fadingOut = m_fadeOut != 0 || (m_settled == 0 && old < 255.0f);
        m_alpha = std::clamp(fadingOut ? old - step : old + step, 0.0f, 255.0f);
    }
    if (m_alpha != old && m_components != nullptr)
        if (CGameModel* body = m_components->GetBodyModel())
            body->SetAlpha(uint8_t(m_alpha));
    // Requests last one update, so a fade-out must be requested again before each Update or the
    // model fades back in.
    m_fadeOut = 0;
    m_settled = 1;
}
