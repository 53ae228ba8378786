/*
 * Draws one cell of an icon sheet as a moving, spinning quad. Init sets up velocity, spin and size
 * factors, and Update advances the motion and the spin. Submit queues the render item by depth,
 * and Render works out cell, colour and size anew for its draw. Sheet, cell and tint come from the
 * effect's root instance, so icons of one effect share them.
 */
#include "sfx/elements/SfxIconSprite.h"

#include "graphics/Texture.h"
#include "sfx/SfxDrawSupport.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxResourceSets.h"

namespace {

enum : uint32_t {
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
    kLit = 83,
    kSortBias = 84,
    kVelocityFrame = 88,
    kThrustTrack = 92,
    kFallTrack = 108,
    kDragTrack = 124,
    kSpinTrack = 140,
    kWidthTrack = 156,
    kHeightTrack = 172,
    kAlphaTrack = 188,
};

}  // namespace

bool CSfxIconSprite::Init(const SfxSpawnContext& context)
{
    // Tested first, so a refused icon has drawn no random angles and has not been placed.
    if (context.inheritedFactor == 0.0f)
        return false;
    const SfxRecord& r = GetRecord();
    // The drawn angles steer the velocity through q; the element itself is placed with the spawn
    // rotation alone.
    const Vector4 q = SfxQuatMultiply(DrawAngles(kAngles, kAngleSpans), context.rotation);
    PlaceFromContext(context.position, context.rotation, r.GetAttach(), r.GetEndWithParent());
    ApplyLifeAndDelay();
    SetupVelocity(q, r.U8(kVelocityFrame), r.F32(kSpeed), r.F32(kSpeedExtra), context.direction);
    SetupSpin(kSpin);
    // The order must stay width, then height: GetWidth reads factor 0 and GetHeight factor 1.
    const uint32_t largest[2] = {kLargestWidth, kLargestHeight};
    SetupSizeFactors(largest, 2, kSameFactor);
    return true;
}

void CSfxIconSprite::Update(float step)
{
    MotionStep(step, kFallTrack, kThrustTrack, kDragTrack);
    StepSpin(kSpinTrack, step);
}

bool CSfxIconSprite::Submit()
{
    SfxSubmitRenderItemByDepth(GetRenderItem(), GetWorldPosition(), GetRecord().F32(kSortBias));
    return true;
}

// Writes *sheet even when it returns false, but fills out on success alone, so callers must test
// the result before reading the rectangle.
bool CSfxIconSprite::GetCell(const CTexture** sheet, float out[4]) const
{
    const CSfxInstance* root = GetContext()->root;
    const int32_t v = root != nullptr ? root->GetSpawnValue() : -1;
    // Value 75 gives sheet 8001 and cell 11, which is column 3, row 1. On a 256 x 256 sheet that
    // is u 0.375, v 0.125 and a size of 0.125 each way. Without a root, -1 gives cell -1, which is
    // refused below.
    const int32_t cell = v % kCellsPerSheet;
    const CTexture* texture = FindSfxTexture(v / kCellsPerSheet + kFirstSheet);
    *sheet = texture;
    if (texture == nullptr || cell < 0)
        return false;
    const uint32_t width = GetTextureWidth(texture), height = GetTextureHeight(texture);
    if (width == 0 || height == 0)
        return false;
    out[0] = static_cast<float>(cell % kCellsPerRow) * kCellPixels / static_cast<float>(width);
    out[1] = static_cast<float>(cell / kCellsPerRow) * kCellPixels / static_cast<float>(height);
    out[2] = kCellPixels / static_cast<float>(width);
    out[3] = kCellPixels / static_cast<float>(height);
    return true;
}

uint32_t CSfxIconSprite::ColourWord() const
{
    const CSfxInstance* root = GetContext()->root;
    const uint32_t colour = root != nullptr ? root->GetSpawnColour() : 0x80000000u;
    const uint32_t alpha = GetRecord().TrackU8(kAlphaTrack).EvaluateU8(GetAge());
    // The track's alpha replaces the top byte of the spawn colour: 0x80FF8040 with alpha 0x40
    // becomes 0x40FF8040.
    return (colour & 0x00FFFFFFu) | alpha << 24;
}

float CSfxIconSprite::GetWidth() const
{
    return m_sizeFactor[0] * GetRecord().Track(kWidthTrack).Evaluate(GetAge()) * GetContext()->scale;
}

float CSfxIconSprite::GetHeight() const
{
    return m_sizeFactor[1] * GetRecord().Track(kHeightTrack).Evaluate(GetAge()) * GetContext()->scale;
}

void CSfxIconSprite::Render()
{
    const CTexture* sheet = nullptr;
    float cell[4];
    if (!GetCell(&sheet, cell))
        return;
    const SfxRecord& r = GetRecord();
    const int8_t mode = r.S8(kDrawMode);
    // Unknown modes leave before the lights are touched, so the default case below can only mean
    // mode 2.
    if (mode < 0 || mode > 2)
        return;
    SfxSpriteRecord& shared = GetSfxSharedSprite();
    // Both branches set the lights, so the draw does not depend on what an earlier one left
    // behind.
    if (r.U8(kLit) != 0)
        SfxApplyLightSet(shared);
    else
        SfxLightsOff();
    const uint32_t colour = ColourWord();
    const float width = GetWidth(), height = GetHeight();
    // The record byte means test on, while the draw calls take test off, hence the inversion.
    const bool depthOff = r.U8(kDepthTest) == 0;
    const int32_t blend = r.S8(kBlendMode);
    switch (mode) {
    case 0:
        // The oriented quad takes the world rotation and ignores m_spin; the two billboard modes
        // take m_spin and no world rotation.
        SfxDrawOrientedSprite(GetWorldPosition(), GetWorldRotation(), colour, blend, 0, sheet, depthOff, 0, width,
                              height, cell[0], cell[1], cell[2], cell[3]);
        break;
    case 1:
        shared.DrawBillboard(GetWorldPosition(), colour, blend, 0, sheet, depthOff, 0, width, height, cell[0], cell[1],
                             cell[2], cell[3], m_spin, false);
        break;
    default:
        SfxDrawBillboardSprite(GetWorldPosition(), colour, blend, 0, sheet, depthOff, 0, width, height, cell[0],
                               cell[1], cell[2], cell[3], m_spin);
        break;
    }
}
