/*
 * Gives the size of a village image and checks a received one, from its length through its header
 * to the village form.
 */
#include "gamedata/VillageImage.h"

#include "gamedata/SaveImage.h"
#include "gamedata/SaveImageHeader.h"
#include "gamedata/VillageData.h"

#include <cstring>

namespace {

constexpr uint32_t kImageSize = SaveImageHeader::kSize + CVillageData::kSaveSize;
static_assert(kImageSize == 111460);

}  // namespace

uint32_t VillageImageSize() { return kImageSize; }

bool VillageImageCheck(std::span<const uint8_t> image)
{
    // Has to come first, since the copy and the fixed-size subspan below rely on these bytes being
    // there.
    if (image.size() < kImageSize)
        return false;
    SaveImageHeader header;
    std::memcpy(header.bytes, image.data(), SaveImageHeader::kSize);
    if (!IsSaveImageMagic(header.GetMagic()) || header.GetImageSize() != SaveImageSize())
        return false;
    return CVillageData::IsValidSaved(image.subspan<SaveImageHeader::kSize, CVillageData::kSaveSize>());
}
