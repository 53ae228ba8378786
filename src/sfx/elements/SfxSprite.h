#pragma once

#include "sfx/elements/SfxMovingElement.h"

#include <cstdint>

class CTexture;

// The basic visible particle (type 0, record version 7): one textured quad
// born at its parent's place that flies off at its speed, falls, is slowed
// by drag, spins, steps through the cells of a texture atlas and changes
// colour and size along its tracks until its life ends. Drawn as an
// oriented quad (draw mode 0), a camera-facing billboard (1) or an upright
// camera-facing quad (2); other draw modes draw nothing.
//   record: texture id 24 (s16), blend 26 (s8), depth test 27, speed 28 and
//   its extra 32, angles 36/40/44 and spans 48/52/56, spin 60 and span 64,
//   largest width and height factors 68/72, same factor 80, draw mode 81,
//   atlas columns 82, rows 83, first cell 84, last cell 85 (s8, -1 the
//   last), cell mode 86, frames per cell 87, lit 89, velocity frame 90, age
//   loop 91, sort bias 92, anchor 96, loop includes the last cell 97, depth
//   offset 98 (s16); tracks thrust 100, fall 116, drag 132, spin speed 148,
//   width 164, height 180, alpha 196, red 212, green 228, blue 244 (u8),
//   brightness 260, cell offset 276.
class CSfxSprite final : public CSfxMovingElement
{
public:
    // False (the sprite ends unseen) for an inherited factor of 0.
    bool Init(const SfxSpawnContext& context) override;
    void Update(float step) override;
    bool Submit() override;
    void Render() override;

    // The draw this frame would make: colour word and size.
    uint32_t ColourWord() const;
    float GetWidth() const;
    float GetHeight() const;
    // Cell rectangle (u, v, width, height) and whether the sprite draws.
    void GetCell(float out[4]) const;
    bool Draws() const;
    const CTexture* GetTexture() const { return m_texture; }

private:
    const CTexture* m_texture = nullptr;
};
