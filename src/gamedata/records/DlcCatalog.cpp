/*
 * Keeps the received flags and the two cat ids, packs them for the save, owns the optional working
 * list and maps item numbers to slots, flags and items. The saved values and the list are
 * independent: ClearAll does not touch the list, and ReleaseList does not touch the flags.
 * ApplyDlcQuestFlags carries the quest flags into the current village; SetFlag and ReadSave do not
 * do that themselves.
 */
#include "gamedata/records/DlcCatalog.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "resource/TextureManager.h"

#include <cstdio>
#include <cstring>
#include <new>

CDlcCatalog::~CDlcCatalog()
{
    ClearAll();
    ReleaseList();
}

void CDlcCatalog::ClearAll()
{
    m_firstKindCat = 0;
    m_secondKindCat = 0;
    std::memset(m_flags, 0, sizeof(m_flags));
}

void CDlcCatalog::WriteSave(SaveDest destination) const
{
    StoreLe32(destination.data(), static_cast<uint32_t>(m_firstKindCat));
    StoreLe32(destination.data() + 4, static_cast<uint32_t>(m_secondKindCat));
    std::memcpy(destination.data() + 8, m_flags, sizeof(m_flags));
}

void CDlcCatalog::ReadSave(SaveSource source)
{
    m_firstKindCat = static_cast<int32_t>(LoadLe32(source.data()));
    m_secondKindCat = static_cast<int32_t>(LoadLe32(source.data() + 4));
    std::memcpy(m_flags, source.data() + 8, sizeof(m_flags));
}

void CDlcCatalog::ReadSystem(SystemSource source)
{
    // The system form has no second-kind cat and no flags past slot 123, so these must be zeroed
    // here.
    ClearAll();
    m_firstKindCat = static_cast<int32_t>(LoadLe32(source.data()));
    std::memcpy(m_flags, source.data() + 4, kSystemFlagCount);
}

bool CDlcCatalog::CreateList()
{
    // A list that exists is kept with its contents, so a second call neither leaks the block nor
    // wipes it.
    if (m_list != nullptr)
        return true;
    void* block = AllocFromHeap(kWorkingListSize, kHeapGameResource);
    if (block == nullptr)
        return false;
    // The constructor leaves null groups and empty image names, which ReleaseList relies on to
    // tell what was filled.
    m_list = new (block) WorkingList();
    return true;
}

void CDlcCatalog::ReleaseList()
{
    if (m_list == nullptr)
        return;
    for (int32_t i = 0; i < kImageSlotCount; ++i) {
        // An empty name marks an unused slot. The texture is found by slot index, not by that
        // name: slot 7 is DLC_IMAGE_0007.
        if (m_list->images[i].name[0] == 0 || g_textureManager == nullptr)
            continue;
        char texture[32];
        std::snprintf(texture, sizeof(texture), "DLC_IMAGE_%04d", static_cast<int>(i));
        if (CResource* loaded = g_textureManager->Find(texture))
            g_textureManager->Release(loaded);
    }
    // Freed from the inside out, since the entry pointers live in the group array and the group
    // pointer lives in the block.
    if (m_list->groups != nullptr) {
        for (int32_t g = 0; g < m_list->groupCount; ++g) {
            FreeToOwnerHeap(m_list->groups[g].entries);
            m_list->groups[g].entries = nullptr;
        }
        FreeToOwnerHeap(m_list->groups);
        m_list->groups = nullptr;
    }
    // Built by placement new, so the destructor is called by hand before the memory goes back.
    m_list->~WorkingList();
    FreeToOwnerHeap(m_list);
    m_list = nullptr;
}

int32_t CDlcCatalog::GetFlag(int32_t slot) const { return slot >= 0 && slot < kFlagCount ? m_flags[slot] : 0; }

void CDlcCatalog::SetFlag(int32_t slot, bool on)
{
    if (slot >= 0 && slot < kFlagCount)
        m_flags[slot] = on ? 1 : 0;
}

int32_t DlcQuestIdOfSlot(int32_t slot)
{
    // Slots 20..29 give quests 9711..9720, so slot 23 is quest 9714.
    return slot >= CDlcCatalog::kQuestSlotFirst && slot < CDlcCatalog::kQuestSlotFirst + CDlcCatalog::kQuestSlotCount
               ? CDlcCatalog::kQuestIdFirst + slot - CDlcCatalog::kQuestSlotFirst
               : -1;
}

int32_t DlcQuestSlotById(int32_t questId)
{
    const int32_t k = questId - CDlcCatalog::kQuestIdFirst;
    // An unknown quest gives 0, not -1. That is no quest slot, yet GetFlag accepts it, so check
    // for 0 first.
    return k >= 0 && k < CDlcCatalog::kQuestSlotCount ? CDlcCatalog::kQuestSlotFirst + k : 0;
}

bool DlcIsFirstKindCat(int32_t number) { return number >= 2000 && number < 2500; }

// There is no upper bound: 3000 or 6000 also answers true.
bool DlcIsSecondKindCat(int32_t number) { return number > 2499; }

int32_t DlcContentIndex3000(int32_t number) { return number >= 3000 && number <= 3059 ? number - 2900 : 0; }

int32_t DlcContentIndex5000(int32_t number) { return number >= 5000 && number <= 5009 ? number - 4850 : 0; }

int32_t DlcContentIndex6000(int32_t number) { return number >= 6000 && number <= 6009 ? number - 5840 : 0; }

int32_t DlcProgressFlagOf(int32_t number) { return number == 5000 ? 976 : number == 5001 ? 977 : -1; }

int32_t DlcItemOf(int32_t number)
{
    static constexpr int32_t kItems[7] = {5159, 5161, 5165, 5166, 5167, 5168, 5169};
    // 6002 gives 5165; 6007..6009 have a content index but no item here.
    return number >= 6000 && number <= 6006 ? kItems[number - 6000] : -1;
}

void ApplyDlcQuestFlags()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        return;
    const CDlcCatalog& catalog = data->GetDlcCatalog();
    for (int32_t slot = CDlcCatalog::kQuestSlotFirst;
         slot < CDlcCatalog::kQuestSlotFirst + CDlcCatalog::kQuestSlotCount; ++slot) {
        if (CQuestProgressEntry* entry = village->GetProgress().GetQuestProgress().FindQuest(DlcQuestIdOfSlot(slot)))
            entry->SetOpen(catalog.GetFlag(slot) != 0);
    }
}

bool DlcIsCategory3Received(int32_t) { return false; }
