/*
 * Checks an HMD image, optionally copies it, and serves its part count and 16-byte part records by
 * index. Load begins with Unload, so a failed load leaves an empty model. PartCount reads the
 * image itself, while PartAt goes by the separate part array and its stored count.
 */
#include "world/HmdModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"

#include <cstring>

namespace {
const uint8_t kDefaultPart[CHmdModel::kPartSize] = {};
}  // namespace

const uint8_t* GetDefaultHmdPart() { return kDefaultPart; }

void* ResolveSceneName(const char*) { return nullptr; }

CHmdModel::CHmdModel() : m_buffer(GetHeap(kHeapGameResource)) {}

CHmdModel::~CHmdModel()
{
    Unload();
    m_buffer.Release();
}

int32_t CHmdModel::PartCount() const { return m_image != nullptr ? int32_t(LoadLe32(m_image + kPartCountOffset)) : 0; }

const uint8_t* CHmdModel::PartAt(int32_t index) const
{
    // A model with zero parts has no array, so index 0 also gets the default record.
    if (m_parts == nullptr || index < 0 || index >= m_partCount)
        return kDefaultPart;
    return m_parts + kPartSize * uint32_t(index);
}

int32_t CHmdModel::Load(const uint8_t* data, int32_t size, const char* entryName, bool transient)
{
    Unload();
    if (data == nullptr || size < int32_t(kPartCountOffset + 4))
        return 0;
    // An image of 64 bytes may claim at most 4 parts; this bound also keeps the allocation size
    // below from overflowing.
    uint32_t count = LoadLe32(data + kPartCountOffset);
    // Every part is a record of the image: a count it cannot hold is refused.
    if (count > uint32_t(size) / kPartSize)
        return 0;
    // Unload leaves this buffer allocated, so the previous copy is dropped here.
    m_buffer.Release();
    // Without a copy, m_image points at the caller's memory, which must outlive its use here.
    if (transient) {
        void* copy = m_buffer.Allocate(uint32_t(size));
        if (copy == nullptr)
            return 0;
        std::memcpy(copy, data, uint32_t(size));
        data = static_cast<const uint8_t*>(copy);
    }
    if (count > 0) {
        m_parts = static_cast<uint8_t*>(AllocFromHeap(kPartSize * count, kHeapGameResource));
        if (m_parts == nullptr) {
            m_buffer.Release();
            return 0;
        }
        std::memset(m_parts, 0, kPartSize * count);
    }
    m_image = data;
    m_partCount = int32_t(count);
    const char* slash = entryName != nullptr ? std::strrchr(entryName, '/') : nullptr;
    const char* backslash = entryName != nullptr ? std::strrchr(entryName, '\\') : nullptr;
    // The later separator wins: "map/a\b.hmd" gives "b.hmd", and a null name gives an empty one.
    const char* file = backslash > slash ? backslash + 1 : slash != nullptr ? slash + 1 : entryName;
    m_name.Assign(file != nullptr ? file : "");
    return 1;
}

void CHmdModel::Unload()
{
    FreeToOwnerHeap(m_parts);
    m_parts = nullptr;
    m_partCount = 0;
    m_image = nullptr;
    m_name.Assign("");
}
