#pragma once

#include "layout/LayoutShape.h"

#include <cstdint>

// "Text" and "ScrollText": one string drawn in a rectangle through the 2D
// layer's text writer, with font style, colour, alignment, spacing, an
// optional shadow and (scroll) insets with a clip. The derived classes say
// where the string comes from.
class CLayoutTextShape : public CLayoutShape
{
public:
    static constexpr int32_t kUnregisteredFontSize = 17;

    // Null for source 3 or more, a buffer above 1024 characters, a fixed
    // string outside "STR" or a full heap.
    static CLayoutShape* Create(CHeap* heap, CLayout* set, const uint8_t* record, CLayoutManager* owner, bool scroll);

    void Draw(CLayoutItem* item, CDrawContext2D* layer) override;
    void SetRect(const float (&rect)[4]) override;
    void GetRect(float (&rect)[4]) const override;
    void SetColor(const uint32_t* color) override;
    void SetCornerColor(const uint32_t* color, int32_t) override { SetColor(color); }
    void SetColorIndex(int32_t index) override { m_colorIndex = index; }
    void GetColor(uint32_t* color) const override;
    void GetCornerColor(uint32_t* color, int32_t) const override { GetColor(color); }
    void SetFont(int32_t font) override { m_font = static_cast<uint16_t>(font); }
    int32_t GetFont() const override { return m_font; }
    int32_t GetTextParam() const override { return m_textParam; }
    int32_t GetScrollParamA() const override { return m_hasScroll ? m_scroll[4] : 0; }
    int32_t GetScrollParamB() const override { return m_hasScroll ? m_scroll[5] : 0; }
    int32_t GetCharSpacing() const override { return m_hasStyle ? m_charSpacing : 0; }
    const char* GetDisplayText() const override { return GetText(); }
    // The text of the source; null when there is none.
    virtual const char* GetText() const = 0;

    // Size of text in the shape's registry font (spacing from the style
    // record, unscaled); nothing is written for an unregistered font. The
    // font's own spacing and scales are left as they were.
    void MeasureText(const char* text, float* width, float* height) const;
    // The registry font's size; 17 for an unregistered font.
    float GetFontSize() const;
    int32_t GetAlignment() const { return m_alignment; }

protected:
    CLayoutTextShape(CLayoutManager* owner, const uint8_t* record, bool scroll);

private:
    int16_t m_rect[4];
    uint8_t m_blendMode;
    uint8_t m_styled;
    int16_t m_textParam;
    int32_t m_colorIndex;
    uint32_t m_color;
    uint16_t m_font;
    uint8_t m_alignment;
    uint8_t m_source;
    bool m_hasScroll = false;
    bool m_hasStyle = false;
    bool m_hasShadow = false;
    int16_t m_scroll[6] = {};  // insets left, top, right, bottom; parameters A, B
    int16_t m_charSpacing = 0;
    uint16_t m_lineSpacing = 0;
    uint16_t m_shadowFlags = 0;
    int16_t m_shadowC = 0;
    uint32_t m_shadowColor = 0;
    int16_t m_shadowA = 0;
    int16_t m_shadowB = 0;
};

// Source 0: a string of the file's "STR" pool.
class CLayoutStringTextShape : public CLayoutTextShape
{
public:
    CLayoutStringTextShape(CLayoutManager* owner, const uint8_t* record, bool scroll, const char* text)
        : CLayoutTextShape(owner, record, scroll), m_text(text)
    {
    }
    const char* GetText() const override { return m_text; }

private:
    const char* m_text;
};

// Source 1: a message of the manager, copied (at most 1,023 bytes) at
// creation and by ReloadText, since the message bank may free its texts
// while the layout lives.
class CLayoutMessageTextShape : public CLayoutTextShape
{
public:
    static constexpr uint32_t kMaxText = 1024;

    CLayoutMessageTextShape(CLayoutManager* owner, CHeap* heap, const uint8_t* record, bool scroll);
    ~CLayoutMessageTextShape() override;
    bool ReloadText(CLayoutManager* manager) override;
    const char* GetText() const override { return m_text != nullptr ? m_text : ""; }
    uint32_t GetMessageFile() const { return m_file; }
    uint32_t GetMessageId() const { return m_id; }

private:
    CHeap* m_heap;
    char* m_text = nullptr;
    uint32_t m_file;
    uint32_t m_id;
};

// Source 2: a buffer screens write through SetText.
class CLayoutBufferTextShape : public CLayoutTextShape
{
public:
    static constexpr int32_t kMaxCapacity = 1024;

    // The buffer size for a record capacity: 16, 32 ... 1024; 0 above 1024.
    static int32_t BufferCapacity(int32_t requested);

    CLayoutBufferTextShape(CLayoutManager* owner, const uint8_t* record, bool scroll, char* buffer, int32_t capacity);
    ~CLayoutBufferTextShape() override;
    // Keeps at most capacity − 1 bytes; true.
    bool SetText(const char* text) override;
    const char* GetText() const override { return m_buffer; }
    int32_t GetCapacity() const { return m_capacity; }

private:
    char* m_buffer;
    int32_t m_capacity;
};
