/*
 * Packs the game data into one fixed-size save image and unpacks it again. The image is a header,
 * then one section per record at a fixed offset, then a tail. SaveImageWrite and SaveImageRead
 * walk the same sections through the same offset and size constants, so a section has to be added,
 * moved or dropped in both. Reading checks everything it can refuse before it clears the game
 * data, and from then on it runs to the end.
 */
#include "gamedata/SaveImage.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "save/PlayerProfile.h"

#include <cstring>

namespace {

// Each offset is the one before plus that section's size, so a changed kSaveSize moves every later
// section. System settings, for example, start at 129676 and take 32 bytes, which puts the next
// section at 129708.
constexpr uint32_t kProfileOffset = SaveImageHeader::kSize;
constexpr uint32_t kVillageOffset = kProfileOffset + CPlayerProfile::kSaveSize;
constexpr uint32_t kItemStorageOffset = kVillageOffset + CVillageData::kSaveSize;
constexpr uint32_t kSystemSettingsOffset = kItemStorageOffset + CItemStorage::kSaveSize;
constexpr uint32_t kCultureShockOffset = kSystemSettingsOffset + CSystemSettings::kSaveSize;
constexpr uint32_t kTutorialOffset = kCultureShockOffset + CCultureShockRecord::kSaveSize;
constexpr uint32_t kEveningPartyOffset = kTutorialOffset + CTutorialReadList::kSaveSize;
constexpr uint32_t kFeastSpaOffset = kEveningPartyOffset + CEveningPartyList::kSaveSize;
constexpr uint32_t kMedalOffset = kFeastSpaOffset + CFeastSpaRecord::kSaveSize;
constexpr uint32_t kDinnerOffset = kMedalOffset + CMedalRecord::kSaveSize;
constexpr uint32_t kBreakfastOffset = kDinnerOffset + CDinnerRecord::kSaveSize;
constexpr uint32_t kDlcOffset = kBreakfastOffset + CBreakfastRecord::kSaveSize;
constexpr uint32_t kGalleryOffset = kDlcOffset + CDlcCatalog::kSaveSize;
constexpr uint32_t kAlbumOffset = kGalleryOffset + CGalleryUnlockRecord::kSaveSize;
constexpr uint32_t kVisitorOffset = kAlbumOffset + CVillageCardAlbum::kSaveSize;
constexpr uint32_t kSpecialCatOffset = kVisitorOffset + CTripleSlotRecord::kSaveSize;
constexpr uint32_t kBarterOffset = kSpecialCatOffset + CSpecialCatMarks::kSaveSize;
constexpr uint32_t kMemberSelectionOffset = kBarterOffset + CBarterOfferRecord::kSaveSize;
constexpr uint32_t kCelebrationOffset = kMemberSelectionOffset + CMemberSelection::kSaveSize;
constexpr uint32_t kTailOffset = kCelebrationOffset + CCelebrationRecord::kSaveSize;
// The tail counts towards the size, 265116 - 239532 = 25584 bytes, though no section is written to
// it or read from it.
constexpr uint32_t kImageSize = kTailOffset + kSaveImageTailSize;

// The stored layout: every section at its offset, whatever the host.
static_assert(kVillageOffset == 9632);
// When a section changes size, the first of these to fail is the one for the section after it.
// Such a change would make images already stored unreadable at the old places.
static_assert(kItemStorageOffset == 121060);
static_assert(kSystemSettingsOffset == 129676);
static_assert(kCultureShockOffset == 129708);
static_assert(kTutorialOffset == 141864);
static_assert(kEveningPartyOffset == 142888);
static_assert(kFeastSpaOffset == 142952);
static_assert(kMedalOffset == 143016);
static_assert(kDinnerOffset == 145064);
static_assert(kBreakfastOffset == 145128);
static_assert(kDlcOffset == 145640);
static_assert(kGalleryOffset == 145896);
static_assert(kAlbumOffset == 146168);
static_assert(kVisitorOffset == 238288);
static_assert(kSpecialCatOffset == 239280);
static_assert(kBarterOffset == 239288);
static_assert(kMemberSelectionOffset == 239308);
static_assert(kCelebrationOffset == 239468);
static_assert(kTailOffset == 239532);
static_assert(kImageSize == 265116);
// The village records inside the village section.
static_assert(kVillageOffset + CVillageCore::kTradeOffset == 76512);
// The section offsets can't show a shift within the village section as long as its total size
// stays the same; these do. The kitchen lies 76784 - 9632 = 67152 bytes into it.
static_assert(kVillageOffset + CVillageCore::kKitchenOffset == 76784);
static_assert(kVillageOffset + CVillageCore::kShopOfferOffset == 79056);
static_assert(kVillageOffset + CVillageData::kCultureOffset == 121028);

using ImageDest = std::span<uint8_t, kImageSize>;
using ImageSource = std::span<const uint8_t, kImageSize>;

}  // namespace

uint32_t SaveImageSize() { return kImageSize; }

bool IsSaveImageMagic(uint32_t word) { return word == kSaveImageMagic; }

bool SaveImageCheckHead(std::span<const uint8_t> image)
{
    // The length must match exactly here, while SaveImageRead also takes a longer buffer. The test
    // also keeps the copy of the header within the image.
    if (image.size() != kImageSize)
        return false;
    SaveImageHeader header;
    std::memcpy(header.bytes, image.data(), SaveImageHeader::kSize);
    // The size the header records is tested besides the span's length, as a buffer of the right
    // length may still hold something else.
    return IsSaveImageMagic(header.GetMagic()) && header.GetImageSize() == kImageSize;
}

bool SaveImageWrite(const CGameData* gameData, std::span<uint8_t> destination)
{
    // Refuses before touching the destination. A longer buffer is accepted, and its bytes past the
    // image are left as they were.
    if (gameData == nullptr || destination.size() < kImageSize)
        return false;
    // The fixed extent lets the compiler check each subspan below: a section reaching past the
    // image would not build.
    const ImageDest image = destination.first<kImageSize>();
    // Zeroed first, so that the tail and any section skipped below hold zeros and not the buffer's
    // old bytes.
    std::memset(image.data(), 0, image.size());

    SaveImageHeader header;
    // The header is made anew for this image; the one SaveImageRead keeps in the game data is not
    // used.
    header.Reset(kImageSize);
    std::memcpy(image.data(), header.bytes, SaveImageHeader::kSize);

    // Only player 0 and village 0 go into the image. If either is missing its section stays zero,
    // and the write still reports success.
    if (const CPlayerProfile* profile = gameData->GetPlayerAt(0))
        profile->WriteSave(image.subspan<kProfileOffset, CPlayerProfile::kSaveSize>());
    if (const CVillageData* village = gameData->GetVillage(0))
        village->WriteSave(image.subspan<kVillageOffset, CVillageData::kSaveSize>());
    gameData->GetItemStorage().WriteSave(image.subspan<kItemStorageOffset, CItemStorage::kSaveSize>());
    gameData->GetSystemSettings().WriteSave(image.subspan<kSystemSettingsOffset, CSystemSettings::kSaveSize>());
    gameData->GetCultureShockRecord().WriteSave(image.subspan<kCultureShockOffset, CCultureShockRecord::kSaveSize>());
    gameData->GetTutorialReadList().WriteSave(image.subspan<kTutorialOffset, CTutorialReadList::kSaveSize>());
    gameData->GetEveningPartyList().WriteSave(image.subspan<kEveningPartyOffset, CEveningPartyList::kSaveSize>());
    gameData->GetFeastSpaRecord().WriteSave(image.subspan<kFeastSpaOffset, CFeastSpaRecord::kSaveSize>());
    gameData->GetMedalRecord().WriteSave(image.subspan<kMedalOffset, CMedalRecord::kSaveSize>());
    gameData->GetDinnerRecord().WriteSave(image.subspan<kDinnerOffset, CDinnerRecord::kSaveSize>());
    gameData->GetBreakfastRecord().WriteSave(image.subspan<kBreakfastOffset, CBreakfastRecord::kSaveSize>());
    gameData->GetDlcCatalog().WriteSave(image.subspan<kDlcOffset, CDlcCatalog::kSaveSize>());
    gameData->GetGalleryUnlockRecord().WriteSave(image.subspan<kGalleryOffset, CGalleryUnlockRecord::kSaveSize>());
    gameData->GetVillageCardAlbum().WriteSave(image.subspan<kAlbumOffset, CVillageCardAlbum::kSaveSize>());
    gameData->GetVisitorSlots().WriteSave(image.subspan<kVisitorOffset, CTripleSlotRecord::kSaveSize>());
    gameData->GetSpecialCatMarks().Write(image.subspan<kSpecialCatOffset, CSpecialCatMarks::kSaveSize>());
    gameData->GetBarterOffer().WriteSave(image.subspan<kBarterOffset, CBarterOfferRecord::kSaveSize>());
    gameData->GetMemberSelection().WriteSave(image.subspan<kMemberSelectionOffset, CMemberSelection::kSaveSize>());
    gameData->GetCelebrationRecord().WriteSave(image.subspan<kCelebrationOffset, CCelebrationRecord::kSaveSize>());
    return true;
}

SaveImageResult SaveImageRead(CGameData* gameData, std::span<const uint8_t> source)
{
    // An empty source means there is no save at all; one with some bytes but too few is reported
    // as truncated just below.
    if (gameData == nullptr || source.empty())
        return kSaveImageNoData;
    if (source.size() < kImageSize)
        return kSaveImageTruncated;
    const ImageSource image = source.first<kImageSize>();
    SaveImageHeader header;
    std::memcpy(header.bytes, image.data(), SaveImageHeader::kSize);
    // The magic is tested before the recorded size, so data that fails both is reported as a bad
    // magic.
    if (!IsSaveImageMagic(header.GetMagic()))
        return kSaveImageBadMagic;
    if (header.GetImageSize() != kImageSize)
        return kSaveImageBadSize;

    // No return for bad data follows this line, so a refused source leaves the game data as it
    // was. The header is set after the clearing, which therefore can't wipe it.
    gameData->ClearAll();
    gameData->SetHeader(header);

    // A missing profile or village is passed over, and the other sections are still read, since
    // each is found by its own offset.
    if (CPlayerProfile* profile = gameData->GetPlayerAt(0))
        profile->ReadSave(image.subspan<kProfileOffset, CPlayerProfile::kSaveSize>());
    if (CVillageData* village = gameData->GetVillage(0))
        village->ReadSave(image.subspan<kVillageOffset, CVillageData::kSaveSize>());
    gameData->GetItemStorage().ReadSave(image.subspan<kItemStorageOffset, CItemStorage::kSaveSize>());
    gameData->GetSystemSettings().ReadSave(image.subspan<kSystemSettingsOffset, CSystemSettings::kSaveSize>());
    gameData->GetCultureShockRecord().ReadSave(image.subspan<kCultureShockOffset, CCultureShockRecord::kSaveSize>());
    gameData->GetTutorialReadList().ReadSave(image.subspan<kTutorialOffset, CTutorialReadList::kSaveSize>());
    gameData->GetEveningPartyList().ReadSave(image.subspan<kEveningPartyOffset, CEveningPartyList::kSaveSize>());
    gameData->GetFeastSpaRecord().ReadSave(image.subspan<kFeastSpaOffset, CFeastSpaRecord::kSaveSize>());
    gameData->GetMedalRecord().ReadSave(image.subspan<kMedalOffset, CMedalRecord::kSaveSize>());
    gameData->GetDinnerRecord().ReadSave(image.subspan<kDinnerOffset, CDinnerRecord::kSaveSize>());
    gameData->GetBreakfastRecord().ReadSave(image.subspan<kBreakfastOffset, CBreakfastRecord::kSaveSize>());
    gameData->GetDlcCatalog().ReadSave(image.subspan<kDlcOffset, CDlcCatalog::kSaveSize>());
    gameData->GetGalleryUnlockRecord().ReadSave(image.subspan<kGalleryOffset, CGalleryUnlockRecord::kSaveSize>());
    gameData->GetVillageCardAlbum().ReadSave(image.subspan<kAlbumOffset, CVillageCardAlbum::kSaveSize>());
    gameData->GetVisitorSlots().ReadSave(image.subspan<kVisitorOffset, CTripleSlotRecord::kSaveSize>());
    gameData->GetSpecialCatMarks().Read(image.subspan<kSpecialCatOffset, CSpecialCatMarks::kSaveSize>());
    gameData->GetBarterOffer().ReadSave(image.subspan<kBarterOffset, CBarterOfferRecord::kSaveSize>());
    gameData->GetMemberSelection().ReadSave(image.subspan<kMemberSelectionOffset, CMemberSelection::kSaveSize>());
    gameData->GetCelebrationRecord().ReadSave(image.subspan<kCelebrationOffset, CCelebrationRecord::kSaveSize>());
    // Comes last, so that no section read after it can overwrite what it sets.
    ApplyDlcQuestFlags();
    return kSaveImageApplied;
}
