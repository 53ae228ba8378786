/*
 * Loads binary images into cache entries and reads state-machine images through their embedded
 * offsets. Load runs Validate, then the optional copy, then Prepare, which a derived class uses to
 * check the contents. The state-machine readers test indices against the stored counts but follow
 * the stored offsets as they are, so they depend on Prepare having succeeded. Each nested reader
 * goes through its parent's reader, which makes a bad outer index come out as a zero count or null
 * further in.
 */
#include "resource/KeyedDataResource.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"

#include <cstring>

CKeyedDataResource::~CKeyedDataResource()
{
    // Memory borrowed from the caller stays with the caller; a block made by Load goes back to the
    // heap it came from.
    if (m_owns)
        FreeToOwnerHeap(const_cast<uint8_t*>(m_data));
}

bool CKeyedDataResource::Load(const void* data, uint32_t size, CHeap* heap, bool copy)
{
    // The data pointer is set before Prepare runs, so an entry whose Prepare failed also refuses a
    // second Load.
    if (m_data != nullptr || data == nullptr || size == 0)
        return false;
    const auto* image = static_cast<const uint8_t*>(data);
    // Checking the source bytes first means a refused image costs no allocation.
    if (!Validate(image, size))
        return false;
    if (copy) {
        void* block = AllocFromHeap(size, heap);
        if (block == nullptr)
            return false;
        std::memcpy(block, image, size);
        image = static_cast<const uint8_t*>(block);
        // Set ahead of Prepare so that the destructor frees the copy even when Prepare fails.
        m_owns = true;
    }
    m_data = image;
    m_size = size;
    return Prepare(image, size);
}

namespace {

// One hook shared by all entries; replacing it affects later loads, not images already taken.
SfxParamPrepareHook s_sfxParamPrepare = nullptr;

}  // namespace

void SetSfxParamPrepareHook(SfxParamPrepareHook hook) { s_sfxParamPrepare = hook; }

bool CSfxParamResource::Prepare(const uint8_t* image, uint32_t size)
{
    return s_sfxParamPrepare != nullptr && s_sfxParamPrepare(image, size);
}

namespace {

uint32_t U32(const uint8_t* p) { return LoadLe32(p); }

// An array of count records of recordSize at offset lies within size bytes.
bool ArrayFits(uint32_t offset, uint32_t count, uint32_t recordSize, uint32_t size)
{
    // The offset test comes first so that size - offset cannot wrap, and the product is taken in
    // 64 bits so that a large count cannot wrap either. With size 100, offset 80 and two records
    // of 16 bytes, 32 exceeds the 20 bytes left and the array is refused.
    return offset <= size && uint64_t{count} * recordSize <= size - offset;
}

}  // namespace

bool CStmDataResource::Validate(const uint8_t* image, uint32_t size) const
{
    // Twelve bytes are just enough to read the version word at 8..11; Prepare asks for the full
    // header.
    return image != nullptr && size >= 12 && U32(image + 8) == kVersion;
}

bool CStmDataResource::Prepare(const uint8_t* image, uint32_t size)
{
    if (image == nullptr || size < kHeaderSize)
        return false;
    uint32_t states = LoadLe16(image + 16);
    uint32_t table = U32(image + 20);
    if (!ArrayFits(table, states, kStateSize, size))
        return false;
    // Reads the field itself unchecked, so the record must already lie in an array that passed
    // ArrayFits. An offset equal to size passes.
    auto offsetOk = [size](const uint8_t* record, uint32_t field) { return U32(record + field) <= size; };
    for (uint32_t s = 0; s < states; ++s) {
        const uint8_t* state = image + table + s * kStateSize;
        uint32_t aCount = state[2];
        uint32_t bCount = state[3];
        uint32_t aOffset = U32(state + 8);
        uint32_t bOffset = U32(state + 12);
        // Both arrays are checked here, before the loops below read any record from them.
        if (!offsetOk(state, 4) || !ArrayFits(aOffset, aCount, kARecordSize, size) ||
            !ArrayFits(bOffset, bCount, kBRecordSize, size))
            return false;
        for (uint32_t a = 0; a < aCount; ++a) {
            const uint8_t* record = image + aOffset + a * kARecordSize;
            uint32_t cCount = record[6];
            uint32_t cOffset = U32(record + 16);
            if (!offsetOk(record, 8) || !offsetOk(record, 12) || !ArrayFits(cOffset, cCount, kCRecordSize, size))
                return false;
            for (uint32_t c = 0; c < cCount; ++c) {
                const uint8_t* leaf = image + cOffset + c * kCRecordSize;
                if (!offsetOk(leaf, 8) || !offsetOk(leaf, 12))
                    return false;
            }
        }
        for (uint32_t b = 0; b < bCount; ++b) {
            const uint8_t* record = image + bOffset + b * kBRecordSize;
            uint32_t dCount = record[2];
            uint32_t dOffset = U32(record + 8);
            if (!offsetOk(record, 4) || !ArrayFits(dOffset, dCount, kDRecordSize, size))
                return false;
            for (uint32_t d = 0; d < dCount; ++d) {
                const uint8_t* leaf = image + dOffset + d * kDRecordSize;
                if (!offsetOk(leaf, 8) || !offsetOk(leaf, 12))
                    return false;
            }
        }
    }
    return true;
}

// Zero before a load, which makes GetState answer null for any index and the nested readers follow
// suit.
int32_t CStmDataResource::GetStateCount() const { return GetData() != nullptr ? LoadLe16(GetData() + 16) : 0; }

const uint8_t* CStmDataResource::GetState(int32_t state) const
{
    if (state < 0 || state >= GetStateCount())
        return nullptr;
    return GetData() + U32(GetData() + 20) + static_cast<uint32_t>(state) * kStateSize;
}

int32_t CStmDataResource::GetACount(int32_t state) const
{
    const uint8_t* record = GetState(state);
    return record != nullptr ? record[2] : 0;
}

int32_t CStmDataResource::GetBCount(int32_t state) const
{
    const uint8_t* record = GetState(state);
    return record != nullptr ? record[3] : 0;
}

const uint8_t* CStmDataResource::GetA(int32_t state, int32_t a) const
{
    if (a < 0 || a >= GetACount(state))
        return nullptr;
    // GetState cannot be null here: an index that passed the test needs a count above zero, and
    // that count came from an existing state. The other nested readers rely on the same argument.
    return GetData() + U32(GetState(state) + 8) + static_cast<uint32_t>(a) * kARecordSize;
}

const uint8_t* CStmDataResource::GetB(int32_t state, int32_t b) const
{
    if (b < 0 || b >= GetBCount(state))
        return nullptr;
    return GetData() + U32(GetState(state) + 12) + static_cast<uint32_t>(b) * kBRecordSize;
}

int32_t CStmDataResource::GetCCount(int32_t state, int32_t a) const
{
    const uint8_t* record = GetA(state, a);
    return record != nullptr ? record[6] : 0;
}

int32_t CStmDataResource::GetDCount(int32_t state, int32_t b) const
{
    const uint8_t* record = GetB(state, b);
    return record != nullptr ? record[2] : 0;
}

const uint8_t* CStmDataResource::GetC(int32_t state, int32_t a, int32_t c) const
{
    if (c < 0 || c >= GetCCount(state, a))
        return nullptr;
    return GetData() + U32(GetA(state, a) + 16) + static_cast<uint32_t>(c) * kCRecordSize;
}

const uint8_t* CStmDataResource::GetD(int32_t state, int32_t b, int32_t d) const
{
    if (d < 0 || d >= GetDCount(state, b))
        return nullptr;
    return GetData() + U32(GetB(state, b) + 8) + static_cast<uint32_t>(d) * kDRecordSize;
}

const uint8_t* CStmDataResource::Resolve(const uint8_t* record, uint32_t fieldOffset) const
{
    const uint8_t* start = GetData();
    if (start == nullptr || record == nullptr)
        return nullptr;
    // Compared as integers because ordering pointers into unrelated memory has no specified
    // result.
    uintptr_t at = reinterpret_cast<uintptr_t>(record);
    uintptr_t base = reinterpret_cast<uintptr_t>(start);
    // The whole four-byte field must fit, with the sum in 64 bits against wrapping. In a 100-byte
    // image, a record at 96 may read field 0 (96 + 0 + 4 = 100) but not field 4.
    if (at < base || at - base > GetSize() || uint64_t{at - base} + fieldOffset + 4 > GetSize())
        return nullptr;
    uint32_t offset = U32(record + fieldOffset);
    // An offset equal to the size gives the one-past-the-end address, which may be compared but
    // not read.
    return offset <= GetSize() ? start + offset : nullptr;
}
