/*
 * Reads a text record into a shape, then draws or measures its string with the style found there.
 * Create picks the derived class from the record's source byte: a pointer to a string of the set,
 * a heap copy of a manager message, or a writable heap buffer. Drawing asks the virtual GetText
 * for the string each time, so replaced text shows at the next Draw without further notice.
 * Measuring works on the shared registry font instead of the layer's writer, so it borrows that
 * font's settings and must put them back.
 */
#include "layout/LayoutTextShape.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/DrawContext2D.h"
#include "graphics/FontRegistry.h"
#include "graphics/TextRenderer.h"
#include "graphics/TextWriterBase.h"
#include "layout/Layout.h"
#include "layout/LayoutItem.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutPrimitiveShapes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Byte offset of the source's first word. Source 0 uses it as a string offset, source 1 as the
// message file and source 2 as the requested capacity.
constexpr uint32_t kSourceData = 28;

CTextRenderer* RegistryFont(uint16_t index)
{
    return g_fontRegistry != nullptr ? g_fontRegistry->GetFont(index) : nullptr;
}

// Copies text into a new block of the heap, cut to the bound.
char* CopyText(CHeap* heap, const char* text, uint32_t bound)
{
    if (text == nullptr)
        text = "";
    // The bound counts the terminator, so a bound of 1024 keeps at most 1023 bytes.
    const size_t length = strnlen(text, bound - 1);
    char* copy = static_cast<char*>(AllocFromHeap(length + 1, heap));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = 0;
    }
    return copy;
}

}  // namespace

// Fields are read from fixed little-endian offsets, and the record pointer is not kept. A subclass
// allocation or string pointer is handled outside this constructor.
CLayoutTextShape::CLayoutTextShape(CLayoutManager* owner, const uint8_t* record, bool scroll)
    : CLayoutShape(owner), m_blendMode(record[8]), m_styled(record[9]),
      m_textParam(static_cast<int16_t>(LoadLe16(record + 10))),
      m_colorIndex(static_cast<int32_t>(LoadLe32(record + 12))), m_color(ReadShapeColor(record + 16)),
      m_font(LoadLe16(record + 20)), m_alignment(record[22]), m_source(record[23])
{
    for (int32_t i = 0; i < 4; ++i)
        m_rect[i] = static_cast<int16_t>(LoadLe16(record + 2 * i));
    // The file check keeps the optional records inside "SHPR".
    uint32_t at = m_source == 1 ? 36 : 32;
    // The optional blocks follow each other, so at must advance past each one present. For source
    // 0 with scroll the six values lie at 32..43, the style at 44 and the shadow flags at 48;
    // source 1 has a second source word, which moves them all by 4.
    if (scroll) {
        m_hasScroll = true;
        for (int32_t i = 0; i < 6; ++i)
            m_scroll[i] = static_cast<int16_t>(LoadLe16(record + at + 2 * i));
        at += 12;
    }
    if (m_styled > 0) {
        m_hasStyle = true;
        m_charSpacing = static_cast<int16_t>(LoadLe16(record + at));
        m_lineSpacing = LoadLe16(record + at + 2);
        at += 4;
        const uint16_t flags = LoadLe16(record + at);
        // Only bit 0 decides whether shadow data is read; the whole flag word is kept when it is
        // set.
        if ((flags & 1) != 0) {
            m_hasShadow = true;
            m_shadowFlags = flags;
            m_shadowC = static_cast<int16_t>(LoadLe16(record + at + 2));
            m_shadowColor = LoadLe32(record + at + 4);  // used as stored
            m_shadowA = static_cast<int16_t>(LoadLe16(record + at + 8));
            m_shadowB = static_cast<int16_t>(LoadLe16(record + at + 10));
        }
    }
}

CLayoutShape* CLayoutTextShape::Create(CHeap* heap, CLayout* set, const uint8_t* record, CLayoutManager* owner,
                                       bool scroll)
{
    if (set == nullptr || record == nullptr)
        return nullptr;
    switch (record[23]) {
    case 0: {
        // The shape stores this pointer without copying the text, so the string must outlive the
        // shape.
        const char* text = set->StringAt(LoadLe32(record + kSourceData));
        if (text == nullptr)
            return nullptr;
        return NewInHeap<CLayoutStringTextShape>(heap, owner, record, scroll, text);
    }
    case 1: {
        // The first heap is where the object is allocated; the second is a constructor argument,
        // kept for the message copies.
        auto* shape = NewInHeap<CLayoutMessageTextShape>(heap, owner, heap, record, scroll);
        // The text is fetched once the object is complete. If its copy cannot be allocated the
        // shape is still returned and shows an empty string.
        if (shape != nullptr)
            shape->ReloadText(owner);
        return shape;
    }
    case 2: {
        // Zero means the request was too large. A zero or negative request still gets 16 bytes.
        const int32_t capacity = CLayoutBufferTextShape::BufferCapacity(static_cast<int32_t>(LoadLe32(record + 28)));
        if (capacity == 0)
            return nullptr;
        char* buffer = static_cast<char*>(AllocFromHeap(static_cast<size_t>(capacity), heap));
        if (buffer == nullptr)
            return nullptr;
        // Draw may run before the first SetText and must find a terminated string.
        buffer[0] = 0;
        auto* shape = NewInHeap<CLayoutBufferTextShape>(heap, owner, record, scroll, buffer, capacity);
        // The shape's destructor frees the buffer, so it is freed here only when no shape was made
        // to own it.
        if (shape == nullptr)
            FreeToOwnerHeap(buffer);
        return shape;
    }
    default:
        return nullptr;
    }
}

void CLayoutTextShape::Draw(CLayoutItem* item, CDrawContext2D* layer)
{
    // Empty text leaves before BeginText, so there is no EndText to pair with it.
    const char* text = GetText();
    if (text == nullptr || text[0] == 0)
        return;
    uint32_t c = 0;
    GetColor(&c);
    // The item's animation is applied to the resolved colour for this draw; the stored colour
    // stays unchanged.
    c = item->EvaluateItemAnimationColor(c, 0);
    CTextWriterBase* writer = layer->BeginText(m_font, 0, 0, 0);
    if (writer == nullptr)
        return;
    // Texts move with the layer's translation only.
    const float* m = layer->GetMatrixConst();
    // Corners may be stored in either order, so they are sorted first: x values 90 and 10 with a
    // translation of 5 give 15..95.
    float r[4] = {static_cast<float>(std::min(m_rect[0], m_rect[2])) + m[12],
                  static_cast<float>(std::min(m_rect[1], m_rect[3])) + m[13],
                  static_cast<float>(std::max(m_rect[0], m_rect[2])) + m[12],
                  static_cast<float>(std::max(m_rect[1], m_rect[3])) + m[13]};
    if (m_hasScroll) {
        // The clip takes the whole rectangle, so it must be set before the insets shrink r. Text
        // is laid out in the smaller area but may show up to the outer edge.
        writer->SetClipRect(r);
        r[0] += m_scroll[0];
        r[1] += m_scroll[1];
        r[2] -= m_scroll[2];
        r[3] -= m_scroll[3];
    }
    writer->SetColor(c);
    writer->SetAlignment(m_alignment);
    writer->SetTextParam(m_textParam);
    // A spacing of 0 makes no call and leaves the writer's own value in force, whereas line
    // spacing is set in every case.
    if (GetCharSpacing() != 0)
        writer->SetCharSpacing(GetCharSpacing());
    writer->SetLineSpacing(m_hasStyle ? m_lineSpacing : 0);
    if (writer->IsScalable() != 0) {
        float sx = 1, sy = 1;
        if (item->IsAnimating())
            item->EvaluateItemAnimationScale(&sx, &sy);
        writer->SetScale(sx, sy);
    }
    // A stored blend mode of 0 is drawn as mode 1.
    writer->SetBlendMode(m_blendMode != 0 ? m_blendMode : 1);
    writer->SetShadow(m_hasShadow);
    if (m_hasShadow) {
        writer->SetShadowColor(m_shadowColor);
        writer->SetShadowShape(m_shadowA, m_shadowB, m_shadowC);
    }
    writer->Draw(r, text, 1.0f);
    if (m_hasScroll)
        writer->ClearClipRect();
    layer->EndText();
}

void CLayoutTextShape::SetRect(const float (&rect)[4])
{
    // The cast drops the fraction towards zero, so 10.9 becomes 10 and GetRect then returns 10.
    // Values must fit in 16 bits.
    for (int32_t i = 0; i < 4; ++i)
        m_rect[i] = static_cast<int16_t>(rect[i]);
}

void CLayoutTextShape::GetRect(float (&rect)[4]) const
{
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = m_rect[i];
}

void CLayoutTextShape::SetColor(const uint32_t* color)
{
    m_color = *color;
    // A positive index would take precedence over the literal in ResolveShapeColor and hide the
    // new colour.
    m_colorIndex = 0;
}

void CLayoutTextShape::GetColor(uint32_t* color) const { ResolveShapeColor(this, color, m_colorIndex, &m_color); }

void CLayoutTextShape::MeasureText(const char* text, float* width, float* height) const
{
    CTextRenderer* font = RegistryFont(m_font);
    if (font == nullptr || text == nullptr || width == nullptr || height == nullptr)
        return;
    // The registry font is shared: measure with this shape's spacing, then
    // give the font its own back.
    const float spacing = font->letterSpacing, scaleX = font->scaleX, scaleY = font->scaleY;
    // Everything changed from here on must be restored below, since other users of the font see
    // the same object.
    font->letterSpacing = static_cast<float>(GetCharSpacing());
    font->scaleX = font->scaleY = 1;
    // The line after this call takes off the spacing beyond a single line height, once however
    // many lines there are. With font height 20 and line spacing 1.5 it subtracts 10.
    font->MeasureText(text, width, height, false);
    *height -= static_cast<float>(font->GetFontHeight()) * (font->lineSpacing - 1.0f);
    font->letterSpacing = spacing;
    font->scaleX = scaleX;
    font->scaleY = scaleY;
}

float CLayoutTextShape::GetFontSize() const
{
    const CTextRenderer* font = RegistryFont(m_font);
    return font != nullptr ? static_cast<float>(font->GetFontHeight()) : static_cast<float>(kUnregisteredFontSize);
}

CLayoutMessageTextShape::CLayoutMessageTextShape(CLayoutManager* owner, CHeap* heap, const uint8_t* record, bool scroll)
    : CLayoutTextShape(owner, record, scroll), m_heap(heap), m_file(LoadLe32(record + 28)), m_id(LoadLe32(record + 32))
{
}

CLayoutMessageTextShape::~CLayoutMessageTextShape()
{
    if (m_text != nullptr)
        FreeToOwnerHeap(m_text);
}

bool CLayoutMessageTextShape::ReloadText(CLayoutManager* manager)
{
    // A missing manager gives an empty text rather than keeping the previous message.
    const char* text =
        manager != nullptr ? manager->GetMessageText(static_cast<int32_t>(m_file), static_cast<int32_t>(m_id)) : "";
    // The new copy is made before the old one is freed. If allocation fails the old text still
    // goes, m_text becomes null and GetText answers with an empty string; the result is true even
    // then.
    char* copy = CopyText(m_heap, text, kMaxText);
    if (m_text != nullptr)
        FreeToOwnerHeap(m_text);
    m_text = copy;
    return true;
}

int32_t CLayoutBufferTextShape::BufferCapacity(int32_t requested)
{
    // This limit also bounds the doubling below: 16 stays 16, 17 gives 32 and 1000 gives 1024.
    if (requested > kMaxCapacity)
        return 0;
    int32_t capacity = 16;
    while (capacity < requested)
        capacity *= 2;
    return capacity;
}

// Takes over the buffer, which must come from a heap and already hold a terminated string.
CLayoutBufferTextShape::CLayoutBufferTextShape(CLayoutManager* owner, const uint8_t* record, bool scroll, char* buffer,
                                               int32_t capacity)
    : CLayoutTextShape(owner, record, scroll), m_buffer(buffer), m_capacity(capacity)
{
}

CLayoutBufferTextShape::~CLayoutBufferTextShape() { FreeToOwnerHeap(m_buffer); }

bool CLayoutBufferTextShape::SetText(const char* text)
{
    const size_t length = text != nullptr ? strnlen(text, static_cast<size_t>(m_capacity - 1)) : 0;
    // Text may point into this same buffer, for example a pointer from GetText, so the copy must
    // allow overlap. Null or empty text just clears the string.
    if (length > 0)
        std::memmove(m_buffer, text, length);
    m_buffer[length] = 0;
    return true;
}
