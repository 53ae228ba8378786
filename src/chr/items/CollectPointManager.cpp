/*
 * Moves items between the village's holders, the item storage and the facilities' output stacks,
 * one flow at a time. An entry method starts only from kIdle and leaves a state behind; Update
 * waits out that state's motion, event, notice or talk and steps on towards kIdle. m_added carries
 * a transfer's result to the later state that chooses between the obtained notice and the not-fit
 * talk. Holders are looked up by group and index; BindToMap copies the map's places into them, and
 * PutIntoHolder uses those places to create objects.
 */
#include "chr/items/CollectPointManager.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/ItemNoticeFlow.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterEventServices.h"
#include "chr/manager/CharacterManager.h"
#include "chr/CharacterFieldServices.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageSnapshot.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/UiSystem.h"
#include "resource/ParamRowHelpers.h"
#include "menu/CultureShockQueue.h"
#include "sound/SePlayer.h"
#include "village/Lottery.h"
#include "village/rules/SharedRules.h"
#include "world/MsbEntry.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"

#include <algorithm>

namespace {

constexpr uint32_t kPoolFlags = kItemPoolBox;
// Counted over all four pools, so the difference TakeFromHolder measures includes units that an
// add placed outside the box pool.
constexpr uint32_t kAllPools = kItemPoolWarehouse | kItemPoolBox | kItemPoolSpecial | kItemPoolTrade;
constexpr int32_t kVolume = 127;
constexpr int32_t kFacilityTable = 66;
constexpr int32_t kRareHarvestFacility = 5;
// Splits an event id into group and number: 1200034 gives group 12 and number 34.
constexpr int32_t kEventGroupDivisor = 100000;

// ItemParam fields.
constexpr uint32_t kItemPutEmotion = 32;
constexpr uint32_t kItemPickEmotion = 36;
constexpr uint32_t kItemRareTalk = 68;
constexpr uint32_t kItemHarvestScore = 135;

// FarmEstablishment fields and the facility record's byte the harvest reads.
constexpr uint32_t kRowDrawCount = 40;
// A nonzero value lets the facility be harvested on a day it is not open.
constexpr uint32_t kRowClosedEvent = 60;

CVillagePickupSequence* g_villagePickupSequence = nullptr;

// The decoded head of a point's type data. The byte at offset 3 is not read.
struct PointData
{
    uint8_t kind;
    uint8_t kind2;
    uint8_t placement;
    int32_t index;
    int32_t parameter;
};

// Checks the length before any load: the last one covers bytes 8 to 11, so 12 bytes are the least
// that will do. On false, out is left as it was.
bool ReadPoint(const MsbPointEntry& point, PointData* out)
{
    const uint8_t* data = point.GetTypeData();
    if (data == nullptr || point.GetTypeDataBytes() < CVillagePickupSequence::kPointDataSize)
        return false;
    out->kind = data[0];
    out->kind2 = data[1];
    out->placement = data[2];
    out->index = static_cast<int32_t>(LoadLe32(data + 4));
    out->parameter = static_cast<int32_t>(LoadLe32(data + 8));
    return true;
}

CItemHolder* HolderOf(const PointData& point)
{
    return GetVillageHolder(CollectPointTypeGroup(point.kind), point.index);
}

// Null while there is no game data, so each caller checks it before moving an item.
CItemStorage* Storage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetItemStorage() : nullptr;
}

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// Resolved from the handle on every call, so no flow keeps an actor pointer from one frame to the
// next.
CActorRef* Player()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    return player != nullptr ? player->GetRef() : nullptr;
}

void SetPlayerEmotion(int32_t emotion)
{
    if (CActorRef* player = Player())
        player->SetEmotion(emotion);
}

// A missing player keeps the waits waiting.
bool PlayerMotionDone()
{
    const CActorRef* player = Player();
    return player != nullptr && player->IsMotionAndEmotionDone();
}

bool TalkIdle() { return GetCharacterFieldServices().IsTalkIdle(); }

// A missing queue counts as ready, since there is nothing to wait for; an existing one must be
// both empty and enabled.
bool NoticeQueueReady()
{
    const CCultureShockQueue* queue = GetCultureShockQueue();
    return queue == nullptr || (queue->GetCount() == 0 && queue->IsEnabled());
}

void StartTalk(int32_t talk) { GetCharacterFieldServices().StartTalk(talk, 1, -1); }

void StartNotice()
{
    if (CItemNoticeFlow* flow = GetItemNoticeFlow())
        flow->Start();
}

// Adds n of item; whether all of it went in.
bool AddToStorage(int32_t item, uint32_t n)
{
    CItemStorage* storage = Storage();
    return storage != nullptr && ItemStorageAdd(*storage, CItemId(item), n, kPoolFlags, true);
}

// A missing row reads as -1, so callers handle it the same way as a negative field.
int32_t RowS32(int32_t item, uint32_t offset)
{
    const CParamRowView row = ItemParamRow(item);
    return row ? row.S32(offset) : -1;
}

}  // namespace

bool CVillagePickupSequence::Create()
{
    if (g_villagePickupSequence == nullptr)
        g_villagePickupSequence = NewInHeap<CVillagePickupSequence>(kHeapGameResource);
    return g_villagePickupSequence != nullptr;
}

void CVillagePickupSequence::Destroy()
{
    // The pointer is cleared after the delete, so GetVillagePickupSequence returns null and a
    // later Create makes a new sequence.
    DeleteInHeap(g_villagePickupSequence);
    g_villagePickupSequence = nullptr;
}

void CVillagePickupSequence::BindToMap(const CMsbMap* map, CVillageSnapshot* spawnList)
{
    // Stored before the null test, so binding a null map drops the old one and touches no holder.
    m_map = map;
    if (map == nullptr)
        return;
    const int32_t count = map->GetPointCount(kPointType);
    for (int32_t i = 0; i < count; ++i) {
        PointData point{};
        if (!ReadPoint(map->GetPointOfType(kPointType, i), &point))
            continue;
        if (point.placement == 2 || point.placement == 3 || point.index < 0)
            continue;
        CItemHolder* holder = HolderOf(point);
        if (holder == nullptr)
            continue;
        holder->SetPointKinds(point.kind, point.kind2);
        holder->SetPlace(point.parameter);
        // The kinds and the place are set in any case, but the spawn list takes a holder only when
        // both its display id and its map part are 0 or more.
        const int32_t objectId = holder->GetDisplayId();
        if (spawnList != nullptr && objectId >= 0 && point.parameter >= 0)
            spawnList->AddCollectionPoint({objectId, point.parameter, CollectPointTypeGroup(point.kind), point.index});
    }
}

// Reads the points through m_map once more, so the map must still be alive here. Only the object
// ids are dropped; no object is deleted. Placement is not tested, so holders of points that
// BindToMap skipped are reset as well.
void CVillagePickupSequence::Unbind()
{
    if (m_map != nullptr) {
        const int32_t count = m_map->GetPointCount(kPointType);
        for (int32_t i = 0; i < count; ++i) {
            PointData point{};
            if (ReadPoint(m_map->GetPointOfType(kPointType, i), &point) && point.index >= 0)
                if (CItemHolder* holder = HolderOf(point))
                    holder->SetObjectId(-1);
        }
    }
    m_map = nullptr;
    m_state = kIdle;
    m_keyItem = -1;
    m_pickedHolder = nullptr;
}

void CVillagePickupSequence::DayChangeTick()
{
    CVillageData* village = Village();
    if (village == nullptr)
        return;
    // The village's own pass: the switched-on event boxes count down (their
    // expiry at 0), the switched-on collection points of the first
    // min(rows, 64) VillageCollectPoint rows take their day.
    village->UpdateHoldersForDay();
}

// Records the target only. Update reads the chosen item in the first frame that finds
// kItemSelectionFlag at 0, and that is when the item leaves the storage.
void CVillagePickupSequence::RequestPut(int32_t group, int32_t index)
{
    if (m_state != kIdle)
        return;
    m_putGroup = group;
    m_putIndex = index;
    m_state = kPutRequested;
}

void CVillagePickupSequence::TakeFromHolder(int32_t group, int32_t index)
{
    if (m_state != kIdle)
        return;
    CItemHolder* holder = GetVillageHolder(group, index);
    CItemStack* stack = holder != nullptr ? holder->StackAt(0) : nullptr;
    CItemStorage* storage = Storage();
    if (stack == nullptr || storage == nullptr)
        return;
    // Copied out first, because Take(0) below removes the stack they come from.
    const int32_t item = stack->GetItem().GetNumber();
    const uint32_t count = stack->GetCount();
    // What did not fit stays in the holder.
    const uint32_t before = ItemStorageCount(*storage, stack->GetItem(), kAllPools);
    const bool all = ItemStorageAdd(*storage, stack->GetItem(), count, kPoolFlags, true);
    const uint32_t after = ItemStorageCount(*storage, stack->GetItem(), kAllPools);
    // The amount that fitted is measured rather than returned: with 5 in the stack and a storage
    // count going from 10 to 13, min(5, 3) gives 3, so m_added is 0 and the holder keeps 2. A
    // decoration does not use the counts; the add's result makes it all or nothing.
    const uint32_t fitted =
        CItemStorage::IsDecoration(ItemParamRow(item)) ? (all ? count : 0) : std::min(count, after - before);
    m_added = fitted >= count ? 1 : 0;
    if (fitted >= count) {
        // Only a holder with an object on the map is remembered. The object stays visible until
        // RemovePickedObject is called during the motion.
        if (holder->GetObjectId() != -1)
            m_pickedHolder = holder;
        holder->Take(0);
    } else {
        stack->SetCount(count - fitted);
    }
    // A missing row or a negative field falls back to the default, so the pick always has an
    // emotion to set.
    const int32_t emotion = RowS32(item, kItemPickEmotion);
    SetPlayerEmotion(emotion < 0 ? kDefaultPickEmotion : emotion);
    m_state = kObtained;
}

void CVillagePickupSequence::GiveItemByKey(int32_t key, int32_t emotion)
{
    if (m_state != kIdle)
        return;
    const int32_t item = FindItemRowByKey(key);
    if (item < 0)
        return;
    // Kept past this call because kRareFindTalk reads the item's talk id from its row after the
    // notice.
    m_keyItem = item;
    AddToStorage(item, 1);
    SetPlayerEmotion(emotion);
    m_state = kRareFind;
}

void CVillagePickupSequence::GiveItemFromLottery(const CLotteryTable& lottery, int32_t emotion)
{
    if (m_state != kIdle)
        return;
    const int32_t item = DrawWeightedLottery(lottery, true);
    // A negative draw means no item: no emotion is set and the flow stays idle.
    if (item < 0)
        return;
    // Decides in kObtained, once the motion is over, between the notice and the not-fit talk.
    m_added = AddToStorage(item, 1) ? 1 : 0;
    SetPlayerEmotion(emotion);
    m_state = kObtained;
}

void CVillagePickupSequence::HarvestFacility(const CLotteryTable& lottery, int32_t facility)
{
    if (m_state != kIdle)
        return;
    // The sign is tested before the cast, since -1 would turn into row 4294967295.
    const CParamRowView row = facility >= 0 ? LookUpParamRow(kFacilityTable, uint32_t(facility)) : CParamRowView{};
    CVillageData* village = Village();
    CFacilityKind* record = village != nullptr ? village->GetFacility(facility) : nullptr;
    if (!row || record == nullptr)
        return;
    if (!record->IsOpenToday() && row.S32(kRowClosedEvent) == 0)
        return;
    // kClosing looks the facility up again through this value before it returns to idle.
    village->SetCurrentFacilityType(facility);
    // Obtained only when some drawn item went into the output stacks; a mark
    // left from an earlier flow would show an empty harvest's notice.
    m_added = 0;
    int32_t sum = 0;
    const int32_t draws = row.U8(kRowDrawCount);
    for (int32_t i = 0; i < draws; ++i) {
        const int32_t item = DrawWeightedLottery(lottery, true);
        if (item < 0)
            continue;
        // Only what went into the output stacks counts as obtained.
        if (record->AddOutputItem(item))
            m_added = 1;
        // The score counts even when the item did not fit: two draws scoring 3 and 4, the second
        // refused by the output stacks, still give a sum of 7.
        const CParamRowView itemRow = ItemParamRow(item);
        sum += itemRow ? itemRow.U8(kItemHarvestScore) : 0;
    }
    // Only the rare harvest facility turns the sum into an event; the others return their result
    // event whatever was drawn.
    const int32_t event = facility == kRareHarvestFacility ? record->DrawResultEvent(sum) : record->GetResultEvent();
    // Below 1 there is no event to wait for, so the flow stays idle. Items already added remain in
    // the output stacks.
    if (event < 1)
        return;
    m_eventGroup = event / kEventGroupDivisor;
    m_eventNumber = event % kEventGroupDivisor;
    GetCharacterEventServices().StartVillageEvent(m_eventGroup, m_eventNumber);
    m_state = kFacilityEvent;
}

// Does not look at the state, and a second call does nothing because the holder is forgotten. The
// id is reset along with the object so that the holder does not refer to a deleted one.
void CVillagePickupSequence::RemovePickedObject()
{
    if (m_pickedHolder != nullptr && m_pickedHolder->GetObjectId() != -1) {
        if (g_objectManager != nullptr)
            g_objectManager->DeleteObject(uint32_t(m_pickedHolder->GetObjectId()));
        m_pickedHolder->SetObjectId(-1);
    }
    m_pickedHolder = nullptr;
}

void CVillagePickupSequence::PutIntoHolder(int32_t group, int32_t index, int32_t item)
{
    CItemHolder* holder = GetVillageHolder(group, index);
    CItemStorage* storage = Storage();
    if (holder == nullptr || storage == nullptr)
        return;
    // Read before the storage is touched, so an item without a put emotion is refused while it is
    // still in the storage.
    const int32_t emotion = RowS32(item, kItemPutEmotion);
    if (emotion < 0)
        return;
    // Nothing is put unless one left the storage: the holder would make an
    // item out of nothing.
    if (!ItemStorageRemove(*storage, CItemId(item), 1, kPoolFlags))
        return;
    if (holder->StackAt(0) != nullptr)
        holder->Take(0);
    holder->AddStack(CItemStack(CItemId(item), 1));
    SetPlayerEmotion(emotion);
    // An object needs a display id, a map part and the object manager; without them the item is
    // held but not shown. The new id is what lets a later take remove the object.
    const int32_t objectId = holder->GetDisplayId();
    if (objectId >= 0 && holder->GetPlace() >= 0 && g_objectManager != nullptr)
        holder->SetObjectId(g_objectManager->CreateAtSlot(objectId, holder->GetPlace()));
}

// Runs at the start of every Update, whatever the state. Only enabled holders at placement 0
// points that still have a taken display id are changed, so repeated calls have no further effect.
void CVillagePickupSequence::ClearPendingValues()
{
    if (m_map == nullptr)
        return;
    const int32_t count = m_map->GetPointCount(kPointType);
    for (int32_t i = 0; i < count; ++i) {
        PointData point{};
        if (!ReadPoint(m_map->GetPointOfType(kPointType, i), &point) || point.placement != 0 || point.index < 0)
            continue;
        CItemHolder* holder = HolderOf(point);
        if (holder != nullptr && holder->IsEnabled() && holder->GetTakenDisplayId() >= 0)
            holder->ClearTakenDisplayId();
    }
}

void CVillagePickupSequence::UpdateFacilityEvent()
{
    // An event the village does not hold never runs: waiting for it would
    // keep the player held for good, so the flow goes on as if it had run.
    if (!GetCharacterEventServices().SettleVillageEvent(m_eventGroup, m_eventNumber))
        return;
    if (m_added != 0) {
        if (CItemNoticeFlow* flow = GetItemNoticeFlow())
            flow->StartFacility();
        else {
            // Without a notice flow the screen is raised directly through its flag and value;
            // kNoticeShown waits on the same flag either way.
            UiFlagSet(CItemNoticeFlow::kScreenFlag, 1);
            UiValueSet(CItemNoticeFlow::kScreenValue, CItemNoticeFlow::kObtainedScreen);
        }
        m_state = kNoticeShown;
    } else {
        StartTalk(kNotFitTalk);
        PlaySe(kChimeSound, kVolume);
        m_state = kIdle;
    }
    m_added = 0;
}

// Each call handles one state. A put goes kPutRequested, kPutting, kIdle; a pick or lottery item
// goes kObtained, kIdle; a key item goes kRareFind, kRareFindTalk, kIdle; a harvest with items
// goes kFacilityEvent, kNoticeShown, kWaiting, kClosing, kIdle.
void CVillagePickupSequence::Update(float)
{
    ClearPendingValues();
    switch (m_state) {
    case kPutRequested:
        if (UiFlagGet(kItemSelectionFlag) != 0)
            return;
        // A negative value means nothing was chosen, which ends the flow with the holder
        // unchanged.
        if (const int32_t item = UiValueGet(kChosenItemValue); item < 0) {
            m_state = kIdle;
        } else {
            PutIntoHolder(m_putGroup, m_putIndex, item);
            // Entered even when PutIntoHolder refused the item; the wait then ends as soon as the
            // player's motion is done.
            m_state = kPutting;
        }
        m_putGroup = m_putIndex = -1;
        return;
    case kPutting:
        if (PlayerMotionDone())
            m_state = kIdle;
        return;
    case kObtained:
        if (!PlayerMotionDone())
            return;
        if (m_added != 0) {
            StartNotice();
        } else {
            StartTalk(kNotFitTalk);
            PlaySe(kChimeSound, kVolume);
        }
        m_state = kIdle;
        m_added = 0;
        return;
    case kRareFind:
        if (!PlayerMotionDone())
            return;
        StartNotice();
        m_state = kRareFindTalk;
        return;
    case kRareFindTalk: {
        // The notice started in the previous state has to finish first, so that the talk does not
        // run over it.
        if (!TalkIdle() || !NoticeQueueReady())
            return;
        const CParamRowView row = ItemParamRow(m_keyItem);
        if (!row)
            return;
        StartTalk(row.S32(kItemRareTalk));
        PlaySe(kChimeSound, kVolume);
        m_keyItem = -1;
        m_state = kIdle;
        return;
    }
    case kFacilityEvent:
        UpdateFacilityEvent();
        return;
    case kNoticeShown:
        if (UiFlagGet(CItemNoticeFlow::kScreenFlag) == 0)
            m_state = kWaiting;
        return;
    case kWaiting:
        // The screen flag is tested again because the talk or the queue may take several frames
        // after it first dropped to 0.
        if (TalkIdle() && UiFlagGet(CItemNoticeFlow::kScreenFlag) == 0 && NoticeQueueReady())
            m_state = kClosing;
        return;
    case kClosing: {
        const CItemNoticeFlow* flow = GetItemNoticeFlow();
        if (UiFlagGet(CItemNoticeFlow::kScreenFlag) != 0 || !NoticeQueueReady() || (flow != nullptr && !flow->IsIdle()))
            return;
        // The player is let go only now, after screen, queue and notice flow have all finished.
        // The mask clears the one bit and keeps the other status flags.
        if (CActorRef* player = Player())
            if (CCharacterStatus* status = player->GetStatus())
                status->flags &= uint16_t(~kStatusHeldByScript);
        GetCharacterEventServices().ReleaseVillageEventClock();
        CVillageData* village = Village();
        if (village != nullptr && village->GetFacility(village->GetCurrentFacilityType()) != nullptr)
            m_state = kIdle;
        return;
    }
    default:
        return;
    }
}

CVillagePickupSequence* GetVillagePickupSequence() { return g_villagePickupSequence; }
