/*
 * Checks an MQB image from header to string table, makes a one-time pass of byte-order and sign
 * changes where the header or version asks for it, and then hands out views that point straight
 * into the image. The image is a chain of variable-length records, so the start of a resource, cut
 * or track is found by stepping over what precedes it. The parameter and track walks lean on the
 * constructor's check and do not repeat its bounds tests. Where the heap has room, pointer tables
 * replace these walks for newer versions; a missing table makes access slower, not impossible.
 */
#include "graphics/MqbReader.h"

#include "foundation/memory/Heap.h"
#include "foundation/util/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace mqb;

namespace {

// Goes through an integer and memcpy because p may be unaligned and reading it through a float
// pointer would break the aliasing rules.
float LoadFloat(const uint8_t* p)
{
    uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// For these two types the value word is a byte count, and that many bytes follow the record; for
// other types it is the value itself.
bool HasParamData(int32_t type) { return type == kParamText || type == kParamBlock; }

// The full step from one parameter to the next. The sum is 32-bit and the record is not
// bounds-checked here, so param must lie in an image whose parameters have been checked.
uint32_t ParamSize(const uint8_t* param)
{
    uint32_t size = kParamSize;
    if (HasParamData(int32_t(LoadLe32(param + kParamType))))
        size += LoadLe32(param + kParamValue);
    return size;
}

// Exchanges the two bytes of each 16-bit unit in place. An odd last byte stays put: with 5 bytes,
// pairs 0-1 and 2-3 are exchanged and byte 4 is left. A second call on the same bytes undoes the
// first.
void SwapUnits(uint8_t* p, uint32_t bytes)
{
    for (uint32_t i = 0; i + 1 < bytes; i += 2)
        std::swap(p[i], p[i + 1]);
}

// The top byte of a little-endian float carries the sign bit: 00 00 80 3F (1.0) becomes 00 00 80
// BF (-1.0).
void NegateFloat(uint8_t* p) { p[3] ^= 0x80; }

// The one pass over an image that every later access relies on: each record,
// count and offset is checked against the image before it is followed.
// Given a writable image it also makes the reader's changes on the way
// (names and texts of the other string order put right, old rotations
// negated), still checking every read: records may overlap, so a change can
// alter what a later step reads, and the caller checks the result again.
class CImageCheck
{
public:
    // scratch (may be null) holds a cut's track offsets while its actor
    // bindings are checked; without it each binding entry is looked for by
    // walking the cut's tracks.
    CImageCheck(const uint8_t* image, uint32_t size, CHeap* scratch) : m_image(image), m_size(size), m_scratch(scratch)
    {
    }
    // The changing variant: m_write aliases m_image, so later reads in the same pass see what was
    // written.
    CImageCheck(uint8_t* image, uint32_t size, CHeap* scratch, bool swapNames, bool negateOld)
        : m_image(image), m_size(size), m_scratch(scratch), m_write(image), m_swap(swapNames), m_negate(negateOld)
    {
    }
    // Run returns early on an error, possibly in the middle of a cut, so the offset buffer is
    // released here.
    ~CImageCheck() { FreeOffsets(); }
    CImageCheck(const CImageCheck&) = delete;
    CImageCheck& operator=(const CImageCheck&) = delete;

    // Returns null when the image passes, otherwise a literal saying what failed first. The
    // records are walked in storage order: scene, its parameters, resources, then cuts, each
    // starting where the one before ended.
    const char* Run()
    {
        if (m_image == nullptr || m_size < kHeaderSize)
            return "image shorter than its header";
        if (std::memcmp(m_image, kMagic, 4) != 0)
            return "not an MQB image";
        m_version = U32(kHeaderVersion);
        if (m_version <= kOldestRefusedVersion)
            return "version 110 or below";
        // The position is kept in 64 bits so that adding record sizes to a 32-bit offset cannot
        // wrap back into the image.
        uint64_t at = U32(kHeaderSceneOffset);
        if (!Fits(at, kSceneSize))
            return "scene record past the image";
        if (!Named(at))
            return "scene name without terminator";
        // The terminator is looked for before the exchange, on the bytes as stored. The exchange
        // may move it within the name field; the caller's second check looks at the result.
        Swap(at);
        int32_t resources = I32(at + kSceneResourceCount), cuts = I32(at + kSceneCutCount),
                params = I32(at + kSceneParamCount);
        if (resources < 0 || cuts < 0 || params < 0)
            return "negative scene count";
        at += kSceneSize;
        if (const char* why = Params(&at, params))
            return why;
        for (int32_t i = 0; i < resources; ++i) {
            if (!Fits(at, kResourceSize))
                return "resource past the image";
            if (!Named(at))
                return "resource name without terminator";
            Swap(at);
            int32_t count = I32(at + kResourceParamCount);
            if (count < 0)
                return "negative resource parameter count";
            at += kResourceSize;
            if (const char* why = Params(&at, count))
                return why;
        }
        for (int32_t i = 0; i < cuts; ++i) {
            if (const char* why = Cut(&at))
                return why;
        }
        // Older versions have no string table, so the header word for it is not followed. The
        // table has one entry per resource, hence the count passed on.
        if (m_version >= kStringTableVersion)
            return Strings(resources);
        return nullptr;
    }

private:
    uint32_t U32(uint64_t at) const { return LoadLe32(m_image + at); }
    int32_t I32(uint64_t at) const { return int32_t(LoadLe32(m_image + at)); }
    // Compares with the room left instead of adding, so a huge length cannot wrap. With a size of
    // 100, 20 bytes at 90 fail because 20 > 10, while 0 bytes at 100 fit.
    bool Fits(uint64_t at, uint64_t bytes) const { return at <= m_size && bytes <= m_size - at; }
    // The search stops at the end of the name field, which the caller must have shown to be inside
    // the image. This is what lets names be used later as C strings.
    bool Named(uint64_t at) const { return std::memchr(m_image + at, 0, kNameSize) != nullptr; }
    void Swap(uint64_t at) const
    {
        if (m_swap)
            SwapUnits(m_write + at, kNameSize);
    }

    // Checks count parameters and moves *at behind the last one. The fixed record must fit before
    // its type and length are read; the whole of it, data included, must fit before the step to
    // the next.
    const char* Params(uint64_t* at, int32_t count) const
    {
        if (count < 0)
            return "negative parameter count";
        for (int32_t i = 0; i < count; ++i) {
            if (!Fits(*at, kParamSize))
                return "parameter past the image";
            if (!Named(*at))
                return "parameter name without terminator";
            Swap(*at);
            uint64_t size = kParamSize;
            if (HasParamData(I32(*at + kParamType)))
                size += U32(*at + kParamValue);
            if (!Fits(*at, size))
                return "parameter data past the image";
            // Texts are 16-bit strings and change order with the names; the data of a block
            // parameter is left as it is.
            if (m_swap && I32(*at + kParamType) == kParamText)
                SwapUnits(m_write + *at + kParamSize, uint32_t(size - kParamSize));
            *at += size;
        }
        return nullptr;
    }

    // A zero 16-bit unit at or after at, inside the image.
    bool Terminated16(uint64_t at) const
    {
        // Moves in whole units from at, so two zero bytes that straddle units do not count: 41 00
        // 00 42 has no terminator, 41 42 00 00 has one.
        for (; Fits(at, 2); at += 2) {
            if (m_image[at] == 0 && m_image[at + 1] == 0)
                return true;
        }
        return false;
    }

    // Checks the cut record, its parameters, its tracks and then its actor bindings, leaving *at
    // on the next cut. The bindings come last because they refer to the tracks just walked.
    const char* Cut(uint64_t* at)
    {
        if (!Fits(*at, kCutSize))
            return "cut past the image";
        if (!Named(*at))
            return "cut name without terminator";
        Swap(*at);
        // *at moves on with the walk, while the bindings are read from the cut's own record at the
        // end.
        const uint64_t cut = *at;
        int32_t tracks = I32(cut + kCutTrackCount), params = I32(cut + kCutParamCount);
        if (tracks < 0)
            return "negative track count";
        *at += kCutSize;
        if (const char* why = Params(at, params))
            return why;
        // Each track takes at least its record: the count is bounded by the
        // bytes before any table of offsets is made for it.
        if (uint64_t(tracks) * kTrackSize > m_size - *at)
            return "tracks past the image";
        // The buffer belongs to the previous cut and may be too short for this one.
        FreeOffsets();
        if (m_scratch != nullptr && tracks > 0)
            m_offsets = static_cast<uint32_t*>(m_scratch->Alloc(uint32_t(tracks) * 4));
        // Start and count are kept even when there is a buffer, as IsTrack needs the start to
        // search without one and the count in both cases.
        m_firstTrack = *at;
        m_trackCount = tracks;
        for (int32_t t = 0; t < tracks; ++t) {
            if (!Fits(*at, kTrackSize))
                return "track past the image";
            // Tracks are met front to back, so the offsets come out ascending, which the binary
            // search in IsTrack depends on.
            if (m_offsets != nullptr)
                m_offsets[t] = uint32_t(*at);
            int32_t count = I32(*at + kTrackParamCount);
            *at += kTrackSize;
            if (const char* why = Params(at, count))
                return why;
            // The layout function bounds the data block against the bytes left and yields its
            // size, the only way to know where the next track begins.
            MqbTrackData data;
            if (!LayoutMqbTrackData(m_image + *at, m_size - *at, m_version, &data))
                return "track data past the image";
            // Applies to tracks that carry target keys, and to their transform keys, not the
            // target keys themselves. The first rotation float changes sign together with its In
            // and Out counterparts, so value and curve shape stay consistent.
            if (m_negate && (data.flags & kFlagTargetKeys) != 0) {
                for (uint32_t k = 0; k < data.transformCount; ++k) {
                    uint8_t* key = m_write + *at + data.transforms + uint64_t(k) * data.keySize;
                    NegateFloat(key + kKeyRotation);
                    NegateFloat(key + kKeyRotationIn);
                    NegateFloat(key + kKeyRotationOut);
                }
            }
            *at += data.size;
        }
        if (m_version >= kActorBindingVersion)
            return Bindings(cut);
        return nullptr;
    }

    // The table, track lists and parameters are reached by offsets from the start of the image and
    // may lie anywhere in it, so each is bounded on its own and none moves the walk over the cuts.
    const char* Bindings(uint64_t cut) const
    {
        int32_t count = I32(cut + kCutBindingCount);
        uint64_t table = U32(cut + kCutBindingTable);
        if (count < 0)
            return "negative actor binding count";
        // Returns before the table offset is tested, so a cut without bindings may hold any value
        // there.
        if (count == 0)
            return nullptr;
        if (!Fits(table, uint64_t(count) * kBindingSize))
            return "actor bindings past the image";
        for (int32_t i = 0; i < count; ++i) {
            uint64_t binding = table + uint64_t(i) * kBindingSize;
            int32_t tracks = I32(binding + kBindingTrackCount);
            uint64_t list = U32(binding + kBindingTrackList);
            if (tracks < 0 || !Fits(list, uint64_t(tracks) * 4))
                return "actor binding track list past the image";
            for (int32_t t = 0; t < tracks; ++t) {
                uint32_t track = U32(list + 4 * uint64_t(t));
                // GetActorBindingTrack turns this offset into a track without further tests, so it
                // must match the start of a track exactly; being inside the image is not enough.
                if (!IsTrack(track))
                    return "actor binding names no track of its cut";
            }
            // A local copy of the offset: Params advances it, and the next binding has its own.
            uint64_t params = U32(binding + kBindingParams);
            if (const char* why = Params(&params, I32(binding + kBindingParamCount)))
                return why;
        }
        return nullptr;
    }

    // Checks the table of 32-bit text offsets, one per resource, and the text each refers to.
    const char* Strings(int32_t resources) const
    {
        uint64_t table = U32(kHeaderStringTableOffset);
        if (!Fits(table, uint64_t(resources) * 4))
            return "string table past the image";
        for (int32_t i = 0; i < resources; ++i) {
            uint32_t text = U32(table + 4 * uint64_t(i));
            // Zero is accepted as an entry without a path; GetResourcePath returns null for it.
            if (text != 0 && !Terminated16(text))
                return "resource path without terminator";
        }
        // One more text must follow directly behind the entries: with 3 resources and a table at
        // 200, the entries end at 212 and the search starts there.
        if (!Terminated16(table + uint64_t(resources) * 4))
            return "string table text without terminator";
        return nullptr;
    }

    const uint8_t* m_image;
    uint32_t m_size;
    CHeap* m_scratch;
    // Stays null in the checking variant, where m_swap and m_negate are false and no write is
    // reached.
    uint8_t* m_write = nullptr;
    bool m_swap = false, m_negate = false;
    uint32_t m_version = 0;
    void FreeOffsets()
    {
        if (m_offsets != nullptr)
            m_scratch->Free(m_offsets);
        m_offsets = nullptr;
    }

    // Whether offset starts one of the tracks of the cut being checked.
    bool IsTrack(uint32_t offset) const
    {
        // The quick path; without the buffer the loop below gives the answer by stepping over each
        // track again.
        if (m_offsets != nullptr)
            return std::binary_search(m_offsets, m_offsets + m_trackCount, offset);
        // Every read bounded: a change made on the way may have altered the
        // records since they were checked.
        uint64_t at = m_firstTrack;
        // Offsets grow with each step, so passing the wanted one ends the search with no match.
        for (int32_t t = 0; t < m_trackCount && at <= offset; ++t) {
            if (at == offset)
                return true;
            if (!Fits(at, kTrackSize))
                return false;
            int32_t params = I32(at + kTrackParamCount);
            at += kTrackSize;
            for (int32_t p = 0; p < params; ++p) {
                if (!Fits(at, kParamSize))
                    return false;
                at += HasParamData(I32(at + kParamType)) ? uint64_t(kParamSize) + U32(at + kParamValue) : kParamSize;
            }
            MqbTrackData data;
            if (at > m_size || !LayoutMqbTrackData(m_image + at, m_size - at, m_version, &data))
                return false;
            at += data.size;
        }
        return false;
    }

    // Owned; allocated from m_scratch per cut and null when there is no scratch heap, no track or
    // no room.
    uint32_t* m_offsets = nullptr;  // of the cut being checked, ascending
    uint64_t m_firstTrack = 0;
    int32_t m_trackCount = 0;
};

// Null for a missing heap, a count of zero or less, or a failed allocation. Callers take null as a
// reason to walk the records, not as an error.
template <typename T>
T* AllocTable(CHeap* heap, int32_t count)
{
    if (heap == nullptr || count <= 0)
        return nullptr;
    void* block = heap->AllocAligned(uint32_t(sizeof(T) * size_t(count)), 8);
    // Cleared so that a row never filled reads as null, as for a cut without tracks in the track
    // table.
    if (block != nullptr)
        std::memset(block, 0, sizeof(T) * size_t(count));
    return static_cast<T*>(block);
}

}  // namespace

// An empty record answers with an empty string and the number getters with zero, so the result of
// a failed lookup can be queried without a test.
const char* MqbRecord::GetName() const { return m_record != nullptr ? reinterpret_cast<const char*>(m_record) : ""; }

int32_t MqbRecord::I32(uint32_t offset) const { return m_record != nullptr ? int32_t(LoadLe32(m_record + offset)) : 0; }

uint32_t MqbRecord::U32(uint32_t offset) const { return m_record != nullptr ? LoadLe32(m_record + offset) : 0; }

float MqbRecord::F32(uint32_t offset) const { return m_record != nullptr ? LoadFloat(m_record + offset) : 0.0f; }

// Points into the image directly behind the fixed record; null for types whose value word is not a
// length.
const uint8_t* MqbParam::GetData() const
{
    return m_record != nullptr && HasParamData(GetType()) ? m_record + kParamSize : nullptr;
}

uint32_t MqbParam::GetDataSize() const { return m_record != nullptr && HasParamData(GetType()) ? GetUint() : 0; }

// Works out where each array of a track's data block lies, from its flags and counts. Offsets are
// relative to base. On failure *out is left untouched, so a caller's default-constructed value
// stays empty.
bool LayoutMqbTrackData(const uint8_t* base, uint64_t available, uint32_t version, MqbTrackData* out)
{
    MqbTrackData d;
    // The flags decide which header applies, so the single-channel size is tested before they are
    // read and the actual header size afterwards.
    if (available < kDataSingleSize)
        return false;
    d.base = base;
    d.flags = LoadLe32(base + kDataFlags);
    const bool multi = d.IsMultiChannel();
    const uint64_t header = multi ? kDataMultiSize : kDataSingleSize;
    if (available < header)
        return false;
    // Transform and target keys share this size, and it depends on the image's version, so the
    // same bytes laid out with another version give other offsets.
    d.keySize = version >= kScaleKeyVersion ? kScaleTransformKeySize : kTransformKeySize;
    d.transformCount = LoadLe32(base + kDataTransformCount);
    d.floatCount = LoadLe32(base + kDataFloatCount);
    // Without the flag the count word is not read and the target array takes no bytes.
    d.targetCount = (d.flags & kFlagTargetKeys) != 0 ? LoadLe32(base + kDataTargetCount) : 0;
    const bool present[kMqbNoiseTypes] = {(d.flags & kFlagNoise0) != 0, (d.flags & kFlagNoise1) != 0,
                                          multi && (d.flags & kFlagNoise23) != 0,
                                          multi && (d.flags & kFlagNoise23) != 0};
    // Types whose flag is clear keep zero channels. Types 2 and 3 share one flag and exist in the
    // multi-channel form only; the single-channel form has exactly one channel per type present.
    for (int32_t t = 0; t < kMqbNoiseTypes; ++t) {
        if (present[t])
            d.channels[t] = multi ? LoadLe32(base + kDataChannelCounts + 4 * uint32_t(t)) : 1;
    }
    // Offsets are summed in 64 bits and compared with the bytes there are
    // before anything at them is read.
    uint64_t at = header;
    // Claims the next bytes and reports their offset. With 100 available and at on 80, asking for
    // 24 fails and leaves at on 80; asking for 20 gives offset 80 and moves at to 100.
    auto take = [&](uint64_t bytes, uint32_t* offset) {
        if (at > available || bytes > available - at)
            return false;
        if (offset != nullptr)
            *offset = uint32_t(at);
        at += bytes;
        return true;
    };
    if (!take(uint64_t(d.channels[0]) * kNoiseHeaderSize, &d.headers[0]) ||
        !take(uint64_t(d.channels[1]) * kNoiseHeaderSize, &d.headers[1]))
        return false;
    // The order of these calls is the order of the arrays in the image, and || evaluates them left
    // to right. Headers and key counts of types 0 and 1 come before those of types 2 and 3.
    if (multi) {
        if (!take(uint64_t(d.channels[0]) * 4, &d.counts[0]) || !take(uint64_t(d.channels[1]) * 4, &d.counts[1]) ||
            !take(uint64_t(d.channels[2]) * kNoiseHeaderSize, &d.headers[2]) ||
            !take(uint64_t(d.channels[3]) * kNoiseHeaderSize, &d.headers[3]) ||
            !take(uint64_t(d.channels[2]) * 4, &d.counts[2]) || !take(uint64_t(d.channels[3]) * 4, &d.counts[3]))
            return false;
    } else {
        d.singleKeyCount[0] = d.channels[0] != 0 ? LoadLe32(base + kDataNoise0KeyCount) : 0;
        d.singleKeyCount[1] = d.channels[1] != 0 ? LoadLe32(base + kDataNoise1KeyCount) : 0;
    }
    // Total keys of a type over its channels. In the multi-channel form it reads the count array,
    // so it may run only after take has accepted that array.
    auto keysOf = [&](int32_t type) {
        if (!multi)
            return type < 2 ? uint64_t(d.singleKeyCount[type]) : 0;
        uint64_t sum = 0;
        for (uint32_t c = 0; c < d.channels[type]; ++c)
            sum += LoadLe32(base + d.counts[type] + 4 * c);
        return sum;
    };
    // Again storage order: the target keys sit between the noise keys of type 1 and those of type
    // 2. Moving a term would shift the offsets of what follows.
    if (!take(uint64_t(d.transformCount) * d.keySize, &d.transforms) ||
        !take(uint64_t(d.floatCount) * kFloatKeySize, &d.floats) || !take(keysOf(0) * kNoiseKeySize, &d.keys[0]) ||
        !take(keysOf(1) * kNoiseKeySize, &d.keys[1]) || !take(uint64_t(d.targetCount) * d.keySize, &d.targets) ||
        !take(keysOf(2) * kNoiseKeySize, &d.keys[2]) || !take(keysOf(3) * kNoiseKeySize, &d.keys[3]))
        return false;
    d.size = uint32_t(at);
    *out = d;
    return true;
}

// A quick test of magic and version alone; a true result says nothing about the records behind the
// header.
bool CMqbReader::IsMqbFile(const uint8_t* image, uint32_t size)
{
    return image != nullptr && size >= kHeaderVersion + 4 && std::memcmp(image, kMagic, 4) == 0 &&
           LoadLe32(image + kHeaderVersion) > kOldestRefusedVersion;
}

// Leaves the image unchanged. The scratch heap only speeds up the binding check, and its buffer is
// released before this returns.
const char* CMqbReader::Check(const uint8_t* image, uint32_t size, CHeap* scratch)
{
    return CImageCheck(image, size, scratch).Run();
}

// Accepts or refuses the image, then finds the first resource and the first cut. The image is not
// copied: it must be writable, since preparation edits it, and must outlive the reader.
CMqbReader::CMqbReader(uint8_t* image, uint32_t size, CHeap* heap) : m_image(image), m_size(size), m_heap(heap)
{
    // Data that is no MQB image is passed over without a message; one with the right magic that
    // fails the check is reported.
    if (image == nullptr || size < 4 || std::memcmp(image, kMagic, 4) != 0)
        return;
    if (const char* why = Check(image, size, heap)) {
        std::fprintf(stderr, "mqb: image refused: %s\n", why);
        return;
    }
    // Read after the check, which has shown that the whole header is present.
    const bool prepare = image[kHeaderPreparePending] != 0;
    const bool swapNames = prepare && image[kHeaderStringOrder] == 0;
    const bool negateOld = LoadLe32(image + kHeaderVersion) < kUnmirroredTargetVersion;
    if (prepare || negateOld) {
        // Records of a hostile image may overlap one another and the header,
        // so what these changes write can break what was checked: the result
        // is checked again.
        const char* why = CImageCheck(image, size, heap, swapNames, negateOld).Run();
        // Cleared even when the pass failed. Left set, it would make another reader on the same
        // bytes exchange the names back.
        if (prepare)
            image[kHeaderPreparePending] = 0;
        if (why == nullptr)
            why = Check(image, size, heap);
        if (why != nullptr) {
            std::fprintf(stderr, "mqb: image refused after preparation: %s\n", why);
            return;
        }
    }
    // From here the image counts as accepted. The version must be set before any track is stepped
    // over, because GetTrackData passes it to the layout.
    m_version = LoadLe32(image + kHeaderVersion);
    m_scene = image + LoadLe32(image + kHeaderSceneOffset);
    // The resources start where the scene's parameters end, and the cuts where the last resource's
    // parameters end; neither position is stored in the image.
    m_firstResource = SkipParams(m_scene + kSceneSize, GetSceneParamCount());
    const uint8_t* at = m_firstResource;
    for (int32_t i = 0; i < GetResourceCount(); ++i)
        at = SkipParams(at + kResourceSize, int32_t(LoadLe32(at + kResourceParamCount)));
    m_firstCut = at;
    if (m_version >= kTableVersion)
        BuildTables();
}

// The number of track rows comes from GetCutCount, which reads the image, so the image must still
// be in memory here.
CMqbReader::~CMqbReader()
{
    if (m_heap == nullptr)
        return;
    if (m_trackTable != nullptr) {
        for (int32_t i = 0; i < GetCutCount(); ++i)
            m_heap->Free(m_trackTable[i]);
        m_heap->Free(m_trackTable);
    }
    m_heap->Free(m_cutTable);
    m_heap->Free(m_resourceTable);
}

// The three tables are independent: a failure in one leaves those already built in use. The false
// result needs no handling, since the getters fall back to walking.
bool CMqbReader::BuildTables()
{
    const int32_t cuts = GetCutCount(), resources = GetResourceCount();
    if ((m_cutTable = AllocTable<const uint8_t*>(m_heap, cuts)) != nullptr) {
        for (int32_t i = 0; i < cuts; ++i)
            m_cutTable[i] = WalkCut(i);
    }
    if ((m_resourceTable = AllocTable<const uint8_t*>(m_heap, resources)) != nullptr) {
        for (int32_t i = 0; i < resources; ++i)
            m_resourceTable[i] = WalkResource(i);
    }
    if ((m_trackTable = AllocTable<const uint8_t**>(m_heap, cuts)) == nullptr)
        return false;
    for (int32_t c = 0; c < cuts; ++c) {
        MqbCut cut(WalkCut(c));
        const int32_t tracks = cut.GetTrackCount();
        // A cut without tracks keeps a null row; GetTrack rejects each index for such a cut before
        // it would look at the row.
        if (tracks == 0)
            continue;
        // The track table is kept complete or not at all, since GetTrack tests only the outer
        // pointer. The rows made so far are released with it.
        if ((m_trackTable[c] = AllocTable<const uint8_t*>(m_heap, tracks)) == nullptr) {
            for (int32_t i = 0; i < c; ++i)
                m_heap->Free(m_trackTable[i]);
            m_heap->Free(m_trackTable);
            m_trackTable = nullptr;
            return false;
        }
        const uint8_t* track = CutTracks(cut);
        for (int32_t t = 0; t < tracks; ++t, track = SkipTracks(track, 1))
            m_trackTable[c][t] = track;
    }
    return true;
}

void* CMqbReader::ResolveName(const char* name) const
{
    return m_resolver != nullptr ? m_resolver(name, m_resolverUser) : nullptr;
}

const char* CMqbReader::GetSceneName() const { return MqbRecord(m_scene).GetName(); }

int32_t CMqbReader::GetSceneParamCount() const
{
    return m_scene != nullptr ? int32_t(LoadLe32(m_scene + kSceneParamCount)) : 0;
}

MqbParam CMqbReader::GetSceneParam(int32_t i) const
{
    if (i < 0 || i >= GetSceneParamCount())
        return MqbParam();
    return MqbParam(SkipParams(m_scene + kSceneSize, i));
}

// Of several parameters with the same name the first is returned. The comparison is exact, and
// strcmp ends inside the name field because the check required a terminator there.
MqbParam CMqbReader::FindSceneParam(const char* name) const
{
    if (name == nullptr)
        return MqbParam();
    const uint8_t* at = m_scene != nullptr ? m_scene + kSceneSize : nullptr;
    for (int32_t i = 0; i < GetSceneParamCount(); ++i, at += ParamSize(at)) {
        if (std::strcmp(reinterpret_cast<const char*>(at), name) == 0)
            return MqbParam(at);
    }
    return MqbParam();
}

int32_t CMqbReader::GetResourceCount() const
{
    return m_scene != nullptr ? int32_t(LoadLe32(m_scene + kSceneResourceCount)) : 0;
}

// Cost grows with i, and i must be in range: the walk itself has no end test.
const uint8_t* CMqbReader::WalkResource(int32_t i) const
{
    const uint8_t* at = m_firstResource;
    for (int32_t k = 0; k < i; ++k)
        at = SkipParams(at + kResourceSize, int32_t(LoadLe32(at + kResourceParamCount)));
    return at;
}

MqbResource CMqbReader::GetResourceRecord(int32_t i) const
{
    if (i < 0 || i >= GetResourceCount())
        return MqbResource();
    return MqbResource(m_resourceTable != nullptr ? m_resourceTable[i] : WalkResource(i));
}

MqbResource CMqbReader::FindResource(int32_t index) const
{
    if (index < 0 || index >= GetResourceCount())
        return MqbResource();
    if (m_resourceTable != nullptr)
        return MqbResource(m_resourceTable[index]);
    const uint8_t* at = m_firstResource;
    for (int32_t k = 0; k < GetResourceCount(); ++k) {
        if (int32_t(LoadLe32(at + kResourceIndex)) == index)
            return MqbResource(at);
        at = SkipParams(at + kResourceSize, int32_t(LoadLe32(at + kResourceParamCount)));
    }
    return MqbResource();
}

MqbParam CMqbReader::GetResourceParam(MqbResource resource, int32_t i) const
{
    if (!resource || i < 0 || i >= resource.GetParamCount())
        return MqbParam();
    return MqbParam(SkipParams(resource.GetBytes() + kResourceSize, i));
}

// The text holds 16-bit units ended by a zero unit, returned as bytes in the image. Null below the
// string table version, for an index out of range or for a zero entry.
const uint8_t* CMqbReader::GetResourcePath(int32_t index) const
{
    if (m_version < kStringTableVersion || index < 0 || index >= GetResourceCount())
        return nullptr;
    uint32_t text = LoadLe32(m_image + LoadLe32(m_image + kHeaderStringTableOffset) + 4 * uint32_t(index));
    return text != 0 ? m_image + text : nullptr;
}

int32_t CMqbReader::GetCutCount() const { return m_scene != nullptr ? int32_t(LoadLe32(m_scene + kSceneCutCount)) : 0; }

// Stepping over all tracks of a cut lands on the next cut record. The actor bindings play no part,
// being reached by offset.
const uint8_t* CMqbReader::WalkCut(int32_t i) const
{
    const uint8_t* at = m_firstCut;
    for (int32_t k = 0; k < i; ++k)
        at = SkipTracks(CutTracks(MqbCut(at)), int32_t(LoadLe32(at + kCutTrackCount)));
    return at;
}

const uint8_t* CMqbReader::CutTracks(MqbCut cut) const
{
    return SkipParams(cut.GetBytes() + kCutSize, cut.GetParamCount());
}

MqbCut CMqbReader::GetCut(int32_t i) const
{
    if (i < 0 || i >= GetCutCount())
        return MqbCut();
    return MqbCut(m_cutTable != nullptr ? m_cutTable[i] : WalkCut(i));
}

MqbParam CMqbReader::GetCutParam(MqbCut cut, int32_t i) const
{
    if (!cut || i < 0 || i >= cut.GetParamCount())
        return MqbParam();
    return MqbParam(SkipParams(cut.GetBytes() + kCutSize, i));
}

// Below this version the words are not treated as a count, so the other binding lookups, which go
// through this one, give empty results too.
int32_t CMqbReader::GetActorBindingCount(MqbCut cut) const
{
    if (!cut || m_version < kActorBindingVersion)
        return 0;
    return int32_t(LoadLe32(cut.GetBytes() + kCutBindingCount));
}

MqbActorBinding CMqbReader::GetActorBinding(MqbCut cut, int32_t i) const
{
    if (i < 0 || i >= GetActorBindingCount(cut))
        return MqbActorBinding();
    return MqbActorBinding(m_image + LoadLe32(cut.GetBytes() + kCutBindingTable) + uint32_t(i) * kBindingSize);
}

MqbParam CMqbReader::GetActorBindingParam(MqbActorBinding binding, int32_t i) const
{
    if (!binding || i < 0 || i >= binding.GetParamCount())
        return MqbParam();
    return MqbParam(SkipParams(m_image + LoadLe32(binding.GetBytes() + kBindingParams), i));
}

// Both the list and its entries are offsets from the start of the image. The same track record can
// therefore be reached from here and through GetTrack.
MqbTrack CMqbReader::GetActorBindingTrack(MqbActorBinding binding, int32_t i) const
{
    if (!binding || i < 0 || i >= binding.GetTrackCount())
        return MqbTrack();
    const uint8_t* list = m_image + LoadLe32(binding.GetBytes() + kBindingTrackList);
    return MqbTrack(m_image + LoadLe32(list + 4 * uint32_t(i)));
}

MqbTrack CMqbReader::GetTrack(MqbCut cut, int32_t cutIndex, int32_t i) const
{
    if (!cut || i < 0 || i >= cut.GetTrackCount())
        return MqbTrack();
    // cutIndex only selects a table row and is verified against the cut's own address. A wrong or
    // negative index is harmless: the track is then found by walking from the cut.
    if (m_trackTable != nullptr && cutIndex >= 0 && cutIndex < GetCutCount() && m_cutTable != nullptr &&
        m_cutTable[cutIndex] == cut.GetBytes())
        return MqbTrack(m_trackTable[cutIndex][i]);
    return MqbTrack(SkipTracks(CutTracks(cut), i));
}

MqbParam CMqbReader::GetTrackParam(MqbTrack track, int32_t i) const
{
    if (!track || i < 0 || i >= track.GetParamCount())
        return MqbParam();
    return MqbParam(SkipParams(track.GetBytes() + kTrackSize, i));
}

// Laid out anew on each call, starting behind the track's parameters. Callers that read many keys
// do better to keep the result, which stays valid as long as the image.
MqbTrackData CMqbReader::GetTrackData(MqbTrack track) const
{
    MqbTrackData data;
    if (!track)
        return data;
    const uint8_t* base = SkipParams(track.GetBytes() + kTrackSize, track.GetParamCount());
    LayoutMqbTrackData(base, m_size - uint32_t(base - m_image), m_version, &data);
    return data;
}

void CMqbReader::GetChannelCounts(const MqbTrackData& data, uint32_t counts[kMqbNoiseTypes]) const
{
    for (int32_t t = 0; t < kMqbNoiseTypes; ++t)
        counts[t] = data.channels[t];
}

MqbNoiseHeader CMqbReader::GetNoiseHeader(const MqbTrackData& data, int32_t type, int32_t i) const
{
    if (!data || type < 0 || type >= kMqbNoiseTypes || i < 0 || uint32_t(i) >= data.channels[type])
        return MqbNoiseHeader();
    return MqbNoiseHeader(data.base + data.headers[type] + uint32_t(i) * kNoiseHeaderSize);
}

// The single-channel form keeps its counts in the header, already copied by the layout; the
// multi-channel form has one 32-bit count per channel in the image. Out of range gives zero, which
// makes GetNoiseKey refuse each key.
uint32_t CMqbReader::GetNoiseKeyCount(const MqbTrackData& data, int32_t type, int32_t channel) const
{
    if (!data || type < 0 || type >= kMqbNoiseTypes || channel < 0 || uint32_t(channel) >= data.channels[type])
        return 0;
    if (!data.IsMultiChannel())
        return type < 2 ? data.singleKeyCount[type] : 0;
    return LoadLe32(data.base + data.counts[type] + 4 * uint32_t(channel));
}

MqbKey CMqbReader::GetTransformKey(const MqbTrackData& data, int32_t i) const
{
    if (!data || i < 0 || uint32_t(i) >= data.transformCount)
        return MqbKey();
    return MqbKey(data.base + data.transforms + uint32_t(i) * data.keySize);
}

MqbKey CMqbReader::GetFloatKey(const MqbTrackData& data, int32_t i) const
{
    if (!data || i < 0 || uint32_t(i) >= data.floatCount)
        return MqbKey();
    return MqbKey(data.base + data.floats + uint32_t(i) * kFloatKeySize);
}

MqbKey CMqbReader::GetNoiseKey(const MqbTrackData& data, int32_t type, int32_t channel, int32_t l) const
{
    if (l < 0 || uint32_t(l) >= GetNoiseKeyCount(data, type, channel))
        return MqbKey();
    // Keys of a type are stored channel after channel without gaps, so the counts of earlier
    // channels are added up. With counts 3 and 2, key 1 of channel 1 is entry 3 + 1 = 4 of the
    // array.
    uint32_t before = 0;
    for (int32_t c = 0; c < channel; ++c)
        before += GetNoiseKeyCount(data, type, c);
    return MqbKey(data.base + data.keys[type] + (before + uint32_t(l)) * kNoiseKeySize);
}

MqbKey CMqbReader::GetTargetKey(const MqbTrackData& data, int32_t i) const
{
    if (!data || i < 0 || uint32_t(i) >= data.targetCount)
        return MqbKey();
    return MqbKey(data.base + data.targets + uint32_t(i) * data.keySize);
}

uint32_t CMqbReader::GetParamRecordSize(const uint8_t* param) { return param != nullptr ? ParamSize(param) : 0; }

// Serves lookup and skipping alike: n below the count gives parameter n, n equal to the count
// gives the first byte behind them. There is no bounds test, so n must not exceed the count.
const uint8_t* CMqbReader::SkipParams(const uint8_t* first, int32_t n) const
{
    for (int32_t i = 0; i < n; ++i)
        first += ParamSize(first);
    return first;
}

// A track stores no length, so its data is laid out to learn where it ends. With n equal to the
// number of tracks left, the result is the end of the cut's tracks; with 0 it is first itself.
const uint8_t* CMqbReader::SkipTracks(const uint8_t* first, int32_t n) const
{
    for (int32_t i = 0; i < n; ++i) {
        MqbTrackData data = GetTrackData(MqbTrack(first));
        first = data.base + data.size;
    }
    return first;
}
