#include "graphics/ImageDecoder.h"

#include "foundation/util/LittleEndian.h"

#include <cstring>

int32_t DecodeImage(CTextureImage* image, const uint8_t* data, int32_t size, int32_t picture)
{
    // Every caller knows its size: an unknown one is refused rather than trusted.
    if (image == nullptr || data == nullptr || size < 4)
        return 0;
    const auto bytes = size_t(size);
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
