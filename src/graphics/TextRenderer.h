#pragma once

#include "graphics/MathTypes.h"
#include "graphics/TextureSet.h"

#include <cstddef>
#include <cstdint>

class CHeap;
class CTextRenderer;

// The state the inline control codes change while a text is parsed.
struct TextState
{
    uint32_t colour = 0xFFFFFFFFu;  // 0x00BBGGRR in the low 24 bits
    uint8_t alpha = 255;
    uint8_t bold = 0, italic = 0, ruby = 0;
};

// Called before every character of DrawText with the text position (after
// its control codes) and the state it will be drawn with.
using TextCharCallback = void (*)(CTextRenderer& renderer, const uint8_t* position, TextState& state);

// One glyph record of a CCM font as read.
struct CcmGlyph
{
    float left = 0, top = 0, right = 0, bottom = 0;  // texture coordinates of the cell on its page
    int16_t bearing = 0;
    uint16_t cellWidth = 0, advance = 0, page = 0;
};

// Draws text in one CCM font: glyph metrics and texture coordinates from the
// CCM image, glyph pixels from the font's texture pages. Inline codes after
// the escape character ('#') change colour (#CRRGGBB, #c), alpha (#AAA, #a),
// bold (#B, #b), italic (#I, #i) and ruby (#R, #r). Glyphs are batched as
// quads, up to 64 a draw, and drawn in screen space through the renderer's
// own 480 × 272 projection. Callers write the layout fields between Begin
// and End. The CCM image is checked before it is read: tables, glyph indices
// and pages outside it answer no glyph.
class CTextRenderer
{
public:
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kFail = int32_t(0x80004005u);
    static constexpr int32_t kOutOfMemory = int32_t(0x8007000Eu);
    static constexpr int32_t kInvalidArgument = int32_t(0x80070057u);
    static constexpr uint32_t kMaxVertices = 256;

    static constexpr uint32_t kAlignRight = 0x1;
    static constexpr uint32_t kAlignCentre = 0x2;
    static constexpr uint32_t kAlignMiddle = 0x4;
    static constexpr uint32_t kAlignBottom = 0x8;
    static constexpr uint32_t kSnapY = 0x10000000;
    static constexpr uint32_t kSnapLineX = 0x20000000;

    CTextRenderer();
    virtual ~CTextRenderer();
    CTextRenderer(const CTextRenderer&) = delete;
    CTextRenderer& operator=(const CTextRenderer&) = delete;

    // kFail (nothing drawn) without a font.
    virtual int32_t DrawText(const char* text);
    // Memory of the vertex buffer (the system heap).
    virtual void* Alloc(uint32_t bytes);
    virtual void Free(void* block);
    // Consumes the control codes at text into state; the position after them.
    virtual const uint8_t* ParseControlCodes(const uint8_t* text, TextState& state) const;
    virtual void BeginDrawState();
    virtual void EndDrawState();
    virtual void DrawChar(uint32_t code);
    // The whole file in a new system-heap block through the file manager; its
    // size, 0 with *data null on failure.
    virtual int32_t LoadFile(void** data, const char* path);

    // Vertex buffer of bytes / 96 quads (0: 64 quads; at most 64). kFail for a
    // buffer of no quad, kOutOfMemory without memory.
    int32_t Init(uint32_t vertexBufferBytes, const char* fontPath = nullptr, const char* texturePath = nullptr);
    int32_t Release();
    // Takes a CCM image (freed to its heap on release when owned) and builds
    // the range index.
    void SetFont(const uint8_t* data, uint32_t size, bool owned);
    int32_t LoadFontFile(const char* path);
    bool HasFont() const { return m_font != nullptr; }
    void AllocatePages(int32_t count);
    int32_t LoadTexture(const uint8_t* data, int32_t size, int32_t page);
    int32_t LoadTextureFile(const char* path, int32_t page);
    // One page per entry of a texture pack: from a file, or from an image
    // (owned: freed to heap once loaded; null heap: not owned).
    int32_t LoadTexturePackFile(const char* path);
    int32_t LoadTexturePack(const uint8_t* image, uint32_t size, CHeap* heap);

    int32_t Begin(float x = 0, float y = 0, float z = 0);
    int32_t End();
    int32_t DrawTextAt(const char* text, float x, float y, float z);
    // The text's width and height (kInvalidArgument for a null argument).
    int32_t MeasureText(const char* text, float* width, float* height, bool firstLineOnly);

    // The glyph of the code, or with allowSubstitute the substitute's; the
    // code used, 0 when there is none.
    uint32_t GetGlyph(uint32_t code, CcmGlyph* out, bool allowSubstitute) const;
    bool FindGlyph(uint32_t code, CcmGlyph* out) const;
    // Copies text into out (capacity bytes, always terminated), every
    // character without a glyph but newline replaced (or dropped for 0).
    // The characters written, or −1 when out was too small (cut at a whole
    // character).
    int32_t ReplaceMissingGlyphs(char* out, size_t capacity, const char* text, uint32_t replacement) const;
    // Copies text without its control codes; out is always terminated.
    char* StripControlCodes(char* out, size_t capacity, const char* text) const;

    uint16_t GetFontHeight() const { return m_fontHeight; }
    int32_t GetPageCount() const { return m_pages.GetCount(); }
    uint32_t GetDrawCalls() const { return m_drawCalls; }
    void SetCharCallback(TextCharCallback callback) { m_charCallback = callback; }

    // Layout fields.
    float penX = 0, penY = 0, lineStartX = 0, lineY = 0;
    float scaleX = 1, scaleY = 1;
    float rubyScaleX = 1.0f / 3, rubyScaleY = 1.0f / 3;
    float rubyPenX = 0, rubyPenY = 0;
    float shadowX = 1, shadowY = 1;
    uint32_t colour = 0xFFFFFFFFu, defaultColour = 0xFFFFFFFFu;
    uint32_t alignment = 0;
    uint8_t alpha = 255, defaultAlpha = 255;
    uint8_t bold = 0, italic = 0, ruby = 0;
    float slant = 0.3f;
    uint16_t escape = '#';
    uint16_t substitute = 0;
    float lineSpacing = 1.0f;
    float letterSpacing = 0.0f;
    float depth = 0.0f;
    uint8_t shadow = 0;

private:
    struct Vertex
    {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    static_assert(sizeof(Vertex) == 24);

    void DrawGlyph(const CcmGlyph& glyph, uint32_t code);
    void AddQuad(float x0, float y0, float x1, float y1, float topShift, const CcmGlyph& glyph, uint32_t rgba);
    void FlushGlyphs();
    void ReleaseFont();
    void ResetLayout();
    bool ReadGlyph(uint32_t index, CcmGlyph* out) const;

    Matrix44 m_projection;
    CTextureSet m_pages;
    int32_t m_currentPage = -1;
    uint32_t m_capacity = 0;
    Vertex* m_vertices = nullptr;
    uint32_t m_pending = 0;
    int32_t m_depth = 0;
    const uint8_t* m_font = nullptr;
    uint32_t m_fontSize = 0;
    bool m_ownsFont = false;
    uint16_t m_fontHeight = 0;
    uint32_t m_rangeCount = 0, m_rangeOffset = 0, m_glyphOffset = 0, m_glyphCount = 0;
    uint16_t m_rangeIndex[256][2] = {};
    TextCharCallback m_charCallback = nullptr;
    uint32_t m_drawCalls = 0;
};

// One character of a Shift-JIS text: a lead byte (0x80-0xA0, 0xE0-0xFF) and
// the next make one code; any other byte is a code. A lead byte before the
// terminator is a code alone, so the terminator still ends the text.
uint32_t ReadTextChar(const uint8_t*& text);
