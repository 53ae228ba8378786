/*
 * Builds, clears, copies and releases the game's saved state, and picks the profile and village
 * that the rest of the game works on. BootInit makes the solo blocks and ends in ClearAll;
 * EnterSharedPlay and OpenVillageCopy both claim village block 1 and the session block, so only
 * one of them can be open at a time, and LeaveSharedPlay closes either. Villages are copied by
 * writing one into a heap buffer in its save form and reading it back into the other.
 * m_currentVillage and m_playerIndex steer the lookups, and CommitSharedPlay has to run while the
 * second block and the extra profiles still exist.
 */
#include "gamedata/GameData.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/system/SystemCallbacks.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageImage.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/SessionBlock.h"
#include "resource/MessageBank.h"
#include "save/ImportedCatTable.h"
#include "save/PlayerProfile.h"

#include <cstring>

namespace {

constexpr int32_t kDefaultNameSlot = 0;
constexpr int32_t kDefaultNameMessage = 964;
constexpr uint32_t kSharedInteractionValue = 894;

CGameData* g_gameData = nullptr;
bool (*g_netPartyActive)() = nullptr;

// Message 964 of message file 0 when the bank holds it, else an empty name.
const char* DefaultPlayerName()
{
    const CMessageBank* bank = GetMessageBank();
    const char* name = bank != nullptr ? bank->GetMessage(kDefaultNameSlot, kDefaultNameMessage) : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace

CGameData::CGameData() { ResetHeader(); }

CGameData::~CGameData()
{
    // This acts only when a session block exists; the loops below take whatever else is left and
    // skip null entries. The imported-cat table goes last because ShutdownProfile hands it to each
    // profile.
    LeaveSharedPlay();
    for (int32_t slot = 0; slot < kProfileCount; ++slot)
        ShutdownProfile(slot);
    for (int32_t index = 0; index < kVillageCount; ++index)
        ReleaseVillage(index);
    DeleteInHeap(m_importedCats);
}

bool CGameData::BootInit()
{
    // A failed allocation only clears this flag and the remaining steps still run, each testing
    // the pointers it needs. The null tests also keep blocks that already exist.
    bool complete = true;
    if (m_villages[0] == nullptr)
        m_villages[0] = NewInHeap<CVillageData>(kHeapGameResource);
    complete = complete && m_villages[0] != nullptr;
    if (m_importedCats == nullptr) {
        m_importedCats = NewInHeap<CImportedCatTable>(kHeapGameResource);
        if (m_importedCats != nullptr)
            m_importedCats->Clear();
    }
    complete = complete && m_importedCats != nullptr;
    if (m_profiles[0] == nullptr) {
        m_profiles[0] = NewInHeap<CPlayerProfile>(kHeapGameResource);
        if (m_profiles[0] != nullptr)
            m_profiles[0]->BootInit();
    }
    complete = complete && m_profiles[0] != nullptr;
    if (m_profiles[0] != nullptr && m_importedCats != nullptr) {
        for (int32_t k = 0; k < CPlayerProfile::kImportedCatCount; ++k)
            m_importedCats->Register(0, k, m_profiles[0]->GetImportedCat(k));
    }
    InitVillage(0);

    m_itemStorage.BootInit();
    m_systemSettings.BootInit();
    m_cultureShock.BootInit();
    m_tutorialReadList.BootInit();
    m_eveningParty.BootInit();
    m_feastSpa.BootInit();
    m_dinner.BootInit();
    m_breakfast.BootInit();
    m_memberSelection.BootInit();
    m_medal.BootInit();
    m_celebration.BootInit();
    m_galleryUnlock.BootInit();

    ClearAll();
    return complete;
}

void CGameData::Shutdown()
{
    // Must come before the table is deleted, since shutting down profiles 1-3 passes them the
    // table.
    LeaveSharedPlay();
    m_galleryUnlock.Shutdown();
    m_memberSelection.Shutdown();
    if (m_importedCats != nullptr)
        m_importedCats->Clear();
    DeleteInHeap(m_importedCats);
    // ShutdownProfile(0) below passes this pointer on, so it has to be null by then rather than
    // point at the freed table.
    m_importedCats = nullptr;

    m_breakfast.Shutdown();
    m_dinner.Shutdown();
    m_eveningParty.Shutdown();
    m_feastSpa.Shutdown();
    m_cultureShock.Shutdown();
    m_tutorialReadList.Shutdown();
    m_systemSettings.Shutdown();
    m_itemStorage.Shutdown();
    m_medal.Shutdown();
    m_celebration.Shutdown();

    ReleaseVillage(0);
    ShutdownProfile(0);
}

void CGameData::ShutdownProfile(int32_t slot)
{
    // A reference to the array entry, so that the null stored at the end lands in m_profiles and a
    // second call does nothing.
    CPlayerProfile*& profile = m_profiles[slot];
    if (profile == nullptr)
        return;
    profile->Shutdown(m_importedCats);
    DeleteInHeap(profile);
    profile = nullptr;
}

void CGameData::ClearAll()
{
    ResetHeader();
    PollSystemCallbacks();
    if (m_profiles[0] != nullptr)
        m_profiles[0]->Reset(DefaultPlayerName());
    PollSystemCallbacks();
    if (CVillageData* village = GetCurrentVillage())
        village->Clear();
    PollSystemCallbacks();
    // The root records exist once, not per village. Clearing while block 1 is current therefore
    // leaves them alone, though profile 0 and the header are still reset.
    if (m_currentVillage == 0) {
        m_itemStorage.ClearAll();
        m_dlcCatalog.ClearAll();
        m_cultureShock.ClearAll();
        m_tutorialReadList.ClearAll();
        m_eveningParty.ClearAll();
        m_feastSpa.Clear();
        m_dinner.Clear();
        m_breakfast.ClearAll();
        PollSystemCallbacks();
        m_cardAlbum.ClearAll();
        m_visitorSlots.Clear();
        m_specialCatMarks.Clear();
        m_barterOffer.Clear();
        m_memberSelection.Clear();
        m_medal.Clear();
        m_celebration.Clear();
        PollSystemCallbacks();
    }
    m_galleryUnlock.ClearAll();
}

void CGameData::ResetHeader()
{
    m_header.Reset(SaveImageSize());
    m_eventHeldCatMood = -1;
    m_partyRecord.Clear();
    m_prizeList.Clear();
}

void CGameData::ResetImportedCats()
{
    if (m_profiles[0] != nullptr)
        m_profiles[0]->ResetImportedCats();
}

bool CGameData::EnterSharedPlay()
{
    // Either pointer being set means block 1 is in use, by shared play or by a village copy. Going
    // on would overwrite the owning pointers.
    if (m_sessionBlock != nullptr || m_villages[1] != nullptr)
        return false;
    bool complete = true;
    m_villages[1] = NewInHeap<CVillageData>(kHeapGameResource);
    complete = complete && m_villages[1] != nullptr;
    for (int32_t slot = 1; slot < kProfileCount; ++slot) {
        CPlayerProfile* profile = NewInHeap<CPlayerProfile>(kHeapGameResource);
        m_profiles[slot] = profile;
        if (profile == nullptr) {
            // The loop goes on to the next slot; the release after a failure skips the null entry.
            complete = false;
            continue;
        }
        profile->BootInit();
        profile->Reset(DefaultPlayerName());
        if (m_importedCats != nullptr) {
            for (int32_t k = 0; k < CPlayerProfile::kImportedCatCount; ++k)
                m_importedCats->Register(slot, k, profile->GetImportedCat(k));
        }
    }
    InitVillage(1);
    m_sessionBlock = NewInHeap<CSessionBlock>(kHeapGameResource);
    complete = complete && m_sessionBlock != nullptr && m_sessionBlock->CreateSlotTable();
    // The current village index has not been touched yet, so giving back the blocks is enough to
    // restore the solo state.
    if (!complete) {
        ReleaseSharedPlayBlocks();
        return false;
    }
    m_currentVillage = 1;
    m_villages[1]->Clear();
    return true;
}

void CGameData::LeaveSharedPlay()
{
    // The session block marks the second village as open, for shared play and for the village copy
    // alike. When it is null the indexes stay as they are.
    if (m_sessionBlock == nullptr)
        return;
    ReleaseSharedPlayBlocks();
    m_playerIndex = 0;
    m_currentVillage = 0;
}

void CGameData::ReleaseSharedPlayBlocks()
{
    for (int32_t slot = 1; slot < kProfileCount; ++slot)
        ShutdownProfile(slot);
    ReleaseVillage(1);
    DeleteInHeap(m_sessionBlock);
    m_sessionBlock = nullptr;
}

bool CGameData::OpenVillageCopy()
{
    if (m_sessionBlock != nullptr || m_villages[1] != nullptr)
        return false;
    // Unlike EnterSharedPlay, the index moves to 1 before the outcome is known, so the old value
    // is kept for the failure path.
    const int32_t previousVillage = m_currentVillage;
    m_villages[1] = NewInHeap<CVillageData>(kHeapGameResource);
    InitVillage(1);
    m_sessionBlock = NewInHeap<CSessionBlock>(kHeapGameResource);
    bool complete = m_villages[1] != nullptr && m_sessionBlock != nullptr && m_sessionBlock->CreateSlotTable();
    m_currentVillage = 1;
    if (m_villages[1] != nullptr)
        m_villages[1]->Clear();
    // The && skips the copy when a block or the slot table could not be made.
    complete = complete && CopyVillage(0, 1);
    if (!complete) {
        ReleaseSharedPlayBlocks();
        m_currentVillage = previousVillage;
    }
    return complete;
}

bool CGameData::CopyOwnVillageToSecond() { return CopyVillage(0, 1); }

bool CGameData::CopyVillage(int32_t from, int32_t to)
{
    if (GetVillage(from) == nullptr || GetVillage(to) == nullptr)
        return false;
    const uint32_t size = VillageImageSize();
    uint8_t* buffer = static_cast<uint8_t*>(AllocFromHeap(size, kHeapGameResource));
    if (buffer == nullptr)
        return false;
    // Image bytes that the writer does not fill are then 0 instead of old heap contents.
    std::memset(buffer, 0, size);
    // The target is read only after a successful write. The image carries the current header, so
    // reading it back leaves m_header with the same bytes.
    const bool copied = WriteVillageImage(std::span<uint8_t>(buffer, size), from) &&
                        ReadVillageImage(std::span<const uint8_t>(buffer, size), to);
    FreeToOwnerHeap(buffer);
    return copied;
}

void CGameData::CommitPendingLevels()
{
    if (CVillageData* village = GetCurrentVillage())
        village->CommitPendingLevels();
}

bool CGameData::CommitSharedPlay()
{
    if (m_playerIndex == 0) {
        if (m_villages[1] == nullptr || m_villages[0] == nullptr)
            return false;
        // Block 1 gets block 0's core head before the copy back, so block 0 ends up with its own
        // head and everything else from the shared village.
        m_villages[1]->CopyCoreHeadFrom(*m_villages[0]);
        // The stamp goes in before CopyVillage so that it travels into block 0 with the rest, as
        // long as block 1 is the current village.
        if (CVillageData* current = GetCurrentVillage())
            current->GetProgress().MarkDay(CVillageProgress::kStampSharedVillage);
        return CopyVillage(1, 0);
    }
    // The cast turns a negative index into a huge one, for example -1 into 4294967295, which
    // GetPlayerAt answers with null.
    CPlayerProfile* own = GetPlayerAt(static_cast<uint32_t>(m_playerIndex));
    if (own == nullptr || m_profiles[0] == nullptr || own == m_profiles[0])
        return false;
    uint8_t* buffer = static_cast<uint8_t*>(AllocFromHeap(CPlayerProfile::kSaveSize, kHeapGameResource));
    if (buffer == nullptr)
        return false;
    // The profile moves through its save form, so slot 0 keeps its own object and takes over only
    // what WriteSave stores and ReadSave restores.
    own->WriteSave(CPlayerProfile::SaveDest(buffer, CPlayerProfile::kSaveSize));
    m_profiles[0]->ReadSave(CPlayerProfile::SaveSource(buffer, CPlayerProfile::kSaveSize));
    FreeToOwnerHeap(buffer);
    // The one flag value a guest takes home from the shared village.
    const CVillageData* shared = GetCurrentVillage();
    // The player index is not 0 on this path, so this yields block 0's progress. The comparison
    // below skips the copy when the current village is block 0 itself.
    CVillageProgress* home = GetVillageProgress();
    if (shared != nullptr && home != nullptr && &shared->GetProgress() != home)
        *home->GetFlags().ValueAt(kSharedInteractionValue) =
            *shared->GetProgress().GetFlags().ValueAt(kSharedInteractionValue);
    return true;
}

bool CGameData::WriteVillageImage(std::span<uint8_t> image, int32_t index) const
{
    const CVillageData* village = GetVillage(index);
    // A longer buffer is accepted; only the header and the fixed-size village form after it are
    // written.
    if (village == nullptr || image.size() < VillageImageSize())
        return false;
    std::memcpy(image.data(), m_header.bytes, SaveImageHeader::kSize);
    village->WriteSave(image.subspan<SaveImageHeader::kSize, CVillageData::kSaveSize>());
    return true;
}

bool CGameData::ReadVillageImage(std::span<const uint8_t> image, int32_t index)
{
    CVillageData* village = GetVillage(index);
    // The check runs before either copy, so a refused image leaves both the header and the village
    // as they were. It also guards the fixed-size subspan below against a short image.
    if (village == nullptr || !VillageImageCheck(image))
        return false;
    std::memcpy(m_header.bytes, image.data(), SaveImageHeader::kSize);
    village->ReadSave(image.subspan<SaveImageHeader::kSize, CVillageData::kSaveSize>());
    return true;
}

void CGameData::InitVillage(int32_t index)
{
    if (CVillageData* village = GetVillage(index))
        village->Init();
}

void CGameData::ReleaseVillage(int32_t index)
{
    CVillageData* village = GetVillage(index);
    if (village == nullptr)
        return;
    // The release hook needs the live object, so it runs before the block is destroyed; the entry
    // is then nulled so that GetVillage reports the block as absent.
    village->Release();
    DeleteInHeap(village);
    m_villages[index] = nullptr;
}

CPlayerProfile* CGameData::GetPlayerAt(uint32_t i) const
{
    return i < static_cast<uint32_t>(kProfileCount) ? m_profiles[i] : nullptr;
}

CVillageData* CGameData::GetVillage(int32_t index) const
{
    return index >= 0 && index < kVillageCount ? m_villages[index] : nullptr;
}

bool CGameData::SetSessionMemberId(int32_t i, int32_t id)
{
    return m_sessionBlock != nullptr && m_sessionBlock->SetMemberId(i, id);
}

int32_t CGameData::GetSessionMemberId(int32_t i) const
{
    return m_sessionBlock != nullptr ? m_sessionBlock->GetMemberId(i) : -1;
}

int32_t CGameData::FindSessionMember(int32_t id) const
{
    return m_sessionBlock != nullptr ? m_sessionBlock->FindMember(id) : -1;
}

int32_t CGameData::GetSessionMemberCount() const
{
    return m_sessionBlock != nullptr ? m_sessionBlock->GetMemberCount() : 0;
}

void CGameData::SetSessionMemberCount(int32_t count)
{
    if (m_sessionBlock != nullptr)
        m_sessionBlock->SetMemberCount(count);
}

CGameData* CreateGameData()
{
    // A second call returns the existing instance with its contents. Creation runs only the
    // constructor; BootInit is a separate step.
    if (g_gameData == nullptr)
        g_gameData = NewInHeap<CGameData>(kHeapGameResource);
    return g_gameData;
}

void DestroyGameData()
{
    DeleteInHeap(g_gameData);
    g_gameData = nullptr;
}

CGameData* GetGameData() { return g_gameData; }

void SetNetPartyActiveQuery(bool (*query)()) { g_netPartyActive = query; }

bool IsSharedPlayActive()
{
    // An installed query that says yes settles it, even without game data; a no still falls
    // through to the member count.
    if (g_netPartyActive != nullptr && g_netPartyActive())
        return true;
    return g_gameData != nullptr && g_gameData->GetSessionMemberCount() > 0;
}

CPlayerProfile* GameDataPlayer()
{
    if (g_gameData == nullptr)
        return nullptr;
    // Outside shared play the local player index is ignored, so a leftover index cannot select
    // another profile.
    if (!IsSharedPlayActive())
        return g_gameData->GetPlayerAt(0);
    const int32_t index = g_gameData->GetPlayerIndex();
    return index >= 0 && index < CGameData::kProfileCount ? g_gameData->GetPlayerAt(static_cast<uint32_t>(index))
                                                          : nullptr;
}

CVillageProgress* CGameData::GetVillageProgress() const
{
    // Same choice as GameDataVillage: player 0 uses the current village, other players use block
    // 0. Player 0 also falls back to block 0 when the current block is absent.
    CVillageData* village = m_playerIndex == 0 ? GetCurrentVillage() : nullptr;
    if (village == nullptr)
        village = GetVillage(0);
    return village != nullptr ? &village->GetProgress() : nullptr;
}

CVillageData* GameDataVillage()
{
    if (g_gameData == nullptr)
        return nullptr;
    if (g_gameData->GetPlayerIndex() == 0) {
        if (CVillageData* current = g_gameData->GetCurrentVillage())
            return current;
    }
    return g_gameData->GetVillage(0);
}

int32_t GameDataPlayerIndex() { return g_gameData != nullptr ? g_gameData->GetPlayerIndex() : 0; }

void CGameData::ApplyPartyMilestone()
{
    CVillageData* village = GetCurrentVillage();
    if (village == nullptr)
        return;
    CVillageProgress& progress = village->GetProgress();
    // Makes the whole step run once per village: the flag is set right after this test, so a
    // second call leaves dinners and quests alone.
    if (progress.IsStoryCleared())
        return;
    progress.SetStoryCleared();
    // i + 1 keeps the last dinner out: a count of 5 marks entries 0 to 3, and a count of 0 or 1
    // marks none.
    for (int32_t i = 0; i + 1 < m_dinner.GetCount(); ++i)
        m_dinner.SetMarked(i, 1);
    constexpr int32_t kStoryQuestLimit = 2500;
    constexpr uint32_t kStoryQuestByte = 6;
    CQuestProgress& quests = progress.GetQuestProgress();
    for (uint32_t i = 0; i < quests.VillageQuestCount(); ++i) {
        CQuestProgressEntry* entry = quests.VillageQuestAt(static_cast<int32_t>(i));
        // Ids of 2500 and above are left alone, and skipping finished quests keeps their open and
        // kept-open bytes unchanged.
        if (entry->GetId() >= kStoryQuestLimit || entry->IsDone())
            continue;
        const CParamRowView row = LookUpRecordRow(CQuestProgress::kVillageQuestTableKey, entry->GetId());
        // A quest without a table row is skipped, just like one whose row has 0 in this byte.
        if (!row || row.U8(kStoryQuestByte) == 0)
            continue;
        entry->SetDone(true);
        entry->SetOpen(false);
        entry->SetKeptOpen(false);
    }
}

void CGameData::ApplyPartyMilestoneFlags()
{
    CVillageData* village = GetCurrentVillage();
    if (village == nullptr)
        return;
    CFlagBits& flags = village->GetProgress().GetFlags();
    // Numbers for which ValueAt gives null are skipped, so the ranges below need no check of their
    // own.
    auto setValue = [&flags](uint32_t n, int32_t v) {
        if (int32_t* value = flags.ValueAt(n))
            *value = v;
    };
    constexpr int32_t kStoryValue = 10000;
    // Both ends are included: 33 values here, and 13 flags in the 830 to 842 loop below. There is
    // no once-only test, so every call writes them again.
    for (uint32_t n = 201; n <= 233; ++n)
        setValue(n, kStoryValue);
    setValue(242, kStoryValue);
    setValue(260, kStoryValue);
    setValue(CFlagBits::kValue897, 0);
    for (uint32_t n = 830; n <= 842; ++n)
        flags.Set(n, false);
    // A roster without this cat is left as it is; no record is added.
    if (CCatRecord* cat = village->GetRoster().FindById(2130))
        cat->SetPresence(true);
}
