#pragma once

#include "graphics/TextWriterBase.h"

#include <cstdint>

class CMenu2DLayer;
class CTextRenderer;

// Per channel (a × b) / 255.
uint32_t MultiplyChannels(uint32_t a, uint32_t b);

// The menus' text writer: drives one font of the font registry between its
// begin and end. Without a font (unknown style, empty registry slot, a font
// whose begin failed) every operation does nothing.
class CMenuTextWriter : public CTextWriterBase
{
public:
    // The font of a registry slot; null for none.
    using FontLookup = CTextRenderer* (*)(int32_t slot);

    explicit CMenuTextWriter(CMenu2DLayer* layer) : m_layer(layer) {}

    // Style 0 and 1 take slot 0, style 2 slot 2; other styles take none.
    int32_t Begin(int32_t style, float a, float b, float c) override;
    int32_t End() override;
    void Draw(const float (&rect)[4], const char* text, float factor) override;
    void SetColor(uint32_t color) override;
    void SetAlignment(int32_t code) override { m_alignment = code; }
    void SetBlendMode(int32_t mode) override;
    void Measure(float (&size)[2], const char* text) override;
    int32_t IsScalable() const override { return 0; }
    void SetScale(float x, float y) override
    {
        m_scaleX = x;
        m_scaleY = y;
    }
    void SetLineSpacing(int32_t) override {}
    void SetClipRect(const float (&)[4]) override {}
    void ClearClipRect() override {}
    void SetTextParam(int32_t) override {}
    void SetCharSpacing(int32_t n) override;
    void SetShadow(bool) override {}
    void SetShadowColor(uint32_t) override {}
    void SetShadowShape(int32_t, int32_t, int32_t) override {}

    // The layer's colour, copied at BeginText.
    void SetWriterColor(uint32_t color) { m_color = color; }
    CTextRenderer* GetFont() const { return m_font; }
    // Anchor point and font alignment code of an alignment code over rect.
    static uint32_t Anchor(int32_t code, const float (&rect)[4], float* x, float* y);
    // Test seam: where fonts come from (the font registry unless a test
    // installs another).
    static void SetFontLookup(FontLookup lookup);

private:
    CTextRenderer* m_font = nullptr;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int32_t m_alignment = -1;  // none chosen
    uint32_t m_color = 0xFFFFFFFFu;
    CMenu2DLayer* m_layer;
};
