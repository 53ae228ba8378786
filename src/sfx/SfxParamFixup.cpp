#include "sfx/SfxParamFixup.h"

#include "foundation/util/LittleEndian.h"

#include <cstdarg>
#include <cstdio>

namespace {

char s_error[160] = "";

bool Refuse(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_error, sizeof s_error, format, args);
    va_end(args);
    return false;
}

struct Links
{
    int16_t own;
    int16_t firstChild;
    int16_t nextSibling;
    bool made;  // the factory may make an element of it (not a root record)
};

// Follows the sibling chain from start; false when it comes back to a
// record it has passed.
bool ChainEnds(const Links* links, int32_t count, int32_t start)
{
    bool seen[kSfxMaxRecords] = {};
    for (int32_t r = start; r >= 0; r = links[r].nextSibling) {
        if (r >= count || seen[r])
            return false;
        seen[r] = true;
    }
    return true;
}

// Depth-first over "element e makes the elements of its child chain": false
// when an element is reached again below itself.
bool MakesNoLoop(const Links* links, int32_t count, int32_t e, uint8_t* state)
{
    if (state[e] == 2)
        return true;
    if (state[e] == 1)
        return false;
    state[e] = 1;
    for (int32_t r = links[e].firstChild; r >= 0; r = links[r].nextSibling) {
        const int32_t child = links[r].own;
        if (child >= 0 && links[child].made && !MakesNoLoop(links, count, child, state))
            return false;
    }
    state[e] = 2;
    return true;
}

// The record a link names, or -1 when it names none inside the table.
int16_t LinkOrNone(int16_t index, int32_t count) { return index >= 0 && index < count ? index : int16_t{-1}; }

}  // namespace

bool SfxParamFixup(const uint8_t* image, uint32_t size)
{
    s_error[0] = '\0';
    if (image == nullptr || size < 4)
        return Refuse("%u bytes, no record count", size);
    const int32_t count = static_cast<int32_t>(LoadLe32(image));
    if (count < 1 || count > kSfxMaxRecords)
        return Refuse("%d records (1 to %d)", count, kSfxMaxRecords);
    if (4 + 4 * uint64_t(count) > size)
        return Refuse("the table of %d records runs past the file's %u bytes", count, size);

    Links links[kSfxMaxRecords];
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t offset = LoadLe32(image + 4 + 4 * i);
        if (uint64_t{offset} + SfxRecord::kHeaderSize > size)
            return Refuse("record %d at %u lies past the file's %u bytes", i, offset, size);
        const SfxRecord record(image, size, offset);
        const SfxKindLayout* kind = FindSfxKindLayout(record.GetType());
        if (kind == nullptr)
            return Refuse("record %d: type code %d", i, record.GetType());
        if (i == 0 && kind->typeCode != kSfxTypeRoot)
            return Refuse("record 0: type code %d, not the root", record.GetType());
        if (record.GetVersion() != kind->version)
            return Refuse("record %d: version %u, type %d takes %u", i, record.GetVersion(), kind->typeCode,
                          kind->version);
        if (uint64_t{offset} + kind->size > size)
            return Refuse("record %d: its %u bytes at %u run past the file's %u", i, kind->size, offset, size);
        for (int32_t t = 0; t < kind->trackCount; ++t) {
            const bool u8 = (kind->u8Tracks >> t & 1) != 0;
            const SfxKeyTrack track(image, size, offset + kind->trackOffsets[t], u8);
            if (!track.IsValid())
                return Refuse("record %d: the track at %u has no keys or arrays past the file", i,
                              kind->trackOffsets[t]);
        }
        // A link past the table is loaded as it stands: the lookups give no
        // record for it, so the loop checks follow it as none. The root's own
        // first-child field is never read (its children start at record 1).
        const bool root = kind->typeCode == kSfxTypeRoot;
        links[i] = Links{LinkOrNone(record.GetOwnIndex(), count),
                         root ? int16_t{-1} : LinkOrNone(record.GetFirstChild(), count),
                         LinkOrNone(record.GetNextSibling(), count), !root};
    }

    if (count > 1 && !ChainEnds(links, count, 1))
        return Refuse("the sibling chain from record 1 loops");
    for (int32_t i = 0; i < count; ++i) {
        if (links[i].firstChild >= 0 && !ChainEnds(links, count, links[i].firstChild))
            return Refuse("record %d: its child chain loops", i);
    }
    uint8_t state[kSfxMaxRecords] = {};
    for (int32_t i = 0; i < count; ++i) {
        if (links[i].made && !MakesNoLoop(links, count, i, state))
            return Refuse("record %d: its children make it again", i);
    }
    return true;
}

const char* SfxParamFixupError() { return s_error; }

int32_t SfxParamRecordCount(const uint8_t* image, uint32_t size)
{
    if (image == nullptr || size < 4)
        return 0;
    const int32_t count = static_cast<int32_t>(LoadLe32(image));
    return count >= 1 && count <= kSfxMaxRecords && 4 + 4 * uint64_t(count) <= size ? count : 0;
}

SfxRecord SfxParamRecord(const uint8_t* image, uint32_t size, int32_t index)
{
    if (index < 0 || index >= SfxParamRecordCount(image, size))
        return SfxRecord();
    const uint32_t offset = LoadLe32(image + 4 + 4 * index);
    if (uint64_t{offset} + SfxRecord::kHeaderSize > size)
        return SfxRecord();
    return SfxRecord(image, size, offset);
}
