/*
 * Draws and measures text from a font image whose glyphs lie on texture pages. Init makes the
 * vertex buffer, and a font and its pages must be loaded before text can show. Begin and End frame
 * the drawing; between them DrawText parses control codes, looks up glyphs and queues quads, which
 * FlushGlyphs sends as one batch when the page changes, the buffer fills or the outermost End
 * comes. The pen, the style members and the queue are shared by these calls, so their order
 * matters.
 */
#include "graphics/TextRenderer.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/util/LittleEndian.h"
#include "fs/FileManager.h"
#include "fs/PackReader.h"
#include "graphics/GeStateCache.h"
#include "graphics/Texture.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kQuadBytes = 96;
constexpr uint32_t kIndexedQuads = 64;
constexpr uint32_t kVertexType = 0x99F;  // u8 indices, float uv, 8888 colour, float position
constexpr uint32_t kSpace = 32;
constexpr uint32_t kFullWidthSpace = 0x8140;
constexpr uint32_t kNewline = 10;

constexpr uint32_t kFontHeightOffset = 8;
constexpr uint32_t kRangeCountOffset = 16;
constexpr uint32_t kRangeTableOffset = 20;
constexpr uint32_t kGlyphTableOffset = 24;
constexpr uint32_t kHeaderBytes = 28;
constexpr uint32_t kRangeBytes = 12;
constexpr uint32_t kGlyphBytes = 24;

// The shared index table of 64 quads (0, 1, 2, 0, 2, 3 plus 4 a quad), in
// engine memory, made once.
const uint8_t* QuadIndices()
{
    static const uint8_t* table = [] {
        // The initialiser runs once, so if this allocation fails the table stays null and
        // FlushGlyphs drops its batches from then on.
        auto* indices = static_cast<uint8_t*>(plat::GeMainArenaAlloc(kIndexedQuads * 6, 16));
        if (indices != nullptr) {
            for (uint32_t q = 0; q < kIndexedQuads; ++q) {
                // The last quad uses indices 252 to 255, the most a byte can hold, so the table
                // can't grow past 64 quads with this index type.
                const uint8_t base = uint8_t(q * 4);
                const uint8_t quad[6] = {base, uint8_t(base + 1), uint8_t(base + 2),
                                         base, uint8_t(base + 2), uint8_t(base + 3)};
                std::memcpy(indices + q * 6, quad, 6);
            }
        }
        return indices;
    }();
    return table;
}

float LoadFloat(const uint8_t* p)
{
    const uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

int HexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads count hex digits at p; the value stays untouched at the first
// invalid digit, where parsing goes on.
const uint8_t* ReadHex(const uint8_t* p, int count, uint32_t* value)
{
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
        const int d = HexDigit(p[i]);
        // The terminator is no hex digit either, so a code cut short by the end of the text isn't
        // read past it. For "12G" with count 6 the result points at G, which then counts as text.
        if (d < 0)
            return p + i;
        v = v << 4 | uint32_t(d);
    }
    *value = v;
    return p + count;
}

// Bytes 0xA1 to 0xDF fall between the two lead ranges and stand for characters of their own.
bool IsLeadByte(uint8_t b) { return (b >= 0x80 && b <= 0xA0) || b >= 0xE0; }

}  // namespace

// Returns one character and moves text past it: bytes 0x81 0x40 give 0x8140. The caller must test
// for the terminator first, since it would be stepped over here.
uint32_t ReadTextChar(const uint8_t*& text)
{
    const uint8_t lead = *text++;
    // A lead byte right before the terminator is returned alone, so that the caller still sees the
    // end of the text.
    if (IsLeadByte(lead) && *text != 0)
        return uint32_t(lead) << 8 | *text++;
    return lead;
}

CTextRenderer::CTextRenderer() : m_pages(GetHeap(kHeapSystem)) {}

CTextRenderer::~CTextRenderer() { Release(); }

void* CTextRenderer::Alloc(uint32_t bytes) { return AllocFromHeap(bytes, kHeapSystem); }

void CTextRenderer::Free(void* block) { FreeToOwnerHeap(block); }

// On success the caller owns the buffer, which comes from the system heap. On failure *data is
// null and the result 0.
int32_t CTextRenderer::LoadFile(void** data, const char* path)
{
    *data = nullptr;
    if (path == nullptr)
        return 0;
    const int32_t size = GetFileManager().LoadFileToMemory(data, path, kHeapSystem);
    if (size <= 0) {
        FreeToOwnerHeap(*data);
        *data = nullptr;
        return 0;
    }
    return size;
}

// Starts with a release, so it can be called again with another size. A font that fails to load
// doesn't fail Init; Begin refuses to draw until one is set.
int32_t CTextRenderer::Init(uint32_t vertexBufferBytes, const char* fontPath, const char*)
{
    Release();
    // Rounds down to whole quads: 1000 bytes hold 10 quads, or 40 vertices. Sizes from 1 to 95
    // hold none and fail, while 0 asks for the largest buffer.
    uint32_t capacity = vertexBufferBytes == 0 ? kMaxVertices : 4 * (vertexBufferBytes / kQuadBytes);
    if (capacity == 0)
        return kFail;
    // The shared index table covers 64 quads.
    if (capacity > kMaxVertices)
        capacity = kMaxVertices;
    m_vertices = static_cast<Vertex*>(Alloc(capacity * uint32_t(sizeof(Vertex))));
    if (m_vertices == nullptr)
        return kOutOfMemory;
    if ((reinterpret_cast<uintptr_t>(m_vertices) & 3) != 0) {
        Free(m_vertices);
        m_vertices = nullptr;
        return kFail;
    }
    m_capacity = capacity;
    if (fontPath != nullptr)
        LoadFontFile(fontPath);
    // x 0..480 left to right, y 0..272 top to bottom, depth 0 to −1.
    m_projection = Matrix44{};
    // Maps pixels to the range -1 to 1 with y turned over: x 0 gives -1, 240 gives 0 and 480 gives
    // 1, while y 0 gives 1 and 272 gives -1.
    m_projection.m[0] = 2.0f / 480.0f;
    m_projection.m[5] = -2.0f / 272.0f;
    m_projection.m[10] = 2.0f;
    m_projection.m[12] = -1.0f;
    m_projection.m[13] = 1.0f;
    m_projection.m[14] = -1.0f;
    return kOk;
}

// Clears each pointer and count along with the memory, so that Init or a second Release can
// follow.
int32_t CTextRenderer::Release()
{
    if (m_vertices != nullptr)
        Free(m_vertices);
    m_vertices = nullptr;
    m_capacity = 0;
    m_pending = 0;
    m_depth = 0;
    m_currentPage = -1;
    m_pages.Free();
    ReleaseFont();
    return kOk;
}

void CTextRenderer::ReleaseFont()
{
    // A font set with owned false belongs to the caller and is just forgotten here.
    if (m_ownsFont && m_font != nullptr)
        FreeToOwnerHeap(const_cast<uint8_t*>(m_font));
    m_font = nullptr;
    m_fontSize = 0;
    m_ownsFont = false;
    m_fontHeight = 0;
    m_rangeCount = m_rangeOffset = m_glyphOffset = m_glyphCount = 0;
    std::memset(m_rangeIndex, 0, sizeof(m_rangeIndex));
}

// With owned true the buffer passes to the renderer and must have come from a heap. Otherwise the
// caller keeps it alive until the font is replaced or released.
void CTextRenderer::SetFont(const uint8_t* data, uint32_t size, bool owned)
{
    ReleaseFont();
    if (data == nullptr)
        return;
    m_font = data;
    m_fontSize = size;
    m_ownsFont = owned;
    // A font too short for its header stays set but has no ranges, so lookups in it find nothing.
    if (size < kHeaderBytes)
        return;
    // Tables are taken only as far as the image holds them.
    m_fontHeight = LoadLe16(data + kFontHeightOffset);
    const auto ranges = int16_t(LoadLe16(data + kRangeCountOffset));
    const uint32_t rangeOffset = LoadLe32(data + kRangeTableOffset);
    const uint32_t glyphOffset = LoadLe32(data + kGlyphTableOffset);
    // Dividing the room avoids a product that could wrap: 100 bytes with the table at 28 leave 72,
    // enough for 6 ranges.
    if (ranges > 0 && rangeOffset <= size && (size - rangeOffset) / kRangeBytes >= uint32_t(ranges)) {
        m_rangeCount = uint32_t(ranges);
        m_rangeOffset = rangeOffset;
    }
    if (glyphOffset <= size) {
        m_glyphOffset = glyphOffset;
        // The glyph count comes from the bytes left after the table's start, which keeps ReadGlyph
        // inside the image.
        m_glyphCount = (size - glyphOffset) / kGlyphBytes;
    }
    if (m_rangeCount == 0)
        return;
    auto first = [&](uint32_t r) { return LoadLe32(data + m_rangeOffset + r * kRangeBytes); };
    auto last = [&](uint32_t r) { return LoadLe32(data + m_rangeOffset + r * kRangeBytes + 4); };
    // Narrows the later search for each high byte of a code. lo is the last range starting at or
    // before the block of 256 codes, hi the first one ending at or after it. With ranges
    // 0x20-0x7E, 0xA1-0xDF and 0x8140-0x817E, high byte 0x81 gets lo 1 and hi 2. The ranges must
    // be in ascending order for this.
    for (uint32_t high = 0; high < 256; ++high) {
        uint32_t lo = 0, hi = m_rangeCount - 1;
        for (uint32_t r = 0; r < m_rangeCount; ++r)
            if (first(r) <= high * 256)
                lo = r;
        for (uint32_t r = 0; r < m_rangeCount; ++r) {
            if (last(r) >= high * 256 + 255) {
                hi = r;
                break;
            }
        }
        m_rangeIndex[high][0] = uint16_t(lo);
        // Keeps at least one range to search when ranges overlap. The count was read as a signed
        // 16-bit number, so the indices fit.
        m_rangeIndex[high][1] = uint16_t(hi < lo ? lo : hi);
    }
}

// Reports kOk even when the file can't be loaded; the font set before then stays in use.
int32_t CTextRenderer::LoadFontFile(const char* path)
{
    void* data = nullptr;
    const int32_t size = LoadFile(&data, path);
    if (size > 0)
        SetFont(static_cast<const uint8_t*>(data), uint32_t(size), true);
    return kOk;
}

void CTextRenderer::AllocatePages(int32_t count) { m_pages.Allocate(count); }

// The page must exist already, through AllocatePages or a texture pack.
int32_t CTextRenderer::LoadTexture(const uint8_t* data, int32_t size, int32_t page)
{
    CTexture* texture = m_pages.Get(page);
    if (texture == nullptr)
        return kFail;
    return texture->Load(data, size, 0, false, nullptr) ? kOk : kFail;
}

int32_t CTextRenderer::LoadTextureFile(const char* path, int32_t page)
{
    if (page < 0 || page >= m_pages.GetCount())
        return kInvalidArgument;
    void* data = nullptr;
    const int32_t size = LoadFile(&data, path);
    if (size <= 0)
        return kFail;
    const int32_t result = LoadTexture(static_cast<const uint8_t*>(data), size, page);
    FreeToOwnerHeap(data);
    return result;
}

int32_t CTextRenderer::LoadTexturePackFile(const char* path)
{
    void* data = nullptr;
    const int32_t size = LoadFile(&data, path);
    if (size <= 0)
        return kFail;
    // Passes on the heap that owns the file buffer, which makes LoadTexturePack free it.
    return LoadTexturePack(static_cast<const uint8_t*>(data), uint32_t(size), FindOwnerHeap(data));
}

// With a heap given, the image is freed there on success and failure alike. With null it remains
// the caller's.
int32_t CTextRenderer::LoadTexturePack(const uint8_t* image, uint32_t size, CHeap* heap)
{
    CPackReader pack;
    if (!pack.Attach(image, size)) {
        if (heap != nullptr)
            heap->Free(const_cast<uint8_t*>(image));
        return kFail;
    }
    // The pages must exist before they can be filled, one for each entry of the pack.
    m_pages.Allocate(pack.GetEntryCount());
    const int32_t loaded = m_pages.LoadFromPack(pack);
    // The reader is attached to the image, so it lets go before the memory is freed.
    pack.Release();
    if (heap != nullptr)
        heap->Free(const_cast<uint8_t*>(image));
    return loaded ? kOk : kFail;
}

// Letter and line spacing, the shadow offsets, the escape character and the substitute are not
// reset and carry over from one text to the next.
void CTextRenderer::ResetLayout()
{
    alignment = 0;
    colour = defaultColour = 0xFFFFFFFFu;
    alpha = defaultAlpha = 255;
    penX = penY = lineStartX = lineY = 0;
    scaleX = scaleY = 1;
    rubyScaleX = rubyScaleY = 1.0f / 3;
    bold = italic = ruby = 0;
    slant = 0.3f;
    shadow = 0;
    // Other drawing may have bound another texture since, so the next visible glyph has to bind
    // its page again.
    m_currentPage = -1;
}

// Calls nest, and just the outermost one sets up state; a nested call ignores x, y and z. Each
// successful Begin needs its End.
int32_t CTextRenderer::Begin(float x, float y, float z)
{
    if (m_depth == 0) {
        if (m_font == nullptr || m_vertices == nullptr)
            return kFail;
        m_pending = 0;
        BeginDrawState();
        ResetLayout();
        // Must follow ResetLayout, which sets the pen and the line start to 0.
        penX = lineStartX = x;
        penY = lineY = y;
        depth = z;
        plat::GumMatrixMode(plat::kGuView);
        plat::GumPushMatrix();
        plat::GumLoadIdentity();
        plat::GumMatrixMode(plat::kGuProjection);
        plat::GumPushMatrix();
        plat::GumLoadMatrix(m_projection.m);
        plat::GumMatrixMode(plat::kGuModel);
        plat::GumPushMatrix();
        plat::GumLoadIdentity();
        plat::GumUpdateMatrix();
    }
    ++m_depth;
    return kOk;
}

int32_t CTextRenderer::End()
{
    if (m_depth == 0)
        return kFail;
    if (--m_depth == 0) {
        // The queued glyphs must go out while the text's matrices and draw state still hold.
        FlushGlyphs();
        EndDrawState();
        plat::GumMatrixMode(plat::kGuModel);
        plat::GumPopMatrix();
        plat::GumMatrixMode(plat::kGuProjection);
        plat::GumPopMatrix();
        plat::GumMatrixMode(plat::kGuView);
        plat::GumPopMatrix();
        plat::GumUpdateMatrix();
        // Leaves the model matrix selected, as Begin does.
        plat::GumMatrixMode(plat::kGuModel);
    }
    return kOk;
}

void CTextRenderer::BeginDrawState()
{
    if (g_geStateCache == nullptr)
        return;
    CGeStateCache& c = *g_geStateCache;
    c.SetColourMaterial(7);
    c.SetMaterialColour(0x80808080u);
    c.SetAmbient(0x7F7F7F7Fu);
    c.Disable(plat::kGuLighting);
    c.Disable(plat::kGuFog);
    c.Disable(plat::kGuCullFace);
    c.Enable(plat::kGuTexture2D);
    c.Enable(plat::kGuBlend);
    c.Disable(plat::kGuDepthTest);
    c.SetBlendFunc(0, 2, 3, 0, 0);
    c.SetDepthOffset(0);
    c.SetTextureFunction(0, 1);
}

// Turns these four states on whatever they were before Begin. Blending, texturing and the material
// settings are not put back.
void CTextRenderer::EndDrawState()
{
    if (g_geStateCache == nullptr)
        return;
    CGeStateCache& c = *g_geStateCache;
    c.Enable(plat::kGuLighting);
    c.Enable(plat::kGuFog);
    c.Enable(plat::kGuCullFace);
    c.Enable(plat::kGuDepthTest);
}

// Takes in a whole run of codes at once and stops at the first thing to draw or at the end.
// Changes go to the given state, not to the members, so measuring and stripping can use it without
// touching the drawing.
const uint8_t* CTextRenderer::ParseControlCodes(const uint8_t* text, TextState& state) const
{
    for (;;) {
        if (text[0] == 0 || text[0] != escape || text[1] == escape)
            return text;
        const uint8_t* p = text + 2;
        uint32_t value;
        switch (text[1]) {
        case 'A':
            // Starts from the current alpha, so bad digits leave it as it was.
            value = state.alpha;
            p = ReadHex(p, 2, &value);
            state.alpha = uint8_t(value);
            break;
        case 'a':
            state.alpha = defaultAlpha;
            break;
        case 'B':
            state.bold = 1;
            break;
        case 'b':
            state.bold = 0;
            break;
        case 'C':
            // Six digits reach 0xFFFFFF at most, so this value can't be read from text and marks a
            // failed read.
            value = 0xFFFFFFFFu;
            p = ReadHex(p, 6, &value);
            // The text has red first, the vertex colour has red in the low byte: FF8000 becomes
            // 0x0080FF.
            if (value != 0xFFFFFFFFu)
                state.colour = (value >> 16 & 0xFF) | (value & 0xFF00) | (value & 0xFF) << 16;
            break;
        case 'c':
            state.colour = defaultColour;
            break;
        case 'I':
            state.italic = 1;
            break;
        case 'i':
            state.italic = 0;
            break;
        case 'R':
            state.ruby = 1;
            break;
        case 'r':
            state.ruby = 0;
            break;
        default:
            // An unknown letter leaves the escape unread, and it is then handled as an ordinary
            // character.
            return text;
        }
        text = p;
    }
}

// out may be null when the caller just wants to know whether the glyph exists. It isn't written on
// failure.
bool CTextRenderer::ReadGlyph(uint32_t index, CcmGlyph* out) const
{
    if (index >= m_glyphCount)
        return false;
    const uint8_t* g = m_font + m_glyphOffset + size_t(index) * kGlyphBytes;
    CcmGlyph glyph;
    glyph.left = LoadFloat(g);
    glyph.top = LoadFloat(g + 4);
    glyph.right = LoadFloat(g + 8);
    glyph.bottom = LoadFloat(g + 12);
    glyph.bearing = int16_t(LoadLe16(g + 16));
    glyph.cellWidth = LoadLe16(g + 18);
    glyph.advance = LoadLe16(g + 20);
    glyph.page = LoadLe16(g + 22);
    // A page the font does not have is no glyph.
    if (glyph.page >= m_pages.GetCount())
        return false;
    if (out != nullptr)
        *out = glyph;
    return true;
}

// Does a binary search over the ranges that SetFont picked for the code's high byte.
bool CTextRenderer::FindGlyph(uint32_t code, CcmGlyph* out) const
{
    if (m_font == nullptr || m_rangeCount == 0 || code > 0xFFFF)
        return false;
    uint32_t lo = m_rangeIndex[code >> 8][0], hi = m_rangeIndex[code >> 8][1];
    while (lo <= hi && hi < m_rangeCount) {
        const uint32_t mid = (lo + hi) / 2;
        const uint8_t* r = m_font + m_rangeOffset + size_t(mid) * kRangeBytes;
        const uint32_t first = LoadLe32(r), last = LoadLe32(r + 4);
        if (code < first) {
            // hi is unsigned, so going below range 0 would wrap.
            if (mid == 0)
                return false;
            hi = mid - 1;
        } else if (code > last) {
            lo = mid + 1;
        } else {
            // A range stores the glyph index of its first code: if 0x20 has glyph 0, code 0x41 has
            // glyph 33. The sum is made in 64 bits so that a large stored index can't wrap to a
            // valid one.
            const uint64_t index = uint64_t(LoadLe32(r + 8)) + (code - first);
            return index <= 0xFFFFFFFFu && ReadGlyph(uint32_t(index), out);
        }
    }
    return false;
}

// Returns the code whose glyph was found, which may be the substitute's, or 0 for none. DrawGlyph
// needs that code to tell spaces from visible glyphs.
uint32_t CTextRenderer::GetGlyph(uint32_t code, CcmGlyph* out, bool allowSubstitute) const
{
    if (FindGlyph(code, out))
        return code;
    if (allowSubstitute && substitute != 0 && substitute != code && FindGlyph(substitute, out))
        return substitute;
    return 0;
}

void CTextRenderer::DrawChar(uint32_t code)
{
    CcmGlyph glyph;
    const uint32_t used = GetGlyph(code, &glyph, true);
    if (used != 0)
        DrawGlyph(glyph, used);
}

int32_t CTextRenderer::DrawText(const char* text)
{
    // An outermost Begin resets the layout but takes the pen and depth passed here, so the text
    // still starts in place. To draw with its own colours, scale or alignment, a caller must set
    // them after a Begin of its own.
    if (text == nullptr || Begin(penX, penY, depth) != kOk)
        return kFail;
    // Begin at depth 0 resets the layout; a nested call keeps the caller's.
    TextState state{colour, alpha, bold, italic, ruby};
    const float lineAdvance = (float(m_fontHeight) + lineSpacing) * scaleY;
    auto p = reinterpret_cast<const uint8_t*>(text);
    bool lineStart = true;
    for (;;) {
        p = ParseControlCodes(p, state);
        // Runs before each character, newlines included, and once more at the end of the text,
        // while the members still hold the style of the character before.
        if (m_charCallback != nullptr)
            m_charCallback(*this, p, state);
        // The members must be current before the line is measured and drawn, as MeasureText starts
        // from them and DrawGlyph reads them. After a nested call they keep the last style of the
        // text.
        colour = state.colour;
        alpha = state.alpha;
        bold = state.bold;
        italic = state.italic;
        ruby = state.ruby;
        if (*p == 0)
            break;
        if (lineStart) {
            lineStart = false;
            if (alignment & (kAlignRight | kAlignCentre)) {
                float width = 0, height = 0;
                MeasureText(reinterpret_cast<const char*>(p), &width, &height, true);
                // Right alignment ends the line at lineStartX and centring halves the shift: a
                // width of 100 at 240 starts at 140 or at 190.
                penX = lineStartX - ((alignment & kAlignRight) ? width : width / 2);
                if (alignment & kSnapLineX)
                    penX = std::floor(penX);
            }
        }
        const uint32_t code = ReadTextChar(p);
        if (code == kNewline) {
            // Goes back to the line start rather than to the first glyph, because the next line is
            // measured and shifted by its own width.
            penX = lineStartX;
            lineY += lineAdvance;
            penY = lineY;
            lineStart = true;
            continue;
        }
        DrawChar(code);
    }
    End();
    return kOk;
}

int32_t CTextRenderer::DrawTextAt(const char* text, float x, float y, float z)
{
    if (text == nullptr)
        return kInvalidArgument;
    // Has to come before DrawText, as an outermost Begin in there clears the alignment. The
    // measured height covers the lines, so a block of 40 at y 100 starts at 80 for the middle and
    // at 60 for the bottom.
    if (alignment & (kAlignMiddle | kAlignBottom)) {
        float width = 0, height = 0;
        MeasureText(text, &width, &height, false);
        y -= (alignment & kAlignMiddle) ? height / 2 : height;
    }
    if (alignment & kSnapY)
        y = std::floor(y);
    penX = lineStartX = x;
    penY = lineY = y;
    depth = z;
    return DrawText(text);
}

// Follows the same codes and glyph lookups as DrawText but moves no pen. The width is that of the
// widest line; text without glyphs or newlines gives 0 for both.
int32_t CTextRenderer::MeasureText(const char* text, float* width, float* height, bool firstLineOnly)
{
    if (text == nullptr || width == nullptr || height == nullptr)
        return kInvalidArgument;
    *width = *height = 0;
    const float lineHeight = float(m_fontHeight) * scaleY + (shadow ? std::fabs(shadowY * scaleY) : 0.0f);
    const float firstExtra = shadow ? std::fabs(shadowX * scaleX) : 0.0f;
    const float gap = letterSpacing * scaleX;
    const float lineAdvance = (float(m_fontHeight) + lineSpacing) * scaleY;
    // bottom is the lower edge of the current line. With font height 16, line spacing 4 and scale
    // 1, two lines of glyphs give 16 + 20 = 36. A newline at the very end adds nothing.
    float bottom = lineHeight, running = 0;
    bool firstOfLine = true;
    TextState state{colour, alpha, bold, italic, ruby};
    auto p = reinterpret_cast<const uint8_t*>(text);
    for (;;) {
        p = ParseControlCodes(p, state);
        if (*p == 0)
            break;
        const uint32_t code = ReadTextChar(p);
        if (code == kNewline) {
            if (firstLineOnly)
                break;
            *height = bottom;
            running = 0;
            bottom += lineAdvance;
            firstOfLine = true;
            continue;
        }
        CcmGlyph glyph;
        // Ruby glyphs add no width because drawing them moves just the ruby pen.
        if (state.ruby || GetGlyph(code, &glyph, true) == 0)
            continue;
        running += (float(glyph.bearing) + float(glyph.advance) + float(state.bold) * 0.5f) * scaleX;
        // The shadow's reach counts once a line, and the letter spacing between glyphs but not
        // after the last: three glyphs have two gaps.
        if (firstOfLine) {
            running += firstExtra;
            *height = bottom;
            firstOfLine = false;
        } else {
            running += gap;
        }
        if (running > *width)
            *width = running;
    }
    return kOk;
}

// Places a glyph at the pen, or at the ruby pen, moves that pen on and queues the quads: one for a
// plain glyph, two with either bold or shadow, four with both.
void CTextRenderer::DrawGlyph(const CcmGlyph& glyph, uint32_t code)
{
    const bool blank = code == kSpace || code == kFullWidthSpace;
    // A batch is drawn with one texture, so the queue must go out before another page is bound.
    // Spaces draw nothing and therefore don't break the batch.
    if (!blank && glyph.page != m_currentPage) {
        FlushGlyphs();
        if (CTexture* page = m_pages.Get(glyph.page))
            page->Bind();
        m_currentPage = glyph.page;
    }
    const float height = float(m_fontHeight);
    float x0, y0, x1, y1, boldShift;
    if (!ruby) {
        // Each base glyph puts the ruby pen at its own left edge, so ruby text starts above the
        // base glyph before it. A font height of 24 at scale 1 and ruby scale 1/3 puts it 8
        // higher.
        rubyPenX = penX;
        rubyPenY = penY - height * scaleY * rubyScaleY;
        x0 = penX + float(glyph.bearing) * scaleX;
        x1 = x0 + float(glyph.cellWidth) * scaleX;
        y0 = penY;
        y1 = penY + height * scaleY;
        // With the pen at 100, bearing 1, advance 14, letter spacing 2 and scale 1, the glyph
        // starts at 101 and the pen moves to 117.
        penX = x0 + (float(glyph.advance) + letterSpacing) * scaleX;
        boldShift = 0.5f * scaleX;
        if (bold)
            penX += boldShift;
    } else {
        x0 = rubyPenX + float(glyph.bearing) * scaleX * rubyScaleX;
        x1 = x0 + float(glyph.cellWidth) * scaleX * rubyScaleX;
        y0 = rubyPenY;
        y1 = rubyPenY + height * scaleY * rubyScaleY;
        rubyPenX = x0 + (float(glyph.advance) + letterSpacing) * scaleX * rubyScaleX;
        boldShift = 0.5f * scaleX * rubyScaleX;
        if (bold)
            rubyPenX += boldShift;
    }
    if (blank)
        return;
    // Moves the top edge alone and so leans the glyph: height 20 with slant 0.3 at scale 1 shifts
    // it by 6.
    const float topShift = italic ? height * slant * scaleX : 0.0f;
    const uint32_t rgba = (colour & 0xFFFFFF) | uint32_t(alpha) << 24;
    if (shadow) {
        // The shadow stays on the positive side: a negative offset moves the glyph instead.
        const float sx = shadowX * scaleX, sy = shadowY * scaleY;
        // For a scaled x offset of -2 the glyph moves 2 to the right and the shadow stays at x0,
        // so the two are still 2 apart.
        const float gx = sx < 0 ? -sx : 0, gy = sy < 0 ? -sy : 0;
        const float hx = sx < 0 ? 0 : sx, hy = sy < 0 ? 0 : sy;
        const uint32_t black = uint32_t(alpha) << 24;
        // Queued before the glyph, which then covers it: depth testing is off, so the later quad
        // lies on top.
        AddQuad(x0 + hx, y0 + hy, x1 + hx, y1 + hy, topShift, glyph, black);
        if (bold)
            AddQuad(x0 + hx + boldShift, y0 + hy, x1 + hx + boldShift, y1 + hy, topShift, glyph, black);
        x0 += gx;
        x1 += gx;
        y0 += gy;
        y1 += gy;
    }
    AddQuad(x0, y0, x1, y1, topShift, glyph, rgba);
    // Bold is a second copy half a font unit to the right, the same amount that was added to the
    // pen.
    if (bold)
        AddQuad(x0 + boldShift, y0, x1 + boldShift, y1, topShift, glyph, rgba);
}

void CTextRenderer::AddQuad(float x0, float y0, float x1, float y1, float topShift, const CcmGlyph& glyph,
                            uint32_t rgba)
{
    if (m_vertices == nullptr || m_pending * 4 + 4 > m_capacity)
        return;
    Vertex* v = m_vertices + m_pending * 4;
    // Bottom-left, top-left, top-right, bottom-right: the index table's triangles 0, 1, 2 and 0,
    // 2, 3 depend on this order.
    v[0] = Vertex{glyph.left, glyph.bottom, rgba, x0, y1, depth};
    v[1] = Vertex{glyph.left, glyph.top, rgba, x0 + topShift, y0, depth};
    v[2] = Vertex{glyph.right, glyph.top, rgba, x1 + topShift, y0, depth};
    v[3] = Vertex{glyph.right, glyph.bottom, rgba, x1, y1, depth};
    ++m_pending;
    // Flushes as soon as another quad wouldn't fit, so the next call finds room: with 40 vertices
    // this happens after the tenth quad.
    if (m_capacity < 4 * m_pending + 4)
        FlushGlyphs();
}

// Copies the queue into list memory, because m_vertices is filled again before the display list
// has been read. The page bound last applies to the whole batch.
void CTextRenderer::FlushGlyphs()
{
    if (m_pending == 0)
        return;
    const uint8_t* indices = QuadIndices();
    void* memory = plat::GuGetMemory(m_pending * kQuadBytes);
    // Without list memory (or the index table) the batch is dropped.
    if (memory != nullptr && indices != nullptr) {
        std::memcpy(memory, m_vertices, m_pending * kQuadBytes);
        plat::GuDrawArray(plat::kGePrimTriangles, kVertexType, int32_t(m_pending * 6), indices, memory);
        ++m_drawCalls;
    }
    m_pending = 0;
}

// Returns the number of characters written, not bytes, or -1 for bad arguments or too little room.
// Control codes are not parsed here, so their characters are looked up like others.
int32_t CTextRenderer::ReplaceMissingGlyphs(char* out, size_t capacity, const char* text, uint32_t replacement) const
{
    if (out == nullptr || capacity == 0 || text == nullptr)
        return -1;
    size_t at = 0;
    int32_t written = 0;
    auto p = reinterpret_cast<const uint8_t*>(text);
    while (*p != 0) {
        uint32_t code = ReadTextChar(p);
        // Asks without the substitute, which would otherwise hide that the glyph is missing.
        // Newlines have no glyph but are kept; a replacement of 0 drops the character.
        if (code != kNewline && GetGlyph(code, nullptr, false) == 0) {
            if (replacement == 0)
                continue;
            code = replacement;
        }
        const size_t bytes = code > 0xFF ? 2 : 1;
        // Keeps a byte for the terminator: with capacity 4 and 2 bytes written, a two-byte
        // character no longer fits. What was written so far stays, terminated.
        if (at + bytes >= capacity) {
            out[at] = 0;
            return -1;
        }
        if (bytes == 2)
            out[at++] = char(code >> 8);
        out[at++] = char(code & 0xFF);
        ++written;
    }
    out[at] = 0;
    return written;
}

// Parses into a scratch state, so the renderer's style doesn't change. Text that is too long is
// cut at capacity - 1 bytes with no sign to the caller, and a null text gives an empty string.
char* CTextRenderer::StripControlCodes(char* out, size_t capacity, const char* text) const
{
    if (out == nullptr || capacity == 0)
        return out;
    size_t at = 0;
    TextState ignored;
    auto p = reinterpret_cast<const uint8_t*>(text != nullptr ? text : "");
    for (;;) {
        p = ParseControlCodes(p, ignored);
        if (*p == 0 || at + 1 >= capacity)
            break;
        out[at++] = char(*p++);
    }
    out[at] = 0;
    return out;
}
