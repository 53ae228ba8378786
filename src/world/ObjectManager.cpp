/*
 * Builds the objects of a map, keeps them in a handle table, and updates, draws and deletes them.
 * SpawnMapObjects empties and sizes the table, loads the model binders, then spawns from the map's
 * parts, the village snapshot and the arrangement rows; later requests go through the Create
 * methods, which return a handle or -1. An object joins the table before its data loads, so a
 * failed load must take it out again. Handles are also written to the village's decoration record
 * and the collection spots, which therefore have to be kept in step when objects go away.
 */
#include "world/ObjectManager.h"

#include "world/CollectSpotManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageSnapshot.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "graphics/GameModel.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ModelInstance.h"
#include "minigame/fishing/models/FishModels.h"
#include "resource/ModelBinderResources.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ParamRowView.h"
#include "world/MapObject.h"
#include "world/MsbMap.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Null until CreateObjectManager succeeds and again after DestroyObjectManager; the decoration
// hooks test it on each call.
CObjectManager* g_objectManager = nullptr;

namespace {

// Part types as MsbPartEntry::GetType returns them. Each type lays out its type data differently,
// so an offset that is right for one may hold something else in another.
constexpr int32_t kType1 = 1;
constexpr int32_t kType8 = 8;
constexpr int32_t kType10 = 10;
constexpr int32_t kType11 = 11;
constexpr int32_t kType12 = 12;
constexpr int32_t kType9 = 9;
// Added on both sides of the visible x range in InStageRange, so objects just outside it still
// update and draw.
constexpr float kStageMargin = 5.0f;
constexpr int32_t kArrangeTable = 33;
constexpr int32_t kCollectPointTable = 29;
constexpr int32_t kEnemyTable = 3;
// Both the upper limit and the fallback for the extra places a collection-point row asks for.
constexpr int32_t kMaxExtraObjects = 12;
// The house part placed on the house's attach point.
constexpr int32_t kAttachedHouseSlot = 3;
constexpr int32_t kHouseAttachPoint = 1;

// Null without game data or a current village; the callers then skip the recording and the object
// itself is unaffected.
CVillageDecorationRecord* CurrentDecorations()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetDecorationRecord() : nullptr;
}

// The current village keeps the handle of the object made for its slot, so
// a later respawn deletes this one first.
void RecordHouseObject(int32_t slot, uint32_t handle)
{
    if (CVillageDecorationRecord* record = CurrentDecorations())
        record->SetHouseObject(slot, static_cast<int32_t>(handle));
}

void RecordDecorationObject(int32_t slot, uint32_t handle)
{
    if (CVillageDecorationRecord* record = CurrentDecorations())
        record->SetDecorationObject(slot, static_cast<int32_t>(handle));
}

// Arrangement row i (table 33), the row with id 0 standing in for a missing one.
CParamRowView ArrangeRow(int32_t index)
{
    // Row 0 is a fallback for a missing index, so a caller can still get an empty view when there
    // is no param manager or no row 0 either.
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return {};
    CParamRowView row = params->GetRowViewByIndex(kArrangeTable, index);
    return row ? row : params->GetRowView(kArrangeTable, 0);
}

int32_t ArrangeRowCount()
{
    CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(kArrangeTable) : 0;
}

CParamRowView CollectPointRow(int32_t id)
{
    // The test comes before the cast because a negative id would turn into a huge unsigned one: -1
    // would ask for row 4294967295.
    return id < 0 ? CParamRowView{} : LookUpParamRow(kCollectPointTable, static_cast<uint32_t>(id));
}

// The collection-spot record of (key 1, key 2) takes the object's handle;
// in the village (no spots) the holder of group key 1, index key 2 does.
void RegisterForRecord(int32_t key1, int32_t key2, int32_t handle)
{
    if (g_collectSpotManager == nullptr) {
        if (CItemHolder* holder = GetVillageHolder(key1, key2))
            holder->SetObjectId(handle);
        return;
    }
    if (CollectSpotRecord* record = g_collectSpotManager->FindRecord(key1, key2))
        record->objectHandle = handle;
}

// The id of the collection-point row an arrangement row names: through the
// enemy row for kind 2, directly for kinds 3 ... 6; -1 for other kinds.
int32_t CollectPointIdOf(const CParamRowView& arrange)
{
    // Byte 1 is the kind and the int at 8 the target. With kind 3 and target 120 the answer is
    // 120; with kind 2 the same 120 is an enemy row, and the answer is the 16-bit value at 46 in
    // it; with kind 7 it is -1.
    const uint8_t kind = arrange.U8(1);
    const int32_t target = arrange.S32(8);
    if (kind == 2) {
        if (target < 0)
            return -1;
        const CParamRowView enemy = LookUpParamRow(kEnemyTable, static_cast<uint32_t>(target));
        return enemy ? enemy.Read<int16_t>(46, -1) : -1;
    }
    return kind >= 3 && kind <= 6 ? target : -1;
}

CParamRowView CollectPointOf(const CParamRowView& arrange) { return CollectPointRow(CollectPointIdOf(arrange)); }

// The position callback registered with the handle table. The downcast holds because this manager
// adds nothing but CMapObject items to that table; an object without a position reports the
// origin.
void ObjectPosition(const CHandleItem* item, float* out)
{
    const float* p = static_cast<const CMapObject*>(item)->GetPosition();
    out[0] = p != nullptr ? p[0] : 0.0f;
    out[1] = p != nullptr ? p[1] : 0.0f;
    out[2] = p != nullptr ? p[2] : 0.0f;
}

// The decimal object number of a model name "o<digits>", or -1.
int32_t ObjectNumberOfName(const char* name)
{
    // Asking for a digit right after the 'o' rejects the signs and blanks that strtol would skip
    // over, and the bare name "o".
    if (name == nullptr || name[0] != 'o' || name[1] < '0' || name[1] > '9')
        return -1;
    char* end = nullptr;
    const long number = std::strtol(name + 1, &end, 10);
    // The whole rest of the name must be digits and fit six places: "o000123" gives 123, while
    // "o12a" and "o1000000" give -1. Base 10 keeps leading zeros from being read as octal.
    if (*end != '\0' || number < 0 || number > 999999)
        return -1;
    return static_cast<int32_t>(number);
}

// Row ids each once, at most capacity.
struct RowIdSet
{
    static constexpr int32_t kCapacity = 256;
    int32_t ids[kCapacity];
    int32_t count = 0;
    void Add(int32_t id)
    {
        // Negative ids mean an empty slot and are passed over. A full set drops further ids
        // silently; they then miss the binder preload, but the spawn loops do not consult this
        // set.
        if (id < 0 || count == kCapacity || std::find(ids, ids + count, id) != ids + count)
            return;
        // Just the first count elements are initialised, which is why the search above stops
        // there.
        ids[count++] = id;
    }
};

}  // namespace

CObjectManager::~CObjectManager() { DeleteAll(); }

void CObjectManager::DeleteAll()
{
    // Walks slots rather than objects, so free ones are skipped. Each item leaves the table before
    // its memory is freed, so no handle can lead to a deleted object.
    for (uint32_t i = 0; i < m_table.GetCount(); ++i) {
        CHandleItem* item = m_table.Lookup(m_table.GetSlotHandle(i));
        if (item == nullptr)
            continue;
        m_table.Remove(item);
        DeleteInHeap(item);
    }
}

// Returns the binder with a reference that the caller must give back through
// g_objModelManager->Release, or null. Number 42 becomes the name "o000042" and the path
// "game:\model\obj\o000042.bnd".
CObjModelResource* CObjectManager::LoadObjectBinder(int32_t number)
{
    if (number < 0 || g_objModelManager == nullptr)
        return nullptr;
    char name[16];
    char path[64];
    std::snprintf(name, sizeof(name), "o%06d", number);
    std::snprintf(path, sizeof(path), "game:\\model\\obj\\%s.bnd", name);
    return g_objModelManager->Acquire(path, name, false);
}

// Finishes a creation whose object is already in the table: a loaded object is handed on, a failed
// one is removed and deleted. After a null result the caller's own pointer is dangling and must
// not be used.
CMapObject* CObjectManager::Adopt(CMapObject* object, bool loaded)
{
    if (loaded)
        return object;
    m_table.Remove(object);
    DeleteInHeap(object);
    return nullptr;
}

// Makes an object from the model that the part names by its slot in the model table. Types 1 and
// 11 come this way; no object row is involved.
CMapObject* CObjectManager::CreateFromPartModel(const MsbPartEntry& part)
{
    if (m_map == nullptr || !part)
        return nullptr;
    const MsbModelEntry model = m_map->GetModelByIndex(part.GetModelIndex());
    const char* name = model ? model.GetName() : nullptr;
    if (name == nullptr)
        return nullptr;
    // Object binders are cached under six digits whatever the model name's.
    char binderName[16];
    const int32_t number = ObjectNumberOfName(name);
    // "o42" turns into "o000042", matching the names LoadObjectBinder uses. A name of another form
    // is passed on unchanged. The buffer stands at function scope because name points into it
    // until the load below is done.
    if (number >= 0) {
        std::snprintf(binderName, sizeof(binderName), "o%06d", number);
        name = binderName;
    }
    auto* object = NewInHeap<CMapObject>(kHeapGameResource);
    if (object == nullptr)
        return nullptr;
    // The object gets its handle before it loads. If the table refuses it, it was never an entry,
    // so it is deleted directly and not through Adopt.
    if (m_table.Add(object) == kNoHandle) {
        DeleteInHeap(object);
        return nullptr;
    }
    return Adopt(object, object->LoadFromPart(name, part, GetHeap(kHeapGameResource), nullptr));
}

// Makes an object from an object row, with the part giving the placement. Unlike
// CreateFromPartModel it needs no m_map, since the part's model index is not read.
CMapObject* CObjectManager::CreateFromParam(int32_t rowId, const MsbPartEntry& part)
{
    if (rowId < 0 || !part)
        return nullptr;
    auto* object = NewInHeap<CMapObject>(kHeapGameResource);
    if (object == nullptr)
        return nullptr;
    if (m_table.Add(object) == kNoHandle) {
        DeleteInHeap(object);
        return nullptr;
    }
    return Adopt(object, object->LoadFromParam(rowId, part, GetHeap(kHeapGameResource)));
}

// Chooses the way of creation by part type and copies the type's settings to the object. rowId
// matters for types 8 and 10 alone and objectId for type 10 alone; other part types, a null part
// or a failed load give null.
CMapObject* CObjectManager::SpawnForPart(const MsbPartEntry& part, int32_t rowId, int32_t objectId)
{
    if (!part)
        return nullptr;
    CMapObject* object = nullptr;
    const int32_t type = part.GetType();
    switch (type) {
    case kType1:
        object = CreateFromPartModel(part);
        if (object != nullptr) {
            object->SetDrawParameter(part.GetTypeDataF32(0));
            object->SetScroll(part.GetTypeDataF32(8), part.GetTypeDataF32(12));
            object->SetGrowthStage(static_cast<int8_t>(part.GetTypeDataU8(5)));
        }
        return object;
    case kType11:
        object = CreateFromPartModel(part);
        if (object != nullptr) {
            object->SetDrawParameter(part.GetTypeDataF32(0));
            object->SetScroll(part.GetTypeDataF32(4), part.GetTypeDataF32(8));
            object->SetFlags(static_cast<uint16_t>(object->GetFlags() | CMapObject::kFromType11));
        }
        return object;
    case kType8:
    case kType10:
    case kType12: {
        // Type 12 carries its own row id at the start of its type data, which replaces whatever
        // the caller passed.
        if (type == kType12)
            rowId = part.GetTypeDataS32(0);
        object = CreateFromParam(rowId, part);
        if (object == nullptr)
            return nullptr;
        // Type 10 has its draw parameter at 0 because its placement number sits at 4. Types 8 and
        // 12 begin with an id, so theirs follows at 4.
        object->SetDrawParameter(part.GetTypeDataF32(type == kType10 ? 0 : 4));
        object->SetScroll(part.GetTypeDataF32(8), part.GetTypeDataF32(12));
        if (type == kType10) {
            // The object id is what FindById searches for; SpawnCollectPointObjects passes the
            // placement number here.
            object->SetObjectId(objectId);
            // A negative value at 4 in the object row means that no motion is started.
            const int16_t motion = LookUpObjectRow(rowId).Read<int16_t>(4, -1);
            if (motion >= 0)
                object->PlayMotion(motion, true);
        }
        return object;
    }
    default:
        return nullptr;
    }
}

// Replaces all objects with those of the given map. False means a null map or a table that could
// not be created; a single object that fails to load is left out and the result is still true. If
// keep is given, the binders put into it carry a reference that the caller has to release.
bool CObjectManager::SpawnMapObjects(const CMsbMap* map, const CVillageSnapshot& snapshot,
                                     CFixedVector<CObjModelResource*>* keep)
{
    // Old objects go first, while the table that holds them is still the old one; it is created
    // anew further down.
    DeleteAll();
    m_map = map;
    if (map == nullptr)
        return false;

    // Gathers the object rows whose binders are to be loaded up front. The snapshot lists give at
    // most 143 ids (100 + 4 + 27 + 1 + 4 + 1 + 6), so at least 113 of the 256 places remain for
    // type-12 parts and arrangement rows.
    RowIdSet rows;
    // The same limit sizes the table and bounds the placement loop, so records past the hundredth
    // are neither counted nor spawned.
    const int32_t points = std::min(snapshot.GetCollectionPointCount(), 100);
    for (int32_t i = 0; i < points; ++i)
        rows.Add(snapshot.CollectionPointAt(i)->objectId);
    for (int32_t i = 0; i < 4; ++i)
        rows.Add(snapshot.GroupA(i));
    for (int32_t i = 0; i < 27; ++i)
        rows.Add(snapshot.GroupB(i));
    rows.Add(snapshot.GroupC(0));
    for (int32_t i = 0; i < 4; ++i)
        rows.Add(snapshot.GroupG(i));
    rows.Add(snapshot.GroupE(0));
    for (int32_t i = 0; i < 6; ++i)
        rows.Add(snapshot.GroupF(i));
    const int32_t type12Count = map->GetPartCount(kType12);
    for (int32_t i = 0; i < type12Count; ++i) {
        const MsbPartEntry part = map->GetPartOfType(kType12, i);
        if (part && part.GetTypeDataS32(0) > 0)
            rows.Add(part.GetTypeDataS32(0));
    }

    // The collection-point objects of the arrangement table.
    int32_t collectCount = 0;
    const int32_t arrangeCount = ArrangeRowCount();
    for (int32_t i = 0; i < arrangeCount; ++i) {
        const CParamRowView arrange = ArrangeRow(i);
        const CParamRowView point = CollectPointOf(arrange);
        if (!point)
            continue;
        rows.Add(point.S32(0));
        // For kinds other than 2, a positive value at 36 names a second collection point: its
        // object row is preloaded too and places are reserved for it. The value at 38 says how
        // many: 3 reserves 1 + 3 = 4 places, while 0 or 20 fall back to 12 and reserve 13.
        const int16_t second = point.Read<int16_t>(36, 0);
        if (arrange.U8(1) == 2 || second < 1) {
            ++collectCount;
            continue;
        }
        int16_t extra = point.Read<int16_t>(38, 0);
        extra = extra >= 1 && extra <= kMaxExtraObjects ? extra : kMaxExtraObjects;
        collectCount += 1 + extra;
        if (const CParamRowView other = CollectPointRow(second))
            rows.Add(other.S32(0));
    }

    // The map's own objects and list D's, plus room for requests made later.
    const int32_t capacity = map->GetPartCount(kType1) + map->GetPartCount(kType11) + map->GetPartCount(kType8) +
                             type12Count + snapshot.SlotCountAB() + points + collectCount + snapshot.SlotCountC() +
                             snapshot.SlotCountE() + snapshot.SlotCountF() + snapshot.SlotCountG() + kRequestHeadroom;
    // The capacity has to be known here, as every spawn below takes a slot from this table.
    if (!m_table.Create(static_cast<uint32_t>(capacity), GetHeap(kHeapGameResource), kHandleKind))
        return false;
    // Hands out the address of m_table, so the registration must end before the manager is
    // deleted; DestroyObjectManager sees to that order.
    RegisterHandleOwner(kHandleKindMapObject, &m_table, ObjectPosition);

    // Every binder once, in ascending order, before any object is made.
    int32_t numbers[kMaxObjectNumbers];
    int32_t numberCount = 0;
    // Keeps numbers unique so that each binder is acquired once and released once. The -1 that
    // ObjectNumberOfName gives for other names is dropped here. A number beyond the limit is
    // reported and merely misses the preload.
    const auto addNumber = [&](int32_t number) {
        if (number < 0 || std::find(numbers, numbers + numberCount, number) != numbers + numberCount)
            return;
        if (numberCount == kMaxObjectNumbers) {
            std::fprintf(stderr, "objects: map names more than %d objects; o%06d left out\n", kMaxObjectNumbers,
                         number);
            return;
        }
        numbers[numberCount++] = number;
    };
    // Here kType1 is used as a model type, not a part type; the two share the value 1.
    const int32_t modelCount = map->GetModelCount(kType1);
    for (int32_t i = 0; i < modelCount; ++i)
        if (const MsbModelEntry model = map->GetModel(kType1, i))
            addNumber(ObjectNumberOfName(model.GetName()));
    for (int32_t i = 0; i < rows.count; ++i)
        if (const CParamRowView row = LookUpObjectRow(rows.ids[i]))
            addNumber(row.S32(0));
    std::sort(numbers, numbers + numberCount);
    CObjModelResource* binders[kMaxObjectNumbers] = {};
    for (int32_t i = 0; i < numberCount; ++i) {
        binders[i] = LoadObjectBinder(numbers[i]);
        // The extra reference lets a binder outlive the release at the end of this method. Once
        // keep is full, further binders are held until that release and no longer.
        if (binders[i] != nullptr && keep != nullptr && keep->Count() < keep->Capacity()) {
            binders[i]->AddRef();
            keep->PushBack(binders[i]);
        }
    }

    const int32_t type1Count = map->GetPartCount(kType1);
    for (int32_t i = 0; i < type1Count; ++i) {
        // Parts with a non-zero byte at 4 are not spawned here, though the capacity above counts
        // them.
        const MsbPartEntry part = map->GetPartOfType(kType1, i);
        if (part && part.GetTypeDataU8(4) == 0)
            SpawnForPart(part, -1, -1);
    }
    // The fish models are needed on these two maps alone; DestroyObjectManager releases them.
    if (map->GetMapNumber() == 301 || map->GetMapNumber() == 610)
        PreloadFishModels();
    const int32_t type11Count = map->GetPartCount(kType11);
    for (int32_t i = 0; i < type11Count; ++i)
        SpawnForPart(map->GetPartOfType(kType11, i), -1, -1);
    for (int32_t i = 0; i < type12Count; ++i)
        SpawnForPart(map->GetPartOfType(kType12, i), -1, -1);

    // Placement records {row id, type-8 part id, key 1, key 2}.
    for (int32_t i = 0; i < points; ++i) {
        const CVillageSnapshot::CollectionPoint* point = snapshot.CollectionPointAt(i);
        // An id that no type-8 part has gives a null part, which SpawnForPart turns into null, so
        // the record keeps its old handle.
        CMapObject* object = SpawnForPart(map->FindType8PartById(point->parameterValue), point->objectId, -1);
        if (object != nullptr)
            RegisterForRecord(point->typeGroup, point->index, static_cast<int32_t>(object->GetHandle()));
    }

    // All four house objects are made at the type-8 part with id 0. The first is remembered
    // because the fourth is placed relative to its model.
    const MsbPartEntry slot0 = map->FindType8PartById(0);
    CMapObject* first = nullptr;
    if (snapshot.GroupA(0) >= 0) {
        first = SpawnForPart(slot0, snapshot.GroupA(0), -1);
        if (first != nullptr)
            RecordHouseObject(0, first->GetHandle());
    }
    for (int32_t i = 1; i <= 2; ++i)
        if (snapshot.GroupA(i) >= 0)
            if (CMapObject* object = SpawnForPart(slot0, snapshot.GroupA(i), -1))
                RecordHouseObject(i, object->GetHandle());
    // The fourth needs the first one's model for its attach point, so it is skipped when the first
    // is absent. If the model lacks that point, the fourth stays where the part put it.
    if (first != nullptr && first->GetModel() != nullptr && snapshot.GroupA(3) >= 0) {
        if (CMapObject* object = SpawnForPart(slot0, snapshot.GroupA(3), -1)) {
            Matrix44 dummy;
            if (first->GetModel()->GetDummyWorldMatrix(kHouseAttachPoint, &dummy) != 0)
                object->SetMatrix(&dummy);
            RecordHouseObject(3, object->GetHandle());
        }
    }

    const int32_t type8Count = map->GetPartCount(kType8);
    const int32_t boundAB = snapshot.SlotCountAB();
    // Here i is a part id, not a list index: ids from 0 to type8Count - 1 are tried and gaps
    // passed over. One part can receive an object from each of the five lists, every list having
    // its own bound.
    for (int32_t i = 0; i < type8Count; ++i) {
        const MsbPartEntry part = map->FindType8PartById(i);
        if (!part)
            continue;
        // Among these lists only B records its handles, since the decoration record replaces those
        // objects later.
        if (i < boundAB && snapshot.GroupB(i) >= 0)
            if (CMapObject* object = SpawnForPart(part, snapshot.GroupB(i), -1))
                RecordDecorationObject(i, object->GetHandle());
        if (i < snapshot.SlotCountC() && snapshot.GroupC(i) >= 0)
            SpawnForPart(part, snapshot.GroupC(i), -1);
        if (i < snapshot.SlotCountG() && snapshot.GroupG(i) >= 0)
            SpawnForPart(part, snapshot.GroupG(i), -1);
        if (i < snapshot.SlotCountE() && snapshot.GroupE(i) >= 0)
            SpawnForPart(part, snapshot.GroupE(i), -1);
        if (i < snapshot.SlotCountF() && snapshot.GroupF(i) >= 0)
            SpawnForPart(part, snapshot.GroupF(i), -1);
    }

    SpawnCollectPointObjects();

    // Gives back the references from the load pass. It has to come after the last spawn, so that
    // the binders stay loaded while the objects are being made.
    for (int32_t i = 0; i < numberCount; ++i)
        if (binders[i] != nullptr)
            g_objModelManager->Release(binders[i]);
    return true;
}

// Spawns one object for each arrangement row that names a collection point, at the first part
// whose type data holds the row's placement number. SpawnMapObjects calls it with m_map set and
// the table created; it does not test either.
void CObjectManager::SpawnCollectPointObjects()
{
    const int32_t count = ArrangeRowCount();
    for (int32_t i = 0; i < count; ++i) {
        const CParamRowView arrange = ArrangeRow(i);
        const uint8_t kind = arrange.U8(1);
        const int32_t placement = arrange.S32(4);
        const CParamRowView point = CollectPointOf(arrange);
        if (!point)
            continue;
        // Kind 2 is matched with type-9 parts. SpawnForPart has no case for those, so the object
        // is created through CreateWithMatrix from the part's layer mask, second value and light
        // slot.
        if (kind == 2) {
            const int32_t parts = m_map->GetPartCount(kType9);
            for (int32_t p = 0; p < parts; ++p) {
                const MsbPartEntry part = m_map->GetPartOfType(kType9, p);
                if (!part || part.GetTypeDataS32(0) != placement)
                    continue;
                const int8_t light = part.HasCommon() ? part.GetCommon().lightSlot : 0;
                const int32_t handle =
                    CreateWithMatrix(point.S32(0), part.GetDrawLayerMask(), part.GetSecondValue(), light);
                if (handle != -1 && g_collectSpotManager != nullptr)
                    g_collectSpotManager->AddCharacterSpot(CollectPointIdOf(arrange), handle, placement);
                // Stops at the first match even if the creation failed, so a row never yields two
                // objects.
                break;
            }
            continue;
        }
        // CollectPointOf yields nothing outside kinds 2 to 6, so kinds 3 to 6 arrive here. All of
        // them spawn on type-10 parts, but kind 3 alone also gets a collection spot.
        const int32_t parts = m_map->GetPartCount(kType10);
        for (int32_t p = 0; p < parts; ++p) {
            const MsbPartEntry part = m_map->GetPartOfType(kType10, p);
            if (!part || part.GetTypeDataS32(4) != placement)
                continue;
            CMapObject* object = SpawnForPart(part, point.S32(0), placement);
            if (object != nullptr && kind == 3 && g_collectSpotManager != nullptr) {
                const auto handle = static_cast<int32_t>(object->GetHandle());
                const int32_t pointId = CollectPointIdOf(arrange);
                // The byte at 34 in the collection-point row chooses between a parent spot and a
                // plain one.
                if (point.U8(34) != 0)
                    g_collectSpotManager->AddParentSpot(&part, pointId, handle);
                else
                    g_collectSpotManager->AddPlainSpot(&part, pointId, handle);
            }
            if (object != nullptr && point.U8(35) == 1 && object->GetModel() != nullptr)
                if (CModelInstance* instance = object->GetModel()->GetInstance())
                    instance->SetRenderBucket(3);
            break;
        }
    }
}

bool CObjectManager::InStageRange(const CMapObject& object, float xMin, float xMax) const
{
    // Compares the object's x extent with the widened range. For a range of 10 to 30, an object
    // ending at x = 6 passes (6 > 5), while one starting at x = 35 does not, as the comparison is
    // strict.
    return object.GetMaxX() > xMin - kStageMargin && object.GetMinX() < xMax + kStageMargin;
}

void CObjectManager::Update(float dt)
{
    float xMin = 0, xMax = 0;
    // When no stage range is given, every object is updated.
    const bool stage = WorldStageVisibleRange(&xMin, &xMax);
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        CMapObject* object = GetAt(i);
        if (object != nullptr && (!stage || InStageRange(*object, xMin, xMax)))
            object->Update(dt);
    }
}

void CObjectManager::Draw()
{
    float xMin = 0, xMax = 0;
    const bool stage = WorldStageVisibleRange(&xMin, &xMax);
    const int32_t layers = g_graphicsSystem.GetDrawLayerMask();
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        CMapObject* object = GetAt(i);
        if (object == nullptr)
            continue;
        // With a stage range the x extent decides and the layer mask is ignored; without one, an
        // object needs at least one layer in common with the graphics system.
        if (stage ? InStageRange(*object, xMin, xMax) : (object->GetLayerMask() & layers) != 0)
            object->Draw();
    }
}

CMapObject* CObjectManager::FindById(int32_t id) const
{
    // Negative ids stand for no id, so they must not match objects that carry one. With duplicates
    // the lowest slot wins.
    if (id < 0)
        return nullptr;
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        CMapObject* object = GetAt(i);
        if (object != nullptr && object->GetObjectId() == id)
            return object;
    }
    return nullptr;
}

// Does nothing for kNoHandle or a handle the table no longer resolves, so deleting twice by handle
// is harmless.
void CObjectManager::DeleteObject(uint32_t handle)
{
    if (handle == kNoHandle)
        return;
    CHandleItem* item = m_table.Lookup(handle);
    if (item == nullptr)
        return;
    m_table.Remove(item);
    DeleteInHeap(item);
}

void CObjectManager::UpdateAllBounds()
{
    for (int32_t i = 0; i < GetSlotCount(); ++i)
        if (CMapObject* object = GetAt(i))
            object->UpdateBounds();
}

// The slot is the id of a type-8 part; the two keys select the record that receives the handle,
// and a failed creation leaves that record as it was.
int32_t CObjectManager::CreateAtSlotForCollectPoint(int32_t rowId, int32_t slot, int32_t key1, int32_t key2)
{
    const int32_t handle = CreateAtSlot(rowId, slot);
    if (handle != -1)
        RegisterForRecord(key1, key2, handle);
    return handle;
}

int32_t CObjectManager::CreateAtListASlot(int32_t rowId, int32_t slot, const Matrix44* matrix)
{
    // House objects share the type-8 part with id 0, so slot goes to the record and not to the
    // placement. The matrix is applied after creation and thus overrides the part's position.
    const int32_t handle = CreateAtSlot(rowId, 0);
    if (CMapObject* object = Find(static_cast<uint32_t>(handle))) {
        object->SetMatrix(matrix);
        RecordHouseObject(slot, object->GetHandle());
    }
    return handle;
}

int32_t CObjectManager::CreateAtListBSlot(int32_t rowId, int32_t slot, const Matrix44* matrix)
{
    // Unlike the house list, here slot serves twice: as the type-8 part id to place at and as the
    // index in the decoration record.
    const int32_t handle = CreateAtSlot(rowId, slot);
    if (CMapObject* object = Find(static_cast<uint32_t>(handle))) {
        object->SetMatrix(matrix);
        RecordDecorationObject(slot, object->GetHandle());
    }
    return handle;
}

int32_t CObjectManager::CreateAtSlot(int32_t rowId, int32_t slot)
{
    if (m_map == nullptr)
        return -1;
    return CreateAtPart(rowId, m_map->FindType8PartById(slot));
}

int32_t CObjectManager::CreateAtPart(int32_t rowId, const MsbPartEntry& part)
{
    if (m_map == nullptr || !LookUpObjectRow(rowId))
        return -1;
    // The first int of an object row is its object number. Holding the binder across the spawn
    // means a missing model file is noticed before any object is made.
    CObjModelResource* binder = LoadObjectBinder(LookUpObjectRow(rowId).S32(0));
    if (binder == nullptr)
        return -1;
    CMapObject* object = SpawnForPart(part, rowId, -1);
    // Released whether or not the spawn worked, to balance the load above.
    g_objModelManager->Release(binder);
    return object != nullptr ? static_cast<int32_t>(object->GetHandle()) : -1;
}

// Creates an object without a part, for callers that supply the layer mask, second value and light
// slot themselves. It is not recorded anywhere; the caller has to keep the handle.
int32_t CObjectManager::CreateWithMatrix(int32_t rowId, int32_t layerMask, int32_t secondValue, int32_t lightSlot)
{
    if (m_map == nullptr || rowId < 0 || !LookUpObjectRow(rowId))
        return -1;
    CObjModelResource* binder = LoadObjectBinder(LookUpObjectRow(rowId).S32(0));
    if (binder == nullptr)
        return -1;
    int32_t handle = -1;
    if (auto* object = NewInHeap<CMapObject>(kHeapGameResource)) {
        if (m_table.Add(object) == kNoHandle) {
            DeleteInHeap(object);
        } else if (Adopt(object, object->LoadFromParamWithMatrix(rowId, Matrix44{}, layerMask, secondValue, lightSlot,
                                                                 GetHeap(kHeapGameResource)))) {
            // Reached after Adopt has accepted the object; on a failed load the pointer is already
            // deleted and handle stays -1.
            handle = static_cast<int32_t>(object->GetHandle());
        }
    }
    g_objModelManager->Release(binder);
    return handle;
}

// Null for an index out of range and for a free slot alike, so loops over GetSlotCount must test
// each result.
CMapObject* CObjectManager::GetAt(int32_t slot) const
{
    if (slot < 0 || slot >= GetSlotCount())
        return nullptr;
    return m_table.LookupAs<CMapObject>(m_table.GetSlotHandle(static_cast<uint32_t>(slot)));
}

CMapObject* CObjectManager::Find(uint32_t handle) const { return m_table.LookupAs<CMapObject>(handle); }

int32_t CObjectManager::GetLiveCount() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < GetSlotCount(); ++i)
        count += GetAt(i) != nullptr ? 1 : 0;
    return count;
}

// Calling it again keeps the existing manager and its objects. The collection-spot side is told
// whether a manager really exists, which is false if the allocation failed.
void CreateObjectManager()
{
    if (g_objectManager == nullptr)
        g_objectManager = NewInHeap<CObjectManager>(kHeapGameResource);
    InstallCollectSpotObjects(g_objectManager != nullptr);
}

void DestroyObjectManager()
{
    ReleaseFishModels();
    // Must precede the deletion, because the registered table is a member of the manager.
    if (g_objectManager != nullptr)
        UnregisterHandleOwner(kHandleKindMapObject);
    DeleteInHeap(g_objectManager);
    g_objectManager = nullptr;
    InstallCollectSpotObjects(false);
    // The next map's objects may be given the same handles: a respawn there
    // must not delete one of them for a slot of this map.
    if (CVillageDecorationRecord* record = CurrentDecorations()) {
        for (int32_t i = 0; i < CVillageDecorationRecord::kHouseSlotCount; ++i)
            record->SetHouseObject(i, -1);
        for (int32_t i = 0; i < CVillageDecorationRecord::kDecorationSlotCount; ++i)
            record->SetDecorationObject(i, -1);
    }
}

namespace {

// Slot 3 hangs on the parent's attach point, so its matrix is worked out before anything is
// created: without a parent, a model or that point the answer is -1 and no object is left behind.
// Other slots ignore the parent handle.
int32_t SpawnHouseSlotObject(int32_t objectId, int32_t slot, int32_t parentHandle)
{
    if (g_objectManager == nullptr)
        return -1;
    if (slot != kAttachedHouseSlot)
        return g_objectManager->CreateAtListASlot(objectId, slot, nullptr);
    const CMapObject* parent = parentHandle >= 0 ? g_objectManager->Find(static_cast<uint32_t>(parentHandle)) : nullptr;
    Matrix44 point;
    if (parent == nullptr || parent->GetModel() == nullptr ||
        parent->GetModel()->GetDummyWorldMatrix(kHouseAttachPoint, &point) == 0)
        return -1;
    return g_objectManager->CreateAtListASlot(objectId, slot, &point);
}

// Each hook looks up g_objectManager when it is called, so this table stays valid while managers
// come and go; without one, the hooks answer false or -1, or do nothing.
const DecorationObjectHooks kDecorationHooks{
    [] { return g_objectManager != nullptr; },
    [] {
        const CMsbMap* map = g_objectManager != nullptr ? g_objectManager->GetMap() : nullptr;
        return map != nullptr ? map->GetMapNumber() : -1;
    },
    SpawnHouseSlotObject,
    [](int32_t objectId, int32_t slot) {
        return g_objectManager != nullptr ? g_objectManager->CreateAtListBSlot(objectId, slot, nullptr) : -1;
    },
    [](int32_t handle) {
        if (g_objectManager != nullptr && handle >= 0)
            g_objectManager->DeleteObject(static_cast<uint32_t>(handle));
    },
};

}  // namespace

const DecorationObjectHooks& ObjectManagerDecorationHooks() { return kDecorationHooks; }
