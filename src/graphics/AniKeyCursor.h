#pragma once

#include "graphics/AniFormat.h"
#include "graphics/MathTypes.h"

#include <cstdint>

// The control values of the key segment a cursor stands in, kept between
// steps so that sampling inside one segment reads no pool again. Owned by a
// track player; a cursor only points at it.
struct CAniHermiteCache
{
    float translationP0[3] = {};
    int32_t segmentStartFrame = -1;
    float translationP1[3] = {};
    int32_t span = -1;
    float translationT0[3] = {};  // out-tangent of the segment start × span
    int32_t firstKeyFrame = 0;
    float translationT1[3] = {};  // in-tangent of the segment end × span
    uint8_t translationInterpolates = 0;
    uint8_t rotationInterpolates = 0;
    uint8_t scaleInterpolates = 0;
    Vector4 rotationP0;
    Vector4 rotationP1;
    Vector4 rotationT0;
    Vector4 rotationT1;
    float scaleStart[3] = {};
    float scaleEnd[3] = {};  // also the constant scale
};

// Cubic Hermite of one float; the tangents come multiplied by the span.
float HermiteScalar(float p0, float t0, float p1, float t1, float u);

// Samples one node of a parsed motion at a time counted in frames (the start
// frame included). The header and node must belong to an image that
// CMotion::Parse accepted: every offset is then followed without checks.
class CAniKeyCursor
{
public:
    CAniKeyCursor() { Reset(); }

    // Unbound: no header, node or keys; Advance and Sample report false.
    void Reset();
    void Init(const uint8_t* header, const uint8_t* node);
    // Copies the binding and the position (time into both times); the cache
    // pointer and the segment-changed mark stay this cursor's.
    void CopyFrom(const CAniKeyCursor& other);
    void SetCache(CAniHermiteCache* cache) { m_cache = cache; }
    CAniHermiteCache* GetCache() const { return m_cache; }

    // Stands at frame (relative to the start frame), found from the initial
    // key. The cache is refreshed afterwards.
    bool Seek(bool loop, float frame);
    // Moves the time on by frames: a loop wraps past the frame count (and the
    // segment search restarts at key 0), otherwise the time stops at it.
    // False when it did not move: no keys bound, frames not above 0 (or not
    // finite), or already at the end.
    bool Advance(bool loop, float frames);
    // Writes the node's pose at the current time (the fourth components are
    // left alone). False, writing nothing, without a key header; false after
    // writing the base pose when the node has no keys.
    bool Sample(Vector4* translation, Vector4* rotation, Vector4* scale, bool force);
    bool SampleCached(Vector4* translation, Vector4* rotation, Vector4* scale);

    float GetTime() const { return m_time; }
    float GetFrame() const { return m_time - GetStartFrame(); }
    float GetPrevFrame() const { return m_prevTime - GetStartFrame(); }
    float GetFrameCount() const { return static_cast<float>(GetEndFrame()); }
    float GetStartFrame() const { return m_startFrame; }
    int32_t GetEndFrame() const { return m_frameCount; }
    // 0 without a key header or for a format outside 1..5 (no usable keys).
    int32_t GetKeyCount() const;
    int32_t GetLastKeyIndex() const { return GetKeyCount() - 1; }
    int32_t GetKeyFormat() const;
    // 0 for an index outside the keys.
    int32_t GetKeyFrame(int32_t k) const;
    // False for k outside the keys.
    bool ReadKey(int32_t k, AniKey* key) const;
    // The key that ends the segment holding t, searched upward from from; the
    // last key when t lies beyond it.
    int32_t FindKey(int32_t from, float t) const;
    // The first key whose frame equals frame exactly, or -1.
    int32_t FindKeyAtFrame(float frame) const;
    // The pool vector that index i names for channel c (w 0).
    Vector4 ReadChannel(int32_t channel, int32_t index) const;
    void RefreshCache();

    int32_t GetNextKey() const { return m_nextKey; }
    float GetNextKeyFrame() const { return m_nextKeyFrame; }
    int32_t GetInitialKey() const { return m_initialKey; }
    bool SegmentChanged() const { return m_segmentChanged != 0; }
    const uint8_t* GetHeader() const { return m_header; }
    const uint8_t* GetNode() const { return m_node; }
    bool HasTranslation() const { return (m_flags & kFlagTranslation) != 0; }
    bool HasScale() const { return (m_flags & kFlagScale) != 0; }

private:
    static constexpr uint8_t kFlagTranslation = 1;
    static constexpr uint8_t kFlagScale = 2;

    void BindPools();
    bool InsideSegment() const { return m_nextKey > 0 && m_time < m_nextKeyFrame; }
    int16_t GetTarget() const;

    const uint8_t* m_header = nullptr;
    const uint8_t* m_node = nullptr;
    const uint8_t* m_keyHeader = nullptr;
    uint8_t m_flags = 0;
    float m_prevTime = 0;
    float m_time = 0;
    // Kept from the header so that a cursor whose motion data has gone away
    // still answers its times.
    float m_startFrame = 0;
    int32_t m_frameCount = 0;
    int32_t m_initialKey = 0;
    int32_t m_nextKey = -1;
    float m_nextKeyFrame = 0;
    const uint8_t* m_keys = nullptr;
    const uint8_t* m_floatPool = nullptr;
    const uint8_t* m_shortPool = nullptr;
    CAniHermiteCache* m_cache = nullptr;
    uint8_t m_segmentChanged = 0;
};
