/*
 * Plays the keys of one motion node: it moves a time, tracks the key that ends the current segment
 * and samples translation, rotation and scale there. Init binds the data, Seek places the cursor,
 * then Advance and Sample alternate. m_nextKey, m_nextKeyFrame and m_time must agree, since
 * InsideSegment decides from them whether a sample blends two keys. With a cache set, Seek and
 * Advance refill it through RefreshCache and Sample reads it instead of the pools. Init drops the
 * cache pointer, so SetCache belongs after Init and before Seek.
 */
#include "graphics/AniKeyCursor.h"

#include <algorithm>
#include <cmath>

namespace {

struct HermiteBasis
{
    float p0, t0, p1, t1;
};

// Weights of the two end values and their tangents. At u 0 they are 1, 0, 0, 0 and at u 1 they are
// 0, 0, 1, 0, so the curve meets both keys; at 0.5 they are 0.5, 0.125, 0.5, -0.125.
HermiteBasis BasisAt(float u)
{
    const float u2 = u * u;
    const float u3 = u2 * u;
    return {2 * u3 - 3 * u2 + 1, u3 - 2 * u2 + u, -2 * u3 + 3 * u2, u3 - u2};
}

// Where the segment from a to b stands at time: 0..1. Two keys on one frame
// (or keys out of order) give the end key.
float SegmentPosition(float time, float a, float b)
{
    const float span = b - a;
    if (!(span > 0))
        return 1;
    return std::clamp((time - a) / span, 0.0f, 1.0f);
}

// Leaves w as it is: vectors read from the pools carry w 0, and assigning them whole would wipe
// the caller's.
void CopyXyz(Vector4* out, const Vector4& v)
{
    out->x = v.x;
    out->y = v.y;
    out->z = v.z;
}

void CopyXyz(Vector4* out, const float (&v)[3])
{
    out->x = v[0];
    out->y = v[1];
    out->z = v[2];
}

void StoreXyz(float (&out)[3], const Vector4& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector4 HermiteVector(const Vector4& p0, const Vector4& t0, const Vector4& p1, const Vector4& t1, float u)
{
    const HermiteBasis b = BasisAt(u);
    return {b.p0 * p0.x + b.t0 * t0.x + b.p1 * p1.x + b.t1 * t1.x,
            b.p0 * p0.y + b.t0 * t0.y + b.p1 * p1.y + b.t1 * t1.y,
            b.p0 * p0.z + b.t0 * t0.z + b.p1 * p1.z + b.t1 * t1.z, 0};
}

Vector4 Scaled(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, 0}; }

Vector4 Lerp(const Vector4& a, const Vector4& b, float u)
{
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, 0};
}

Vector4 FromXyz(const float (&v)[3]) { return {v[0], v[1], v[2], 0}; }

Vector4 LoadVector(const uint8_t* p) { return {LoadLeFloat(p), LoadLeFloat(p + 4), LoadLeFloat(p + 8), 0}; }

}  // namespace

float HermiteScalar(float p0, float t0, float p1, float t1, float u)
{
    const HermiteBasis b = BasisAt(u);
    return b.p0 * p0 + b.t0 * t0 + b.p1 * p1 + b.t1 * t1;
}

void CAniKeyCursor::Reset()
{
    m_header = nullptr;
    m_node = nullptr;
    m_keyHeader = nullptr;
    m_flags = 0;
    m_prevTime = 0;
    m_time = 0;
    m_startFrame = 0;
    m_frameCount = 0;
    m_initialKey = 0;
    m_nextKey = -1;
    m_nextKeyFrame = 0;
    m_keys = nullptr;
    m_floatPool = nullptr;
    m_shortPool = nullptr;
    m_cache = nullptr;
    m_segmentChanged = 0;
}

// Leaves the time at 0 and no next key; Seek sets the real position, starting from the initial key
// found here.
void CAniKeyCursor::Init(const uint8_t* header, const uint8_t* node)
{
    m_header = header;
    m_node = node;
    m_prevTime = 0;
    m_time = 0;
    m_nextKey = -1;
    m_nextKeyFrame = 0;
    m_cache = nullptr;
    m_segmentChanged = 0;
    m_keyHeader = nullptr;
    m_flags = 0;
    m_startFrame = header != nullptr ? static_cast<float>(LoadLeS32(header + kAniStartFrameOffset)) : 0.0f;
    m_frameCount = header != nullptr ? LoadLeS32(header + kAniFrameCountOffset) : 0;
    if (header != nullptr && node != nullptr) {
        m_keyHeader = header + LoadLe32(node + kAniNodeKeyHeaderOffset);
        const int32_t format = GetKeyFormat();
        if (AniFormatHasTranslation(format))
            m_flags |= kFlagTranslation;
        if (AniFormatHasScale(format))
            m_flags |= kFlagScale;
    }
    // Needs m_keyHeader and must come before FindKey: without m_keys, GetKeyFrame answers 0 for
    // any key.
    BindPools();
    m_initialKey = (header != nullptr && node != nullptr) ? FindKey(0, GetStartFrame()) : 0;
}

void CAniKeyCursor::BindPools()
{
    m_keys = nullptr;
    m_floatPool = nullptr;
    m_shortPool = nullptr;
    if (m_header == nullptr)
        return;
    // A format outside 1..5 has record size 0 and leaves m_keys null, which GetKeyFrame and
    // ReadKey test first.
    if (m_keyHeader != nullptr && AniKeySize(GetKeyFormat()) != 0)
        m_keys = m_header + LoadLe32(m_keyHeader);
    m_floatPool = m_header + LoadLe32(m_header + kAniFloatPoolOffset);
    m_shortPool = m_header + LoadLe32(m_header + kAniShortPoolOffset);
}

// The previous time becomes other's current one, so the copy shows no step behind it. A cache set
// on this cursor keeps its old values until the next refresh.
void CAniKeyCursor::CopyFrom(const CAniKeyCursor& other)
{
    m_header = other.m_header;
    m_node = other.m_node;
    m_keyHeader = other.m_keyHeader;
    m_time = other.m_time;
    m_prevTime = other.m_time;
    m_initialKey = other.m_initialKey;
    m_nextKey = other.m_nextKey;
    m_nextKeyFrame = other.m_nextKeyFrame;
    m_flags = other.m_flags;
    m_startFrame = other.m_startFrame;
    m_frameCount = other.m_frameCount;
    BindPools();
}

int32_t CAniKeyCursor::GetKeyFormat() const { return m_keyHeader != nullptr ? LoadLeS32(m_keyHeader + 8) : 0; }

int32_t CAniKeyCursor::GetKeyCount() const
{
    if (m_keyHeader == nullptr || AniKeySize(GetKeyFormat()) == 0)
        return 0;
    return std::max(LoadLeS32(m_keyHeader + 4), 0);
}

int32_t CAniKeyCursor::GetKeyFrame(int32_t k) const
{
    if (m_keys == nullptr || k < 0 || k >= GetKeyCount())
        return 0;
    const int32_t format = GetKeyFormat();
    const uint8_t* record = m_keys + AniKeySize(format) * static_cast<uint32_t>(k);
    // Formats 3 and 5 store the frame in 32 bits, the others in signed 16. UnpackAniKey makes the
    // same choice, and the two must stay in step.
    return (format == 3 || format == 5) ? LoadLeS32(record) : LoadLeS16(record);
}

bool CAniKeyCursor::ReadKey(int32_t k, AniKey* key) const
{
    if (m_keys == nullptr || k < 0 || k >= GetKeyCount())
        return false;
    const int32_t format = GetKeyFormat();
    *key = UnpackAniKey(m_keys + AniKeySize(format) * static_cast<uint32_t>(k), format);
    return true;
}

// Finds the first key, from the given one upward, whose frame lies above t, so a time exactly on a
// key opens the segment after it. With keys at frames 0, 10 and 20, t 10 gives key 2, and t 25
// gives key 2 as the last. A starting key already above t is returned at once, so callers must not
// start too high. One key gives 0, none gives -1.
int32_t CAniKeyCursor::FindKey(int32_t from, float t) const
{
    const int32_t last = GetKeyCount() - 1;
    if (last < 1)
        return last;
    from = std::clamp(from, 0, last);
    if (t < static_cast<float>(GetKeyFrame(from)))
        return from;
    int32_t k = from;
    while (k < last && t >= static_cast<float>(GetKeyFrame(k)))
        ++k;
    return k;
}

int32_t CAniKeyCursor::FindKeyAtFrame(float frame) const
{
    const int32_t count = GetKeyCount();
    for (int32_t k = 0; k < count; ++k)
        if (static_cast<float>(GetKeyFrame(k)) == frame)
            return k;
    return -1;
}

Vector4 CAniKeyCursor::ReadChannel(int32_t channel, int32_t index) const
{
    const uint32_t i = static_cast<uint32_t>(index);
    // The encoding is chosen per channel by a byte in the header. Shorts count thousandths: a
    // stored 1500 reads as 1.5.
    if (m_header[kAniEncodingsOffset + static_cast<uint32_t>(channel)] == kAniEncodingShort) {
        const uint8_t* p = m_shortPool + kAniShortEntrySize * i;
        return {LoadLeS16(p) * kAniShortScale, LoadLeS16(p + 2) * kAniShortScale, LoadLeS16(p + 4) * kAniShortScale, 0};
    }
    return LoadVector(m_floatPool + kAniFloatEntrySize * i);
}

bool CAniKeyCursor::Seek(bool loop, float frame)
{
    m_nextKey = std::min(m_initialKey, GetKeyCount() - 1);
    m_nextKeyFrame = static_cast<float>(GetKeyFrame(m_nextKey));
    // The lower of the two frames leaves the next key ahead of the time or on it. With start frame
    // 10, next key at 15 and frame 5, the time starts at 10, moves on by 5 and reaches 15, which
    // makes Advance search for the following key.
    m_time = std::min(GetStartFrame(), m_nextKeyFrame);
    const bool moved = Advance(loop, frame + GetStartFrame() - m_time);
    // Advance has already refilled the cache if it searched. Otherwise the cache may still
    // describe the segment the cursor stood in before this call, even when the time did not move.
    if (!m_segmentChanged)
        RefreshCache();
    return moved;
}

bool CAniKeyCursor::Advance(bool loop, float frames)
{
    // Cleared before the early returns, so the mark tells only of the latest call.
    m_segmentChanged = 0;
    if (m_keyHeader == nullptr || !(frames > 0) || !std::isfinite(frames))
        return false;
    float t = m_time + frames;
    int32_t from = m_nextKey;
    const float end = GetFrameCount();
    if (t >= end) {
        // With start frame 0 and end 30, time 28 plus 5 gives 33 and wraps to 3.
        if (loop && end > 0) {
            // One bounded wrap for any step, however long.
            t = std::fmod(t, end) + GetStartFrame();
            // The wrapped time can lie before the current key, and FindKey only searches upward.
            from = 0;
        } else {
            t = end;
        }
    }
    // Covers a time already held at the end and a looped step that lands where it began, such as
    // 30 frames with end 30 and start frame 0. The previous time then stays too.
    if (t == m_time)
        return false;
    // Inside the segment the next key stays valid and no search is needed. Past the last key the
    // test keeps holding, so the mark and the refresh repeat with each step there.
    if (t < m_time || t >= m_nextKeyFrame) {
        m_nextKey = FindKey(from, t);
        m_nextKeyFrame = static_cast<float>(GetKeyFrame(m_nextKey));
        m_segmentChanged = 1;
    }
    m_prevTime = m_time;
    // Must be stored before the refresh, because RefreshCache picks its case from the time.
    m_time = t;
    if (m_segmentChanged)
        RefreshCache();
    return true;
}

int16_t CAniKeyCursor::GetTarget() const { return LoadLeS16(m_node + kAniNodeTargetOffset); }

bool CAniKeyCursor::Sample(Vector4* translation, Vector4* rotation, Vector4* scale, bool force)
{
    if (m_keyHeader == nullptr)
        return false;
    // The base pose goes first, so channels the key format lacks, and times before the first key,
    // keep it.
    CopyXyz(translation, LoadVector(m_node + kAniNodeTranslationOffset));
    CopyXyz(rotation, LoadVector(m_node + kAniNodeRotationOffset));
    CopyXyz(scale, LoadVector(m_node + kAniNodeScaleOffset));
    if (LoadLe32(m_node + kAniNodeAnimatedOffset) == 0 && !force)
        return true;
    if (GetKeyCount() < 1)
        return false;
    if (m_cache != nullptr)
        return SampleCached(translation, rotation, scale);

    if (InsideSegment()) {
        AniKey a, b;
        ReadKey(m_nextKey - 1, &a);
        ReadKey(m_nextKey, &b);
        const float u = SegmentPosition(m_time, static_cast<float>(a.frame), static_cast<float>(b.frame));
        const float span = static_cast<float>(b.frame) - static_cast<float>(a.frame);
        // The same pool index at both keys means a constant, and the tangents are not read.
        // Otherwise the tangents are per frame and are multiplied by the span to fit u: 0.2 per
        // frame over 10 frames becomes 2.
        auto sampleCurve = [&](Vector4* out, int32_t value, int32_t in, int32_t outTangent) {
            if (a.index[value] == b.index[value]) {
                CopyXyz(out, ReadChannel(value, a.index[value]));
                return;
            }
            CopyXyz(out,
                    HermiteVector(ReadChannel(value, a.index[value]),
                                  Scaled(ReadChannel(outTangent, a.index[outTangent]), span),
                                  ReadChannel(value, b.index[value]), Scaled(ReadChannel(in, b.index[in]), span), u));
        };
        if (HasTranslation())
            sampleCurve(translation, kAniTranslation, kAniTranslationIn, kAniTranslationOut);
        if (GetTarget() == -1)
            sampleCurve(rotation, kAniRotation, kAniRotationIn, kAniRotationOut);
        if (HasScale()) {
            if (a.index[kAniScale] == b.index[kAniScale])
                CopyXyz(scale, ReadChannel(kAniScale, a.index[kAniScale]));
            else
                CopyXyz(scale, Lerp(ReadChannel(kAniScale, a.index[kAniScale]),
                                    ReadChannel(kAniScale, b.index[kAniScale]), u));
        }
        return true;
    }
    // With a single key there is no segment: the base pose holds up to and including that key's
    // frame, and the key's values apply after it.
    if (m_time <= static_cast<float>(GetKeyFrame(0)))
        return true;
    AniKey last;
    ReadKey(GetLastKeyIndex(), &last);
    if (HasTranslation())
        CopyXyz(translation, ReadChannel(kAniTranslation, last.index[kAniTranslation]));
    CopyXyz(rotation, ReadChannel(kAniRotation, last.index[kAniRotation]));
    if (HasScale())
        CopyXyz(scale, ReadChannel(kAniScale, last.index[kAniScale]));
    return true;
}

// Fills the cache for the case that SampleCached will take. Both choose by InsideSegment and then
// by the first key's frame, so a change to the cases in one needs the same change in the other.
void CAniKeyCursor::RefreshCache()
{
    if (m_cache == nullptr || GetKeyCount() < 1)
        return;
    CAniHermiteCache& c = *m_cache;
    if (InsideSegment()) {
        AniKey a, b;
        ReadKey(m_nextKey - 1, &a);
        ReadKey(m_nextKey, &b);
        c.segmentStartFrame = a.frame;
        c.firstKeyFrame = GetKeyFrame(0);
        // Frames are int32 in some formats: the span is taken without overflow.
        const int64_t wide = int64_t{b.frame} - a.frame;
        c.span = static_cast<int32_t>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
        const float span = static_cast<float>(wide);
        if (HasTranslation()) {
            // A constant goes to P1, the slot that SampleCached also copies past the last key.
            if (a.index[kAniTranslation] == b.index[kAniTranslation]) {
                c.translationInterpolates = 0;
                StoreXyz(c.translationP1, ReadChannel(kAniTranslation, a.index[kAniTranslation]));
            } else {
                c.translationInterpolates = 1;
                StoreXyz(c.translationP0, ReadChannel(kAniTranslation, a.index[kAniTranslation]));
                StoreXyz(c.translationP1, ReadChannel(kAniTranslation, b.index[kAniTranslation]));
                StoreXyz(c.translationT0, Scaled(ReadChannel(kAniTranslationOut, a.index[kAniTranslationOut]), span));
                StoreXyz(c.translationT1, Scaled(ReadChannel(kAniTranslationIn, b.index[kAniTranslationIn]), span));
            }
        }
        if (GetTarget() == -1) {
            if (a.index[kAniRotation] == b.index[kAniRotation]) {
                c.rotationInterpolates = 0;
                c.rotationP1 = ReadChannel(kAniRotation, a.index[kAniRotation]);
            } else {
                c.rotationInterpolates = 1;
                c.rotationP0 = ReadChannel(kAniRotation, a.index[kAniRotation]);
                c.rotationP1 = ReadChannel(kAniRotation, b.index[kAniRotation]);
                c.rotationT0 = Scaled(ReadChannel(kAniRotationOut, a.index[kAniRotationOut]), span);
                c.rotationT1 = Scaled(ReadChannel(kAniRotationIn, b.index[kAniRotationIn]), span);
            }
        }
        if (HasScale()) {
            if (a.index[kAniScale] == b.index[kAniScale]) {
                c.scaleInterpolates = 0;
                StoreXyz(c.scaleEnd, ReadChannel(kAniScale, a.index[kAniScale]));
            } else {
                c.scaleInterpolates = 1;
                StoreXyz(c.scaleStart, ReadChannel(kAniScale, a.index[kAniScale]));
                StoreXyz(c.scaleEnd, ReadChannel(kAniScale, b.index[kAniScale]));
            }
        }
        return;
    }
    // Before the first key the sample keeps the base pose: the cache must know
    // where that key lies even when it was never filled.
    c.firstKeyFrame = GetKeyFrame(0);
    // The control values may stay old here, since SampleCached returns on the same comparison
    // before reading them. Reaching the first key makes Advance search and refill.
    if (m_time <= static_cast<float>(c.firstKeyFrame))
        return;
    AniKey last;
    ReadKey(GetLastKeyIndex(), &last);
    c.segmentStartFrame = last.frame;
    c.span = 0;
    c.firstKeyFrame = GetKeyFrame(0);
    // The interpolation marks are left alone: past the last key SampleCached copies these end
    // values without looking at them.
    if (HasTranslation())
        StoreXyz(c.translationP1, ReadChannel(kAniTranslation, last.index[kAniTranslation]));
    c.rotationP1 = ReadChannel(kAniRotation, last.index[kAniRotation]);
    if (HasScale())
        StoreXyz(c.scaleEnd, ReadChannel(kAniScale, last.index[kAniScale]));
}

// Expects the base pose already in the outputs, as Sample writes it, and a cache filled for the
// current segment.
bool CAniKeyCursor::SampleCached(Vector4* translation, Vector4* rotation, Vector4* scale)
{
    const CAniHermiteCache& c = *m_cache;
    if (InsideSegment()) {
        const float start = static_cast<float>(c.segmentStartFrame);
        const float u = SegmentPosition(m_time, start, start + static_cast<float>(c.span));
        if (HasTranslation()) {
            if (c.translationInterpolates)
                CopyXyz(translation, HermiteVector(FromXyz(c.translationP0), FromXyz(c.translationT0),
                                                   FromXyz(c.translationP1), FromXyz(c.translationT1), u));
            else
                CopyXyz(translation, c.translationP1);
        }
        if (GetTarget() == -1) {
            if (c.rotationInterpolates)
                CopyXyz(rotation, HermiteVector(c.rotationP0, c.rotationT0, c.rotationP1, c.rotationT1, u));
            else
                CopyXyz(rotation, c.rotationP1);
        }
        if (HasScale()) {
            if (c.scaleInterpolates)
                CopyXyz(scale, Lerp(FromXyz(c.scaleStart), FromXyz(c.scaleEnd), u));
            else
                CopyXyz(scale, c.scaleEnd);
        }
        return true;
    }
    if (m_time <= static_cast<float>(c.firstKeyFrame))
        return true;
    if (HasTranslation())
        CopyXyz(translation, c.translationP1);
    CopyXyz(rotation, c.rotationP1);
    if (HasScale())
        CopyXyz(scale, c.scaleEnd);
    return true;
}
