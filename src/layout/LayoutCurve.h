#pragma once

#include <cstdint>

// How a key moves towards the next one: Evaluate gives t, the weight of the
// next key, at time between the key's frame0 and the next key's frame1.
// Three stateless curves exist for the whole program.
class CLayoutCurve
{
public:
    virtual ~CLayoutCurve() = default;
    // params: the key's four f32 {x1, y1, x2, y2} (Bezier only; may be null
    // for the others).
    virtual float Evaluate(const uint8_t* params, float frame0, float frame1, float time) const = 0;

    // The curve of an interpolation byte: 0 hold, 1 linear, 2 cubic Bezier;
    // null for 3 and above.
    static const CLayoutCurve* ForKind(uint8_t kind);
};

// Real roots of a·x³ + b·x² + c·x + d = 0 (a not 0) into roots; their count,
// 1 to 3.
int32_t SolveCubic(float a, float b, float c, float d, float roots[3]);
