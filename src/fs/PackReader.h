#pragma once

#include "foundation/memory/HeapIds.h"

#include <cstdint>

// A pack image: a 32-byte header (flags at 4, entry count at 16), then a table
// of 16-byte entries sorted by id, each a byte range of the image with an
// optional name. Little-endian.
constexpr uint32_t kPackHeaderSize = 32;
constexpr uint32_t kPackEntrySize = 16;
constexpr uint32_t kPackFlagsOffset = 4;
constexpr uint32_t kPackCountOffset = 16;
// Set when entries carry name offsets.
constexpr uint16_t kPackFlagNames = 0x800;

// One table entry as read from the image.
struct PackEntry
{
    uint16_t id = 0;
    uint16_t reserved = 0;
    uint32_t dataOffset = 0;  // from the image start; 0: no data
    uint32_t dataSize = 0;
    uint32_t nameOffset = 0;  // to a terminated name; 0: none (only with kPackFlagNames)
};

// Reads a pack image in place: entries by id (binary search), by name (first
// match, ASCII case folded) or by index, answering pointers into the image.
// Every open checks the whole table against the image size first, so no
// lookup can leave the image: a header shorter than 32 bytes, a table, data
// range or name offset past the end, or a name without a terminator before
// the end, is refused. Pointers answered live as long as the image.
class CPackReader
{
public:
    CPackReader() = default;
    CPackReader(const CPackReader&) = delete;
    CPackReader& operator=(const CPackReader&) = delete;
    ~CPackReader() { Release(); }

    // Releases, then views image (size bytes). With takeOwnership the image,
    // a block of heap heapId, is freed there by Release. False for a null or
    // malformed image: the reader is then empty and the image stays the
    // caller's.
    bool Open(const void* image, uint32_t size, bool takeOwnership, HeapId heapId);
    // Open without ownership (a nested pack inside another image, say).
    bool Attach(const void* image, uint32_t size) { return Open(image, size, false, kHeapNone); }
    bool OpenOwned(void* image, uint32_t size, HeapId heapId) { return Open(image, size, true, heapId); }
    // Reads the whole file into a new block of heap heapId and opens it with
    // ownership. False when nothing was read or the image is malformed (the
    // block is then freed).
    bool LoadFile(const char* path, HeapId heapId);
    // Frees an owned image to its heap and empties the reader.
    void Release();

    bool IsOpen() const { return m_image != nullptr; }
    const uint8_t* GetImage() const { return m_image; }
    uint32_t GetImageSize() const { return m_size; }
    uint16_t GetFlags() const { return m_flags; }
    bool HasNames() const { return (m_flags & kPackFlagNames) != 0; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_count); }

    // Index of the entry with that id, its copy in *out (may be null); -1 when
    // absent, when its data offset is 0, or for an id above 65535.
    int32_t FindById(uint32_t id, PackEntry* out) const;
    // The name of the entry with that id, or null.
    const char* GetNameById(uint32_t id) const;
    // Data of the first entry in table order whose name equals name (ASCII
    // case folded); null without names, without a match or when that entry
    // has no data.
    const uint8_t* FindDataByName(const char* name) const;
    // Size of that entry, -1 when there is none.
    int32_t FindSizeByName(const char* name) const;

    // By index; an index outside the table answers false, null or 0.
    bool GetEntry(int32_t index, PackEntry* out) const;
    const uint8_t* GetEntryData(int32_t index) const;
    int32_t GetEntrySize(int32_t index) const;
    const char* GetEntryName(int32_t index) const;
    // For an entry read from this image; null for null or a zero offset.
    const uint8_t* EntryData(const PackEntry* entry) const;
    const char* EntryName(const PackEntry* entry) const;

private:
    PackEntry ReadEntry(uint32_t index) const;
    int32_t FindIndexByName(const char* name) const;

    const uint8_t* m_image = nullptr;
    uint32_t m_size = 0;
    uint32_t m_count = 0;
    uint16_t m_flags = 0;
    void* m_ownedImage = nullptr;
    HeapId m_ownerHeapId = 0;
};

// ASCII case-insensitive equality (other bytes compared exactly); false when
// either is null.
bool PackNameEquals(const char* a, const char* b);
