#pragma once

#include <cstdint>

// A keyed value track of an effect parameter file: 16 bytes inside a record
// (key count n, then the file offsets of n int16 key times, n u8 modes and
// n values, float or u8 as each record kind says). The view resolves the
// offsets against the file once, when it is made: a track whose count is
// below 1 or whose arrays do not lie inside the file is empty (every
// evaluation answers 0). The file stays as read.
class SfxKeyTrack
{
public:
    static constexpr uint32_t kSize = 16;
    // Keys a track may have: more would not fit any file the loader takes.
    static constexpr int32_t kMaxKeys = 0x10000;

    SfxKeyTrack() = default;
    // The track whose 16 bytes start at trackOffset of the file.
    SfxKeyTrack(const uint8_t* file, uint32_t fileSize, uint32_t trackOffset, bool u8Values);

    bool IsValid() const { return m_count > 0; }
    int32_t GetCount() const { return m_count; }
    int16_t GetTime(int32_t key) const;
    uint8_t GetMode(int32_t key) const;
    float GetValue(int32_t key) const;
    float GetLastTime() const { return m_count > 0 ? float(GetTime(m_count - 1)) : 0.0f; }

    // The value at time x in frames: one key gives its value; past the last
    // key the last value; otherwise the segment around x, its weight shaped
    // by the segment's mode (1 ease in, 2 ease out, 3 hold, 4 ease both,
    // 5 the arcsine curve that ends 0.99348 of the way, other linear).
    // Before the first key the first segment is extrapolated; a segment of
    // equal key times gives its later value.
    float Evaluate(float x) const;
    // A u8 track: the value clamped to 0..255 (NaN as 0), then truncated.
    uint8_t EvaluateU8(float x) const;

    // The segment at x as Evaluate finds it: its first key, or the key count
    // when x is past the last key (also for one key).
    int32_t FindSegment(float x) const;
    // The shaped weight of the segment s at x (0 for s outside the keys).
    float SegmentWeight(int32_t segment, float x) const;

private:
    const uint8_t* m_times = nullptr;
    const uint8_t* m_modes = nullptr;
    const uint8_t* m_values = nullptr;
    int32_t m_count = 0;
    bool m_u8 = false;
};

// The weight t of a segment reshaped by its mode.
float SfxShapeWeight(uint8_t mode, float t);
