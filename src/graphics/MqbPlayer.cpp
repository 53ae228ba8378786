/*
 * Evaluates the tracks of one cut of a scene description: which track is active at a frame, the
 * pose its keys give, the noise laid over it and the parents it hangs from. A frame is first
 * turned into a track's local frame, then the keys are sampled, and from version 130 on the result
 * is carried into the world through the chain of actor bindings. The camera path can also aim at
 * target keys instead of using stored rotations. The Raw methods return the result as computed,
 * and their counterparts mirror it in z. MqbEvaluatorInit must run before noise is evaluated,
 * because the players share one set of noise tables.
 */
#include "graphics/MqbPlayer.h"

#include "foundation/util/RandomGenerator.h"
#include "graphics/AniKeyCursor.h"
#include "graphics/ModelDrawData.h"

#include <cmath>
#include <limits>

using namespace mqb;

namespace {

// Shared by the players. FractalNoise stores its weights here, so evaluation writes to the tables
// even through the const methods of a player.
MqbNoiseTables g_noise;
Matrix44 g_axisMatrix;

// Runs from 0 to 1 with no slope at either end; 0.25 gives 0.0625 * 2.5 = 0.15625.
float Smoothstep(float m) { return m * m * (3.0f - 2.0f * m); }

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A vector of zero, infinite or NaN length comes back unchanged, so LookAtView can tell a failed
// cross product by its zero length.
Vector4 Normalised(const Vector4& a)
{
    float length = std::sqrt(Dot3(a, a));
    if (!(length > 0.0f) || !std::isfinite(length))
        return a;
    return {a.x / length, a.y / length, a.z / length, 0};
}

Vector4 Cross(const Vector4& a, const Vector4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}

// The world-to-view matrix (row vectors) of an eye looking down its -z axis
// at target.
Matrix44 LookAtView(const Vector4& eye, const Vector4& target, const Vector4& up)
{
    // The axis points from the target back to the eye, since the eye looks down -z.
    const Vector4 z = Normalised({eye.x - target.x, eye.y - target.y, eye.z - target.z, 0});
    Vector4 x = Normalised(Cross(up, z));
    // Looking straight along up leaves no sideways direction, so the z axis stands in for up.
    if (Dot3(x, x) == 0.0f)
        x = Normalised(Cross({0, 0, 1, 0}, z));
    const Vector4 y = Cross(z, x);
    Matrix44 m;
    const Vector4 axes[3] = {x, y, z};
    for (int col = 0; col < 3; ++col) {
        m(0, col) = axes[col].x;
        m(1, col) = axes[col].y;
        m(2, col) = axes[col].z;
        // Moves the eye to the origin: the translation is the eye's position measured along the
        // view axes, negated.
        m(3, col) = -Dot3(axes[col], eye);
    }
    return m;
}

// The remainder 0..511 becomes -256..255 and then -1 to 255/256, in steps of 1/256.
float DrawGradient(CRandomGenerator& random)
{
    return float(int32_t(random.NextIntInRange(0, 32767) % 512) - 256) / 256.0f;
}

void ReadTriple(const MqbKey& key, uint32_t offset, float out[3])
{
    for (uint32_t c = 0; c < 3; ++c)
        out[c] = key.Get(offset + 4 * c);
}

Vector4 Point(const float p[3]) { return {p[0], p[1], p[2], 1.0f}; }

// Reflects the sample in the xy plane: z positions and the turns about x and y change sign, while
// the turn about z and the scale stay.
void Mirror(MqbSample* s)
{
    s->translation[2] = -s->translation[2];
    s->translationOffset[2] = -s->translationOffset[2];
    s->rotation[0] = -s->rotation[0];
    s->rotation[1] = -s->rotation[1];
    s->rotationOffset[0] = -s->rotationOffset[0];
    s->rotationOffset[1] = -s->rotationOffset[1];
}

}  // namespace

MqbNoiseTables& GetMqbNoiseTables() { return g_noise; }

const Matrix44& GetMqbAxisMatrix() { return g_axisMatrix; }

// The tables depend on the order of the draws: six per entry for the gradients, then one per swap.
// Reordering them changes the noise that a given generator state produces.
void InitNoiseTables(MqbNoiseTables* tables, CRandomGenerator& random)
{
    MqbNoiseTables& t = *tables;
    for (int32_t i = 0; i < 256; ++i) {
        t.perm[i] = i;
        t.g1[i] = DrawGradient(random);
        for (float& g : t.g2[i])
            g = DrawGradient(random);
        float length2 = std::sqrt(t.g2[i][0] * t.g2[i][0] + t.g2[i][1] * t.g2[i][1]);
        // Draws that are all zero have no direction; the vector then stays zero instead of being
        // divided by zero.
        if (length2 > 0.0f) {
            for (float& g : t.g2[i])
                g /= length2;
        }
        for (float& g : t.g3[i])
            g = DrawGradient(random);
        float length3 = std::sqrt(t.g3[i][0] * t.g3[i][0] + t.g3[i][1] * t.g3[i][1] + t.g3[i][2] * t.g3[i][2]);
        if (length3 > 0.0f) {
            for (float& g : t.g3[i])
                g /= length3;
        }
    }
    // Swapping only moves entries, so perm still holds each of 0..255 once.
    for (int32_t i = 255; i > 0; --i)
        std::swap(t.perm[i], t.perm[random.NextIntInRange(0, 32767) % 256]);
    // Repeats the tables past their end, so the arrays need 514 entries. The last two rounds read
    // entries 256 and 257, which the first two rounds have written.
    for (int32_t i = 0; i < 258; ++i) {
        t.perm[256 + i] = t.perm[i];
        t.g1[256 + i] = t.g1[i];
        t.g2[256 + i][0] = t.g2[i][0];
        t.g2[256 + i][1] = t.g2[i][1];
        for (int32_t c = 0; c < 3; ++c)
            t.g3[256 + i][c] = t.g3[i][c];
    }
    t.weightsStale = true;
}

// One-dimensional gradient noise: the gradients of the two surrounding whole numbers are extended
// to x and blended. It is zero at whole numbers, and the pattern repeats every 256.
float PerlinNoise(const MqbNoiseTables& tables, float x)
{
    // The shift lets the truncation below act as a floor for negative x down to -4096: -0.25
    // becomes 4095.75, giving cell 4095 and remainder 0.75. As a multiple of 256 it does not
    // change which gradients are picked.
    const float t = x + 4096.0f;
    // Keeps the conversion to int32_t and the i + 1 below in range. The negated comparison also
    // catches NaN.
    if (!(std::fabs(t) < 1073741824.0f))
        return 0.0f;
    const int32_t i = int32_t(t);
    const float r = t - float(i);
    const float a = r * tables.g1[tables.perm[i & 255]];
    const float b = (r - 1.0f) * tables.g1[tables.perm[(i + 1) & 255]];
    return a + Smoothstep(r) * (b - a);
}

// Sums octaves of doubling frequency, where octave k has the weight 2^(-k * exponent). Exponent 1
// gives 1, 0.5, 0.25 and so on; exponent 0 weighs them equally. The weights are kept until another
// exponent is asked for, so channels with different persistence make them be computed again in
// turn.
float FractalNoise(MqbNoiseTables& tables, float x, float exponent)
{
    if (tables.weightsStale || exponent != tables.exponent) {
        for (int32_t k = 0; k < 7; ++k)
            tables.weights[k] = std::pow(std::ldexp(1.0f, k), -exponent);
        tables.exponent = exponent;
        tables.weightsStale = false;
    }
    float sum = 0.0f;
    for (int32_t k = 0; k < MqbNoiseTables::kOctaves; ++k)
        sum += PerlinNoise(tables, x * std::ldexp(1.0f, k)) * tables.weights[k];
    return sum;
}

void NoiseVector(MqbNoiseTables& tables, const MqbNoiseHeader& channel, const float amplitude[3], float x, float out[3])
{
    const float start = channel.GetStart(), end = channel.GetEnd();
    const float fadeIn = channel.GetFadeIn(), fadeOut = channel.GetFadeOut();
    // Outside its range a channel holds the noise of the nearest end, which is zero if that end
    // has a fade.
    const float t = std::max(start, std::min(x, end));
    float fade = 1.0f;
    // With no fade-in this test fails, as t is at least start, so there is no division by zero.
    // Where the two fades overlap their factors multiply.
    if (t < start + fadeIn)
        fade = Smoothstep((t - start) / fadeIn);
    if (t > end - fadeOut)
        fade *= Smoothstep((end - t) / fadeOut);
    const uint32_t flags = channel.GetFlags();
    for (uint32_t c = 0; c < 3; ++c) {
        // The seed picks a whole-number offset for each axis from perm, so x, y and z read
        // different stretches of the noise. Seed 255 uses entries 255, 0 and 1. At frequency 10,
        // 100 frames cover 5 noise cells.
        const float p = t * 0.005f * channel.GetFrequency() + float(tables.perm[(channel.GetSeed() + c) % 256]);
        float n = (flags & kNoiseFractal) != 0 ? FractalNoise(tables, p, 1.0f - channel.GetPersistence())
                                               : PerlinNoise(tables, p);
        // The bias is added before the fade and the amplitude, so both scale it too.
        if ((flags & (kNoiseHalfX << c)) != 0)
            n += 0.5f;
        out[c] = fade * n * amplitude[c];
    }
}

void MqbEvaluatorInit()
{
    // Takes its draws from the shared graphics generator, so the call also moves that generator
    // on.
    InitNoiseTables(&g_noise, GetRandomGenerator(kRandomGraphics));
    g_axisMatrix = Matrix44();
}

// Recovers angles in the order MqbTransform applies them: x, then z, then y. The z angle comes out
// within a quarter turn of zero, because the second argument of atan2 is a square root and so not
// negative.
void EulerFromMatrix(const Matrix44& m, float out[3])
{
    const float z0 = std::atan2(-m(0, 1), std::sqrt(m(0, 0) * m(0, 0) + m(0, 2) * m(0, 2)));
    // Close to a quarter turn about z the cosine nears zero and the divisions below would lose
    // their meaning, so that case is handled apart with y fixed at zero.
    if (std::fabs(1.5707964f - std::fabs(z0)) > 0.0001f) {
        const float c = std::cos(z0);
        out[0] = -std::atan2(m(2, 1) / c, m(1, 1) / c);
        out[1] = -std::atan2(m(0, 2) / c, m(0, 0) / c);
        out[2] = -z0;
        return;
    }
    out[1] = -0.0f;
    if (z0 > 0) {
        out[0] = -std::atan2(m(2, 0), m(1, 2));
        out[2] = -1.5707964f;
    } else {
        out[0] = -std::atan2(-m(2, 0), -m(1, 0));
        out[2] = 1.5707964f;
    }
}

// The inverse of the view matrix places the eye in the world. With row vectors the left factor
// acts first, so the roll turns about the eye's own z axis.
Matrix44 LookAtWithRoll(const Vector4& eye, const Vector4& target, float roll)
{
    return Multiply(AxisRotation(2, roll), RigidInverse(LookAtView(eye, target, {0, 1, 0, 0})));
}

// Row vectors: turns about x, then z, then y, and moves last. EulerFromMatrix relies on this
// order.
Matrix44 MqbTransform(const float t[3], const float r[3])
{
    Matrix44 m = Multiply(Multiply(AxisRotation(0, r[0]), AxisRotation(2, r[2])), AxisRotation(1, r[1]));
    m(3, 0) = t[0];
    m(3, 1) = t[1];
    m(3, 2) = t[2];
    return m;
}

CMqbPlayer::CMqbPlayer(const CMqbReader& reader, int32_t cutIndex, MqbRootTransform callback, void* argument)
    : m_reader(reader), m_cut(reader.GetCut(cutIndex)), m_cutIndex(cutIndex), m_argument(argument), m_callback(callback)
{
    // This matrix takes (x, y, z) to (-x, z, y). MqbEvaluatorInit resets it to identity, so it
    // must not run between creating a player and evaluating a target camera.
    g_axisMatrix = LookAtView({0, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0});
}

float CMqbPlayer::GetLocalFrame(MqbTrack track, float x)
{
    const float s = float(track.GetStart()), n = float(track.GetFrameCount());
    const float l = float(track.GetLocalStart()), loop = float(track.GetLoopLength());
    if (x < s)
        return l;
    // Past its end a track stays on its last frame: with start 10, 20 frames and local start 5,
    // frame 40 is cut to 29 and gives 24.
    const float f = (x < s + n ? x : s + n - 1) - s + l;
    switch (track.GetLoopMode()) {
    case 1:
        // A loop of no length cannot wrap: the frame runs on.
        return f >= l + loop && loop > 0 ? std::fmod(f, loop) + l : f;
    case 0:
        return f >= l + loop ? l + loop - 1 : f;
    default:
        return f;
    }
}

// Among the tracks covering x the lowest binding index wins, and equal indices keep file order. If
// none covers x and fallback is set, the choice is the earliest-ending track already past, else
// the one that starts first. Within a binding the kind and parent filters do not apply.
MqbTrack CMqbPlayer::FindActive(bool inBinding, int32_t binding, int32_t kind, int32_t parent, bool fallback,
                                float x) const
{
    MqbTrack active, ended, first;
    double endedAt = 0, firstStart = 0;
    int32_t activeBinding = 0;
    const MqbActorBinding source = inBinding ? Binding(binding) : MqbActorBinding();
    const int32_t count = inBinding ? source.GetTrackCount() : m_cut.GetTrackCount();
    for (int32_t i = 0; i < count; ++i) {
        MqbTrack track = inBinding ? m_reader.GetActorBindingTrack(source, i) : m_reader.GetTrack(m_cut, m_cutIndex, i);
        if (!inBinding) {
            MqbResource resource = m_reader.FindResource(track.GetResourceIndex());
            // Kind 0 and a negative parent accept any resource.
            if (kind != 0 && resource.GetKind() != kind)
                continue;
            if (parent >= 0 && resource.GetParent() != parent)
                continue;
        }
        // Summed as double, since start plus length could overflow int32_t. The end counts as
        // covered, so where one track ends and the next begins both match.
        const double s = track.GetStart(), end = s + double(track.GetFrameCount());
        if (s <= x && x <= end) {
            if (!active || track.GetBindingIndex() < activeBinding) {
                active = track;
                activeBinding = track.GetBindingIndex();
            }
        } else if (x > end && (!ended || end < endedAt)) {
            ended = track;
            endedAt = end;
        }
        if (!first || s < firstStart) {
            first = track;
            firstStart = s;
        }
    }
    if (active || !fallback)
        return active;
    return ended ? ended : first;
}

MqbTrack CMqbPlayer::FindActiveTrack(int32_t kind, int32_t parent, bool fallback, float x) const
{
    return FindActive(false, -1, kind, parent, fallback, x);
}

MqbTrack CMqbPlayer::FindActiveTrackInBinding(int32_t binding, bool fallback, float x) const
{
    // An absent binding gives an empty track even with fallback.
    if (!Binding(binding))
        return MqbTrack();
    return FindActive(true, binding, 0, -1, fallback, x);
}

// Keys must be in ascending time. Before the first key and after the last the nearest key is held;
// between two keys the values follow a Hermite curve.
bool CMqbPlayer::SampleTransformKeys(const CMqbKeySource& source, float x, float t[3], float r[3], float s[3]) const
{
    // Written even when there are no keys: ApplyParentChain ignores the result and counts on these
    // values leaving its matrix and scale unchanged.
    for (int32_t c = 0; c < 3; ++c)
        t[c] = r[c] = 0, s[c] = 1;
    const int32_t count = source.GetCount();
    if (count == 0)
        return false;
    int32_t b = 0;
    // Finds the first key later than x. With keys at 0, 10 and 20, x = 10 gives b = 2 and starts
    // the second segment, while x = 25 gives b = 3 and holds the last key.
    while (b < count && !(x < source.GetKey(b).GetTime()))
        ++b;
    if (b == count || b == 0) {
        MqbKey key = source.GetKey(b == 0 ? 0 : count - 1);
        ReadTriple(key, kKeyTranslation, t);
        ReadTriple(key, kKeyRotation, r);
        if (source.HasScale())
            ReadTriple(key, kKeyScale, s);
        return true;
    }
    const MqbKey ka = source.GetKey(b - 1), kb = source.GetKey(b);
    // Not zero even when keys share a time, because the search puts x at or after ka and strictly
    // before kb.
    const float span = kb.GetTime() - ka.GetTime();
    const float u = (x - ka.GetTime()) / span;
    // Tangents are stored per unit of time and multiplied by the span to fit u in 0..1: a slope of
    // 2 over 10 frames becomes 20. The curve leaves ka by its out tangent and enters kb by its in
    // tangent.
    auto hermite = [&](uint32_t value, uint32_t in, uint32_t out, float result[3]) {
        for (uint32_t c = 0; c < 3; ++c)
            result[c] = HermiteScalar(ka.Get(value + 4 * c), ka.Get(out + 4 * c) * span, kb.Get(value + 4 * c),
                                      kb.Get(in + 4 * c) * span, u);
    };
    hermite(kKeyTranslation, kKeyTranslationIn, kKeyTranslationOut, t);
    hermite(kKeyRotation, kKeyRotationIn, kKeyRotationOut, r);
    if (source.HasScale())
        hermite(kKeyScale, kKeyScaleIn, kKeyScaleOut, s);
    return true;
}

float CMqbPlayer::EvaluateFloatTrack(const MqbTrackData& data, float x) const
{
    const int32_t count = int32_t(data.floatCount);
    if (count == 0)
        return 0.0f;
    int32_t b = 0;
    while (b < count && !(x < m_reader.GetFloatKey(data, b).GetTime()))
        ++b;
    if (b == count)
        return m_reader.GetFloatKey(data, count - 1).Get(4);
    if (b == 0)
        return m_reader.GetFloatKey(data, 0).Get(4);
    const MqbKey ka = m_reader.GetFloatKey(data, b - 1), kb = m_reader.GetFloatKey(data, b);
    const float u = (x - ka.GetTime()) / (kb.GetTime() - ka.GetTime());
    // The value lies at byte 4, the in tangent at 8 and the out tangent at 12. The tangents go in
    // as stored, without the span factor used for transform keys.
    return HermiteScalar(ka.Get(4), ka.Get(12), kb.Get(4), kb.Get(8), u);
}

// A disabled channel has no amplitude. Without keys, or before the first one, the header's
// constant amplitude applies rather than the first key's; after the last key that key is held.
void CMqbPlayer::EvaluateAmplitude(const MqbTrackData& data, int32_t type, int32_t channel, float x, float out[3]) const
{
    const MqbNoiseHeader header = m_reader.GetNoiseHeader(data, type, channel);
    out[0] = out[1] = out[2] = 0;
    if ((header.GetFlags() & kNoiseEnabled) == 0)
        return;
    const int32_t count = int32_t(m_reader.GetNoiseKeyCount(data, type, channel));
    auto key = [&](int32_t l) { return m_reader.GetNoiseKey(data, type, channel, l); };
    // The count is tested first, so key(0) is read only when it exists.
    if (count == 0 || x < key(0).GetTime()) {
        for (int32_t c = 0; c < 3; ++c)
            out[c] = header.GetAmplitude(c);
        return;
    }
    int32_t b = 0;
    while (b < count && !(x < key(b).GetTime()))
        ++b;
    if (b == count) {
        ReadTriple(key(count - 1), 4, out);
        return;
    }
    const MqbKey ka = key(b - 1), kb = key(b);
    const float span = kb.GetTime() - ka.GetTime();
    const float u = (x - ka.GetTime()) / span;
    for (uint32_t c = 0; c < 3; ++c)
        out[c] = HermiteScalar(ka.Get(4 + 4 * c), ka.Get(28 + 4 * c) * span, kb.Get(4 + 4 * c),
                               kb.Get(16 + 4 * c) * span, u);
}

// Channels of types 2 and 3 add up, unlike those of types 0 and 1 in EvaluateTrack. x is a track's
// local frame.
void CMqbPlayer::EvaluateNoise23(const MqbTrackData& data, float x, float sum2[3], float sum3[3]) const
{
    float* sums[2] = {sum2, sum3};
    for (int32_t type = 2; type < 4; ++type) {
        float* sum = sums[type - 2];
        sum[0] = sum[1] = sum[2] = 0;
        for (uint32_t i = 0; i < data.channels[type]; ++i) {
            const MqbNoiseHeader header = m_reader.GetNoiseHeader(data, type, int32_t(i));
            if ((header.GetFlags() & kNoiseEnabled) == 0)
                continue;
            float amplitude[3], noise[3];
            EvaluateAmplitude(data, type, int32_t(i), x, amplitude);
            NoiseVector(g_noise, header, amplitude, x, noise);
            for (int32_t c = 0; c < 3; ++c)
                sum[c] += noise[c];
        }
    }
}

bool CMqbPlayer::EvaluateTrack(MqbTrack track, const MqbTrackData& data, MqbSample* out, float x) const
{
    *out = MqbSample();
    out->track = track;
    if (!track || !data)
        return false;
    const float f = GetLocalFrame(track, x);
    if (!SampleTransformKeys(CMqbKeySource(m_reader, data, false), f, out->translation, out->rotation, out->scale))
        return false;
    // Every channel of a type overwrites the one before: the last remains.
    float* targets[2] = {out->translationOffset, out->rotationOffset};
    // Type 0 moves the position and type 1 the rotation. A disabled channel writes zeros, so as
    // the last of its type it cancels the earlier ones.
    for (int32_t type = 0; type < 2; ++type) {
        for (uint32_t i = 0; i < data.channels[type]; ++i) {
            float amplitude[3];
            EvaluateAmplitude(data, type, int32_t(i), f, amplitude);
            NoiseVector(g_noise, m_reader.GetNoiseHeader(data, type, int32_t(i)), amplitude, f, targets[type]);
        }
    }
    if (data.floatCount > 0)
        out->value = EvaluateFloatTrack(data, f);
    return true;
}

// Multiplies the matrix by the transform of one parent after another and the scale by theirs. When
// it returns false, before version 130 or without a track, neither output is written, so callers
// keep their own values.
bool CMqbPlayer::ApplyParentChain(Matrix44* out, float scale[3], const Matrix44& matrix, MqbTrack track, float x) const
{
    if (m_reader.GetVersion() < kActorBindingVersion || !track)
        return false;
    Matrix44 acc = matrix;
    int32_t g = track.GetParentBinding();
    // A chain visits each binding at most once; a file whose parents or
    // redirects form a cycle stops after as many steps as there are bindings.
    int32_t steps = m_reader.GetActorBindingCount(m_cut) + 1;
    while (steps-- > 0) {
        if (m_reader.GetVersion() >= kStringTableVersion) {
            // A binding without tracks passes the chain on to its redirect. These hops use up
            // steps as well, so a ring of redirects ends too.
            while (steps > 0 && Binding(g) && Binding(g).GetTrackCount() == 0) {
                g = Binding(g).GetRedirect();
                --steps;
            }
        }
        // The fallback keeps a parent in effect at frames its tracks do not cover. A negative
        // binding ends the chain.
        MqbTrack q = g >= 0 ? FindActiveTrackInBinding(g, true, x) : MqbTrack();
        if (!q)
            break;
        const MqbResource resource = m_reader.FindResource(q.GetResourceIndex());
        const float local = GetLocalFrame(q, x);
        if ((resource.GetKind() == kKindRootTransform || resource.GetKind() == kKindRootTransformAlt) &&
            m_callback != nullptr) {
            Matrix44 root;
            m_callback(&root, resource, m_argument, local);
            // The root placement supplied by the callback acts before the parent's own keys.
            acc = Multiply(acc, root);
        }
        const MqbTrackData data = m_reader.GetTrackData(q);
        float t[3], r[3], s[3];
        SampleTransformKeys(CMqbKeySource(m_reader, data, false), local, t, r, s);
        acc = Multiply(acc, MqbTransform(t, r));
        for (int32_t c = 0; c < 3; ++c)
            scale[c] *= s[c];
        g = q.GetParentBinding();
    }
    *out = acc;
    return true;
}

// Takes x relative to the cut and gives the pose without noise. From version 130 on the pose is in
// the world; in older files it stays as the keys store it.
bool CMqbPlayer::WorldSample(MqbTrack track, MqbSample* out, float x) const
{
    *out = MqbSample();
    if (!track || !m_cut)
        return false;
    x += float(m_cut.GetFirstFrame());
    // The end is excluded here, unlike in FindActive: with the cut at 90 and a track of 50 frames
    // from 100, x = 10 is accepted and x = 60 refused.
    if (x < float(track.GetStart()) || double(x) >= double(track.GetStart()) + double(track.GetFrameCount()))
        return false;
    out->track = track;
    out->localFrame = GetLocalFrame(track, x);
    const MqbTrackData data = m_reader.GetTrackData(track);
    if (!SampleTransformKeys(CMqbKeySource(m_reader, data, false), out->localFrame, out->translation, out->rotation,
                             out->scale))
        return false;
    if (m_reader.GetVersion() >= kActorBindingVersion) {
        Matrix44 world;
        ApplyParentChain(&world, out->scale, MqbTransform(out->translation, out->rotation), track, x);
        for (int32_t c = 0; c < 3; ++c) {
            out->translation[c] = world(3, c);
            out->rotationOffset[c] = 0;
        }
        EulerFromMatrix(world, out->rotation);
    }
    return true;
}

bool CMqbPlayer::EvaluateTrackAt(MqbTrack track, MqbSample* out, float x) const
{
    if (!WorldSample(track, out, x))
        return false;
    Mirror(out);
    return true;
}

bool CMqbPlayer::EvaluateTrackAtRaw(MqbTrack track, MqbSample* out, float x) const
{
    return WorldSample(track, out, x);
}

// Finds the camera track for a frame relative to the cut; the fallback keeps a camera at frames no
// track covers. With target keys the rotation is worked out from eye and target, else the stored
// rotation goes through the parent chain.
bool CMqbPlayer::EvaluateCameraRaw(MqbSample* out, float x) const
{
    *out = MqbSample();
    if (!m_cut)
        return false;
    x += float(m_cut.GetFirstFrame());
    const MqbTrack track = FindActiveTrack(kKindCamera, -1, true, x);
    const MqbTrackData data = m_reader.GetTrackData(track);
    if (!track || !data || !EvaluateTrack(track, data, out, x))
        return false;
    if ((data.flags & kFlagTargetKeys) != 0 && data.targetCount > 0) {
        Matrix44 w;
        float unit[3] = {1, 1, 1};
        // Starting from identity yields the parents' transform alone, used for both the eye and
        // the target. In older files w stays identity. The scale gathered here is not used.
        ApplyParentChain(&w, unit, Matrix44(), track, x);
        const Vector4 eye = TransformPoint(w, Point(out->translation));
        const float local = GetLocalFrame(track, x);
        float t[3], r[3], s[3];
        SampleTransformKeys(CMqbKeySource(m_reader, data, true), local, t, r, s);
        const Vector4 target = TransformPoint(w, Point(t));
        float offset[3], unused[3];
        EvaluateNoise23(data, local, offset, unused);
        const Vector4 aimed = {target.x + offset[0], target.y + offset[1], target.z + offset[2], 1};
        // c1 is the undisturbed aim, with the x rotation serving as roll; c2 adds the noise on the
        // target and on the roll.
        const Matrix44 c1 = Multiply(g_axisMatrix, LookAtWithRoll(eye, target, out->rotation[0]));
        const Matrix44 c2 =
            Multiply(g_axisMatrix, LookAtWithRoll(eye, aimed, out->rotation[0] + out->rotationOffset[0]));
        // The eye in the world, as the camera's rotation is.
        out->translation[0] = eye.x;
        out->translation[1] = eye.y;
        out->translation[2] = eye.z;
        EulerFromMatrix(c1, out->rotation);
        // The offset is what must act before the plain rotation to reach the noisy aim: c2 times
        // the inverse of c1, followed by c1, gives c2 again.
        EulerFromMatrix(Multiply(c2, RigidInverse(c1)), out->rotationOffset);
        return true;
    }
    Matrix44 world;
    // On false the sampled local pose stands as the result.
    if (ApplyParentChain(&world, out->scale, MqbTransform(out->translation, out->rotation), track, x)) {
        for (int32_t c = 0; c < 3; ++c)
            out->translation[c] = world(3, c);
        EulerFromMatrix(world, out->rotation);
    }
    return true;
}

bool CMqbPlayer::EvaluateCamera(MqbSample* out, float x) const
{
    if (!EvaluateCameraRaw(out, x))
        return false;
    Mirror(out);
    return true;
}

int32_t CMqbPlayer::GetBindingTrackCount(int32_t binding) const { return Binding(binding).GetTrackCount(); }

MqbTrack CMqbPlayer::GetBindingTrack(int32_t binding, int32_t i) const
{
    return m_reader.GetActorBindingTrack(Binding(binding), i);
}

// Empty tracks are skipped. A refused Push ends the loop, so the returned size may be less than
// the binding's track count.
int32_t CMqbPlayer::CollectBindingTracks(int32_t binding, CPtrVector<MqbTrack>* out) const
{
    out->Clear();
    const MqbActorBinding source = Binding(binding);
    for (int32_t i = 0; i < source.GetTrackCount(); ++i) {
        MqbTrack track = m_reader.GetActorBindingTrack(source, i);
        if (track && !out->Push(track))
            break;
    }
    return out->GetSize();
}

int32_t CMqbPlayer::CollectTracksOfKind(int32_t kind, CPtrVector<MqbTrack>* out) const
{
    out->Clear();
    for (int32_t i = 0; i < m_cut.GetTrackCount(); ++i) {
        MqbTrack track = m_reader.GetTrack(m_cut, m_cutIndex, i);
        if (m_reader.FindResource(track.GetResourceIndex()).GetKind() == kind && !out->Push(track))
            break;
    }
    return out->GetSize();
}

// Looks at the resource of each track in the cut, then at that resource's parent, and lists a
// match once however many tracks lead to it. Two tracks on children of the same matching parent
// add it a single time.
int32_t CMqbPlayer::CollectResourcesOfKind(int32_t kind, CPtrVector<MqbResource>* out) const
{
    out->Clear();
    for (int32_t i = 0; i < m_cut.GetTrackCount(); ++i) {
        const MqbResource resource = m_reader.FindResource(m_reader.GetTrack(m_cut, m_cutIndex, i).GetResourceIndex());
        if (!resource)
            continue;
        MqbResource add;
        if (resource.GetKind() == kind)
            add = resource;
        else if (resource.GetParent() >= 0 && m_reader.FindResource(resource.GetParent()).GetKind() == kind)
            add = m_reader.FindResource(resource.GetParent());
        if (add && !out->Contains(add) && !out->Push(add))
            break;
    }
    return out->GetSize();
}
