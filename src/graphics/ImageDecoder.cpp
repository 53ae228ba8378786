#include "graphics/ImageDecoder.h"

#include "foundation/util/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kMaxStatedBytes = 0x7FFFFFFF;
constexpr uint32_t kTim2FirstPicture = 16, kTim2AlignedFirstPicture = 128;
constexpr uint32_t kBmpHeaderBytes = 54, kTgaHeaderBytes = 18;

// The length a file gives for itself, for a caller that does not know its
// size: the GIM root block's end, the TIM2 pictures' end, the BMP header's
// file size, or the most a TGA of its header's size and pixel size can take
// (every run-length packet one texel). The fields read to find it lie at the
// file's start, inside every header the readers then check.
size_t StatedFileBytes(const uint8_t* data)
{
    uint64_t bytes;
    if (std::memcmp(data, "MIG.", 4) == 0) {
        bytes = uint64_t(kGimRootOffset) + LoadLe32(data + kGimRootOffset + 4);
    } else if (std::memcmp(data, "TIM2", 4) == 0) {
        bytes = data[5] == 0 ? kTim2FirstPicture : kTim2AlignedFirstPicture;
        for (uint32_t i = 0, count = LoadLe16(data + 6); i < count && bytes <= kMaxStatedBytes; ++i) {
            const uint32_t total = LoadLe32(data + bytes);
            if (total == 0)
                break;
            bytes += total;
        }
    } else if (data[0] == 'B' && data[1] == 'M') {
        bytes = std::max<uint64_t>(LoadLe32(data + 2), kBmpHeaderBytes);
    } else {
        const uint64_t pixelBytes = data[16] <= 8 ? 1 : data[16] <= 16 ? 2 : data[16] <= 24 ? 3 : 4;
        const uint64_t mapBytes = data[1] == 0 ? 0 : uint64_t(LoadLe16(data + 5)) * (data[7] == 24 ? 3 : 4);
        const uint64_t texels = uint64_t(LoadLe16(data + 12)) * LoadLe16(data + 14);
        bytes = kTgaHeaderBytes + data[0] + mapBytes + texels * ((data[2] & 0x08) != 0 ? 1 + pixelBytes : pixelBytes);
    }
    return size_t(std::min(bytes, kMaxStatedBytes));
}

}  // namespace

int32_t DecodeImage(CTextureImage* image, const uint8_t* data, int32_t size, int32_t picture)
{
    if (image == nullptr || data == nullptr || (size > 0 && size < 4))
        return 0;
    const size_t bytes = size > 0 ? size_t(size) : StatedFileBytes(data);
    if (std::memcmp(data, "MIG.", 4) == 0) {
        if (!IsGimHeader(data, bytes))
            return 0;
        const uint32_t offset = FindGimPicture(data, bytes, picture);
        if (offset == 0)
            return 0;
        return LoadGimPicture(image, data + offset, LoadLe32(data + offset + 4));
    }
    if (std::memcmp(data, "TIM2", 4) == 0)
        return DecodeTim2(image, data, bytes, picture);
    if (data[0] == 'B' && data[1] == 'M')
        return DecodeBmp(image, data, bytes);
    return DecodeTga(image, data, bytes);
}
