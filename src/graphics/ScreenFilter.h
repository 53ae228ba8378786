#pragma once

#include <cstdint>

class CDrawSystem;

// The full-screen colour laid over the frame before it closes, bound to the
// draw system. The clear colour reaches the draw system through it.
class CScreenFilter
{
public:
    explicit CScreenFilter(CDrawSystem* drawSystem) : m_drawSystem(drawSystem) {}

    // Hands the frame's clear colour to the draw system and resets the filter
    // colour to 0 (nothing laid over).
    void BeginFrame(uint32_t clearColour);
    void SetColour(uint32_t colour) { m_colour = colour; }
    uint32_t GetColour() const { return m_colour; }
    // Lays the colour over the screen when its alpha is not 0 (0x80 opaque,
    // below it blended by alpha).
    void Draw();

private:
    CDrawSystem* m_drawSystem;
    uint32_t m_colour = 0;  // R low; alpha on the scale where 0x80 is opaque
};
