#pragma once

#include "sfx/SfxPool.h"
#include "sfx/elements/SfxMovingElement.h"

#include <cstdint>

class CTexture;

// A swarm of up to 32 light particles in a block of the particle pool
// (types 50 sphere, 51 cone, 55 disc; version 6): bursts emitted on the
// keyed schedule, moved, aged, stepped through atlas cells and drawn as
// camera-facing quads, oldest first, from render bucket 6 without a sort
// depth. The element ends with its life, with its parent when bound to it
// (byte 22) once its particles are gone, or as the last holder of the
// effect after a soft stop; ending gives the block back at once.
//   record: life 16, delay 18, attach 20 (== 1), end with parent 21 (== 1),
//   bound to parent 22, fall variant 23, texture 26 (u16), blend 28, depth
//   test 29, on surface 30, emit only in view 31, age loop 32, stretch 33,
//   wait gate 34, holder 35, roll 36 and span 40, depth offset 44 (s16),
//   interval jitter 46, angles 48/52/56 and spans 60/64/68, speed 72 and
//   extra 76, largest width and height factors 84/88, same factor 96, atlas
//   columns 97, rows 98, first cell 99, last cell 100 (s8), cell mode 101,
//   frames per cell 102, loop includes the last cell 103, particle life 104;
//   tracks count 112, interval 128, radius or cone angle 144, gravity 160,
//   drag 176, alpha 192, red 208, green 224, blue 240 (u8), brightness 256,
//   width 288, height 304.
class CSfxParticleSystem : public CSfxMovingElement
{
public:
    ~CSfxParticleSystem() override { Release(); }

    // False (the element ends unseen) without a free particle block.
    bool Init(const SfxSpawnContext& context) override;
    void Release() override;
    // Skipped while the wait gate holds and the element is out of view.
    void Update(float step) override;
    // The same step, emitting whatever the view.
    void UpdatePreroll(float step) override;
    void End(int32_t reason) override;
    bool Submit() override;
    void Render() override;

    // The block, or null once it is gone.
    CSfxParticleBlock* GetBlock() const;
    // A particle's colour word as drawn (red lowest).
    uint32_t ColourOf(const SfxParticle& particle) const;
    bool IsSingleImage() const { return m_singleImage != 0; }
    bool IsHolding() const { return m_holding != 0; }
    bool IsWaitGateSet() const { return m_waitGate != 0; }
    float GetCountdown() const { return m_countdown; }
    const CTexture* GetTexture() const { return m_texture; }

protected:
    // A new particle's start position and direction (not yet scaled): the
    // kinds' shapes, random values drawn in their order.
    virtual void Shape(float value, Vector4* position, Vector4* direction) const;

private:
    void Step(bool forced, float step);
    void Emit();
    void StepParticles(float step);
    bool ParentRunning() const;
    void GiveUpHold();

    float m_countdown = 0;
    SfxPoolHandle m_block = 0;
    const CTexture* m_texture = nullptr;
    uint8_t m_waitGate = 1;
    uint8_t m_holding = 0;
};

// Type 51: particles leave the element's position inside a cone of the
// full angle of track 144 (degrees) about its turned +Z axis.
class CSfxParticleCone final : public CSfxParticleSystem
{
protected:
    void Shape(float value, Vector4* position, Vector4* direction) const override;
};

// Type 55: particles start on or inside a horizontal circle of the radius
// of track 144 round the element and fly along its turned +Y axis.
class CSfxParticleDisc final : public CSfxParticleSystem
{
protected:
    void Shape(float value, Vector4* position, Vector4* direction) const override;
};
