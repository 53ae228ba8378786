/*
 * Emits and ages a swarm of billboards kept in a pooled block. Init claims the block; Step counts
 * down to the next burst, has Emit fill in new particles, then StepParticles moves, ages and
 * removes them. Emit asks Shape for a start position and direction, and the cone and disc have
 * their own versions of it. Submit queues the render item, and Render draws the particles from the
 * block. The block is held by handle and looked up on each use, and End gives back both the block
 * and the element's place in the effect's holder count.
 */
#include "sfx/elements/SfxParticleSystem.h"

#include "foundation/util/RandomGenerator.h"
#include "sfx/SfxDrawSupport.h"
#include "sfx/SfxResourceSets.h"

#include <cmath>

namespace {

enum : uint32_t {
    kAttach = 20,
    kEndWithParent = 21,
    kBound = 22,
    kFallVariant = 23,
    kTextureId = 26,
    kBlendMode = 28,
    kDepthTest = 29,
    kOnSurface = 30,
    kEmitInView = 31,
    kAgeLoop = 32,
    kStretch = 33,
    kWaitGate = 34,
    kHolder = 35,
    kRoll = 36,
    kRollSpan = 40,
    kDepthOffset = 44,
    kJitter = 46,
    kAngles = 48,
    kAngleSpans = 60,
    kSpeed = 72,
    kSpeedExtra = 76,
    kLargestWidth = 84,
    kLargestHeight = 88,
    kSameFactor = 96,
    kColumns = 97,
    kRows = 98,
    kFirstCell = 99,
    kLastCell = 100,
    kCellMode = 101,
    kFramesPerCell = 102,
    kLoopIncludesLast = 103,
    kParticleLife = 104,
    kCountTrack = 112,
    kIntervalTrack = 128,
    kShapeTrack = 144,
    kGravityTrack = 160,
    kDragTrack = 176,
    kAlphaTrack = 192,
    kRedTrack = 208,
    kGreenTrack = 224,
    kBlueTrack = 240,
    kBrightnessTrack = 256,
    kWidthTrack = 288,
    kHeightTrack = 304,
};

constexpr float kTwoPi = 6.2831853f;
constexpr float kRadiansPerDegree = 0.017453292f;

float RandomIn(float lo, float hi) { return GetRandomGenerator(kRandomEffects).NextFloatInRange(lo, hi); }

// A colour product held to 0..255 as a float before it is truncated (NaN,
// negative or huge tracks).
uint32_t Product(float factor, uint32_t value)
{
    const float v = factor * static_cast<float>(value);
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255u : static_cast<uint32_t>(v);
}

// True for exactly one key of exactly 0; a negative value counts as a curve here, unlike in
// HasNoMotionCurves.
bool FlatZero(const SfxKeyTrack& track) { return track.GetCount() == 1 && track.GetValue(0) == 0.0f; }

}  // namespace

bool CSfxParticleSystem::Init(const SfxSpawnContext& context)
{
    const SfxRecord& r = GetRecord();
    ApplyLifeAndDelay();
    m_texture = FindSfxTexture(r.U16(kTextureId));
    // The element is placed with these angles alone; the spawn rotation is not multiplied in.
    const Vector4 q = DrawAngles(kAngles, kAngleSpans);
    PlaceFromContext(context.position, q, r.U8(kAttach) == 1, r.U8(kEndWithParent) == 1);
    // The loop length is the time of the count track's last key, so the emission pattern sets the
    // period.
    SetLoop(r.Track(kCountTrack).GetLastTime(), r.U8(kAgeLoop) != 0);
    m_block = GetSfxPool().AllocBlock();
    // A handle of 0 means no block. Failing here, before the holder count is raised, leaves
    // nothing to undo.
    if (m_block == 0)
        return false;
    // Static particles have no launch speed, gravity or drag. Shape may then leave the direction
    // unset, Emit writes no velocity and StepParticles skips the movement.
    m_static = r.F32(kSpeed) == 0.0f && !(r.F32(kSpeedExtra) > 0.0f) && FlatZero(r.Track(kGravityTrack)) &&
                       FlatZero(r.Track(kDragTrack))
                   ? 1
                   : 0;
    // A single image needs no cell stepping. Mode 2 is kept out of the shortcut because it removes
    // particles by their cell number.
    m_singleImage = r.U8(kColumns) < 2 && r.U8(kCellMode) != 2 ? 1 : 0;
    m_waitGate = r.U8(kWaitGate) != 0 ? 1 : 0;
    if (r.U8(kHolder) != 0) {
        // Raised once here and lowered once in GiveUpHold; m_holding remembers that this element
        // owes the decrement.
        ++GetContext()->holderCount;
        m_holding = 1;
    }
    return true;
}

void CSfxParticleSystem::Release()
{
    if (m_block != 0)
        GetSfxPool().FreeBlock(m_block);
    // Clearing the handle keeps a second call from freeing the block again.
    m_block = 0;
}

void CSfxParticleSystem::GiveUpHold()
{
    // Step can give up the hold and then call End, which calls this again; the guard keeps the
    // count from dropping twice.
    if (m_holding == 0)
        return;
    m_holding = 0;
    --GetContext()->holderCount;
}

void CSfxParticleSystem::End(int32_t reason)
{
    GiveUpHold();
    // The swarm goes with the element, even while followers keep it drawn.
    Release();
    CSfxMovingElement::End(reason);
}

CSfxParticleBlock* CSfxParticleSystem::GetBlock() const { return GetSfxPool().ResolveBlock(m_block); }

bool CSfxParticleSystem::ParentRunning() const
{
    const CSfxElement* parent = GetTransformParent();
    return parent != nullptr && parent->GetState() == kStateRunning;
}

void CSfxParticleSystem::Update(float step)
{
    // While the gate is shut and the element is out of view the whole step is skipped, so the
    // countdown and the living particles stand still too.
    if (m_waitGate != 0 && IsOutOfView())
        return;
    Step(false, step);
}

// Passes over the view gate, and the forced flag lets bursts out even when the element is not in
// view.
void CSfxParticleSystem::UpdatePreroll(float step) { Step(true, step); }

void CSfxParticleSystem::Step(bool forced, float step)
{
    const SfxRecord& r = GetRecord();
    SfxEffectContext& effect = *GetContext();
    const bool bound = r.U8(kBound) != 0;
    // A bound system emits while its parent runs, and a soft stop ends emission. Particles already
    // out are still stepped below.
    if ((!bound || ParentRunning()) && (effect.flags & kSfxFlagSoftStop) == 0) {
        m_countdown -= step;
        if (!(m_countdown > 0.0f)) {
            // The one added frame keeps an interval of 0 from asking for more than one burst per
            // frame; an interval of 4 waits 5 before jitter. The countdown is set afresh, so time
            // overshot by a long step is not carried over.
            m_countdown = r.Track(kIntervalTrack).Evaluate(GetAge()) + 1.0f;
            const uint8_t jitter = r.U8(kJitter);
            if (jitter > 0)
                m_countdown += static_cast<float>(GetRandomGenerator(kRandomEffects).NextIntInRange(0, jitter));
            // An open view test is not needed when the gate is still set: Update lets a gated
            // element through once it is in view, and a preroll is forced anyway.
            if (forced || r.U8(kEmitInView) == 0 || m_waitGate != 0 || !IsOutOfView()) {
                Emit();
                m_waitGate = 0;
            } else {
                // The burst is skipped. With the gate option the element now sleeps until seen,
                // and the zeroed countdown makes it burst on the first step after that.
                m_waitGate = r.U8(kWaitGate) != 0 ? 1 : 0;
                if (m_waitGate != 0)
                    m_countdown = 0.0f;
            }
        }
    }
    CSfxParticleBlock* block = GetBlock();
    if (block == nullptr)
        return;
    // With its parent gone a bound system lives on until its last particle has died. End frees the
    // block, so the function must return before stepping it.
    if (bound && !ParentRunning() && block->IsEmpty()) {
        End(kEndExpired);
        return;
    }
    // Under a soft stop a holder keeps its hold until its own particles have died out.
    if (m_holding != 0 && (effect.flags & kSfxFlagSoftStop) != 0 && block->IsEmpty()) {
        GiveUpHold();
        // A holder giving up while others hold stays, silent.
        if (effect.holderCount <= 0) {
            End(kEndExpired);
            return;
        }
    }
    // Runs after Emit, so new particles are aged and given their picture cell before they are
    // first drawn.
    StepParticles(step);
}

// Scatters particles in a ball, or on its shell when kOnSurface is set: value 2 at scale 1.5 gives
// radius 3. The radius is drawn evenly, which packs particles more densely towards the centre.
void CSfxParticleSystem::Shape(float value, Vector4* position, Vector4* direction) const
{
    const SfxRecord& r = GetRecord();
    float rho = value * GetContext()->scale;
    if (r.U8(kOnSurface) == 0)
        rho = RandomIn(0.0f, rho);
    const float theta = RandomIn(0.0f, kTwoPi), phi = RandomIn(0.0f, kTwoPi);
    const Vector4& w = GetWorldPosition();
    *position = Vector4{w.x + rho * std::sin(theta) * std::cos(phi), w.y + rho * std::sin(theta) * std::sin(phi),
                        w.z + rho * std::cos(theta), 1.0f};
    // The direction is left unset on this path; Emit reads it just for systems that are not
    // static.
    if (m_static != 0)
        return;
    Vector4 d{RandomIn(-1.0f, 1.0f), RandomIn(-1.0f, 1.0f), RandomIn(-1.0f, 1.0f), 0};
    // A zero vector has no direction to normalise. It is kept as it is, and that particle starts
    // with no velocity.
    if (SfxLength3(d) > 0.0f)
        d = SfxNormalise3(d);
    *direction = d;
}

void CSfxParticleCone::Shape(float value, Vector4* position, Vector4* direction) const
{
    *position = GetWorldPosition();
    if (m_static != 0)
        return;
    const float a = value * kRadiansPerDegree;
    // The value is the full opening angle in degrees: 60 tilts a particle up to 30 degrees either
    // way from local +Z, and the second angle turns that tilt around the axis.
    const float g = RandomIn(-a * 0.5f, a * 0.5f), h = RandomIn(0.0f, kTwoPi);
    *direction =
        SfxRotate(GetWorldRotation(), Vector4{std::sin(g) * std::cos(h), std::sin(g) * std::sin(h), std::cos(g), 0});
}

// Starts particles on a flat disc in the world XZ plane at the element's height, or on its rim
// when kOnSurface is set. They share one heading, local +Y turned by the world rotation.
void CSfxParticleDisc::Shape(float value, Vector4* position, Vector4* direction) const
{
    float rho = value * GetContext()->scale;
    if (GetRecord().U8(kOnSurface) == 0)
        rho = RandomIn(0.0f, rho);
    const float h = RandomIn(0.0f, kTwoPi);
    const Vector4& w = GetWorldPosition();
    *position = Vector4{w.x + rho * std::cos(h), w.y, w.z + rho * std::sin(h), 1.0f};
    *direction = SfxRotate(GetWorldRotation(), Vector4{0, 1, 0, 0});
}

void CSfxParticleSystem::Emit()
{
    CSfxParticleBlock* block = GetBlock();
    if (block == nullptr)
        return;
    const SfxRecord& r = GetRecord();
    const float age = GetAge();
    const float v = r.Track(kCountTrack).Evaluate(age);
    const float shape = r.Track(kShapeTrack).Evaluate(age);
    // A burst that would overflow the block recycles its oldest particles
    // first; both loops stop where the block has nothing more to give or
    // take, whatever the count asks.
    if (static_cast<float>(block->GetCount()) + v >= static_cast<float>(CSfxParticleBlock::kCapacity)) {
        // Counting from 0 through v removes one more than a whole count: a burst of 10 drops up to
        // 11, which leaves room for the new ones.
        for (float i = 0; i <= v && !block->IsEmpty(); i += 1.0f)
            block->Remove(block->GetFirst());
    }
    const float scale = GetContext()->scale;
    const float speed = r.F32(kSpeed), extra = r.F32(kSpeedExtra);
    const float k = GetInheritedFactor();
    const float largestWidth = r.F32(kLargestWidth), largestHeight = r.F32(kLargestHeight);
    const float rollSpan = r.F32(kRollSpan);
    const uint8_t columns = r.U8(kColumns), rows = r.U8(kRows);
    // A fractional count rounds up: 2.5 emits three particles, for i = 0, 1 and 2. NaN emits none.
    for (float i = 0; i < v && block->GetCount() < CSfxParticleBlock::kCapacity; i += 1.0f) {
        const float e = extra > 0.0f ? RandomIn(0.0f, extra) : 0.0f;
        Vector4 position, direction;
        Shape(shape, &position, &direction);
        SfxParticle* p = block->Add();
        if (p == nullptr)
            break;
        p->position[0] = position.x;
        p->position[1] = position.y;
        p->position[2] = position.z;
        if (m_static == 0) {
            const float s = (speed + e) * scale;
            p->velocity[0] = direction.x * s;
            p->velocity[1] = direction.y * s;
            p->velocity[2] = direction.z * s;
        }
        p->roll = r.F32(kRoll) + RandomIn(-rollSpan * 0.5f, rollSpan * 0.5f);
        // The same rule as SetupSizeFactors, but drawn afresh for each particle, so the swarm
        // varies in size.
        p->widthFactor = largestWidth >= 1.0f ? k * RandomIn(1.0f, largestWidth) : k;
        if (r.S8(kSameFactor) != 0)
            p->heightFactor = p->widthFactor;
        else
            p->heightFactor = largestHeight >= 1.0f ? k * RandomIn(1.0f, largestHeight) : k;
        p->cellWidth = p->cellHeight = 1.0f;
        if (m_singleImage == 0) {
            // Without columns or rows a cell is the whole picture.
            p->cellWidth = columns != 0 ? 1.0f / columns : 1.0f;
            p->cellHeight = rows != 0 ? 1.0f / rows : 1.0f;
            p->firstCell = r.U8(kFirstCell);
        }
    }
}

void CSfxParticleSystem::StepParticles(float step)
{
    CSfxParticleBlock* block = GetBlock();
    if (block == nullptr)
        return;
    const SfxRecord& r = GetRecord();
    const SfxEffectContext& effect = *GetContext();
    const float life = r.F32(kParticleLife);
    const SfxKeyTrack gravity = r.Track(kGravityTrack), drag = r.Track(kDragTrack);
    const bool scaledFall = r.U8(kFallVariant) != 0;
    const uint8_t framesPerCell = r.U8(kFramesPerCell), mode = r.U8(kCellMode);
    const int32_t columns = r.U8(kColumns), rows = r.U8(kRows);
    // Cells are numbered row by row, so 4 x 2 ends at 7. The record can lower that, for instance
    // to 5, but not raise it; -1 sets no limit.
    int32_t last = columns * rows - 1;
    const int32_t recordLast = r.S8(kLastCell);
    if (recordLast != -1 && recordLast < last)
        last = recordLast;
    const float age = GetAge();
    // The loop has no step of its own because Remove hands back the particle to go on with.
    for (SfxParticle* p = block->GetFirst(); p != nullptr;) {
        // The test comes before ageing: with life 10 and steps of 4 a particle reaches ages 4, 8
        // and 12, and is removed on the next step. A life of 0, or NaN, removes it before it is
        // drawn.
        if (!(life > p->age)) {
            p = block->Remove(p);
            continue;
        }
        // Velocity changes first and the move uses the new value. Gravity and drag are read at the
        // system's age, whereas colour and size follow the particle's own.
        if (m_static == 0) {
            if (scaledFall)
                SfxParticleFallDragScaled(*p, gravity, drag, effect, step, age);
            else
                SfxParticleFallDrag(*p, gravity, drag, effect, step, age);
            SfxMoveParticle(*p, step);
        }
        p->age += step;
        if (m_singleImage == 0) {
            // Guards the divisions and remainders by columns and rows below.
            if (columns == 0 || rows == 0) {
                p->cellU = p->cellV = 0.0f;
            } else {
                const int32_t c = framesPerCell != 0 ? SfxTruncToInt(p->age / framesPerCell) : 0;
                int32_t cell;
                if (mode == 0) {
                    // First cell 2 and last 5 loop over 2, 3, 4, or over 2 to 5 when the last is
                    // included. In the shorter loop a count of 7 shows 7 % 3 + 2 = 3.
                    const int32_t n = last - p->firstCell + (r.U8(kLoopIncludesLast) != 0 ? 1 : 0);
                    // A loop of no cells shows its first.
                    cell = n > 0 ? c % n + p->firstCell : p->firstCell;
                } else {
                    cell = c;
                }
                // Mode 1 stays on the last cell and mode 2 ends the particle there. Otherwise the
                // cell number runs on and the remainders below wrap it within the sheet.
                if (cell > last) {
                    if (mode == 1) {
                        cell = last;
                    } else if (mode == 2) {
                        p = block->Remove(p);
                        continue;
                    }
                }
                // Cell 5 on a 4 x 2 sheet is column 1, row 1, so it starts at u 0.25 and v 0.5.
                p->cellU = static_cast<float>(cell % columns) / columns;
                p->cellV = static_cast<float>(cell / columns % rows) / rows;
            }
        }
        p = p->next;
    }
}

bool CSfxParticleSystem::Submit()
{
    SfxSubmitRenderItem(GetRenderItem());
    return true;
}

// The tracks are read at the particle's age, so particles from different bursts fade
// independently. The clamped channels are packed with red lowest.
uint32_t CSfxParticleSystem::ColourOf(const SfxParticle& particle) const
{
    const SfxRecord& r = GetRecord();
    const float age = particle.age;
    uint32_t alpha = r.TrackU8(kAlphaTrack).EvaluateU8(age);
    uint32_t red = r.TrackU8(kRedTrack).EvaluateU8(age);
    uint32_t green = r.TrackU8(kGreenTrack).EvaluateU8(age);
    uint32_t blue = r.TrackU8(kBlueTrack).EvaluateU8(age);
    const float brightness = r.Track(kBrightnessTrack).Evaluate(age);
    if (brightness != 1.0f) {
        red = Product(brightness, red);
        green = Product(brightness, green);
        blue = Product(brightness, blue);
    }
    const float effectAlpha = GetContext()->alpha;
    if (effectAlpha != 1.0f)
        alpha = Product(effectAlpha, alpha);
    return red | green << 8 | blue << 16 | alpha << 24;
}

void CSfxParticleSystem::Render()
{
    const CSfxParticleBlock* block = GetBlock();
    // End releases the block, so an element still being drawn after that has nothing to show.
    if (block == nullptr || block->IsEmpty())
        return;
    const SfxRecord& r = GetRecord();
    const float scale = GetContext()->scale;
    const int32_t blend = r.S8(kBlendMode);
    const bool depthOff = r.U8(kDepthTest) == 0;
    const int32_t depthOffset = r.S16(kDepthOffset);
    const bool stretch = r.S8(kStretch) != 0;
    const SfxKeyTrack width = r.Track(kWidthTrack), height = r.Track(kHeightTrack);
    SfxSpriteRecord& shared = GetSfxSharedSprite();
    for (const SfxParticle* p = block->GetFirst(); p != nullptr; p = p->next) {
        const Vector4 at{p->position[0], p->position[1], p->position[2], 1.0f};
        // Size is keyed size x the particle's factor x effect scale: 2 x 1.5 x 0.5 draws 1.5 wide.
        // One shared sprite serves the whole swarm, so everything that differs between particles
        // is passed in the call.
        shared.DrawBillboard(at, ColourOf(*p), blend, 0, m_texture, depthOff, depthOffset,
                             width.Evaluate(p->age) * p->widthFactor * scale,
                             height.Evaluate(p->age) * p->heightFactor * scale, p->cellU, p->cellV, p->cellWidth,
                             p->cellHeight, p->roll, stretch);
    }
}
