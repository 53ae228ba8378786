/*
 * Turns an interpolation byte into one of three shared curve objects, which give the weight of the
 * next key at a time. The Bezier curve runs from (0, 0) to (1, 1) with time as x: it asks
 * SolveCubic for the parameter s whose x equals the time fraction, then returns the y at that s.
 * The curves hold no state, so the static objects can serve every caller and must not be deleted.
 */
#include "layout/LayoutCurve.h"

#include "foundation/util/LittleEndian.h"

#include <cmath>
#include <cstring>

namespace {

float LoadF32(const uint8_t* p)
{
    const uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

float Linear(float frame0, float frame1, float time)
{
    // Two keys on one frame would divide by zero, so they get the midpoint weight.
    if (frame0 == frame1)
        return 0.5f;
    return (time - frame0) / (frame1 - frame0);
}

class CHoldCurve final : public CLayoutCurve
{
public:
    float Evaluate(const uint8_t*, float frame0, float frame1, float) const override
    {
        // The weight stays 0 for the whole span, whatever the time, so the key holds its value
        // until the next key takes over.
        return frame1 <= frame0 ? 1.0f : 0.0f;
    }
};

class CLinearCurve final : public CLayoutCurve
{
public:
    float Evaluate(const uint8_t*, float frame0, float frame1, float time) const override
    {
        return Linear(frame0, frame1, time);
    }
};

class CBezierCurve final : public CLayoutCurve
{
public:
    float Evaluate(const uint8_t* params, float frame0, float frame1, float time) const override
    {
        const float x1 = LoadF32(params), y1 = LoadF32(params + 4);
        const float x2 = LoadF32(params + 8), y2 = LoadF32(params + 12);
        const float u = Linear(frame0, frame1, time);
        // Expanding 3(1-s)²s·x1 + 3(1-s)s²·x2 + s³ gives these factors of s³, s² and s.
        const float a = 3 * x1 - 3 * x2 + 1;
        const float b = -6 * x1 + 3 * x2;
        const float c = 3 * x1;
        float s = u;
        if (a != 0) {
            float roots[3];
            const int32_t count = SolveCubic(a, b, c, -u, roots);
            if (count == 1) {
                s = roots[0];
            } else {
                // Of several roots, the largest one inside 0..1 is taken.
                s = -1;
                for (int32_t i = 0; i < count; ++i)
                    if (roots[i] >= 0 && roots[i] <= 1 && roots[i] > s)
                        s = roots[i];
            }
        }
        const float r = 1 - s;
        return 3 * r * r * s * y1 + 3 * s * s * r * y2 + s * s * s;
    }
};

const CHoldCurve kHold;
const CLinearCurve kLinear;
const CBezierCurve kBezier;

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
// first.
double CubeRoot(double value) { return value < 0 ? -std::pow(-value, 1.0 / 3.0) : std::pow(value, 1.0 / 3.0); }

}  // namespace

const CLayoutCurve* CLayoutCurve::ForKind(uint8_t kind)
{
    switch (kind) {
    case 0:
        return &kHold;
    case 1:
        return &kLinear;
    case 2:
        return &kBezier;
    default:
        return nullptr;
    }
}

int32_t SolveCubic(float a, float b, float c, float d, float roots[3])
{
    // Substituting x = t - bn/3 removes the square term and leaves t³ + 3pt + 2q = 0, and the sign
    // of q² + p³ selects the case. For x³ - 6x² + 11x - 6, p is -1/3, q is 0 and disc is -1/27, so
    // there are three roots: t is 1, 0, -1 and x is 3, 2, 1.
    const float bn = b / a, cn = c / a, dn = d / a;
    const float third = 0.33333334f;
    const float p = (cn - bn * bn * third) * third;
    const float q = (0.074074075f * bn * bn * bn - cn * bn * third + dn) * 0.5f;
    const double disc = double{q} * q + double{p} * p * p;
    int32_t count;
    // Near zero the roots coincide: a triple root if q vanishes too, otherwise a single root 2u
    // and a double root -u, which is stored once.
    if (std::fabs(disc) < 1e-9) {
        if (std::fabs(double{q}) < 1e-9) {
            roots[0] = 0;
            count = 1;
        } else {
            const double u = CubeRoot(-double{q});
            roots[0] = static_cast<float>(2 * u);
            roots[1] = static_cast<float>(-u);
            count = 2;
        }
    } else if (disc < 0) {
        // Rounding can push the cosine just past ±1.
        double cosine = -double{q} / std::sqrt(-double{p} * p * p);
        cosine = cosine < -1 ? -1 : (cosine > 1 ? 1 : cosine);
        const double phi = std::acos(cosine) / 3;
        const double r = 2 * std::sqrt(-double{p});
        const double third_pi = 1.0471976;
        roots[0] = static_cast<float>(r * std::cos(phi));
        roots[1] = static_cast<float>(-r * std::cos(phi + third_pi));
        roots[2] = static_cast<float>(-r * std::cos(phi - third_pi));
        count = 3;
    } else {
        const double root = std::sqrt(disc);
        roots[0] = static_cast<float>(CubeRoot(root - q) + CubeRoot(-(root + q)));
        count = 1;
    }
    // Undoes the substitution, turning each t back into x.
    for (int32_t i = 0; i < count; ++i)
        roots[i] -= bn * third;
    return count;
}
