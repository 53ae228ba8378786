/*
 * Finds and decodes the entries of a talk script image: a header, then entries that are each a
 * chain of typed sub-records. An image must pass one full check before it is taken, and the later
 * walks rely on its sizes without checking again. A compressed script keeps just its packed bytes
 * until Acquire, so reads fail before that and after the last Release. Lookups use a bucket index,
 * the last hit and one decoded entry, which are all dropped together with the image.
 */
#include "field/TalkScript.h"

#include "foundation/util/LittleEndian.h"
#include "fs/FileSync.h"
#include "resource/PackedFile.h"

namespace {

constexpr uint32_t kFirstEntryOffset = 4;
constexpr uint32_t kTalkFileOffset = 12;
constexpr uint32_t kEntryCountOffset = 16;

// A sub-record starts with its 16-bit kind. In a head the next 16 bits are the size of the whole
// entry, in a choice list they are the number of rows.
enum SubRecordKind : int32_t {
    kKindHead = 1,
    kKindAction = 2,
    kKindExtra = 3,
    kKindChoices = 4,
};

int32_t I32(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }
// The cast to int16_t keeps the sign, so a stored 0xFFFF reads as -1 and a bad row count can be
// told from a large one.
int32_t I16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }

// Byte length of the sub-record at p (4 bytes readable), 0 for an unknown
// kind or a negative row count.
uint32_t SubRecordLength(const uint8_t* p)
{
    switch (I16(p)) {
    case kKindHead:
        return CTalkScript::kHeadSize;
    case kKindAction:
    case kKindExtra:
        return CTalkScript::kValueSize;
    case kKindChoices: {
        const int32_t count = I16(p + 2);
        return count < 0 ? 0 : 4 + CTalkScript::kChoiceRowSize * static_cast<uint32_t>(count);
    }
    default:
        return 0;
    }
}

}  // namespace

CTalkScript::CTalkScript(CHeap* heap) : m_buffer(heap) {}

CTalkScript::~CTalkScript() { Reset(); }

bool CTalkScript::IsWellFormed(const uint8_t* image, uint32_t size)
{
    // The header must fit before any of its fields is read.
    if (image == nullptr || size < kHeaderSize)
        return false;
    const uint32_t count = LoadLe32(image + kEntryCountOffset);
    uint32_t offset = LoadLe32(image + kFirstEntryOffset);
    if (offset > size)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // Sizes are compared as bytes left, since adding to the offset could wrap around. With
        // size 100 and offset 60, an entry that claims 50 bytes is refused because 40 are left.
        // The offset never passes the size, so the subtraction cannot go below zero.
        if (size - offset < kHeadSize || I16(image + offset) != kKindHead)
            return false;
        const uint32_t entrySize = LoadLe16(image + offset + 2);
        if (entrySize < kHeadSize || entrySize > size - offset)
            return false;
        const uint32_t end = offset + entrySize;
        for (uint32_t p = offset + kHeadSize; p < end;) {
            // SubRecordLength reads four bytes, so that many must be left in the entry.
            if (end - p < 4)
                return false;
            const uint32_t length = SubRecordLength(image + p);
            // A zero length would keep this walk, and the later ones, at the same place for ever.
            // The sub-records must fill the entry exactly.
            if (length == 0 || length > end - p)
                return false;
            p += length;
        }
        offset = end;
    }
    return true;
}

bool CTalkScript::SetData(const uint8_t* image, uint32_t size)
{
    if (!IsWellFormed(image, size))
        return false;
    // Nothing is changed until the check has passed. The image is not copied, so it must stay in
    // place until ForgetData.
    m_data = image;
    m_size = size;
    m_firstEntry = LoadLe32(image + kFirstEntryOffset);
    m_entryCount = LoadLe32(image + kEntryCountOffset);
    m_talkFile = I32(image + kTalkFileOffset);
    // Comes last because it walks the entries through the fields set above.
    BuildIndex();
    return true;
}

// Clears what was derived from the image along with the pointer, since old offsets would be wrong
// for the next one. It frees nothing: the buffer and the cached copy are left to the callers.
void CTalkScript::ForgetData()
{
    m_data = nullptr;
    m_size = 0;
    m_firstEntry = 0;
    m_entryCount = 0;
    m_talkFile = -1;
    m_currentValid = 0;
    m_current = CTalkEntryRecord{};
    for (Bucket& bucket : m_buckets)
        bucket = Bucket{};
    m_lastHitOffset = 0;
    m_lastHitId = -1;
    m_lastHitValid = 0;
}

bool CTalkScript::LoadPlain(const char* path)
{
    if (m_data != nullptr || m_buffer.GetData() != nullptr)
        return false;
    const int32_t size = LoadFileSync(m_buffer, path, true);
    if (size <= 0 || m_buffer.GetData() == nullptr ||
        !SetData(static_cast<const uint8_t*>(m_buffer.GetData()), m_buffer.GetSize())) {
        // The buffer is emptied again so that a failed load does not block a later one through the
        // check at the top.
        m_buffer.Release();
        return false;
    }
    return true;
}

bool CTalkScript::LoadCompressed(const char* path)
{
    // The buffer receives the packed bytes and m_data stays null. The image is checked on Acquire,
    // so success here does not yet mean that the script is well formed.
    if (m_data != nullptr || m_buffer.GetData() != nullptr || !LoadPackedFile(m_buffer, path, false))
        return false;
    m_compressed = 1;
    return true;
}

bool CTalkScript::Attach(const void* image, uint32_t size)
{
    if (m_data != nullptr || m_buffer.GetData() != nullptr)
        return false;
    // m_buffer stays empty, so Reset forgets the image but leaves its memory to the caller.
    return SetData(static_cast<const uint8_t*>(image), size);
}

void CTalkScript::Acquire()
{
    // A plain or attached script stays readable from loading to Reset and needs no use count.
    if (m_compressed == 0)
        return;
    // The callback passes the unpacked image through SetData, which checks it and rebuilds the
    // index.
    AcquirePackedCopy(m_buffer, this, &m_cachedCopy,
                      [this](const uint8_t* image, uint32_t size) { return SetData(image, size); });
}

void CTalkScript::Release()
{
    if (m_compressed == 0 || m_cachedCopy == nullptr)
        return;
    // The last use packs the script, though the cache may keep the copy for
    // the next Acquire.
    if (ReleasePackedCopy(m_cachedCopy).held <= 1) {
        m_cachedCopy = nullptr;
        ForgetData();
    }
}

void CTalkScript::OnCacheDrop()
{
    // With two or more references the copy is still in use and the script keeps reading from it.
    // Below that, the pointers into the copy must go before its memory does.
    if (m_cachedCopy != nullptr && m_cachedCopy->GetRefCount() < 2) {
        m_cachedCopy = nullptr;
        ForgetData();
    }
}

void CTalkScript::Reset()
{
    // Pointers are dropped before the memory behind them. The cached copy is removed while
    // m_buffer still holds its packed data, as the removal is given that buffer.
    ForgetData();
    if (m_compressed != 0) {
        RemovePackedCopy(m_buffer, m_cachedCopy);
        m_cachedCopy = nullptr;
        m_compressed = 0;
    }
    m_buffer.Release();
}

int32_t CTalkScript::EntryIdAt(uint32_t offset) const { return I32(m_data + offset + 8); }

uint32_t CTalkScript::EntrySizeAt(uint32_t offset) const { return LoadLe16(m_data + offset + 2); }

void CTalkScript::BuildIndex()
{
    for (Bucket& bucket : m_buckets)
        bucket = Bucket{};
    if (m_data == nullptr || m_entryCount == 0)
        return;
    // Bucket k points at the first entry whose id reaches k spans. With a span S and ids 0, S+5
    // and 3S, buckets 0, 1 and 3 are set and bucket 2 stays unset. This expects rising ids, and
    // FindEntry makes up for entries out of order.
    m_buckets[0] = Bucket{m_firstEntry, 0};
    int32_t limit = kBucketSpan;
    int32_t k = 1;
    uint32_t offset = m_firstEntry;
    for (uint32_t i = 0; i < m_entryCount; ++i) {
        const int32_t id = EntryIdAt(offset);
        if (id >= limit) {
            limit += kBucketSpan;
            while (id >= limit && k <= kBucketCount - 1) {
                limit += kBucketSpan;
                ++k;
            }
            // Ids beyond the last bucket's range share that bucket, so the walk can stop once it
            // has a start.
            if (k > kBucketCount - 1) {
                if (m_buckets[kBucketCount - 1].index < 0)
                    m_buckets[kBucketCount - 1] = Bucket{offset, static_cast<int32_t>(i)};
                break;
            }
            m_buckets[k] = Bucket{offset, static_cast<int32_t>(i)};
            ++k;
        }
        offset += EntrySizeAt(offset);
    }
}

const uint8_t* CTalkScript::FindEntry(int32_t id, bool useBuckets)
{
    if (m_data == nullptr)
        return nullptr;
    // Repeated queries for one entry, such as its count and then each choice row, skip the search.
    if (m_lastHitValid != 0 && id == m_lastHitId)
        return m_data + m_lastHitOffset;
    for (;;) {
        uint32_t offset = m_firstEntry;
        uint32_t index = 0;
        if (useBuckets && id >= 0) {
            // Ids above 9999 start at the last bucket. A negative id, or one whose bucket is
            // unset, is searched from the first entry.
            const int32_t b = id > 9999 ? kBucketCount - 1 : id / kBucketSpan;
            if (m_buckets[b].index >= 0) {
                offset = m_buckets[b].offset;
                index = static_cast<uint32_t>(m_buckets[b].index);
            }
        }
        const bool fromFirst = index == 0;
        // Every entry below the count was checked on load.
        for (; index < m_entryCount; ++index) {
            if (EntryIdAt(offset) == id) {
                m_lastHitOffset = offset;
                m_lastHitId = id;
                m_lastHitValid = 1;
                return m_data + offset;
            }
            offset += EntrySizeAt(offset);
        }
        // A walk from the first entry has already seen them all.
        if (!useBuckets || fromFirst)
            return nullptr;
        // The walk began in the middle, so an entry stored out of order may lie before it. One
        // more pass from the start settles it.
        useBuckets = false;
    }
}

uint32_t CTalkScript::FindSubRecord(uint32_t entry, int32_t kind) const
{
    const uint32_t end = entry + EntrySizeAt(entry);
    for (uint32_t p = entry; p < end; p += SubRecordLength(m_data + p)) {
        if (I16(m_data + p) == kind)
            return p;
    }
    // 0 can stand for none when choices are looked up, because a choice list comes after the
    // entry's head and so never sits at offset 0.
    return 0;
}

bool CTalkScript::ReadEntry(CTalkEntryRecord* out, int32_t id)
{
    if (m_data == nullptr)
        return false;
    // The last decoded entry is kept, so asking for the same id again does not parse it a second
    // time.
    if (m_currentValid == 0 || id != m_current.entryId) {
        const uint8_t* found = FindEntry(id, true);
        if (found == nullptr)
            return false;
        const uint32_t entry = static_cast<uint32_t>(found - m_data);
        // Starts from the defaults, so an entry without an action or extra sub-record does not
        // inherit the values of the one read before.
        CTalkEntryRecord record;
        record.talkFile = m_talkFile;
        const uint32_t end = entry + EntrySizeAt(entry);
        for (uint32_t p = entry; p < end; p += SubRecordLength(m_data + p)) {
            const uint8_t* sub = m_data + p;
            switch (I16(sub)) {
            case kKindHead:
                record.nextId = I32(sub + 4);
                record.entryId = I32(sub + 8);
                record.emotionId = I32(sub + 12);
                break;
            case kKindAction:
                record.actionId = I32(sub + 4);
                break;
            case kKindExtra:
                record.extraValue = I32(sub + 4);
                break;
            default:
                break;
            }
        }
        m_current = record;
        m_currentValid = 1;
        ++m_parseCount;
    }
    // A null out is allowed: the entry is still decoded and kept, and the result tells whether it
    // exists.
    if (out != nullptr)
        *out = m_current;
    return true;
}

int32_t CTalkScript::GetChoiceCount(int32_t id)
{
    const uint8_t* found = FindEntry(id, true);
    if (found == nullptr)
        return 0;
    const uint32_t choices = FindSubRecord(static_cast<uint32_t>(found - m_data), kKindChoices);
    // An entry without a list and an unknown id both give 0. Negative counts were refused when the
    // image was checked.
    return choices == 0 ? 0 : I16(m_data + choices + 2);
}

const CTalkChoiceRow* CTalkScript::GetChoice(int32_t id, int32_t row)
{
    const uint8_t* found = FindEntry(id, true);
    if (found == nullptr || row < 0)
        return nullptr;
    const uint32_t choices = FindSubRecord(static_cast<uint32_t>(found - m_data), kKindChoices);
    if (choices == 0 || row >= I16(m_data + choices + 2))
        return nullptr;
    // The rows follow the four bytes of kind and count.
    const uint8_t* p = m_data + choices + 4 + kChoiceRowSize * static_cast<uint32_t>(row);
    m_row.textId = I32(p);
    m_row.nextId = I32(p + 4);
    m_row.actionId = I32(p + 8);
    // Points at a member that the next successful call overwrites, so a caller that compares two
    // rows must copy the first.
    return &m_row;
}
