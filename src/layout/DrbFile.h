#pragma once

#include "foundation/util/LittleEndian.h"

#include <cstdint>

// A menu layout file image: 16-byte chunk headers {tag, size, count, unused}
// followed by their data, records pointing at each other by 32-bit offsets
// from the start of the data of the chunk they point into.
//
// The image is used in place and its references stay offsets: the index
// resolves them on access (chunk data + offset), so nothing in the image is
// ever rewritten except the "DRB"/"drb" mark and the run-time slots of
// "DLGO" and "DLG". RelocateDrb checks the whole image before it trusts it.

enum class DrbChunk : uint8_t {
    Str,
    Intp,
    Anip,
    Scdp,
    Shpr,
    Ctpr,
    Texi,
    Shap,
    Ctrl,
    Dlgo,
    Dlg,
    Anim,
    Anio,
    Anik,
    Scdl,
    Scdo,
    Scdk,
    Count
};

constexpr uint32_t DrbTag(char a, char b, char c, char d = 0)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t kDrbTagRaw = DrbTag('D', 'R', 'B');
constexpr uint32_t kDrbTagRelocated = DrbTag('d', 'r', 'b');
constexpr uint32_t kDrbTagEnd = DrbTag('E', 'N', 'D');
constexpr uint32_t kDrbChunkHeaderSize = 16;

// Tag word of a chunk kind.
uint32_t DrbChunkTag(DrbChunk chunk);
// Record size of a record chunk (ANIM: 32, its short form); 0 for pools.
uint32_t DrbRecordSize(DrbChunk chunk);

// Field offsets of the records, from the start of the record.
namespace drb {
constexpr uint32_t kTexiSize = 16, kShapSize = 8, kCtrlSize = 8, kDlgoSize = 32, kDlgSize = 64;
constexpr uint32_t kAnimSize = 32, kAnimPivotSize = 48, kAnioSize = 16, kAnikSize = 32;
constexpr uint32_t kScdlSize = 16, kScdoSize = 16, kScdkSize = 32, kScdpSize = 8;

constexpr uint32_t kTexiName = 0, kTexiFile = 4;
constexpr uint32_t kShapType = 0, kShapParams = 4;
constexpr uint32_t kCtrlType = 0, kCtrlParams = 4;
constexpr uint32_t kDlgoName = 0, kDlgoShape = 4, kDlgoControl = 8, kDlgoSlot = 12;
constexpr uint32_t kDlgName = 0, kDlgShape = 4, kDlgControl = 8, kDlgSlot = 12, kDlgItemCount = 32, kDlgItems = 36,
                   kDlgRect = 40, kDlgSchedules = 48;
constexpr uint32_t kAnimName = 0, kAnimTrackCount = 4, kAnimTracks = 8, kAnimLength = 12, kAnimScaleAnchor = 16,
                   kAnimPositionAnchor = 20, kAnimRotationAnchor = 24, kAnimHasPivot = 28, kAnimPivot = 32;
constexpr uint32_t kAnioKind = 0, kAnioKeyCount = 4, kAnioKeys = 8;
constexpr uint32_t kAnikName = 0, kAnikFrame = 4, kAnikMode = 8, kAnikCurve = 9, kAnikParams = 12, kAnikValue = 16;
constexpr uint32_t kScdlName = 0, kScdlTargetCount = 4, kScdlTargets = 8, kScdlLength = 12;
constexpr uint32_t kScdoName = 0, kScdoKeyCount = 4, kScdoKeys = 8;
constexpr uint32_t kScdkName = 0, kScdkStart = 4, kScdkKind = 8, kScdkPlayType = 12, kScdkParams = 16, kScdkLength = 20;
constexpr uint32_t kScdpIndex = 0, kScdpReversed = 4;

// Track kinds of "ANIO".
constexpr int32_t kTrackPosition = 0, kTrackScale = 1, kTrackColor = 2, kTrackRotation = 3, kTrackOrbit = 100;

// Text shape parameter record.
constexpr uint32_t kTextSource = 23, kTextStrOffset = 28, kTextStyled = 9;
// "Mask" parameter record: optional reference into "STR".
constexpr uint32_t kMaskTarget = 8;
// Bytes of one "ANIP" value a track kind reads (colour: by its value type).
uint32_t AnipValueSize(int32_t trackKind, int16_t colorValueType);
// Bytes of a shape parameter record the shape type reads, counted from the
// record's start; 0 for unknown types. room is what the pool holds from
// there: the optional parts of text and dialog records are read only where
// their flags say so, and a record whose head is short gives UINT32_MAX.
uint32_t ShapeParamSize(const char* type, const uint8_t* record, uint32_t room);
// Bytes a control type reads of its "CTPR" record.
uint32_t ControlParamSize(const char* type);
}  // namespace drb

// The index of one image: where each chunk's data lies and how many records
// it has. Pointers handed out point into the image, which outlives the index.
class CDrbFile
{
public:
    // Zeroes every field.
    void Clear();

    bool IsLoaded() const { return m_image != nullptr; }
    bool Has(DrbChunk chunk) const { return m_chunks[Index(chunk)].present; }
    // Data of the chunk, null when the file lacks it.
    const uint8_t* Base(DrbChunk chunk) const;
    uint32_t ChunkSize(DrbChunk chunk) const { return m_chunks[Index(chunk)].size; }
    // The chunk header's record count (0 for pools and missing chunks).
    uint32_t Count(DrbChunk chunk) const { return m_chunks[Index(chunk)].count; }
    // Stride of the "ANIM" records: 32, or 48 when the first carries a pivot.
    uint32_t AnimationStride() const { return m_animStride; }

    // Null when there is no such record (i compared unsigned).
    const uint8_t* TextureRecord(uint32_t i) const;
    const uint8_t* DialogRecord(uint32_t i) const;
    const uint8_t* AnimationRecord(uint32_t i) const;
    const uint8_t* ScheduleRecord(uint32_t i) const;

    // The record or pool bytes a reference field designates; null when the
    // file lacks the target chunk, the offset lies past its end (as a shape
    // or control whose type reads no parameters may have it), or a record
    // would not fit whole. The checks made when the image was indexed keep
    // every field the system reads in range; a reference that only some
    // readers take (a dialog's control, read by button-list dialogs) is
    // checked here alone, so those readers test for null and for Room.
    const uint8_t* Ref(const uint8_t* record, uint32_t field, DrbChunk target) const
    {
        const uint8_t* base = Base(target);
        const uint32_t offset = LoadLe32(record + field);
        const uint32_t size = ChunkSize(target), stride = DrbRecordSize(target);
        if (base == nullptr || offset > size || (stride != 0 && size - offset < stride))
            return nullptr;
        return base + offset;
    }
    const char* Name(const uint8_t* record, uint32_t field) const
    {
        return reinterpret_cast<const char*>(Ref(record, field, DrbChunk::Str));
    }
    // A string at a raw "STR" offset, null when the offset lies outside the
    // pool or the string runs off its end.
    const char* StringAt(uint32_t offset) const;
    // Bytes of the pool from p to its end; 0 when p is not inside it.
    uint32_t Room(DrbChunk pool, const uint8_t* p) const;
    // Index of a record of a record chunk, -1 when p is not one.
    int32_t RecordIndex(DrbChunk chunk, const uint8_t* p) const;

private:
    friend class CDrbChecker;
    static constexpr uint32_t Index(DrbChunk chunk) { return static_cast<uint32_t>(chunk); }

    struct Chunk
    {
        uint32_t offset = 0;  // of the data, from the image start
        uint32_t size = 0;
        uint32_t count = 0;
        bool present = false;
    };

    uint8_t* m_image = nullptr;
    uint32_t m_imageSize = 0;
    Chunk m_chunks[static_cast<uint32_t>(DrbChunk::Count)];
    uint32_t m_animStride = drb::kAnimSize;
    bool m_relocate = false;
};

// Checks the image and rebuilds the index from it: every chunk inside the
// image and 4-byte aligned, the walk ending at "END", every chunk after the
// chunks it points into and present once, every record inside its chunk,
// every reference the system reads inside its target, every string read
// terminated inside "STR", every key value as long as its track kind needs.
// Then clears the run-time slots of "DLGO" and "DLG" and marks the image
// "drb". False, with the index cleared and the image untouched, when any
// check fails or image is null. A relocated image is checked and walked the
// same way; no reference changes in either case.
bool RelocateDrb(CDrbFile& index, uint8_t* image, uint32_t size);
