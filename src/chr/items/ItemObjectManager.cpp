#include "chr/items/ItemObjectManager.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "platform/host/CallTrace.h"
#include "world/MapObject.h"
#include "world/MapObjectAction.h"
#include "world/ObjectManager.h"

namespace {

CItemObjectManager* g_itemObjectManager = nullptr;

CActorRef* FindCharacter(int32_t handle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr ? manager->Resolve(uint32_t(handle)) : nullptr;
    return actor != nullptr ? actor->GetRef() : nullptr;
}

CMapObject* FindMapObject(int32_t handle)
{
    return g_objectManager != nullptr ? g_objectManager->Find(uint32_t(handle)) : nullptr;
}

}  // namespace

CMapObjectDoor* FindObjectPickup(int32_t handle)
{
    if (HandleKind(uint32_t(handle)) != kHandleKindMapObject)
        return nullptr;
    const CMapObject* object = FindMapObject(handle);
    const CMapObjectAction* action = object != nullptr ? object->GetAction() : nullptr;
    return action != nullptr ? action->GetDoor() : nullptr;
}

bool IsHandleTargetFree(int32_t handle, int32_t kind)
{
    if (kind == kHeldKindMapObject) {
        const CMapObject* object = FindMapObject(handle);
        return object == nullptr || !object->IsActionActive();
    }
    if (kind == kHeldKindCharacter) {
        const CActorRef* ref = FindCharacter(handle);
        return ref == nullptr || (!ref->IsHeld() && !ref->IsCarried());
    }
    return true;
}

int32_t CItemObject::AttachHeld(int32_t target, int32_t kind)
{
    if (!IsHandleTargetFree(target, kind))
        return 0;
    m_heldKind = kind;
    m_held = target;
    if (kind == kHeldKindCharacter) {
        if (CActorRef* ref = FindCharacter(target))
            ref->HoldableLift();
        return 1;
    }
    if (kind != kHeldKindMapObject)
        return 0;
    // Held: no longer solid, so the holder does not collide with it.
    if (CMapObjectDoor* pickup = FindObjectPickup(target))
        pickup->BeginPass();
    return 1;
}

int32_t CItemObject::AttachCarried(int32_t target, int32_t kind)
{
    if (kind != kHeldKindCharacter || !IsHandleTargetFree(target, kind))
        return 0;
    m_heldKind = kind;
    m_held = target;
    if (CActorRef* ref = FindCharacter(target))
        ref->BeginCarried();
    return 1;
}

int32_t CItemObject::Detach()
{
    const int32_t held = m_held;
    m_held = -1;
    return held;
}

void CItemObject::Place() const
{
    if (m_held == -1)
        return;
    if (m_heldKind == kHeldKindMapObject) {
        if (CMapObject* object = FindMapObject(m_held))
            object->SetMatrixAndHit(&m_transform);
    } else if (m_heldKind == kHeldKindCharacter) {
        if (CActorRef* ref = FindCharacter(m_held)) {
            ref->SetPositionAndHeading(m_transform);
            ref->UpdateModelMatrix();
        }
    }
}

bool CItemObjectManager::Create()
{
    plat::TraceCall("CItemObjectManager::Create");
    if (g_itemObjectManager == nullptr)
        g_itemObjectManager = NewInHeap<CItemObjectManager>(kHeapGameResource);
    return g_itemObjectManager != nullptr;
}

void CItemObjectManager::Destroy()
{
    plat::TraceCall("CItemObjectManager::Destroy");
    DeleteInHeap(g_itemObjectManager);
    g_itemObjectManager = nullptr;
}

bool CItemObjectManager::Init()
{
    plat::TraceCall("CItemObjectManager::Init");
    m_free.Clear();
    for (CItemObject& object : m_objects)
        m_free.PushFront(&object);
    m_initialised = m_table.Create(kItemObjectCount, GetHeap(kHeapGameResource), kHandleKindItemObject);
    return m_initialised;
}

void CItemObjectManager::Shutdown()
{
    plat::TraceCall("CItemObjectManager::Shutdown");
    ReleaseAll();
    m_free.Clear();
    m_initialised = false;
}

int32_t CItemObjectManager::Acquire()
{
    if (!m_initialised)
        return -1;
    CItemObject* object = m_free.PopBack();
    if (object == nullptr)
        return -1;
    const EntityHandle handle = m_table.Add(object);
    if (handle == kNoHandle) {
        // Cannot happen while the invariant holds: 64 slots for 64 objects.
        m_free.PushFront(object);
        return -1;
    }
    return int32_t(handle);
}

int32_t CItemObjectManager::Release(int32_t handle)
{
    CItemObject* object = Find(handle);
    if (object == nullptr)
        return 1;
    object->Detach();
    m_table.Remove(object);
    m_free.PushFront(object);
    return 1;
}

void CItemObjectManager::ReleaseAll()
{
    for (uint32_t i = 0; i < m_table.GetCount(); ++i)
        Release(int32_t(m_table.GetSlotHandle(i)));
}

CItemObject* CItemObjectManager::Find(int32_t handle) const
{
    if (HandleKind(uint32_t(handle)) != kHandleKindItemObject)
        return nullptr;
    return m_table.LookupAs<CItemObject>(uint32_t(handle));
}

uint32_t CItemObjectManager::GetLiveCount() const { return kItemObjectCount - m_free.GetSize(); }

void CItemObjectManager::Update(float)
{
    for (uint32_t i = 0; i < m_table.GetCount(); ++i) {
        const CItemObject* object = Find(int32_t(m_table.GetSlotHandle(i)));
        if (object != nullptr)
            object->Place();
    }
}

CItemObjectManager* GetItemObjectManager() { return g_itemObjectManager; }
