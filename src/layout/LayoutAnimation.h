#pragma once

#include <cstdint>

class CDrbFile;
class CHeap;
class CLayoutCurve;

// One key of an animation track, read from its "ANIK" record and value.
struct LayoutAnimKey
{
    int32_t frame = 0;
    uint8_t mode = 0;
    const CLayoutCurve* curve = nullptr;  // null: interpolation byte 3 or above, held
    const uint8_t* params = nullptr;      // the key's curve parameters in the image
    int16_t valueType = 0;                // colour and rotation keys
    float x = 0, y = 0;                   // position (pixels) and scale (percent)
    float value = 0;                      // orbit, rotation (radians)
    uint32_t color = 0;                   // colour types 0 to 2, native word
    const uint8_t* corners = nullptr;     // colour type 3: four stored colours in the image
};

// An animation made from one "ANIM" record with its tracks and keys, read
// once when the layout set loads. Times are in frames (30 a second).
class CLayoutAnimation
{
public:
    enum Track : uint32_t { kScale, kPosition, kOrbit, kColor, kRotation, kTrackCount };

    struct Result
    {
        float offset[2] = {0, 0};
        float scale[2] = {1, 1};
        int32_t rotationAnchor = 0;
    };

    explicit CLayoutAnimation(CHeap* heap) : m_heap(heap) {}
    ~CLayoutAnimation();
    CLayoutAnimation(const CLayoutAnimation&) = delete;
    CLayoutAnimation& operator=(const CLayoutAnimation&) = delete;

    // Reads the record of a checked image. False when a key list cannot be
    // allocated (the animation then has no keys on that track).
    bool Init(const CDrbFile& file, const uint8_t* record);

    const char* GetName() const { return m_name; }
    int32_t GetLength() const { return m_length; }
    uint32_t KeyCount(Track track) const { return m_tracks[track].count; }

    // Offset, scale and rotation anchor at time for an item rectangle
    // {left, top, right, bottom} already moved and scaled by earlier
    // animations whose scales multiply to scaleSoFar; colour and angle are
    // passed in and out.
    Result Evaluate(float time, const float rect[4], const float scaleSoFar[2], uint32_t* color, float* angle) const;
    // Multiplies x and y by the scale at time (1 without scale keys).
    void EvaluateScale(float time, float* x, float* y) const;
    // The draw-time colour of one corner (0..3): absolute colour keys replace
    // it, everything else passes it through.
    uint32_t EvaluateCornerColor(uint32_t color, int32_t corner, float time) const;

    static void AnchorPoint(const float rect[4], int32_t anchor, float out[2]);
    // Keeps the result of the loops that bring an angle into [-pi, pi] by
    // whole turns; a non-finite angle gives 0.
    static float WrapAngle(float angle);

private:
    struct KeyList
    {
        LayoutAnimKey* keys = nullptr;
        uint32_t count = 0;
        mutable uint32_t cursor = 0;  // only speeds up the next search
    };

    // The last key whose frame is at or before time, else the first; null
    // without keys.
    const LayoutAnimKey* FindKey(const KeyList& list, float time) const;
    // The key a found key moves towards: the next one, or itself when last.
    static const LayoutAnimKey* Deciding(const KeyList& list, const LayoutAnimKey* key);
    float Weight(const KeyList& list, const LayoutAnimKey* key, float time) const;
    void Pair(const KeyList& list, float time, float out[2]) const;
    float Scalar(const KeyList& list, float time) const;
    uint32_t Color(const KeyList& list, float time, int32_t corner) const;

    CHeap* m_heap;
    const char* m_name = "";
    int32_t m_length = 0;
    int32_t m_scaleAnchor = 0;
    int32_t m_positionAnchor = 0;
    int32_t m_rotationAnchor = 0;
    float m_pivot[2] = {0, 0};
    KeyList m_tracks[kTrackCount];
};

// The engine's default colour, opaque white: dialogs and item animations
// start from it.
constexpr uint32_t kLayoutDefaultColor = 0xFFFFFFFFu;
// Per channel (a × b) / 255.
uint32_t MultiplyColor(uint32_t a, uint32_t b);
// Per channel trunc(a × (1 − t)) + trunc(b × t), each part and the sum
// clamped to 0..255.
uint32_t LerpColor(uint32_t a, uint32_t b, float t);
