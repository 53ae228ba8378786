/*
 * Evaluates curves of timed keys straight from the bytes of a file. The constructor checks the
 * track header and the three arrays it points to, and only then stores pointers into the file, so
 * the file must outlive the track. Evaluate finds the segment for a time, shapes the position
 * inside it by the first key's mode and blends the two key values.
 */
#include "sfx/SfxKeyTrack.h"

#include "foundation/util/LittleEndian.h"

#include <bit>
#include <cmath>

namespace {

// True when [offset, offset + bytes) lies inside the file.
bool Inside(uint32_t offset, uint64_t bytes, uint32_t fileSize) { return uint64_t{offset} + bytes <= fileSize; }

}  // namespace

SfxKeyTrack::SfxKeyTrack(const uint8_t* file, uint32_t fileSize, uint32_t trackOffset, bool u8Values)
{
    if (file == nullptr || !Inside(trackOffset, kSize, fileSize))
        return;
    const uint8_t* track = file + trackOffset;
    const int32_t count = static_cast<int32_t>(LoadLe32(track));
    const uint32_t times = LoadLe32(track + 4), modes = LoadLe32(track + 8), values = LoadLe32(track + 12);
    if (count < 1 || count > kMaxKeys)
        return;
    const uint64_t n = static_cast<uint64_t>(count);
    // Three float keys need 6 bytes of times, 3 of modes and 12 of values; byte values would need
    // 3.
    if (!Inside(times, n * 2, fileSize) || !Inside(modes, n, fileSize) ||
        !Inside(values, n * (u8Values ? 1 : 4), fileSize))
        return;
    m_times = file + times;
    m_modes = file + modes;
    m_values = file + values;
    m_count = count;
    m_u8 = u8Values;
}

int16_t SfxKeyTrack::GetTime(int32_t key) const
{
    return key >= 0 && key < m_count ? static_cast<int16_t>(LoadLe16(m_times + 2 * key)) : 0;
}

uint8_t SfxKeyTrack::GetMode(int32_t key) const { return key >= 0 && key < m_count ? m_modes[key] : 0; }

float SfxKeyTrack::GetValue(int32_t key) const
{
    if (key < 0 || key >= m_count)
        return 0.0f;
    if (m_u8)
        return float(m_values[key]);
    return std::bit_cast<float>(LoadLe32(m_values + 4 * key));
}

float SfxShapeWeight(uint8_t mode, float t)
{
    switch (mode) {
    case 1:
        return t * t;
    case 2:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case 3:
        return 0.0f;
    case 4:
        return std::sin((t - 0.5f) * 3.14159265f) * 0.5f + 0.5f;
    case 5: {
        // Extrapolated weights leave asin's domain.
        float a = 2.0f * t - 1.0f;
        a = a < -1.0f ? -1.0f : (a > 1.0f ? 1.0f : a);
        return std::asin(a) * 0.31415927f + 0.5f;
    }
    default:
        return t;
    }
}

int32_t SfxKeyTrack::FindSegment(float x) const
{
    if (m_count <= 1)
        return m_count;
    // Key times are whole numbers, so a time equal to a key opens the segment after it: with keys
    // at 0, 10 and 20, 9.5 gives segment 0, 10 gives segment 1, and 20 gives m_count, past the
    // end.
    const float target = std::trunc(x + 1.0f);
    for (int32_t i = 1; i < m_count; ++i) {
        if (float(GetTime(i)) >= target)
            return i - 1;
    }
    return m_count;
}

float SfxKeyTrack::SegmentWeight(int32_t segment, float x) const
{
    if (segment < 0 || segment + 1 >= m_count)
        return 0.0f;
    const float t0 = float(GetTime(segment)), t1 = float(GetTime(segment + 1));
    if (t1 == t0)
        return 1.0f;
    return SfxShapeWeight(GetMode(segment), (x - t0) / (t1 - t0));
}

float SfxKeyTrack::Evaluate(float x) const
{
    if (m_count == 0)
        return 0.0f;
    if (m_count == 1)
        return GetValue(0);
    // A time before the first key still gets segment 0, with a negative position that is not
    // clamped; from the last key on, its value holds.
    const int32_t s = FindSegment(x);
    if (s >= m_count)
        return GetValue(m_count - 1);
    const float v0 = GetValue(s), v1 = GetValue(s + 1);
    const float t0 = float(GetTime(s)), t1 = float(GetTime(s + 1));
    if (t1 == t0)
        return v1;
    // Values 2 and 6 at times 0 and 10 with mode 1 give 3 at time 5, as the weight is 0.25.
    const float t = SfxShapeWeight(GetMode(s), (x - t0) / (t1 - t0));
    return (1.0f - t) * v0 + t * v1;
}

uint8_t SfxKeyTrack::EvaluateU8(float x) const
{
    const float v = Evaluate(x);
    // Written as a negation so that NaN gives 0 too, since casting it would be undefined.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}
