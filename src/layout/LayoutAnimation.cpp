/*
 * Reads keyframe tracks from a layout image and evaluates them at a given time. Init decodes up to
 * one track of each kind into key arrays, while names, curve parameters and corner colours stay as
 * pointers into the image, which must outlive the animation. Each evaluation finds the current
 * key, takes the following one as the deciding key, and blends the two by the weight of the
 * current key's curve. The deciding key's mode chooses between replacing and adding to what
 * earlier animations produced. Evaluate handles the item as a whole, and EvaluateCornerColor adds
 * absolute colours per corner at draw time.
 */
#include "layout/LayoutAnimation.h"

#include "foundation/memory/Heap.h"
#include "layout/DrbFile.h"
#include "layout/LayoutCurve.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr float kPi = 3.1415927f;
constexpr double kTwoPi = 6.2831855;

float LoadF32(const uint8_t* p)
{
    // The bits are copied with memcpy because reading the bytes through a float pointer would
    // break the aliasing and alignment rules.
    const uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// A colour as layout files store it (alpha, blue, green, red) as the native word.
uint32_t StoredColor(const uint8_t* p)
{
    // Bytes 80 10 20 30 (hex) become 0x80102030. The first byte is widened before the shift, since
    // as a plain int a value of 0x80 or more would shift into the sign bit.
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Channel 0 is the lowest byte and channel 3 the highest, which is alpha.
int32_t Channel(uint32_t color, int32_t i) { return static_cast<int32_t>((color >> (8 * i)) & 0xFF); }

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// A channel's share of a blend whose weight may leave 0..1 (a curve that
// overshoots, or any value a file's curve parameters give): clamped while
// still a float, since converting a value past int's range is undefined.
int32_t ChannelShare(int32_t channel, float weight)
{
    const float share = static_cast<float>(channel) * weight;
    // Written as a negated comparison so that NaN also ends here and never reaches the integer
    // conversion.
    if (!(share > 0))
        return 0;
    return share >= 255 ? 255 : static_cast<int32_t>(share);
}

// Translates the file's track kind into an index of m_tracks, so the order of the Track enum need
// not follow the file's numbers. Unknown kinds give -1, and Init skips them.
int32_t TrackSlot(int32_t kind)
{
    switch (kind) {
    case drb::kTrackPosition:
        return CLayoutAnimation::kPosition;
    case drb::kTrackScale:
        return CLayoutAnimation::kScale;
    case drb::kTrackColor:
        return CLayoutAnimation::kColor;
    case drb::kTrackRotation:
        return CLayoutAnimation::kRotation;
    case drb::kTrackOrbit:
        return CLayoutAnimation::kOrbit;
    default:
        return -1;
    }
}

}  // namespace

// A channel of 255 leaves the other factor unchanged, so opaque white is neutral. Two channels of
// 128 give 16384 / 255 = 64, with the fraction dropped.
uint32_t MultiplyColor(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int32_t i = 0; i < 4; ++i)
        out |= static_cast<uint32_t>(Clamp255(Channel(a, i) * Channel(b, i) / 255)) << (8 * i);
    return out;
}

uint32_t LerpColor(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int32_t i = 0; i < 4; ++i) {
        // Each share is truncated on its own, so blending 255 with 255 at 0.5 gives 127 + 127 =
        // 254. With an overshooting t of 1.5, the first share is negative and becomes 0.
        const int32_t from = ChannelShare(Channel(a, i), 1 - t);
        const int32_t to = ChannelShare(Channel(b, i), t);
        out |= static_cast<uint32_t>(Clamp255(from + to)) << (8 * i);
    }
    return out;
}

CLayoutAnimation::~CLayoutAnimation()
{
    // Only the key arrays belong to the animation. The params and corners pointers in the keys
    // lead into the image and are not freed.
    for (KeyList& list : m_tracks)
        if (list.keys != nullptr)
            m_heap->Free(list.keys);
}

// Offsets and counts are followed here without bounds checks, so the record must come from an
// image that has already been checked.
bool CLayoutAnimation::Init(const CDrbFile& file, const uint8_t* record)
{
    using namespace drb;
    m_name = file.Name(record, kAnimName);
    m_length = static_cast<int32_t>(LoadLe32(record + kAnimLength));
    m_scaleAnchor = static_cast<int32_t>(LoadLe32(record + kAnimScaleAnchor));
    m_positionAnchor = static_cast<int32_t>(LoadLe32(record + kAnimPositionAnchor));
    m_rotationAnchor = static_cast<int32_t>(LoadLe32(record + kAnimRotationAnchor));
    // The pivot is read only from records of the longer stride, since shorter ones have no such
    // field. The flag is tested as a signed byte, so 0x80 and above count as no pivot, and the
    // pivot stays at 0, 0.
    if (file.AnimationStride() == kAnimPivotSize && static_cast<int8_t>(record[kAnimHasPivot]) > 0) {
        m_pivot[0] = static_cast<int16_t>(LoadLe16(record + kAnimPivot));
        m_pivot[1] = static_cast<int16_t>(LoadLe16(record + kAnimPivot + 2));
    }
    bool complete = true;
    const int32_t trackCount = static_cast<int32_t>(LoadLe32(record + kAnimTrackCount));
    for (int32_t t = 0; t < trackCount; ++t) {
        const uint8_t* track = file.Ref(record, kAnimTracks, DrbChunk::Anio) + t * kAnioSize;
        const int32_t kind = static_cast<int32_t>(LoadLe32(track + kAnioKind));
        const int32_t slot = TrackSlot(kind);
        const int32_t count = static_cast<int32_t>(LoadLe32(track + kAnioKeyCount));
        // A second track of one kind is ignored like an unknown kind.
        if (slot < 0 || count <= 0 || m_tracks[slot].keys != nullptr)
            continue;
        KeyList& list = m_tracks[slot];
        list.keys = static_cast<LayoutAnimKey*>(m_heap->Alloc(static_cast<uint32_t>(count) * sizeof(LayoutAnimKey)));
        // One failed allocation does not stop the others from loading. The list keeps a count of
        // 0, which the evaluating methods treat as a track that is not there.
        if (list.keys == nullptr) {
            complete = false;
            continue;
        }
        // Set only once the array exists, so a count above 0 implies valid keys.
        list.count = static_cast<uint32_t>(count);
        const uint8_t* keys = file.Ref(track, kAnioKeys, DrbChunk::Anik);
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* r = keys + k * kAnikSize;
            // Heap memory starts without objects in it, so each key is constructed in place.
            // Fields its track does not use keep their defaults.
            LayoutAnimKey& key = *::new (&list.keys[k]) LayoutAnimKey{};
            key.frame = static_cast<int32_t>(LoadLe32(r + kAnikFrame));
            key.mode = r[kAnikMode];
            key.curve = CLayoutCurve::ForKind(r[kAnikCurve]);
            // Only interpolation kind 2 has its parameter reference followed; for other kinds
            // params stays null.
            if (r[kAnikCurve] == 2)
                key.params = file.Ref(r, kAnikParams, DrbChunk::Intp);
            const uint8_t* v = file.Ref(r, kAnikValue, DrbChunk::Anip);
            switch (slot) {
            case kPosition:
            case kScale:
                key.x = static_cast<int16_t>(LoadLe16(v));
                key.y = static_cast<int16_t>(LoadLe16(v + 2));
                break;
            case kOrbit:
                key.value = LoadF32(v);
                break;
            case kRotation:
                key.valueType = static_cast<int16_t>(LoadLe16(v));
                key.value = LoadF32(v + 4);
                // Type 1 rotations are stored in units of pi: 0.5 becomes about 1.5708 radians.
                // Other types are taken as they stand.
                if (key.valueType == 1)
                    key.value *= kPi;
                break;
            case kColor:
                // Type 0 carries only an alpha byte, so its other channels stay 0 until evaluation
                // fills them in. Type 3 keeps a pointer to four stored colours, and the remaining
                // types hold one full colour.
                key.valueType = static_cast<int16_t>(LoadLe16(v));
                if (key.valueType == 0)
                    key.color = uint32_t{v[4]} << 24;
                else if (key.valueType == 3)
                    key.corners = v + 4;
                else
                    key.color = StoredColor(v + 4);
                break;
            default:
                break;
            }
        }
    }
    const KeyList& rotation = m_tracks[kRotation];
    // Evaluate runs the curve of a type 1 rotation from frame 0 to m_length, so a length of 0
    // would leave it an empty span.
    if (rotation.count > 0 && rotation.keys[0].valueType == 1 && m_length == 0)
        m_length = 1;
    return complete;
}

const LayoutAnimKey* CLayoutAnimation::FindKey(const KeyList& list, float time) const
{
    if (list.count == 0)
        return nullptr;
    // The search resumes at the last hit and restarts from 0 when time has moved back before it.
    // With frames 0, 10 and 20, time 12 finds key 1; time 5 afterwards restarts and finds key 0.
    // Keys must be in ascending frame order. The cursor is written even though the method is
    // const, so calls on one animation must not overlap between threads.
    uint32_t i = list.cursor;
    if (i >= list.count || time < static_cast<float>(list.keys[i].frame))
        i = 0;
    while (i < list.count && static_cast<float>(list.keys[i].frame) <= time)
        ++i;
    // The loop stops one past the wanted key. If it never advanced, time lies before the first key
    // and that key is used.
    const uint32_t found = i == 0 ? 0 : i - 1;
    list.cursor = found;
    return &list.keys[found];
}

const LayoutAnimKey* CLayoutAnimation::Deciding(const KeyList& list, const LayoutAnimKey* key)
{
    // The key must come from FindKey on this same list and must not be null, so callers check the
    // count first.
    return key + 1 < list.keys + list.count ? key + 1 : key;
}

float CLayoutAnimation::Weight(const KeyList& list, const LayoutAnimKey* key, float time) const
{
    // The current key supplies the curve and its parameters; the next key supplies only the end
    // frame.
    const LayoutAnimKey* next = Deciding(list, key);
    // A key without a curve holds its value.
    if (next == key || key->curve == nullptr)
        return 0;
    const float t =
        key->curve->Evaluate(key->params, static_cast<float>(key->frame), static_cast<float>(next->frame), time);
    // Curve parameters come from the file: a NaN or infinite weight holds the key.
    return std::isfinite(t) ? t : 0.0f;
}

void CLayoutAnimation::Pair(const KeyList& list, float time, float out[2]) const
{
    const LayoutAnimKey* key = FindKey(list, time);
    const LayoutAnimKey* next = Deciding(list, key);
    // Weight 0 gives the current key and 1 the next: x values 100 and 200 at 0.25 give 125. The
    // weight is not clamped, so an overshooting curve carries the result beyond either key.
    const float t = Weight(list, key, time);
    out[0] = key->x * (1 - t) + next->x * t;
    out[1] = key->y * (1 - t) + next->y * t;
}

float CLayoutAnimation::Scalar(const KeyList& list, float time) const
{
    const LayoutAnimKey* key = FindKey(list, time);
    const LayoutAnimKey* next = Deciding(list, key);
    const float t = Weight(list, key, time);
    return key->value * (1 - t) + next->value * t;
}

uint32_t CLayoutAnimation::Color(const KeyList& list, float time, int32_t corner) const
{
    // Each key is read by its own type, so a four-corner key can blend with a single-colour one.
    // The mask keeps the corner index within the four stored colours.
    const auto colorOf = [corner](const LayoutAnimKey* key) {
        if (key->valueType == 3)
            return StoredColor(key->corners + 4 * (static_cast<uint32_t>(corner) & 3));
        return key->color;
    };
    const LayoutAnimKey* key = FindKey(list, time);
    const LayoutAnimKey* next = Deciding(list, key);
    return LerpColor(colorOf(key), colorOf(next), Weight(list, key, time));
}

void CLayoutAnimation::AnchorPoint(const float rect[4], int32_t anchor, float out[2])
{
    const float cx = rect[0] + (rect[2] - rect[0]) * 0.5f;
    const float cy = rect[1] + (rect[3] - rect[1]) * 0.5f;
    if (anchor < 0 || anchor > 8) {
        out[0] = out[1] = 1.0f;
        return;
    }
    const float xs[3] = {rect[0], cx, rect[2]};
    const float ys[3] = {rect[1], cy, rect[3]};
    // Anchors 0 to 8 number a three by three grid row by row from the top left. Anchor 5 gives
    // column 2 and row 1, the middle of the right edge.
    out[0] = xs[anchor % 3];
    out[1] = ys[anchor / 3];
}

float CLayoutAnimation::WrapAngle(float angle)
{
    if (!std::isfinite(angle))
        return 0;
    double a = angle;
    if (a < -kPi || a > kPi) {
        // Shifting by pi lets fmod work on a range starting at 0, and since its result keeps the
        // sign of its input, negatives get one more turn. An angle of 4 becomes 7.1416, then
        // 0.8584, and ends at about -2.2832.
        a = std::fmod(a + kPi, kTwoPi);
        if (a < 0)
            a += kTwoPi;
        a -= kPi;
    }
    return static_cast<float>(a);
}

// The steps build on each other: position and orbit set the offset, then scaling corrects it so
// that the anchor stays in place. Tracks without keys leave their part of the result at its
// default, and a null color or angle skips that track.
CLayoutAnimation::Result CLayoutAnimation::Evaluate(float time, const float rect[4], const float scaleSoFar[2],
                                                    uint32_t* color, float* angle) const
{
    Result result;
    bool absolute = false;
    if (m_tracks[kPosition].count > 0) {
        const KeyList& list = m_tracks[kPosition];
        float value[2];
        Pair(list, time, value);
        result.offset[0] = value[0] * scaleSoFar[0];
        result.offset[1] = value[1] * scaleSoFar[1];
        // Mode 0 makes the value a target for the anchor point, so the point's present place is
        // subtracted. With scaleSoFar at 1, a target x of 80 and an anchor at 50 give an offset of
        // 30. The orbit below is then skipped, because it would move the item off that target.
        if (Deciding(list, FindKey(list, time))->mode == 0) {
            float anchor[2];
            AnchorPoint(rect, m_positionAnchor, anchor);
            result.offset[0] -= anchor[0];
            result.offset[1] -= anchor[1];
            absolute = true;
        }
    }
    if (!absolute && m_tracks[kOrbit].count > 0) {
        // The anchor point turns about the pivot by the value (radians): the
        // offset is the turned vector minus the vector, the vector being
        // anchor − pivot (mode not 0) or its length along x (mode 0).
        const KeyList& list = m_tracks[kOrbit];
        const float v = Scalar(list, time);
        float anchor[2];
        AnchorPoint(rect, m_positionAnchor, anchor);
        float d[2] = {anchor[0] - m_pivot[0], anchor[1] - m_pivot[1]};
        if (Deciding(list, FindKey(list, time))->mode == 0) {
            d[0] = std::sqrt(d[0] * d[0] + d[1] * d[1]);
            d[1] = 0;
        }
        const float c = std::cos(v), s = std::sin(v);
        result.offset[0] += (d[0] * c - d[1] * s - d[0]) * scaleSoFar[0];
        result.offset[1] += (d[0] * s + d[1] * c - d[1]) * scaleSoFar[1];
    }
    if (m_tracks[kScale].count > 0) {
        Pair(m_tracks[kScale], time, result.scale);
        // Scale keys are percentages, so 100 becomes the neutral factor 1.
        result.scale[0] /= 100;
        result.scale[1] /= 100;
    }
    if (result.scale[0] != 1) {
        // The item grows from its left edge, so it is moved back by the anchor's share of the
        // added width. A width of 200 at scale 1.5 adds 100, and a centre anchor shifts it by -50.
        // An anchor outside 0 to 8 counts as the left column.
        const float grow = (rect[2] - rect[0]) * (result.scale[0] - 1);
        const int32_t column = m_scaleAnchor >= 0 && m_scaleAnchor <= 8 ? m_scaleAnchor % 3 : 0;
        result.offset[0] -= grow * (column == 1 ? 0.5f : (column == 2 ? 1.0f : 0.0f));
    }
    if (result.scale[1] != 1) {
        const float grow = (rect[3] - rect[1]) * (result.scale[1] - 1);
        // The same correction for height: anchors 6 to 8 lie in row 2 and move the item up by all
        // of the growth.
        const int32_t row = m_scaleAnchor >= 0 && m_scaleAnchor <= 8 ? m_scaleAnchor / 3 : 0;
        result.offset[1] -= grow * (row == 1 ? 0.5f : (row == 2 ? 1.0f : 0.0f));
    }
    if (m_tracks[kColor].count > 0 && color != nullptr) {
        const KeyList& list = m_tracks[kColor];
        uint32_t c = Color(list, time, 0);
        const LayoutAnimKey* deciding = Deciding(list, FindKey(list, time));
        // The channels a type does not carry are filled from the default white, so the
        // multiplication below leaves them unchanged. Type 0 affects only alpha, and type 1 only
        // the other three.
        if (deciding->valueType == 0)
            c = (c & 0xFF000000u) | (kLayoutDefaultColor & 0x00FFFFFFu);
        else if (deciding->valueType == 1)
            c = (c & 0x00FFFFFFu) | (kLayoutDefaultColor & 0xFF000000u);
        // Mode 0 resets the colour to the default here; the key's actual colour is put in by
        // EvaluateCornerColor. Four-corner keys leave the running colour alone, since one value
        // cannot hold them.
        if (deciding->valueType != 3)
            *color = deciding->mode != 0 ? MultiplyColor(*color, c) : kLayoutDefaultColor;
    }
    if (m_tracks[kRotation].count > 0 && angle != nullptr) {
        const KeyList& list = m_tracks[kRotation];
        const LayoutAnimKey* key = FindKey(list, time);
        const LayoutAnimKey* deciding = Deciding(list, key);
        float value;
        if (deciding->valueType == 1) {
            const LayoutAnimKey& first = list.keys[0];
            value = 0;
            // Here the curve's result is a factor on the single key's angle over the whole length,
            // not a blend between two keys. A type 1 track with more than one key contributes 0.
            if (list.count == 1 && first.curve != nullptr)
                value = first.curve->Evaluate(first.params, 0, static_cast<float>(m_length), time) * first.value;
        } else {
            value = Scalar(list, time);
        }
        // Filled in only when a rotation is evaluated; otherwise the anchor stays 0.
        result.rotationAnchor = m_rotationAnchor;
        *angle = WrapAngle(deciding->mode != 0 ? *angle + value : value);
    }
    return result;
}

void CLayoutAnimation::EvaluateScale(float time, float* x, float* y) const
{
    if (m_tracks[kScale].count == 0)
        return;
    float scale[2];
    // The factors are multiplied onto what the caller passes, so several animations can be
    // chained: 150 percent turns an x of 2 into 3.
    Pair(m_tracks[kScale], time, scale);
    *x *= scale[0] / 100;
    *y *= scale[1] / 100;
}

uint32_t CLayoutAnimation::EvaluateCornerColor(uint32_t color, int32_t corner, float time) const
{
    const KeyList& list = m_tracks[kColor];
    if (list.count == 0)
        return color;
    const LayoutAnimKey* deciding = Deciding(list, FindKey(list, time));
    // Keys with a mode other than 0 are multiplied in by Evaluate, for types other than 3, so
    // using them here too would count them twice.
    if (deciding->mode != 0)
        return color;
    const uint32_t c = Color(list, time, corner);
    // Type 0 takes alpha from the key and the rest from the incoming colour: 0x80000000 over
    // 0xFF102030 gives 0x80102030. Type 1 does the reverse, and other types replace all four
    // channels.
    if (deciding->valueType == 0)
        return (c & 0xFF000000u) | (color & 0x00FFFFFFu);
    if (deciding->valueType == 1)
        return (c & 0x00FFFFFFu) | (color & 0xFF000000u);
    return c;
}
