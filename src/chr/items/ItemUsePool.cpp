/*
 * Runs the quest field's pickups, the use of the party's selected bag item, and the effect of an
 * item held by a character. Pickups move between a free and an active list, and a handle table
 * numbers the placed ones; the pool's Update retires dead pickups and then runs the party's item
 * use. CPartyItemUse looks the bag up again on each call and stores only its index, busy flag and
 * time. UseHeldItem works without the pool, going from a use kind and the item's param row to an
 * effect, a bullet or an attack area.
 */
#include "chr/items/ItemUsePool.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/combat/BulletManager.h"
#include "chr/items/CultureShockRecord.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/EventSlotsPart.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "graphics/MathConstants.h"
#include "menu/UiSystem.h"
#include "resource/ParamRowHelpers.h"
#include "sfx/SfxManager.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"
#include "world/MsbEntry.h"
#include "world/MsbMap.h"

#include <algorithm>

namespace {

CItemUsePool* s_itemUsePool = nullptr;

constexpr int32_t kItemTable = 7;
constexpr int32_t kItemDamageTable = 9;
// ItemParam fields.
constexpr uint32_t kItemBullet101 = 72;
constexpr uint32_t kItemBullet100 = 114;
constexpr uint32_t kItemEffect102 = 76;
constexpr uint32_t kItemDamageIds = 104;
// Indexed by use kind and not in rising order: kind 1 reads offset 100 and kind 2 reads 98.
constexpr uint32_t kItemShockIds[4] = {96, 100, 98, 102};
// ItemDamageParam fields.
constexpr uint32_t kDamageSound = 10;
constexpr uint32_t kDamageNode = 26;
constexpr uint32_t kDamageEffect = 28;
constexpr uint8_t kNoOwnerReaction = 255;

CActor* Resolve(int32_t handle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->Resolve(EntityHandle(handle)) : nullptr;
}

// A non-null status proves that the actor's GetRef() is usable too; UseHeldItem and the lambda in
// CPartyItemUse::Update rely on that.
CCharacterStatus* StatusOf(const CActor* actor)
{
    return actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
}

CPartyBag* Bag()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetPartyRecord().GetBag() : nullptr;
}

// Calls f on each character's status.
template <typename F>
void ForEachStatus(F&& f)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr)
        return;
    for (uint32_t i = 0; i < manager->GetSlotCount(); ++i)
        if (CActor* actor = manager->GetSlot(i))
            if (CCharacterStatus* status = StatusOf(actor))
                f(*actor, *status);
}

}  // namespace

int32_t CPartyItemUse::GetSelectedItem() const
{
    const CPartyBag* bag = Bag();
    const CItemStack* stack = bag != nullptr ? bag->CarriedAt(m_selectedIndex) : nullptr;
    return stack != nullptr ? stack->GetItem().GetNumber() : -1;
}

// Calls made while busy do nothing, so one use takes at most one item until Update drops the flag.
// With an empty selection the flag is still set, but nothing is restored or removed.
void CPartyItemUse::UseSelected()
{
    if (m_busy != 0)
        return;
    m_busy = 1;
    m_elapsed = 0.0f;
    CPartyBag* bag = Bag();
    const int32_t item = GetSelectedItem();
    if (item == kRestoringItem && bag != nullptr) {
        bag->SetGauge(std::clamp(bag->GetGauge() + kCounterGain, 0, CPartyBag::kFullGauge));
        ForEachStatus([](CActor&, CCharacterStatus& status) {
            // A character at stamina 0 gets nothing, so the item cannot bring one back, and
            // maxStamina caps the gain of 1.
            if (status.HasFlags(kStatusCombatant | kStatusLocalPlayer) && status.stamina > 0)
                status.stamina = std::min(status.stamina + 1, status.maxStamina);
        });
    }
    if (item >= 0 && bag != nullptr)
        bag->RemoveCarried(CItemId(item), 1);
}

void CPartyItemUse::Update(float dt)
{
    if (m_busy != 0) {
        bool using_ = false;
        ForEachStatus([&using_](CActor& actor, CCharacterStatus& status) {
            if (status.HasFlags(kStatusLocalPlayer) && status.stamina > 0 && actor.GetRef()->IsActionNumber(kUseAction))
                using_ = true;
        });
        // One local player character with stamina left and in the use action keeps the use busy.
        // When there is none, flag and time are cleared and UseSelected works again.
        if (using_) {
            m_elapsed += dt;
        } else {
            m_busy = 0;
            m_elapsed = 0.0f;
        }
    }
    // Read again on each update because a use can change the stack at the index; without a stack
    // the item shows as -1 and the count as 0.
    const int32_t item = GetSelectedItem();
    const CPartyBag* bag = Bag();
    UiValueSet(kUiItem, item);
    UiValueSet(kUiCount, item >= 0 && bag != nullptr ? int32_t(bag->CountCarried(CItemId(item))) : 0);
}

CItemUsePool::CItemUsePool()
{
    for (CItemPickup& pickup : m_pickups) {
        pickup.Reset();
        // Pushed at the front and taken from the back, so the list is a queue: m_pickups[0] is
        // used first, and a retired pickup waits behind the others.
        m_free.PushFront(&pickup);
    }
    m_handles.Create(kPickupCount, GetHeap(kHeapGameResource), kHandleKind);
    m_companion = NewInHeap<CPartyItemUse>(kHeapGameResource);
}

CItemUsePool::~CItemUsePool()
{
    DeleteInHeap(m_companion);
    // The lists are emptied while the pickups still exist: m_pickups is declared last, so it is
    // destroyed before the lists that point into it.
    m_active.Clear();
    m_free.Clear();
}

bool CItemUsePool::Create()
{
    if (s_itemUsePool == nullptr)
        s_itemUsePool = NewInHeap<CItemUsePool>(kHeapGameResource);
    return s_itemUsePool != nullptr;
}

void CItemUsePool::Destroy()
{
    DeleteInHeap(s_itemUsePool);
    s_itemUsePool = nullptr;
}

bool CItemUsePool::PlaceFromMap(const CMsbMap* map)
{
    if (map == nullptr)
        return false;
    const int32_t count = map->GetPartCount(kPickupPartType);
    for (int32_t i = 0; i < count; ++i) {
        const MsbPartEntry part = map->GetPartOfType(kPickupPartType, i);
        // The result is ignored: a part that does not start, or that finds no free pickup, is
        // passed over and the map still counts as placed.
        AddPickup(&part);
    }
    return true;
}

int32_t CItemUsePool::AddPickup(const MsbPartEntry* part)
{
    // The pickup is only looked at here and leaves the free list after Start succeeds, so a failed
    // Start has just the handle and the pickup's own state to undo.
    CItemPickup* pickup = m_free.Back();
    if (part == nullptr || pickup == nullptr)
        return -1;
    const EntityHandle handle = m_handles.Add(pickup);
    if (handle == kNoHandle)
        return -1;
    if (!pickup->Start(part)) {
        m_handles.Remove(pickup);
        pickup->Reset();
        return -1;
    }
    m_free.PopBack();
    m_active.PushFront(pickup);
    return int32_t(handle);
}

void CItemUsePool::Update(float dt)
{
    m_active.ForEachFromBack([this, dt](CItemPickup* pickup) {
        if (pickup->IsAlive()) {
            pickup->Update(dt);
            return;
        }
        // A pickup that dies during its own Update is retired on the next pool update. Its handle
        // is removed before it is free for another part.
        pickup->Reset();
        m_handles.Remove(pickup);
        m_active.Remove(pickup);
        m_free.PushFront(pickup);
    });
    if (m_companion != nullptr)
        m_companion->Update(dt);
}

CItemPickup* CItemUsePool::FindPickup(int32_t handle) const
{
    return m_handles.LookupAs<CItemPickup>(EntityHandle(handle));
}

CItemUsePool* GetItemUsePool() { return s_itemUsePool; }

int32_t UseHeldItem(int32_t item, int32_t userHandle, int32_t useKind)
{
    CActor* user = Resolve(userHandle);
    CCharacterStatus* status = StatusOf(user);
    const CParamRowView row = item >= 0 ? LookUpParamRow(kItemTable, uint32_t(item)) : CParamRowView{};
    if (status == nullptr || !row)
        return 0;
    CActorRef& ref = *user->GetRef();
    // A local quest player with an alternative action turns kind 2 into kind 3 here, before the
    // damage and shock fields are chosen by kind.
    if (useKind == 2 && status->HasFlags(kStatusLocalPlayer)) {
        const auto* player = dynamic_cast<const CQuestPlayerStatus*>(status);
        if (player != nullptr && player->alternativeAction != 0)
            useKind = 3;
    }
    const Vector4 position{status->position[0], status->position[1], status->position[2], 1.0f};
    Matrix44 raised;
    BuildSrtMatrix(&raised, {1, 1, 1, 1}, {status->rotation[0], status->rotation[1], status->rotation[2], 0},
                   {position.x, position.y + 1.0f, position.z, 1.0f});
    switch (useKind) {
    case 102:
        if (CSfxManager* sfx = GetSfxManager())
            sfx->SpawnAtMatrix(row.S32(kItemEffect102), raised);
        return 1;
    case 100:
    case 101: {
        CBulletManager* bullets = GetBulletManager();
        if (bullets == nullptr)
            return 0;
        const int32_t kind = row.S16(useKind == 100 ? kItemBullet100 : kItemBullet101);
        FireBullet(bullets, kind, 0, raised, userHandle, kNoOwnerReaction);
        return 1;
    }
    case 0:
    case 1:
    case 2:
    case 3: {
        // The damage ids are 16-bit fields side by side: kind 3 reads offset 104 + 2 * 3 = 110.
        const int32_t damageId = row.S16(kItemDamageIds + 2 * uint32_t(useKind));
        const CParamRowView damage =
            damageId >= 0 ? LookUpParamRow(kItemDamageTable, uint32_t(damageId)) : CParamRowView{};
        if (!damage)
            return 0;
        AttackRequest request;
        request.slot = 0;
        request.rowId = damageId;
        request.node = -1;
        request.ownerReaction = int8_t(kNoOwnerReaction);
        ref.StartAttackArea(kItemDamageTable, request);
        if (damage.S32(kDamageEffect) > 0) {
            Matrix44 at;
            at(3, 0) = position.x;
            at(3, 1) = position.y;
            at(3, 2) = position.z;
            const int32_t node = damage.S16(kDamageNode);
            Matrix44 nodeMatrix;
            // The node's matrix replaces the whole placement; with a node below 1 or a failed
            // lookup the effect stays at the user's position.
            if (node >= 1 && ref.GetNodeMatrix(node, &nodeMatrix))
                at = nodeMatrix;
            if (CSfxManager* sfx = GetSfxManager())
                sfx->SpawnAtMatrix(damage.S32(kDamageEffect), at);
            PlaySe3d(damage.S16(kDamageSound), 127, position, GetSceneSeRange());
        }
        const int32_t shock = row.S16(kItemShockIds[useKind]);
        if (shock >= 0)
            PostCultureShockStimulus(userHandle, kCultureShockItemTable, shock);
        return 1;
    }
    default:
        return 0;
    }
}
