/*
 * Checks a TAE image once, then reads it in place through small view objects. Create runs
 * TaeChecker before it builds anything; FindAnimation then goes from the first section through its
 * id index to a record and returns a TaeEventList, which hands out TaeEvent views. The views
 * follow stored offsets with hardly a test of their own, so they rely on that check and on the
 * bytes staying unchanged. They own nothing: the image must outlive them.
 */
#include "graphics/TaeData.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kHeaderBlockOffset = 16;
constexpr uint32_t kSectionCountOffset = 20;
constexpr uint32_t kSectionsOffset = 24;
constexpr uint32_t kExtraTableOffset = 28;
constexpr uint32_t kVersionOffset = 32;
constexpr uint32_t kHeaderSize = 36;
constexpr uint32_t kSectionSize = 32;
constexpr uint32_t kRecordSize = 16;
constexpr uint32_t kGroupSize = 16;
constexpr uint32_t kEventDataSize = 28;
constexpr uint32_t kEventSize = 16;
constexpr uint32_t kEventGroupSize = 32;
constexpr uint32_t kExtraRecordSize = 16;
constexpr uint32_t kReferenceRecordSize = 9;

// Offsets count from the image's first byte, not from the field that stores them.
uint32_t At(const uint8_t* image, uint32_t offset) { return LoadLe32(image + offset); }
float FloatAt(const uint8_t* image, uint32_t offset) { return std::bit_cast<float>(LoadLe32(image + offset)); }

// Walks the image from the header down and returns the first reason to refuse it, or null. A table
// is shown to lie inside the image before its entries are read, so the order of the tests matters.
class TaeChecker
{
public:
    TaeChecker(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}

    // Compares by subtraction so that no sum can wrap. In an image of 100 bytes, offset 96 with 4
    // bytes passes and with 5 fails. The first test must stay first, or m_size - offset could
    // wrap.
    bool Holds(uint64_t offset, uint64_t bytes) const { return offset <= m_size && bytes <= m_size - offset; }
    // A nonzero offset field must name bytes inside the image.
    bool Target(uint32_t field, uint64_t bytes) const
    {
        // The field itself is read untested, so the caller must have shown that it lies in the
        // image. With bytes 0 the target may even be the very end of the image.
        const uint32_t to = At(m_data, field);
        return to == 0 || Holds(to, bytes);
    }

    const char* Check() const
    {
        if (!Holds(0, kHeaderSize))
            return "header past the image";
        if (At(m_data, kVersionOffset) != CTaeData::kVersion)
            return "version is not 3";
        if (!Target(kHeaderBlockOffset, 0))
            return "header block past the image";
        const uint32_t sections = At(m_data, kSectionsOffset);
        const uint32_t count = At(m_data, kSectionCountOffset);
        // The product needs 64 bits: 0x08000000 sections of 32 bytes would wrap to 0 in 32 bits
        // and pass.
        if (count > 0 && (sections == 0 || !Holds(sections, uint64_t{count} * kSectionSize)))
            return "sections past the image";
        for (uint32_t s = 0; s < count; ++s)
            if (const char* why = CheckSection(sections + s * kSectionSize))
                return why;
        return CheckExtraTable();
    }

private:
    const char* CheckSection(uint32_t section) const
    {
        const uint32_t recordCount = At(m_data, section + 4);
        const uint32_t records = At(m_data, section + 8);
        if (recordCount > 0 && (records == 0 || !Holds(records, uint64_t{recordCount} * kRecordSize)))
            return "animation records past the image";
        for (uint32_t r = 0; r < recordCount; ++r) {
            // A record without event data is valid; FindAnimation answers it with an empty list.
            const uint32_t eventData = At(m_data, records + r * kRecordSize + 4);
            if (eventData != 0)
                if (const char* why = CheckEventData(eventData))
                    return why;
        }
        // The section's own record table goes along, because the id groups must point into that
        // table and no other.
        if (const char* why = CheckIdIndex(At(m_data, section + 12), records, recordCount))
            return why;
        if (!Target(section + 16, 8))
            return "section block past the image";
        const uint32_t block = At(m_data, section + 16);
        // Without the test for 0, block + 4 would name a field of the file header.
        if (block != 0 && !Target(block + 4, 0))
            return "section block offset past the image";
        return nullptr;
    }

    // The index holds a group count and a table offset. A group holds its first id, its last id
    // and the offset of the record for the first id; the following ids use the following records.
    const char* CheckIdIndex(uint32_t index, uint32_t records, uint32_t recordCount) const
    {
        if (index == 0)
            return nullptr;
        if (!Holds(index, 8))
            return "id index past the image";
        const uint32_t groupCount = At(m_data, index);
        const uint32_t groups = At(m_data, index + 4);
        if (groupCount > 0 && (groups == 0 || !Holds(groups, uint64_t{groupCount} * kGroupSize)))
            return "id groups past the image";
        for (uint32_t g = 0; g < groupCount; ++g) {
            const uint32_t group = groups + g * kGroupSize;
            const uint32_t first = At(m_data, group);
            const uint32_t last = At(m_data, group + 4);
            if (last < first)
                return "id group ends before it starts";
            const uint32_t record = At(m_data, group + 8);
            // The record must start on a 16-byte step of the table: with records at 100, 132 is
            // record 2 and 130 is refused.
            if (record < records || (record - records) % kRecordSize != 0)
                return "id group names no record of its section";
            const uint64_t firstIndex = (record - records) / kRecordSize;
            // Ids 10 to 12 starting at record 2 need records 2, 3 and 4, so a count of 5 passes
            // and 4 fails. FindAnimation relies on this when it steps to a record.
            if (firstIndex + (uint64_t{last} - first) >= recordCount)
                return "id group names records past its section's count";
        }
        return nullptr;
    }

    // Covers the event table, the event groups and the motion reference of one animation. Counts
    // of 0 are accepted with any table offset, as no entry is then read.
    const char* CheckEventData(uint32_t data) const
    {
        if (!Holds(data, kEventDataSize))
            return "event data past the image";
        const uint32_t eventCount = At(m_data, data);
        const uint32_t events = At(m_data, data + 4);
        if (eventCount > 0 && (events == 0 || !Holds(events, uint64_t{eventCount} * kEventSize)))
            return "events past the image";
        for (uint32_t e = 0; e < eventCount; ++e) {
            const uint32_t event = events + e * kEventSize;
            // Start and end are stored as offsets to floats. Neither may be 0, since GetStart and
            // GetEnd follow them without a test; a missing parameter block is allowed because its
            // readers test for it.
            if (At(m_data, event) == 0 || At(m_data, event + 4) == 0 || !Target(event, 4) || !Target(event + 4, 4))
                return "event time past the image";
            if (!Target(event + 8, 8))
                return "event parameters past the image";
            const uint32_t params = At(m_data, event + 8);
            // The length of the type's parameters isn't known here, so just their start is
            // checked. Readers bound the rest with GetParamBytes.
            if (params != 0 && !Target(params + 4, 0))
                return "event parameters past the image";
        }
        const uint32_t groupCount = At(m_data, data + 8);
        const uint32_t groups = At(m_data, data + 12);
        if (groupCount > 0 && (groups == 0 || !Holds(groups, uint64_t{groupCount} * kEventGroupSize)))
            return "event groups past the image";
        for (uint32_t g = 0; g < groupCount; ++g) {
            const uint32_t group = groups + g * kEventGroupSize;
            const uint32_t count = At(m_data, group);
            if (!Target(group + 4, uint64_t{count} * 4))
                return "event group past the image";
            const uint32_t list = At(m_data, group + 4);
            // Target accepts a list offset of 0 even with a nonzero count, so the loop must skip
            // it or it would read the file header as entries.
            for (uint32_t i = 0; list != 0 && i < count; ++i)
                if (!Target(list + 4 * i, 0))
                    return "event group entry past the image";
            if (!Target(group + 8, 8))
                return "event group block past the image";
        }
        if (!Target(data + 20, 0))
            return "event data offset past the image";
        if (!Target(data + 24, 8))
            return "motion reference past the image";
        const uint32_t reference = At(m_data, data + 24);
        // GetSourceMotion reads the id at byte 4 and the enable byte at 8, which makes 9 bytes the
        // least the record can have.
        if (reference != 0 && !Target(reference + 4, kReferenceRecordSize))
            return "motion reference record past the image";
        return nullptr;
    }

    const char* CheckExtraTable() const
    {
        if (!Target(kExtraTableOffset, 8))
            return "extra table past the image";
        const uint32_t table = At(m_data, kExtraTableOffset);
        if (table == 0)
            return nullptr;
        const uint32_t count = At(m_data, table);
        const uint32_t records = At(m_data, table + 4);
        if (count > 0 && (records == 0 || !Holds(records, uint64_t{count} * kExtraRecordSize)))
            return "extra records past the image";
        for (uint32_t i = 0; i < count; ++i)
            if (!Target(records + i * kExtraRecordSize + 8, 0))
                return "extra record offset past the image";
        return nullptr;
    }

    const uint8_t* m_data;
    uint32_t m_size;
};

}  // namespace

// Takes two steps: the event gives the offset of the time, and the float is read from there.
float TaeEvent::GetStart() const { return FloatAt(m_image, At(m_image, m_offset)); }
float TaeEvent::GetEnd() const { return FloatAt(m_image, At(m_image, m_offset + 4)); }

int32_t TaeEvent::GetType() const
{
    const uint32_t params = At(m_image, m_offset + 8);
    return params != 0 ? static_cast<int32_t>(At(m_image, params)) : -1;
}

const uint8_t* TaeEvent::GetParams() const
{
    const uint32_t params = At(m_image, m_offset + 8);
    if (params == 0)
        return nullptr;
    // The block is a type followed by an offset to that type's parameters, so a type can exist
    // with no parameters.
    const uint32_t typeParams = At(m_image, params + 4);
    return typeParams != 0 ? m_image + typeParams : nullptr;
}

uint32_t TaeEvent::GetParamBytes() const
{
    const uint8_t* params = GetParams();
    if (params == nullptr || m_size == 0)
        return 0;
    // An upper limit, not the block's length: parameters at 960 in an image of 1000 bytes give 40.
    const auto offset = static_cast<uint32_t>(params - m_image);
    return offset < m_size ? m_size - offset : 0;
}

int32_t TaeEventList::GetCount() const { return m_image != nullptr ? static_cast<int32_t>(At(m_image, m_offset)) : 0; }

bool TaeEventList::GetEvent(int32_t index, TaeEvent* event) const
{
    // Covers the empty list as well, whose count is 0, so the null image is not read below.
    if (index < 0 || index >= GetCount())
        return false;
    *event = TaeEvent(m_image, At(m_image, m_offset + 4) + static_cast<uint32_t>(index) * kEventSize, m_size);
    return true;
}

// Leaves *sourceId as it was when the answer is false.
bool TaeEventList::GetSourceMotion(int32_t* sourceId) const
{
    if (m_image == nullptr)
        return false;
    const uint32_t reference = At(m_image, m_offset + 24);
    if (reference == 0 || At(m_image, reference) != 0)
        return false;
    const uint32_t record = At(m_image, reference + 4);
    if (record == 0 || m_image[record + 8] == 0)
        return false;
    *sourceId = static_cast<int32_t>(At(m_image, record + 4));
    return true;
}

const char* CTaeData::Check(const uint8_t* data, uint32_t size)
{
    if (data == nullptr)
        return "no image";
    return TaeChecker(data, size).Check();
}

// Tests the length and the version field alone; a true answer doesn't mean that Check would accept
// the image.
bool CTaeData::IsVersion(const void* data, int32_t size, uint32_t value)
{
    return data != nullptr && size >= static_cast<int32_t>(kHeaderSize) &&
           At(static_cast<const uint8_t*>(data), kVersionOffset) == value;
}

CTaeData* CTaeData::Create(const void* data, int32_t size, CHeap* heap, bool copy)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The size is tested while still signed, so a negative one can't turn into a huge unsigned
    // length.
    const char* why = size > 0 ? Check(bytes, static_cast<uint32_t>(size)) : "empty image";
    if (why != nullptr) {
        std::fprintf(stderr, "tae: image refused: %s\n", why);
        return nullptr;
    }
    // Without copy the object reads the caller's buffer, which must then stay alive as long as the
    // object and its views.
    void* owned = nullptr;
    if (copy) {
        owned = AllocFromHeap(static_cast<uint32_t>(size), heap);
        if (owned == nullptr) {
            std::fprintf(stderr, "tae: no room for a copy of %d bytes\n", size);
            return nullptr;
        }
        std::memcpy(owned, data, static_cast<size_t>(size));
        // From here on the object reads its own copy, so the caller's buffer is no longer needed.
        bytes = static_cast<const uint8_t*>(owned);
    }
    void* block = AllocFromHeap(sizeof(CTaeData), heap);
    if (block == nullptr) {
        // No object exists yet whose destructor would free the copy.
        FreeToOwnerHeap(owned);
        std::fprintf(stderr, "tae: no room for the event data\n");
        return nullptr;
    }
    // The object is built inside a heap block. Its destructor frees the image copy but not this
    // block.
    return ::new (block) CTaeData(bytes, static_cast<uint32_t>(size), owned);
}

CTaeData::~CTaeData() { FreeToOwnerHeap(m_copy); }

// Searches the groups in order and takes the first whose range holds the id. With a group of ids
// 100 to 105, id 103 uses the record 3 * 16 = 48 bytes after the group's first.
TaeEventList CTaeData::FindAnimation(int32_t animationId) const
{
    // A negative id must go before the unsigned compare, where -1 would become 0xFFFFFFFF.
    if (m_data == nullptr || At(m_data, kSectionCountOffset) == 0 || animationId < 0)
        return {};
    const uint32_t section = At(m_data, kSectionsOffset);
    const uint32_t index = At(m_data, section + 12);
    if (index == 0)
        return {};
    const uint32_t groupCount = At(m_data, index);
    const uint32_t groups = At(m_data, index + 4);
    const uint32_t id = static_cast<uint32_t>(animationId);
    for (uint32_t g = 0; g < groupCount; ++g) {
        const uint32_t group = groups + g * kGroupSize;
        if (At(m_data, group) > id || id > At(m_data, group + 4))
            continue;
        // Checked at Create: the group's records lie inside its section's.
        const uint32_t record = At(m_data, group + 8) + (id - At(m_data, group)) * kRecordSize;
        const uint32_t eventData = At(m_data, record + 4);
        return eventData != 0 ? TaeEventList(m_data, eventData, m_size) : TaeEventList{};
    }
    return {};
}
