#pragma once

#include "sfx/elements/SfxMovingElement.h"

#include <cstdint>

class CTexture;

// A single quad whose picture the spawn chooses (type 3, version 4): the
// instance's spawn value v names icon sheet v / 64 + 8000 and its 32 x 32
// pixel cell v % 64 (8 a row), tinted by the spawn colour with the alpha of
// its track; the effect's alpha is not applied. It moves and spins like the
// sprite and is queued by its view depth. Nothing is drawn without the
// sheet, for a negative cell (no spawn value) or a sheet without pixels.
//   record: life 16, delay 18, attach 20, end with parent 21, blend 26,
//   depth test 27, speed 28 and extra 32, angles 36/40/44 and spans
//   48/52/56, spin 60 and span 64, largest width and height factors 68/72,
//   same factor 80, draw mode 81 (0 oriented, 1 billboard, 2 upright), lit
//   83, sort bias 84, velocity frame 88; tracks thrust 92, fall 108, drag
//   124, spin speed 140, width 156, height 172, alpha 188 (u8).
class CSfxIconSprite final : public CSfxMovingElement
{
public:
    static constexpr int32_t kFirstSheet = 8000;
    static constexpr int32_t kCellsPerSheet = 64;
    static constexpr int32_t kCellsPerRow = 8;
    static constexpr float kCellPixels = 32.0f;

    // False (the icon ends unseen) for an inherited factor of 0.
    bool Init(const SfxSpawnContext& context) override;
    void Update(float step) override;
    bool Submit() override;
    void Render() override;

    // What a draw this frame would use: false when nothing is drawn. out is
    // the cell rectangle (u, v, width, height) on the sheet.
    bool GetCell(const CTexture** sheet, float out[4]) const;
    uint32_t ColourWord() const;
    float GetWidth() const;
    float GetHeight() const;
};
