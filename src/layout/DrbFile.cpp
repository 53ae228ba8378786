/*
 * Checks a menu layout image in place and builds the index through which its records are later
 * looked up. RelocateDrb clears the index and hands it to CDrbChecker, which walks the chunks
 * front to back, enters a known chunk in the index and at once checks its records against what has
 * been entered so far. The size functions in drb tell those checks how many bytes a shape, control
 * or key value takes. The image is written to after the walk has reached "END", so a failed check
 * leaves its bytes as they were.
 */
#include "layout/DrbFile.h"

#include <cstring>
#include <initializer_list>

namespace {

// Ties a chunk's tag word to its slot in the index. A record size of 0 also makes the walk ignore
// the header's count and skip the record checks.
struct ChunkKind
{
    uint32_t tag;
    DrbChunk chunk;
    uint32_t recordSize;  // 0 for pools
};

// The known chunk kinds besides the header chunk.
constexpr ChunkKind kKinds[] = {
    {DrbTag('I', 'N', 'T', 'P'), DrbChunk::Intp, 0},  {DrbTag('S', 'T', 'R'), DrbChunk::Str, 0},
    {DrbTag('T', 'E', 'X', 'I'), DrbChunk::Texi, 16}, {DrbTag('S', 'H', 'P', 'R'), DrbChunk::Shpr, 0},
    {DrbTag('C', 'T', 'P', 'R'), DrbChunk::Ctpr, 0},  {DrbTag('S', 'H', 'A', 'P'), DrbChunk::Shap, 8},
    {DrbTag('C', 'T', 'R', 'L'), DrbChunk::Ctrl, 8},  {DrbTag('D', 'L', 'G', 'O'), DrbChunk::Dlgo, 32},
    {DrbTag('D', 'L', 'G'), DrbChunk::Dlg, 64},       {DrbTag('A', 'N', 'I', 'M'), DrbChunk::Anim, 32},
    {DrbTag('A', 'N', 'I', 'O'), DrbChunk::Anio, 16}, {DrbTag('A', 'N', 'I', 'K'), DrbChunk::Anik, 32},
    {DrbTag('A', 'N', 'I', 'P'), DrbChunk::Anip, 0},  {DrbTag('S', 'C', 'D', 'L'), DrbChunk::Scdl, 16},
    {DrbTag('S', 'C', 'D', 'K'), DrbChunk::Scdk, 32}, {DrbTag('S', 'C', 'D', 'O'), DrbChunk::Scdo, 16},
    {DrbTag('S', 'C', 'D', 'P'), DrbChunk::Scdp, 0},
};

// Null for a tag outside the table; the walk steps over such a chunk without indexing it.
const ChunkKind* FindKind(uint32_t tag)
{
    for (const ChunkKind& kind : kKinds)
        if (kind.tag == tag)
            return &kind;
    return nullptr;
}

const ChunkKind* FindKind(DrbChunk chunk)
{
    for (const ChunkKind& kind : kKinds)
        if (kind.chunk == chunk)
            return &kind;
    return nullptr;
}

bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

uint32_t DrbChunkTag(DrbChunk chunk)
{
    const ChunkKind* kind = FindKind(chunk);
    return kind != nullptr ? kind->tag : 0;
}

uint32_t DrbRecordSize(DrbChunk chunk)
{
    const ChunkKind* kind = FindKind(chunk);
    return kind != nullptr ? kind->recordSize : 0;
}

namespace drb {

// Colour values vary in length by the type word they start with: type 0 takes 5 bytes, type 3
// takes 20, other types 8. The other track kinds ignore colorValueType. 0 marks a kind whose
// values are not read.
uint32_t AnipValueSize(int32_t trackKind, int16_t colorValueType)
{
    switch (trackKind) {
    case kTrackPosition:
    case kTrackScale:
    case kTrackOrbit:
        return 4;
    case kTrackRotation:
        return 8;
    case kTrackColor:
        if (colorValueType == 0)
            return 5;
        if (colorValueType == 3)
            return 4 + 4 * 4;
        return 8;
    default:
        return 0;
    }
}

uint32_t ShapeParamSize(const char* type, const uint8_t* record, uint32_t room)
{
    // Larger than the room left in a pool, so the caller's need > room test turns a short head
    // into a failure.
    constexpr uint32_t kShort = UINT32_MAX;
    if (Equal(type, "Null"))
        return 8;
    if (Equal(type, "MonoFrame") || Equal(type, "MonoRect"))
        return 20;
    if (Equal(type, "GouraudFrame") || Equal(type, "GouraudRect") || Equal(type, "Sprite"))
        return 28;
    if (Equal(type, "GouraudSprite"))
        return 36;
    if (Equal(type, "Mask"))
        return 23;
    if (Equal(type, "FormSprite") || Equal(type, "Dialog")) {
        // The flag at byte 11 decides between 20 and 32 bytes, so the 20-byte head must be there
        // before it is read.
        if (room < 20)
            return kShort;
        return record[11] > 0 ? 32 : 20;
    }
    if (Equal(type, "DialogCollect")) {
        if (room < 2)
            return kShort;
        // A 16-bit count followed by that many 2-byte entries: a count of 3 gives 8 bytes. The
        // room for the entries is left to the caller to compare.
        return 2 + 2 * uint32_t{LoadLe16(record)};
    }
    const bool scroll = Equal(type, "ScrollText");
    if (scroll || Equal(type, "Text")) {
        // The 32-byte head holds both the source byte (23) and the styled byte (9), so this one
        // test covers the two reads below.
        if (room < 32)
            return kShort;
        const uint8_t source = record[kTextSource];
        if (source >= 3)
            return 32;  // makes no shape; nothing further is read
        // The optional parts add up in order. A styled "ScrollText" of source 1 needs 36 + 12 + 6
        // = 54 bytes; its flag word is then the last two, at 52, and with bit 0 set the total
        // becomes 64.
        uint32_t need = source == 1 ? 36 : 32;
        if (scroll)
            need += 12;
        if (record[kTextStyled] > 0) {
            need += 4 + 2;
            // The flag word may lie beyond the 32 bytes tested above, so the room is tested again
            // before reading it.
            if (room < need)
                return kShort;
            if ((LoadLe16(record + need - 2) & 1) != 0)
                need += 10;
        }
        return need;
    }
    return 0;
}

uint32_t ControlParamSize(const char* type)
{
    if (Equal(type, "Button"))
        return 25;
    if (Equal(type, "Cursor"))
        return 4;
    return 0;
}

}  // namespace drb

// Assigning a fresh object also puts the "ANIM" stride back to its short form, 32, rather than to
// zero.
void CDrbFile::Clear() { *this = CDrbFile{}; }

const uint8_t* CDrbFile::Base(DrbChunk chunk) const
{
    // An absent chunk has offset 0, which would point at the image's own header, hence the test of
    // present.
    const Chunk& c = m_chunks[Index(chunk)];
    return c.present ? m_image + c.offset : nullptr;
}

const uint8_t* CDrbFile::TextureRecord(uint32_t i) const
{
    const Chunk& c = m_chunks[Index(DrbChunk::Texi)];
    return c.present && i < c.count ? m_image + c.offset + i * drb::kTexiSize : nullptr;
}

const uint8_t* CDrbFile::DialogRecord(uint32_t i) const
{
    const Chunk& c = m_chunks[Index(DrbChunk::Dlg)];
    return c.present && i < c.count ? m_image + c.offset + i * drb::kDlgSize : nullptr;
}

const uint8_t* CDrbFile::AnimationRecord(uint32_t i) const
{
    const Chunk& c = m_chunks[Index(DrbChunk::Anim)];
    // Uses the stride found in the file: with pivots, record 2 starts 96 bytes in, not 64.
    return c.present && i < c.count ? m_image + c.offset + i * m_animStride : nullptr;
}

const uint8_t* CDrbFile::ScheduleRecord(uint32_t i) const
{
    const Chunk& c = m_chunks[Index(DrbChunk::Scdl)];
    return c.present && i < c.count ? m_image + c.offset + i * drb::kScdlSize : nullptr;
}

const char* CDrbFile::StringAt(uint32_t offset) const
{
    const Chunk& c = m_chunks[Index(DrbChunk::Str)];
    // Leaves at least one byte for memchr, whose search stops at the pool's end instead of running
    // into the next chunk.
    if (!c.present || offset >= c.size)
        return nullptr;
    const uint8_t* start = m_image + c.offset + offset;
    if (std::memchr(start, 0, c.size - offset) == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(start);
}

uint32_t CDrbFile::Room(DrbChunk pool, const uint8_t* p) const
{
    const Chunk& c = m_chunks[Index(pool)];
    if (!c.present || p == nullptr)
        return 0;
    const uint8_t* base = m_image + c.offset;
    if (p < base || p > base + c.size)
        return 0;
    return static_cast<uint32_t>(base + c.size - p);
}

int32_t CDrbFile::RecordIndex(DrbChunk chunk, const uint8_t* p) const
{
    const Chunk& c = m_chunks[Index(chunk)];
    // "ANIM" is the one chunk whose stride comes from the file; the table knows just its short
    // form.
    const uint32_t stride = chunk == DrbChunk::Anim ? m_animStride : DrbRecordSize(chunk);
    if (!c.present || p == nullptr || stride == 0)
        return -1;
    const uint8_t* base = m_image + c.offset;
    if (p < base || p >= base + uint64_t{c.count} * stride)
        return -1;
    const uint64_t at = static_cast<uint64_t>(p - base);
    // A pointer into the middle of a record is refused: in "TEXI", with 16-byte records, 48 bytes
    // from the base is index 3, while 40 gives -1.
    return at % stride == 0 ? static_cast<int32_t>(at / stride) : -1;
}

// The checks of one walk. Each chunk is checked against the chunks met before
// it, so a reference into a missing or later chunk fails like one past its
// target.
class CDrbChecker
{
public:
    // Puts the image into the index before the walk, since the checks read it through the index's
    // own lookups. Expects a cleared index: a chunk still marked present would be taken for a
    // duplicate.
    CDrbChecker(CDrbFile& index, uint8_t* image, uint32_t size) : m_index(index)
    {
        m_index.m_image = image;
        m_index.m_imageSize = size;
    }

    bool Walk();

private:
    using Chunk = CDrbFile::Chunk;

    Chunk& At(DrbChunk chunk) { return m_index.m_chunks[CDrbFile::Index(chunk)]; }
    // Does not test present; callers do so first or have a check behind them that did.
    const uint8_t* Data(DrbChunk chunk) { return m_index.m_image + At(chunk).offset; }
    uint32_t Stride(DrbChunk chunk) { return chunk == DrbChunk::Anim ? m_index.m_animStride : DrbRecordSize(chunk); }

    bool CheckChunk(DrbChunk chunk);
    bool CheckRecord(DrbChunk chunk, const uint8_t* r);

    // A string field read by the system.
    bool String(const uint8_t* r, uint32_t field) { return m_index.StringAt(LoadLe32(r + field)) != nullptr; }
    // count consecutive records of target from the reference field.
    bool Records(const uint8_t* r, uint32_t field, DrbChunk target, uint64_t count)
    {
        // The offset must fall on a record boundary and the whole run must fit. For "DLGO" (stride
        // 32), offset 64 with a count of 3 needs at least 5 records. The sum is 64-bit, so a large
        // count cannot wrap past the test.
        const Chunk& c = At(target);
        const uint32_t stride = Stride(target);
        const uint32_t raw = LoadLe32(r + field);
        return c.present && raw % stride == 0 && uint64_t{raw} / stride + count <= c.count;
    }
    // need bytes of a pool from the reference field.
    bool Pool(const uint8_t* r, uint32_t field, DrbChunk pool, uint64_t need)
    {
        // Added in 64 bits, so an offset near the 32-bit limit cannot wrap round to a small sum
        // and pass.
        const Chunk& c = At(pool);
        return c.present && uint64_t{LoadLe32(r + field)} + need <= c.size;
    }
    // A signed count: negative is malformed, 0 needs no target.
    bool List(const uint8_t* r, uint32_t countField, uint32_t field, DrbChunk target)
    {
        // With a count of 0 the reference is not looked at, so it may hold anything and the target
        // chunk may be missing.
        const int32_t count = static_cast<int32_t>(LoadLe32(r + countField));
        return count == 0 || (count > 0 && Records(r, field, target, static_cast<uint32_t>(count)));
    }

    bool CheckShape(const uint8_t* r);
    bool CheckControl(const uint8_t* r);
    bool CheckTrack(const uint8_t* r);

    CDrbFile& m_index;
};

// Steps from header to header. A "STR" chunk at 16 with 20 data bytes has its data at 32 and the
// next header at 52.
bool CDrbChecker::Walk()
{
    const uint32_t size = m_index.m_imageSize;
    uint8_t* image = m_index.m_image;
    if (size < kDrbChunkHeaderSize)
        return false;
    const uint32_t mark = LoadLe32(image);
    if (mark != kDrbTagRaw && mark != kDrbTagRelocated)
        return false;
    m_index.m_relocate = mark == kDrbTagRaw;

    uint32_t at = 0;
    for (;;) {
        // at stays within size because the data size is tested before each step, so this
        // subtraction cannot wrap. "END" needs a full header as well.
        if (size - at < kDrbChunkHeaderSize)
            return false;  // no "END"
        const uint32_t tag = LoadLe32(image + at);
        if (tag == kDrbTagEnd)
            break;
        const uint32_t dataSize = LoadLe32(image + at + 4);
        // Subtracting from the room left, instead of adding to at, keeps a huge data size from
        // overflowing. The multiple of 4 keeps the next header aligned.
        if (dataSize % 4 != 0 || dataSize > size - at - kDrbChunkHeaderSize)
            return false;
        // The chunk at offset 0 carries the file mark, so it is stepped over like an unknown one.
        if (const ChunkKind* kind = at == 0 ? nullptr : FindKind(tag)) {
            Chunk& c = At(kind->chunk);
            if (c.present)
                return false;
            // The entry is filled before CheckChunk, which finds the records through it.
            c.present = true;
            c.offset = at + kDrbChunkHeaderSize;
            c.size = dataSize;
            c.count = kind->recordSize != 0 ? LoadLe32(image + at + 8) : 0;
            if (!CheckChunk(kind->chunk))
                return false;
        }
        at += kDrbChunkHeaderSize + dataSize;
    }

    // Trusted from here: clear the run-time slots and set the mark.
    for (DrbChunk chunk : {DrbChunk::Dlgo, DrbChunk::Dlg}) {
        // One slot offset serves both kinds, as the slot is at 12 in "DLGO" and "DLG" alike. The
        // slots are cleared in an already relocated image too, dropping whatever was stored there.
        const Chunk& c = At(chunk);
        const uint32_t stride = DrbRecordSize(chunk);
        for (uint32_t i = 0; c.present && i < c.count; ++i)
            StoreLe32(image + c.offset + i * stride + drb::kDlgoSlot, 0);
    }
    StoreLe32(image, kDrbTagRelocated);
    m_index.m_relocate = false;
    return true;
}

bool CDrbChecker::CheckChunk(DrbChunk chunk)
{
    Chunk& c = At(chunk);
    const uint32_t recordSize = DrbRecordSize(chunk);
    // Pool contents are checked from the records that refer to them, since a pool alone does not
    // tell where its entries start.
    if (recordSize == 0)
        return true;
    // The first record's pivot flag sets the stride for the whole chunk, so its 32-byte short form
    // must be present before the flag is read. This must come before the size test below, which
    // depends on the stride.
    if (chunk == DrbChunk::Anim && c.count > 0) {
        if (c.size < drb::kAnimSize)
            return false;
        const int8_t hasPivot = static_cast<int8_t>(Data(chunk)[drb::kAnimHasPivot]);
        m_index.m_animStride = hasPivot > 0 ? drb::kAnimPivotSize : drb::kAnimSize;
    }
    const uint32_t stride = Stride(chunk);
    // Bytes left over after the last record are accepted.
    if (uint64_t{c.count} * stride > c.size)
        return false;
    for (uint32_t i = 0; i < c.count; ++i)
        if (!CheckRecord(chunk, Data(chunk) + i * stride))
            return false;
    return true;
}

bool CDrbChecker::CheckRecord(DrbChunk chunk, const uint8_t* r)
{
    using namespace drb;
    switch (chunk) {
    case DrbChunk::Texi:
        return String(r, kTexiFile);
    case DrbChunk::Shap:
        return CheckShape(r);
    case DrbChunk::Ctrl:
        return CheckControl(r);
    case DrbChunk::Dlgo:
        return String(r, kDlgoName) && Records(r, kDlgoShape, DrbChunk::Shap, 1) &&
               Records(r, kDlgoControl, DrbChunk::Ctrl, 1);
    case DrbChunk::Dlg:
        // The control reference at +8 is read only by button-list dialogs,
        // through a checked lookup; other dialogs may hold anything there.
        return String(r, kDlgName) && Records(r, kDlgShape, DrbChunk::Shap, 1) &&
               List(r, kDlgItemCount, kDlgItems, DrbChunk::Dlgo);
    case DrbChunk::Anim:
        return String(r, kAnimName) && List(r, kAnimTrackCount, kAnimTracks, DrbChunk::Anio);
    case DrbChunk::Anio:
        return CheckTrack(r);
    // The value reference is not checked here: its length depends on the track kind, which the key
    // does not hold, so CheckTrack does it.
    case DrbChunk::Anik:
        // Only Bezier keys read their curve parameters.
        return r[kAnikCurve] != 2 || Pool(r, kAnikParams, DrbChunk::Intp, 16);
    case DrbChunk::Scdl:
        return String(r, kScdlName) && List(r, kScdlTargetCount, kScdlTargets, DrbChunk::Scdo);
    case DrbChunk::Scdo:
        return String(r, kScdoName) && List(r, kScdoKeyCount, kScdoKeys, DrbChunk::Scdk);
    case DrbChunk::Scdk: {
        // Kinds 0 and 1 take an 8-byte parameter record; for other kinds the reference is left
        // unchecked.
        const int32_t kind = static_cast<int32_t>(LoadLe32(r + kScdkKind));
        return (kind != 0 && kind != 1) || Pool(r, kScdkParams, DrbChunk::Scdp, kScdpSize);
    }
    default:
        return true;
    }
}

bool CDrbChecker::CheckShape(const uint8_t* r)
{
    if (!String(r, drb::kShapType))
        return false;
    const char* type = m_index.Name(r, drb::kShapType);
    const Chunk& pool = At(DrbChunk::Shpr);
    const uint32_t raw = LoadLe32(r + drb::kShapParams);
    // With a room of 0, the types that look into their record return before doing so, which is why
    // null can be passed.
    if (!pool.present || raw > pool.size)
        return drb::ShapeParamSize(type, nullptr, 0) == 0;  // a type that reads no parameters
    const uint8_t* params = Data(DrbChunk::Shpr) + raw;
    const uint32_t need = drb::ShapeParamSize(type, params, pool.size - raw);
    if (need > pool.size - raw)
        return false;
    if (Equal(type, "Mask")) {
        // Offset 0 stands for no target, so it passes without a string lookup.
        const uint32_t target = LoadLe32(params + drb::kMaskTarget);
        return target == 0 || m_index.StringAt(target) != nullptr;
    }
    // The need test above has already assured the 32-byte head that holds both fields. Other
    // sources do not have their string offset checked.
    if ((Equal(type, "Text") || Equal(type, "ScrollText")) && params[drb::kTextSource] == 0)
        return m_index.StringAt(LoadLe32(params + drb::kTextStrOffset)) != nullptr;
    return true;
}

// Unlike a shape's, a control's length follows from its type name alone, so no parameter byte is
// read to find it.
bool CDrbChecker::CheckControl(const uint8_t* r)
{
    if (!String(r, drb::kCtrlType))
        return false;
    // A type that reads no parameters may hold fill bytes in its reference.
    const uint32_t need = drb::ControlParamSize(m_index.Name(r, drb::kCtrlType));
    return need == 0 || Pool(r, drb::kCtrlParams, DrbChunk::Ctpr, need);
}

bool CDrbChecker::CheckTrack(const uint8_t* r)
{
    using namespace drb;
    if (!List(r, kAnioKeyCount, kAnioKeys, DrbChunk::Anik))
        return false;
    const int32_t kind = static_cast<int32_t>(LoadLe32(r + kAnioKind));
    // The colour type passed here does not matter: the question is whether the kind is known, and
    // known kinds give a non-zero size for any type.
    if (AnipValueSize(kind, 0) == 0)
        return true;  // ignored track kinds read no values
    // List has refused negative counts and placed the whole run of keys inside "ANIK", so the loop
    // can step through them without further tests.
    const int32_t count = static_cast<int32_t>(LoadLe32(r + kAnioKeyCount));
    const uint8_t* keys = Data(DrbChunk::Anik) + LoadLe32(r + kAnioKeys);
    for (int32_t k = 0; k < count; ++k) {
        const uint8_t* key = keys + k * kAnikSize;
        // Two steps, because the type word must be inside the pool before it can give the full
        // length. A colour key of type 3 passes here with 2 bytes and then needs 20; a position
        // key needs 4 whatever the word holds.
        if (!Pool(key, kAnikValue, DrbChunk::Anip, 2))
            return false;
        const uint8_t* value = Data(DrbChunk::Anip) + LoadLe32(key + kAnikValue);
        if (!Pool(key, kAnikValue, DrbChunk::Anip, AnipValueSize(kind, static_cast<int16_t>(LoadLe16(value)))))
            return false;
    }
    return true;
}

// The index ends up either complete or empty. The walk fills it as it goes, so a failure halfway
// would leave entries behind without the second Clear.
bool RelocateDrb(CDrbFile& index, uint8_t* image, uint32_t size)
{
    index.Clear();
    if (image == nullptr)
        return false;
    CDrbChecker checker(index, image, size);
    if (checker.Walk())
        return true;
    index.Clear();
    return false;
}
