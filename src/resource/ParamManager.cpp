/*
 * Holds the game's parameter tables in one slot per key and turns keys into file paths through a
 * fixed list of names. A table is made in the caller's heap, filled from memory, a binder entry or
 * a file, and stored in its slot only once that has succeeded. Lookups then pass from the manager
 * to the slot's CParamFile, which finds the row in place. Create has to run before GetParamManager
 * gives an instance, and a filled slot must be unloaded before it can take another table.
 */
#include "resource/ParamManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "foundation/system/SystemCallbacks.h"
#include "fs/BinderFile.h"

#include <cstdio>

namespace {

CParamManager* s_paramManager = nullptr;

bool IsKey(int32_t key) { return key >= 0 && key < kParamTableCount; }

}  // namespace

// Each key from 0 to 91 appears exactly once, but a key is not a position: the first record holds
// key 2, the second key 0, and keys 10 and 28 come late in the list. A record must therefore be
// looked up with FindParamTableName, not by indexing with its key.
const ParamTableRecord ParamTableNames[kParamTableCount] = {
    {2, 0, "Character.param"},
    {0, 0, "DirectionalLight.param"},
    {1, 0, "Fog.Param"},
    {4, 0, "Emotion.param"},
    {3, 0, "EnemyParam.param"},
    {5, 0, "QuestPlayerParam.param"},
    {6, 0, "BulletParam.param"},
    {7, 0, "ItemParam.param"},
    {8, 0, "DamageParam.param"},
    {9, 0, "ItemDamageParam.param"},
    {11, 0, "Se.param"},
    {12, 0, "Coat.param"},
    {13, 0, "ObjectParam.param"},
    {14, 0, "CultureShock_QuestPlayer.param"},
    {15, 0, "CultureShock_QuestEnemy.param"},
    {16, 0, "CultureShock_QuestMap.param"},
    {17, 0, "CultureShock_Item.param"},
    {18, 0, "CS_CommonCulture.param"},
    {19, 0, "CultureShock_Chief.param"},
    {20, 0, "CS_CollectCulture.param"},
    {21, 0, "CS_MakingCulture.param"},
    {22, 0, "CS_PlayingCulture.param"},
    {23, 0, "DropItemTableCollectPoint.param"},
    {24, 0, "DropItemTableEnemy.param"},
    {25, 0, "TableCollectCulture.param"},
    {26, 0, "TableVillCollectPoint.param"},
    {27, 0, "TableTrade.param"},
    {29, 0, "CollectPointParam.param"},
    {30, 0, "SuggestParam.param"},
    {31, 0, "Quest.param"},
    {32, 0, "CharacterPersonality.param"},
    {34, 0, "SuggestTable.param"},
    {38, 0, "SuggestTable_1.param"},
    {39, 0, "SuggestTable_2.param"},
    {40, 0, "SuggestTable_3.param"},
    {41, 0, "SuggestTable_4.param"},
    {42, 0, "SuggestTable_5.param"},
    {43, 0, "SuggestTable_6.param"},
    {44, 0, "SuggestTable_7.param"},
    {45, 0, "SuggestTable_8.param"},
    {46, 0, "SuggestTable_9.param"},
    {47, 0, "SuggestTable_10.param"},
    {48, 0, "SuggestTable_11.param"},
    {49, 0, "SuggestTable_12.param"},
    {50, 0, "SuggestTable_13.param"},
    {51, 0, "SuggestTable_14.param"},
    {52, 0, "SuggestTable_15.param"},
    {53, 0, "TutorialDialog.Param"},
    {35, 0, "Trade.param"},
    {36, 0, "EveningPartyParam.param"},
    {37, 0, "CookingRecipe.param"},
    {54, 0, "WalkRouteParam.param"},
    {55, 0, "VillageQuest.param"},
    {56, 0, "MewlinShop.param"},
    {65, 1, "ChrAbnormalParam.param"},
    {66, 0, "FarmEstablishment.param"},
    {67, 0, "RambleCamera.param"},
    {68, 0, "Culture.param"},
    {69, 0, "AreaActionParam.param"},
    {70, 0, "FishingParam.param"},
    {71, 0, "FishingParam2.param"},
    {72, 0, "FishingPlace.param"},
    {73, 0, "FacilityShop.param"},
    {74, 0, "ItemShop.param"},
    {75, 0, "ExplosiveShop.param"},
    {76, 0, "VillageCollectPoint.param"},
    {77, 0, "Dinner.param"},
    {78, 0, "Breakfast.param"},
    {79, 0, "GalleryParam.param"},
    {80, 0, "GameRule.param"},
    {10, 0, "CheckAreaParam.param"},
    {33, 1, "Arrange/%04d.param"},
    {57, 1, "PigRaceCommon.param"},
    {58, 1, "PigRacePlayer.param"},
    {59, 1, "PigRaceCourse.param"},
    {60, 1, "PigRaceGiveItem.param"},
    {61, 1, "PigRaceDropItem.param"},
    {62, 1, "PigRaceFood.param"},
    {63, 1, "PigRaceNpc.param"},
    {64, 1, "PigRaceAI.param"},
    {81, 1, ""},
    {82, 0, "JobParam.param"},
    {83, 0, "FeastSpaParam.param"},
    {84, 0, "TutorialKickMenu.param"},
    {85, 0, "TalkCondition.param"},
    {86, 0, "VlgTutorialDialog.Param"},
    {87, 0, "GMedal.param"},
    {88, 0, "GMedalShop.param"},
    {89, 0, "Celebration.param"},
    {28, 0, "TableGeneralItem.param"},
    {90, 0, "QZ3Weapon.param"},
    {91, 0, "QZ3Armor.param"},
};

const ParamTableRecord& FindParamTableName(int32_t key)
{
    for (const ParamTableRecord& record : ParamTableNames) {
        if (record.key == key)
            return record;
    }
    // No failure is reported here: keys -1 and 92 both get the first record. Callers that need a
    // real key have to test it themselves, as CanFill does.
    return ParamTableNames[0];
}

namespace {

bool WriteParamTablePath(char* buffer, uint32_t size, int32_t key)
{
    if (buffer == nullptr || size == 0)
        return false;
    // The name is passed as an argument, not as part of the format, so the "%04d" in the name of
    // key 33 is copied unchanged. snprintf cuts a long path to fit and still ends it with a zero.
    std::snprintf(buffer, size, "game:/Param/%s", FindParamTableName(key).name);
    return true;
}

}  // namespace

bool FormatParamTablePath(char* buffer, uint32_t size, int32_t key)
{
    // The names need no instance, yet the manager is tested first, so without one the buffer stays
    // untouched.
    return s_paramManager != nullptr && WriteParamTablePath(buffer, size, key);
}

CParamManager* GetParamManager() { return s_paramManager; }

void DeleteParamFile(CParamFile* table) { DeleteInHeap(table); }

bool CParamManager::Create()
{
    if (s_paramManager != nullptr)
        return true;
    s_paramManager = NewInHeap<CParamManager>(kHeapGameResource);
    return s_paramManager != nullptr;
}

void CParamManager::Destroy()
{
    if (s_paramManager == nullptr)
        return;
    CParamManager* manager = s_paramManager;
    // GetParamManager already answers null while the destructor is unloading the tables.
    s_paramManager = nullptr;
    DeleteInHeap(manager);
}

CParamManager::CParamManager() = default;

CParamManager::~CParamManager()
{
    // The tables are separate heap objects held by plain pointers, so each slot has to be unloaded
    // by hand; UnloadTable skips the empty ones.
    for (int32_t key = 0; key < kParamTableCount; ++key)
        UnloadTable(key);
}

bool CParamManager::CanFill(CHeap* heap, int32_t key) const
{
    // The order matters: IsKey must pass before key is used as an index into m_tables.
    return heap != nullptr && IsKey(key) && m_tables[key] == nullptr;
}

bool CParamManager::AttachTable(CHeap* heap, int32_t key, const void* image, uint32_t available)
{
    if (!CanFill(heap, key))
        return false;
    CParamFile* table = NewInHeap<CParamFile>(heap, heap);
    if (table == nullptr)
        return false;
    if (!table->Attach(image, available)) {
        // The slot is not assigned yet, so this pointer is the only way to free the refused table.
        DeleteParamFile(table);
        return false;
    }
    m_tables[key] = table;
    // The poll comes after the slot is filled, so the new table can already be found while it
    // runs.
    PollSystemCallbacks();
    return true;
}

bool CParamManager::AttachTableFromBinder(CHeap* heap, int32_t key, const CBinderFile& binder)
{
    char path[kParamPathBufferSize];
    // A key outside 0..91 still gets a path here, that of the first record; AttachTable refuses
    // the key afterwards.
    if (!WriteParamTablePath(path, sizeof(path), key))
        return false;
    const int32_t index = binder.FindIndexByName(path);
    const uint8_t* image = binder.GetDataByIndex(index);
    const int32_t size = binder.GetSizeByIndex(index);
    // A size of zero or less is passed as 0, since a plain cast would turn -1 into 4294967295
    // available bytes and defeat the size check. When the image is null the attach still succeeds,
    // so a binder without the entry leaves the slot filled with a table without rows.
    return AttachTable(heap, key, image, size > 0 ? static_cast<uint32_t>(size) : 0);
}

bool CParamManager::LoadTable(CHeap* heap, int32_t key, const char* path)
{
    if (!CanFill(heap, key))
        return false;
    CParamFile* table = NewInHeap<CParamFile>(heap, heap);
    if (table == nullptr)
        return false;
    // Unlike CParamFileBank::LoadTable, a failed read frees the table and leaves the slot empty,
    // so the load can be tried again without an unload.
    if (!table->LoadFromPath(path)) {
        DeleteParamFile(table);
        return false;
    }
    m_tables[key] = table;
    return true;
}

void CParamManager::UnloadTable(int32_t key)
{
    if (!IsKey(key) || m_tables[key] == nullptr)
        return;
    CParamFile* table = m_tables[key];
    // Emptying the slot first means GetTable does not return a table that is being freed. Row
    // pointers and views taken from a table loaded from a file end with it, because they point
    // into its buffer.
    m_tables[key] = nullptr;
    table->Release();
    DeleteParamFile(table);
}

const uint8_t* CParamManager::GetRow(int32_t key, uint32_t id)
{
    if (!IsKey(key) || m_tables[key] == nullptr)
        return nullptr;
    return m_tables[key]->FindRow(id);
}

CParamRowView CParamManager::GetRowView(int32_t key, uint32_t id)
{
    if (!IsKey(key) || m_tables[key] == nullptr)
        return {};
    return m_tables[key]->FindRowView(id);
}

const uint8_t* CParamManager::GetRowByIndex(int32_t key, int32_t index, bool noBoundTest) const
{
    // GetTable covers both a bad key and an empty slot, so one null test is enough here and in the
    // forwarders below.
    const CParamFile* table = GetTable(key);
    return table == nullptr ? nullptr : table->GetRowByIndex(index, noBoundTest);
}

CParamRowView CParamManager::GetRowViewByIndex(int32_t key, int32_t index) const
{
    const CParamFile* table = GetTable(key);
    return table == nullptr ? CParamRowView{} : table->GetRowViewByIndex(index);
}

uint16_t CParamManager::GetRowCount(int32_t key) const
{
    const CParamFile* table = GetTable(key);
    return table == nullptr ? 0 : table->GetRowCount();
}

uint32_t CParamManager::GetRowId(int32_t key, int32_t index) const
{
    const CParamFile* table = GetTable(key);
    return table == nullptr ? 0 : table->GetRowId(index);
}

CParamFile* CParamManager::GetTable(int32_t key) const { return IsKey(key) ? m_tables[key] : nullptr; }

const char* CParamManager::MakeTablePath(int32_t key)
{
    // All keys share m_path, so asking for a second path overwrites the text behind the first
    // pointer.
    if (!WriteParamTablePath(m_path, sizeof(m_path), key))
        return nullptr;
    return m_path;
}
