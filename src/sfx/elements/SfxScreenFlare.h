#pragma once

#include "sfx/elements/SfxMovingElement.h"

#include <cstdint>

class CCamera;
class CTexture;

// A flat sprite drawn in screen pixels (type 4, version 2), placed from
// where the effect's origin lies on the screen: a set distance along the
// line from it to the screen centre and across that line. Several make a
// lens-flare chain. Not placed, not moving, no life: it lives until the
// effect ends or cell mode 2 runs past the last cell.
//   record: texture 20 (s16), blend 22, atlas columns 24, rows 25, first
//   cell 26, last cell 27 (s8, -1 the last), cell mode 28 (0 loop, 1 hold
//   the first cell or the last, 2 end past the last), frames per cell 29,
//   shift along 32, shift across 36 (normalised screen units), sort bias
//   40; tracks width 44 and height 60 (pixels), alpha 76, red 92, green
//   108, blue 124 (u8).
class CSfxScreenFlare final : public CSfxMovingElement
{
public:
    bool Init(const SfxSpawnContext& context) override;
    void Update(float step) override;
    bool Submit() override;
    void Render() override;

    float GetScreenX() const { return m_screen[0]; }
    float GetScreenY() const { return m_screen[1]; }
    void GetCell(float out[4]) const;
    uint32_t ColourWord() const;
    const CTexture* GetTexture() const { return m_texture; }

private:
    const CTexture* m_texture = nullptr;
    float m_screen[2] = {240.0f, 136.0f};
};

// A world point to normalised screen coordinates through the camera's view
// and projection (the identity without a camera); the divide is skipped
// when |w| is at most 2^-23.
void SfxProjectToScreen(const CCamera* camera, const Vector4& point, float out[2]);
// Normalised coordinates to pixels of the 480 x 272 screen, y downward.
void SfxNdcToScreen(const float ndc[2], float out[2]);
