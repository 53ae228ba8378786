/*
 * Turns a fixed-layout byte image into live game state. The offsets are chained at compile time
 * from the record sizes, and each record is handed just its own slice of the image.
 * SystemImageRead checks the head, clears the game data, feeds the slices to the records and then
 * applies quest changes that depend on the loaded state. LoadSystemSaveFile fetches the preset
 * file, passes it through that reader, falls back to a plain clear, and finishes with changes that
 * are made on either path.
 */
#include "gamedata/SystemImage.h"

#include "foundation/memory/HeapBuffer.h"
#include "foundation/util/LittleEndian.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "save/ImportedCat.h"
#include "save/PlayerProfile.h"

namespace {

constexpr const char* kPresetPath = "game:/system/kvx1save.dat";

// Each offset is the one before it plus that record's kSystemSize, starting after the 32 head
// bytes: the profile's 3,296 bytes put the village at 32 + 3,296 = 3,328. A new section has to be
// linked into this chain at its place in the image.
constexpr uint32_t kProfileOffset = 32;
constexpr uint32_t kVillageOffset = kProfileOffset + CPlayerProfile::kSystemSize;
constexpr uint32_t kItemStorageOffset = kVillageOffset + CVillageData::kSystemSize;
constexpr uint32_t kSettingsOffset = kItemStorageOffset + CItemStorage::kSystemSize;
constexpr uint32_t kCultureShockOffset = kSettingsOffset + CSystemSettings::kSystemSize;
// The tutorial list and the feast-spa record have forms of size 0.
constexpr uint32_t kEveningPartyOffset = kCultureShockOffset + CCultureShockRecord::kSystemSize;
constexpr uint32_t kDinnerOffset = kEveningPartyOffset + CEveningPartyList::kSystemSize;
constexpr uint32_t kBreakfastOffset = kDinnerOffset + CDinnerRecord::kSystemSize;
constexpr uint32_t kDlcOffset = kBreakfastOffset + CBreakfastRecord::kSystemSize;
constexpr uint32_t kGalleryOffset = kDlcOffset + CDlcCatalog::kSystemSize;
constexpr uint32_t kAlbumOffset = kGalleryOffset + CGalleryUnlockRecord::kSystemSize;
constexpr uint32_t kMemberSelectionOffset = kAlbumOffset + CVillageCardAlbum::kSystemSize;
constexpr uint32_t kEnd = kMemberSelectionOffset + CMemberSelection::kSystemSize;
// The layout is fixed by existing data, so these totals must hold. If a record's kSystemSize
// changes, the build stops here instead of every later section being read from shifted bytes.
static_assert(kVillageOffset == 3328 && kItemStorageOffset == 63332 && kSettingsOffset == 70148);
static_assert(kCultureShockOffset == 70180 && kEveningPartyOffset == 77684 && kDinnerOffset == 77748);
static_assert(kBreakfastOffset == 77812 && kDlcOffset == 78068 && kGalleryOffset == 78196);
static_assert(kAlbumOffset == 78468 && kMemberSelectionOffset == 122916 && kEnd == kSystemImageSize);

// Taken out of the village's special set A at the end of every preset start, whether or not the
// file was applied.
constexpr int32_t kRemovedPresetItems[] = {5200, 5201, 5202};

// Offset and Size are template arguments and the image has a fixed extent, so a slice reaching
// past the end does not compile. The result views the image and copies nothing.
template <uint32_t Offset, uint32_t Size>
std::span<const uint8_t, Size> Section(std::span<const uint8_t, kSystemImageSize> image)
{
    return image.subspan<Offset, Size>();
}

}  // namespace

uint32_t SystemImageSize() { return kSystemImageSize; }

bool SystemImageRead(CGameData* gameData, std::span<const uint8_t> source, bool keepSettings)
{
    // Both checks come before ClearAll, which is what lets a refused image leave the current game
    // as it was.
    if (gameData == nullptr || source.size() < kSystemImageSize)
        return false;
    // The magic is the little-endian word at byte 0 and the total size is the one at byte 4.
    if (LoadLe32(source.data()) != kSystemImageMagic || LoadLe32(source.data() + 4) != kSystemImageSize)
        return false;
    // A longer buffer is accepted; bytes from 123,076 on are ignored.
    const std::span<const uint8_t, kSystemImageSize> image = source.first<kSystemImageSize>();
    // Clearing comes first because the image does not cover everything: records without a section,
    // such as the tutorial list, stay in the state this call leaves.
    gameData->ClearAll();
    // Each section is read at its own offset: a missing profile or block
    // must not shift the ones after it.
    if (CPlayerProfile* profile = gameData->GetPlayerAt(0))
        profile->ReadSystem(Section<kProfileOffset, CPlayerProfile::kSystemSize>(image));
    if (CVillageData* village = gameData->GetVillage(0))
        village->ReadSystem(Section<kVillageOffset, CVillageData::kSystemSize>(image));
    gameData->GetItemStorage().ReadSystem(Section<kItemStorageOffset, CItemStorage::kSystemSize>(image));
    // With keepSettings the 32 settings bytes are skipped, and the offsets of later sections do
    // not change.
    if (!keepSettings)
        gameData->GetSystemSettings().ReadSystem(Section<kSettingsOffset, CSystemSettings::kSystemSize>(image));
    gameData->GetCultureShockRecord().ReadSystem(Section<kCultureShockOffset, CCultureShockRecord::kSystemSize>(image));
    gameData->GetEveningPartyList().ReadSystem(Section<kEveningPartyOffset, CEveningPartyList::kSystemSize>(image));
    gameData->GetDinnerRecord().ReadSystem(Section<kDinnerOffset, CDinnerRecord::kSystemSize>(image));
    gameData->GetBreakfastRecord().ReadSystem(Section<kBreakfastOffset, CBreakfastRecord::kSystemSize>(image));
    gameData->GetDlcCatalog().ReadSystem(Section<kDlcOffset, CDlcCatalog::kSystemSize>(image));
    gameData->GetGalleryUnlockRecord().ReadSystem(Section<kGalleryOffset, CGalleryUnlockRecord::kSystemSize>(image));
    gameData->GetVillageCardAlbum().ReadSystem(Section<kAlbumOffset, CVillageCardAlbum::kSystemSize>(image));
    gameData->GetMemberSelection().ReadSystem(Section<kMemberSelectionOffset, CMemberSelection::kSystemSize>(image));
    ApplyDlcQuestFlags();
    // Runs after all sections, because it asks the quest progress just loaded: when group 1 counts
    // as done, its next quest is opened here.
    if (CVillageData* village = gameData->GetCurrentVillage()) {
        CQuestProgress& quests = village->GetProgress().GetQuestProgress();
        if (quests.AreGroup1QuestsDone())
            quests.OpenNextInGroup(1);
    }
    return true;
}

bool LoadSystemSaveFile(CGameData* gameData)
{
    if (gameData == nullptr)
        return false;
    CGameResourceHeapBuffer buffer;
    // The size must be tested as a signed number before the cast to uint32_t; a negative result
    // would otherwise become a huge span length.
    const int32_t size = LoadFileSync(buffer, kPresetPath, false);
    bool applied = false;
    if (size > 0 && buffer.GetData() != nullptr)
        applied = SystemImageRead(gameData, {static_cast<const uint8_t*>(buffer.GetData()), uint32_t(size)}, true);
    // Nothing else cleared on this path: without the file the new game is
    // the cleared state, and the adjustments below go on top of it.
    if (!applied)
        gameData->ClearAll();
    // From here on the steps run for both outcomes. They come after the read or the clear, either
    // of which would overwrite them.
    CVillageCard& own = gameData->GetVillageCardAlbum().GetOwnCard();
    own.SetComment(-1);
    own.MakeOwnIdentity(0);
    if (CPlayerProfile* profile = gameData->GetPlayerAt(0)) {
        for (int32_t i = 0; i < 2; ++i) {
            if (CImportedCat* cat = profile->GetImportedCat(i))
                cat->SetStateValue(0);
        }
    }
    if (CVillageData* village = GameDataVillage()) {
        for (const int32_t item : kRemovedPresetItems)
            village->GetSpecialSetA().Remove(item);
    }
    // The span given to SystemImageRead points into this buffer, so it is released only once the
    // image has been applied.
    buffer.Release();
    // False does not mean there is no game to start: the data is then the cleared state with the
    // adjustments above. Only null game data returns without touching anything.
    return applied;
}
