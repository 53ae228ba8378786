#pragma once

#include "gamedata/SaveImageHeader.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/items/PigRacePrizeList.h"
#include "gamedata/records/BarterOfferRecord.h"
#include "gamedata/records/BreakfastRecord.h"
#include "gamedata/records/CelebrationRecord.h"
#include "gamedata/records/CultureShockRecord.h"
#include "gamedata/records/DinnerRecord.h"
#include "gamedata/records/DlcCatalog.h"
#include "gamedata/records/EveningPartyList.h"
#include "gamedata/records/FeastSpaRecord.h"
#include "gamedata/records/GalleryUnlockRecord.h"
#include "gamedata/records/MedalRecord.h"
#include "gamedata/records/MemberSelection.h"
#include "gamedata/records/PartyRecord.h"
#include "gamedata/records/SpecialCatMarks.h"
#include "gamedata/records/SystemSettings.h"
#include "gamedata/records/TripleSlotRecord.h"
#include "gamedata/records/TutorialReadList.h"
#include "gamedata/records/VillageCardAlbum.h"

#include <cstdint>
#include <span>

class CImportedCatTable;
class CPlayerProfile;
class CSessionBlock;
class CVillageData;
class CVillageProgress;

// Everything the game saves, plus the state of shared play. One instance
// (CreateGameData), reached through GetGameData. It owns up to four player
// profiles, up to two village blocks, the imported-cat table and the session
// block (all in the game-resource heap) and embeds the other records.
//
// States: solo (block 0, profile 0, no session block, current village 0);
// shared play (blocks 0 and 1, profiles 0-3, session block, current 1).
class CGameData
{
public:
    static constexpr int32_t kProfileCount = 4;
    static constexpr int32_t kVillageCount = 2;
    static constexpr int32_t kTimedConditionInterval = 900;  // seconds

    // Zeroes the pointers and indexes, event-held value -1, interval 900,
    // switch 1, then ResetHeader. Makes no profile and no village block.
    CGameData();
    // Deletes whatever is still owned (Shutdown normally ran first).
    ~CGameData();
    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    // Once after creation: village block 0, the imported-cat table, profile 0
    // with its imported cats registered in row 0, the records' boot hooks,
    // then ClearAll. False when the game-resource heap could not give a
    // block, the table or the profile; what was made is kept and Shutdown
    // releases it.
    bool BootInit();
    // Mirror of BootInit: shutdown hooks, the table, block 0 and profile 0
    // released. Shared play, if still open, is left first.
    void Shutdown();

    // The new-game state: header, profile 0, block [current village] and,
    // only while the current village is 0, every root record; the gallery
    // record always. The system settings are never cleared. Lets platform
    // callbacks run between the long steps.
    void ClearAll();
    // Fresh header (magic, image size, zero spare bytes); event-held value
    // -1; the party record and the prize list cleared.
    void ResetHeader();
    // The reset of the five imported cats of profile 0 (a failed load).
    void ResetImportedCats();

    // Block 1, profiles 1-3 (booted, reset, imported cats in rows 1-3), the
    // session block with its slot table; current village 1; block 1 cleared.
    // False, with nothing changed, when shared play is already open or when
    // the heap runs out part way (what was built is given back, so shared
    // play can be entered again later).
    bool EnterSharedPlay();
    // Nothing without a session block. Otherwise profiles 1-3 shut down and
    // deleted, block 1 released, the session block deleted, local player and
    // current village 0.
    void LeaveSharedPlay();

    // Start of the celebration scene: block 1 as a copy of block 0 (through a
    // village image), a session block with its slot table, current village
    // 1; no profiles are added. LeaveSharedPlay discards the copy. False,
    // nothing changed, while block 1 or a session block exists or when the
    // heap runs out part way (what was built is given back).
    bool OpenVillageCopy();
    // Block 0 copied into block 1 through a village image. False without
    // both blocks or a heap buffer.
    bool CopyOwnVillageToSecond();
    // End of a session, before LeaveSharedPlay. The host (local player 0)
    // keeps the shared village: block 1, stamped with day stamp 54 (the
    // first shared village) unless stamped before, is copied into block 0,
    // except the first 64 bytes of the core, which stay block 0's. A guest
    // takes its own
    // profile back from slot [local player index] into slot 0. False when
    // there was nothing to copy or no heap buffer.
    bool CommitSharedPlay();

    // The day end's commit of the levels pending on block [current]
    // (CVillageData::CommitPendingLevels, the kitchen's grades among them).
    void CommitPendingLevels();

    // The story's end (the final party or feast, the fixed dinner), on block
    // [current]: once only (its progress's story-cleared byte), every dinner
    // but the last marked, and every village quest below 2500 that is not
    // done and whose VillageQuest row has byte 6 set marked done with its
    // open and kept-open bytes cleared. Nothing without the block.
    void ApplyPartyMilestone();
    // Block [current]'s story values 201-233, 242 and 260 at 10000, value
    // 897 at 0, flags 830-842 cleared; cat 2130 present. Always run right
    // after ApplyPartyMilestone.
    void ApplyPartyMilestoneFlags();

    // Village images (the header of the game data, then block index's save
    // form). Write: false, nothing written, for a missing block or a buffer
    // shorter than VillageImageSize. Read: false, nothing changed, for a
    // missing block or an image VillageImageCheck refuses (a short buffer, a
    // wrong magic, a size word other than SaveImageSize, a bad village form);
    // else the header and the block are taken from the image.
    bool WriteVillageImage(std::span<uint8_t> image, int32_t index) const;
    bool ReadVillageImage(std::span<const uint8_t> image, int32_t index);
    bool WriteOwnVillageImage(std::span<uint8_t> image) const { return WriteVillageImage(image, 0); }
    bool ReadSharedVillageImage(std::span<const uint8_t> image) { return ReadVillageImage(image, 1); }

    // Init / release hooks of block index (0 or 1; other indexes and missing
    // blocks do nothing). Release also destroys and frees the block.
    void InitVillage(int32_t index);
    void ReleaseVillage(int32_t index);

    // Profile i for i < 4, else null.
    CPlayerProfile* GetPlayerAt(uint32_t i) const;
    // Block index (0 or 1), null when absent or outside.
    CVillageData* GetVillage(int32_t index) const;
    // Block [current village index] (may be null).
    CVillageData* GetCurrentVillage() const { return GetVillage(m_currentVillage); }
    int32_t GetCurrentVillageIndex() const { return m_currentVillage; }
    // The progress of the block GameDataVillage picks (the local player's own
    // village); null without that block.
    CVillageProgress* GetVillageProgress() const;

    int32_t GetPlayerIndex() const { return m_playerIndex; }
    // No range check, as the session code sets it before the members are known.
    void SetPlayerIndex(int32_t index) { m_playerIndex = index; }

    // False without a session block or for i outside 0..3.
    bool SetSessionMemberId(int32_t i, int32_t id);
    // -1 without a session block or for i outside 0..3.
    int32_t GetSessionMemberId(int32_t i) const;
    // Index of the first equal member id; -1 when absent or without a block.
    int32_t FindSessionMember(int32_t id) const;
    // 0 without a session block; the set is ignored without one.
    int32_t GetSessionMemberCount() const;
    void SetSessionMemberCount(int32_t count);
    CSessionBlock* GetSessionBlock() const { return m_sessionBlock; }

    CImportedCatTable* GetImportedCatTable() const { return m_importedCats; }

    const SaveImageHeader& GetHeader() const { return m_header; }
    void SetHeader(const SaveImageHeader& header) { m_header = header; }

    int32_t GetEventHeldCatMood() const { return m_eventHeldCatMood; }
    void SetEventHeldCatMood(int32_t mood) { m_eventHeldCatMood = mood; }
    // A quest party came back and its return request was sent (not saved):
    // the village step sequencer sends the request once.
    bool IsQuestReturned() const { return m_questReturned != 0; }
    void SetQuestReturned(bool on) { m_questReturned = on ? 1 : 0; }
    bool IsPartyRequestSent() const { return m_partyRequestSent != 0; }
    void SetPartyRequestSent(bool on) { m_partyRequestSent = on ? 1 : 0; }
    int32_t GetTimedConditionInterval() const { return m_timedInterval; }
    bool IsTimedConditionOn() const { return m_timedSwitch != 0; }
    void SetTimedCondition(int32_t interval, bool on)
    {
        m_timedInterval = interval;
        m_timedSwitch = on ? 1 : 0;
    }

    CItemStorage& GetItemStorage() { return m_itemStorage; }
    CSystemSettings& GetSystemSettings() { return m_systemSettings; }
    CCultureShockRecord& GetCultureShockRecord() { return m_cultureShock; }
    CTutorialReadList& GetTutorialReadList() { return m_tutorialReadList; }
    CDlcCatalog& GetDlcCatalog() { return m_dlcCatalog; }
    // The download sequence's working list of the catalogue: made when it
    // starts (false, with no list, when the heap has no room) and given back
    // when it ends.
    bool OpenDlcList() { return m_dlcCatalog.CreateList(); }
    void CloseDlcList() { m_dlcCatalog.ReleaseList(); }
    CGalleryUnlockRecord& GetGalleryUnlockRecord() { return m_galleryUnlock; }
    CVillageCardAlbum& GetVillageCardAlbum() { return m_cardAlbum; }
    CTripleSlotRecord& GetVisitorSlots() { return m_visitorSlots; }
    CSpecialCatMarks& GetSpecialCatMarks() { return m_specialCatMarks; }
    CBarterOfferRecord& GetBarterOffer() { return m_barterOffer; }
    CPartyRecord& GetPartyRecord() { return m_partyRecord; }
    CPigRacePrizeList& GetPigRacePrizeList() { return m_prizeList; }
    CEveningPartyList& GetEveningPartyList() { return m_eveningParty; }
    CFeastSpaRecord& GetFeastSpaRecord() { return m_feastSpa; }
    CDinnerRecord& GetDinnerRecord() { return m_dinner; }
    CBreakfastRecord& GetBreakfastRecord() { return m_breakfast; }
    CMemberSelection& GetMemberSelection() { return m_memberSelection; }
    CMedalRecord& GetMedalRecord() { return m_medal; }
    CCelebrationRecord& GetCelebrationRecord() { return m_celebration; }

    const CItemStorage& GetItemStorage() const { return m_itemStorage; }
    const CSystemSettings& GetSystemSettings() const { return m_systemSettings; }
    const CCultureShockRecord& GetCultureShockRecord() const { return m_cultureShock; }
    const CTutorialReadList& GetTutorialReadList() const { return m_tutorialReadList; }
    const CDlcCatalog& GetDlcCatalog() const { return m_dlcCatalog; }
    const CGalleryUnlockRecord& GetGalleryUnlockRecord() const { return m_galleryUnlock; }
    const CVillageCardAlbum& GetVillageCardAlbum() const { return m_cardAlbum; }
    const CTripleSlotRecord& GetVisitorSlots() const { return m_visitorSlots; }
    const CSpecialCatMarks& GetSpecialCatMarks() const { return m_specialCatMarks; }
    const CBarterOfferRecord& GetBarterOffer() const { return m_barterOffer; }
    const CEveningPartyList& GetEveningPartyList() const { return m_eveningParty; }
    const CFeastSpaRecord& GetFeastSpaRecord() const { return m_feastSpa; }
    const CDinnerRecord& GetDinnerRecord() const { return m_dinner; }
    const CBreakfastRecord& GetBreakfastRecord() const { return m_breakfast; }
    const CMemberSelection& GetMemberSelection() const { return m_memberSelection; }
    const CMedalRecord& GetMedalRecord() const { return m_medal; }
    const CCelebrationRecord& GetCelebrationRecord() const { return m_celebration; }

private:
    void ShutdownProfile(int32_t slot);
    // Profiles 1-3, block 1 and the session block, whichever exist.
    void ReleaseSharedPlayBlocks();
    bool CopyVillage(int32_t from, int32_t to);

    SaveImageHeader m_header;
    CPlayerProfile* m_profiles[kProfileCount] = {};
    CVillageData* m_villages[kVillageCount] = {};
    CItemStorage m_itemStorage;
    CSystemSettings m_systemSettings;
    CCultureShockRecord m_cultureShock;
    CTutorialReadList m_tutorialReadList;
    CDlcCatalog m_dlcCatalog;
    CGalleryUnlockRecord m_galleryUnlock;
    CVillageCardAlbum m_cardAlbum;
    CTripleSlotRecord m_visitorSlots;
    CSpecialCatMarks m_specialCatMarks;
    CBarterOfferRecord m_barterOffer;
    int32_t m_currentVillage = 0;
    CPartyRecord m_partyRecord;
    CPigRacePrizeList m_prizeList;
    CEveningPartyList m_eveningParty;
    CFeastSpaRecord m_feastSpa;
    CDinnerRecord m_dinner;
    CBreakfastRecord m_breakfast;
    CImportedCatTable* m_importedCats = nullptr;
    CMemberSelection m_memberSelection;
    CMedalRecord m_medal;
    CCelebrationRecord m_celebration;
    int32_t m_eventHeldCatMood = -1;
    uint8_t m_questReturned = 0;
    uint8_t m_partyRequestSent = 0;
    CSessionBlock* m_sessionBlock = nullptr;
    int32_t m_playerIndex = 0;
    int32_t m_timedInterval = kTimedConditionInterval;
    uint8_t m_timedSwitch = 1;
};

// Makes the game data in the game-resource heap and publishes it; returns it,
// or null (and GetGameData stays null) when the heap has no room. Returns the
// existing instance when there is one.
CGameData* CreateGameData();
// Destroys and frees the instance; nothing when there is none.
void DestroyGameData();
// The instance, null before CreateGameData.
CGameData* GetGameData();

// Test seam: the test that the network party is open with two or more
// members (null removes it). Shared play never starts on this host, so the
// game installs none: shared play is only what the game data knows, a
// session member count above 0.
void SetNetPartyActiveQuery(bool (*query)());
// True while the network party is open with two or more members or the game
// data's session member count is above 0.
bool IsSharedPlayActive();

// The current player's profile: outside shared play profile 0, in shared
// play profile [local player index] when that is 0..3, else null. Null
// without game data.
CPlayerProfile* GameDataPlayer();
// Block [current village] when the local player index is 0 and that block
// exists, else block 0 (a guest gets its own village). Null without game data.
CVillageData* GameDataVillage();
// The local player index; 0 without game data.
int32_t GameDataPlayerIndex();
