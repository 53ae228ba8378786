#pragma once

#include <cstdint>

// How layout text shapes draw their strings: begun by the 2D layer with a
// font style, given colour, alignment, spacing and blend, then asked to draw
// a string into a rectangle.
class CTextWriterBase
{
public:
    virtual ~CTextWriterBase() = default;

    // 1 when a font was taken and began.
    virtual int32_t Begin(int32_t style, float a, float b, float c) = 0;
    // 1 when a font was ended.
    virtual int32_t End() = 0;
    virtual void Draw(const float (&rect)[4], const char* text, float factor) = 0;
    virtual void SetColor(uint32_t color) = 0;
    virtual void SetAlignment(int32_t code) = 0;
    virtual void SetBlendMode(int32_t mode) = 0;
    virtual void Measure(float (&size)[2], const char* text) = 0;
    virtual int32_t IsScalable() const { return 1; }
    virtual void SetScale(float /*x*/, float /*y*/) {}
    virtual void SetLineSpacing(int32_t n) = 0;
    virtual void SetClipRect(const float (&rect)[4]) = 0;
    virtual void ClearClipRect() = 0;
    virtual void SetTextParam(int32_t n) = 0;
    virtual void SetCharSpacing(int32_t n) = 0;
    virtual void SetShadow(bool on) = 0;
    virtual void SetShadowColor(uint32_t color) = 0;
    virtual void SetShadowShape(int32_t a, int32_t b, int32_t c) = 0;
};
