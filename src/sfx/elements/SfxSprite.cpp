/*
 * Launches, moves and animates one textured quad and draws it in one of three ways. Init settles
 * the velocity, the random size factors and whether the sprite shows a whole picture or atlas
 * cells. Update then steps motion and spin and, for an atlas, picks the cell whose corner Render
 * passes on. Colour and size are not stored: they are evaluated from the tracks at the current age
 * whenever they are asked for, so the getters and Render agree.
 */
#include "sfx/elements/SfxSprite.h"

#include "graphics/GeStateCache.h"
#include "platform/display/GeList.h"
#include "sfx/SfxDrawSupport.h"
#include "sfx/SfxResourceSets.h"

#include <cmath>

namespace {

enum : uint32_t {
    kTextureId = 24,
    kBlendMode = 26,
    kDepthTest = 27,
    kSpeed = 28,
    kSpeedExtra = 32,
    kAngles = 36,
    kAngleSpans = 48,
    kSpin = 60,
    kLargestWidth = 68,
    kLargestHeight = 72,
    kSameFactor = 80,
    kDrawMode = 81,
    kColumns = 82,
    kRows = 83,
    kFirstCell = 84,
    kLastCell = 85,
    kCellMode = 86,
    kFramesPerCell = 87,
    kLit = 89,
    kVelocityFrame = 90,
    kAgeLoop = 91,
    kSortBias = 92,
    kAnchor = 96,
    kLoopIncludesLast = 97,
    kDepthOffset = 98,
    kThrustTrack = 100,
    kFallTrack = 116,
    kDragTrack = 132,
    kSpinTrack = 148,
    kWidthTrack = 164,
    kHeightTrack = 180,
    kAlphaTrack = 196,
    kRedTrack = 212,
    kGreenTrack = 228,
    kBlueTrack = 244,
    kBrightnessTrack = 260,
    kCellTrack = 276,
};

// A colour product held to 0..255 as a float before it is truncated (NaN,
// negative or huge tracks).
uint32_t Product(float factor, uint32_t value)
{
    const float v = factor * static_cast<float>(value);
    // Written as a negated test because NaN fails every comparison: v <= 0 would let it through to
    // the cast, which is undefined for NaN.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255u : static_cast<uint32_t>(v);
}

}  // namespace

bool CSfxSprite::Init(const SfxSpawnContext& context)
{
    const SfxRecord& r = GetRecord();
    m_texture = FindSfxTexture(r.S16(kTextureId));
    const float k = context.inheritedFactor;
    if (k == 0.0f)
        return false;
    // The loop length comes from the width track, and the other tracks are read at the same looped
    // age, so that track sets the period for all of them.
    if (r.U8(kAgeLoop) != 0)
        SetLoop(r.Track(kWidthTrack).GetLastTime(), true);
    const Vector4 own = DrawAngles(kAngles, kAngleSpans);
    // The sprite's own angles turn only the rotation handed to the velocity setup; the placement
    // below gets the context's rotation without them.
    const Vector4 q = SfxQuatMultiply(own, context.rotation);
    PlaceFromContext(context.position, context.rotation, r.GetAttach(), r.GetEndWithParent());
    ApplyLifeAndDelay();
    const float speed = r.F32(kSpeed), extra = r.F32(kSpeedExtra);
    if (speed != 0.0f || extra != 0.0f) {
        SetupVelocity(q, r.U8(kVelocityFrame), speed, extra, context.direction);
    } else {
        // Without a launch speed the sprite may still be moved by its curves, so it counts as
        // static only if fall, thrust and drag all lack motion.
        m_motion.velocityA = Vector4{};
        m_static = HasNoMotionCurves(kFallTrack, kThrustTrack, kDragTrack) ? 1 : 0;
    }
    SetupSpin(kSpin);
    // The order matters: factor 0 is the width's and factor 1 the height's, as GetWidth and
    // GetHeight index them.
    const uint32_t largest[2] = {kLargestWidth, kLargestHeight};
    SetupSizeFactors(largest, 2, kSameFactor);
    const uint8_t columns = r.U8(kColumns), rows = r.U8(kRows), mode = r.U8(kCellMode);
    // A cell track over a picture without columns scrolls the whole picture
    // along u; a count of 0 takes the whole picture as its cell.
    const bool scrolls = mode == 1 && columns == 0;
    // One column with several rows counts as a single image unless the mode is 2: 1 column and 4
    // rows in mode 0 show the whole picture, and Update then skips the cell work.
    if (columns >= 2 || mode == 2 || scrolls) {
        m_singleImage = 0;
        m_firstCell = r.U8(kFirstCell);
        m_cellU = m_cellV = 0;
        m_cellWidth = columns != 0 ? 1.0f / columns : 1.0f;
        m_cellHeight = rows != 0 ? 1.0f / rows : 1.0f;
    } else {
        m_singleImage = 1;
        m_firstCell = 0;
        m_cellU = m_cellV = 0;
        m_cellWidth = m_cellHeight = 1.0f;
    }
    return true;
}

void CSfxSprite::Update(float dt)
{
    // Motion and spin come before the single-image exit, since sprites without an atlas need them
    // too.
    MotionStep(dt, kFallTrack, kThrustTrack, kDragTrack);
    StepSpin(kSpinTrack, dt);
    if (m_singleImage != 0)
        return;
    const SfxRecord& r = GetRecord();
    const uint8_t mode = r.U8(kCellMode);
    const bool tracked = mode == 1 || mode == 2;
    // Modes 1 and 2 take the cell from a track; other modes take it from the age, where 0 frames
    // per cell holds the first cell and avoids a division by zero.
    const float e = tracked ? r.Track(kCellTrack).Evaluate(GetAge()) : 0.0f;
    const uint8_t framesPerCell = r.U8(kFramesPerCell);
    const float a = tracked || framesPerCell == 0 ? 0.0f : GetAge() / framesPerCell;
    const int32_t columns = r.U8(kColumns), rows = r.U8(kRows);
    if (columns == 0 || rows == 0) {
        // No grid to step through: the track value itself becomes the u offset, so 0.25 slides the
        // picture by a quarter of its width. Untracked modes leave it at 0.
        m_cellU = e;
        m_cellV = 0;
        return;
    }
    int32_t last = columns * rows - 1;
    const int32_t recordLast = r.S8(kLastCell);
    if (recordLast != -1 && recordLast < last)
        last = recordLast;
    int32_t cell;
    if (tracked) {
        // The track gives an offset from the first cell: 2.7 with first cell 4 selects cell 6.
        cell = SfxTruncToInt(e) + m_firstCell;
    } else {
        // With first 0 and last 7 the loop is 7 cells long, or 8 with the flag; at a = 7.5 it
        // shows cell 0 or cell 7.
        const int32_t n = last - m_firstCell + (r.U8(kLoopIncludesLast) != 0 ? 1 : 0);
        // A loop of no cells shows its first.
        cell = n > 0 ? SfxTruncToInt(a) % n + m_firstCell : m_firstCell;
    }
    // A tracked cell past the end either holds on the last one (mode 1) or ends the sprite (mode
    // 2). After End the corner below is still written, with the row wrapped into the atlas.
    if (cell > last) {
        if (mode == 1)
            cell = last;
        else if (mode == 2)
            End(kEndExpired);
    }
    // Column from the remainder, row from the quotient: cell 6 of a 4 by 4 atlas gives u 0.5 and v
    // 0.25.
    m_cellU = static_cast<float>(cell % columns) / columns;
    m_cellV = static_cast<float>(cell / columns % rows) / rows;
}

bool CSfxSprite::Submit()
{
    SfxSubmitRenderItemByDepth(GetRenderItem(), GetWorldPosition(), GetRecord().F32(kSortBias));
    return true;
}

uint32_t CSfxSprite::ColourWord() const
{
    const SfxRecord& r = GetRecord();
    const float age = GetAge();
    uint32_t alpha = r.TrackU8(kAlphaTrack).EvaluateU8(age);
    uint32_t red = r.TrackU8(kRedTrack).EvaluateU8(age);
    uint32_t green = r.TrackU8(kGreenTrack).EvaluateU8(age);
    uint32_t blue = r.TrackU8(kBlueTrack).EvaluateU8(age);
    const float brightness = r.Track(kBrightnessTrack).Evaluate(age);
    // Brightness scales the three colours but not alpha. Values above 1 saturate: 2.0 turns 200
    // into 255, not 400, which would spill into the neighbouring byte of the word.
    if (brightness != 1.0f) {
        red = Product(brightness, red);
        green = Product(brightness, green);
        blue = Product(brightness, blue);
    }
    const float effectAlpha = GetContext()->alpha;
    // The effect's own alpha fades the sprite through the alpha byte only; the colours keep their
    // values.
    if (effectAlpha != 1.0f)
        alpha = Product(effectAlpha, alpha);
    return red | green << 8 | blue << 16 | alpha << 24;
}

float CSfxSprite::GetWidth() const
{
    // Init's size factor, the track and the effect's scale multiply: 1.5, 20 and 2 give 60.
    return m_sizeFactor[0] * GetRecord().Track(kWidthTrack).Evaluate(GetAge()) * GetContext()->scale;
}

float CSfxSprite::GetHeight() const
{
    return m_sizeFactor[1] * GetRecord().Track(kHeightTrack).Evaluate(GetAge()) * GetContext()->scale;
}

void CSfxSprite::GetCell(float out[4]) const
{
    out[0] = m_cellU;
    out[1] = m_cellV;
    out[2] = m_cellWidth;
    out[3] = m_cellHeight;
}

bool CSfxSprite::Draws() const
{
    const SfxRecord& r = GetRecord();
    // Read as a signed byte, so stored values of 128 and up turn negative and draw nothing. Render
    // asks here first, which leaves its switch only modes 0 to 2.
    const int8_t mode = r.S8(kDrawMode);
    if (mode < 0 || mode > 2)
        return false;
    // An atlas of cell mode 2 without columns or rows has no cell to show.
    return !(m_singleImage == 0 && r.U8(kCellMode) == 2 && (r.U8(kColumns) == 0 || r.U8(kRows) == 0));
}

void CSfxSprite::Render()
{
    if (!Draws())
        return;
    // Every draw below sets the alpha test itself: switching it off first
    // would only send it off and on again for each sprite.
    if (CGeStateCache* cache = g_geStateCache)
        cache->Disable(plat::kGuCullFace);
    const SfxRecord& r = GetRecord();
    const uint32_t colour = ColourWord();
    const float width = GetWidth(), height = GetHeight();
    SfxSpriteRecord& shared = GetSfxSharedSprite();
    // Both branches set the lighting, so the sprite does not depend on what the previous draw left
    // behind.
    if (r.U8(kLit) != 0)
        SfxApplyLightSet(shared);
    else
        SfxLightsOff();
    // The record says whether to test depth, while the draw calls take the opposite sense.
    const bool depthOff = r.U8(kDepthTest) == 0;
    const int32_t depthOffset = r.S16(kDepthOffset);
    const int32_t blend = r.S8(kBlendMode);
    const int32_t anchor = r.U8(kAnchor);
    switch (r.S8(kDrawMode)) {
    // Only this mode passes the world rotation, and it passes no m_spin; the two camera-facing
    // modes do the reverse.
    case 0:
        SfxDrawOrientedSprite(GetWorldPosition(), GetWorldRotation(), colour, blend, anchor, m_texture, depthOff,
                              depthOffset, width, height, m_cellU, m_cellV, m_cellWidth, m_cellHeight);
        break;
    case 1:
        shared.DrawBillboard(GetWorldPosition(), colour, blend, anchor, m_texture, depthOff, depthOffset, width, height,
                             m_cellU, m_cellV, m_cellWidth, m_cellHeight, m_spin, false);
        break;
    case 2:
        SfxDrawBillboardSprite(GetWorldPosition(), colour, blend, anchor, m_texture, depthOff, depthOffset, width,
                               height, m_cellU, m_cellV, m_cellWidth, m_cellHeight, m_spin);
        break;
    default:
        break;
    }
}
