// Checks one ".fac" image as the face data build does, then makes every
// lookup the characters make over an image that passed.
#include "foundation/util/LittleEndian.h"
#include "resource/FaceDataResource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<uint8_t> image(data, data + size);
    if (!CFaceDataResource::Check(image.data(), uint32_t(size)))
        return 0;
    // What Find and GetPair read, resolved the same way.
    uint32_t records = LoadLe32(image.data() + 12), keys = LoadLe32(image.data() + 16);
    uint32_t pairs = LoadLe32(image.data() + 20), table = LoadLe32(image.data() + 24);
    volatile uint32_t sink = 0;
    for (uint32_t i = 0; i < records; ++i)
        sink = sink + LoadLe32(image.data() + LoadLe32(image.data() + keys + 4 * i));
    for (uint32_t i = 0; i < pairs; ++i)
        sink = sink + image[LoadLe32(image.data() + table + 8 * i + 4)];
    return 0;
}
