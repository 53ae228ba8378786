/*
 * Puts map parts of type 5 into the collision world and keeps them in a handle table. The
 * manager's Build looks up a part's hit model by name, makes an object, adds it to the table and
 * only then builds it, because the shape is registered under the object's handle. Deleting an
 * object undoes whatever its Build reached, so failed builds and normal teardown share one path.
 */
#include "world/MapPartObject.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "resource/HmdModelManager.h"
#include "resource/ModelBinderResources.h"
#include "world/HitModelShape.h"
#include "world/HitWorld.h"
#include "resource/HmdModel.h"
#include "world/MsbMap.h"

#include <cstdio>

CMapPartObjectManager* g_mapPartObjectManager = nullptr;

CMapPartObject::~CMapPartObject()
{
    if (m_shape != nullptr) {
        // m_registered is set only after AddStatic took the shape, so a shape from a failed build
        // is freed without a Remove.
        if (m_registered && g_mapHitWorld != nullptr)
            g_mapHitWorld->Remove(m_shape);
        ReleaseHitShape(m_shape);
    }
    // The shape was set up with m_data, so the data goes only after the shape is released.
    DeleteInHeap(m_data);
    if (m_resource != nullptr && g_hmdModelManager != nullptr)
        g_hmdModelManager->Release(m_resource);
}

bool CMapPartObject::Build(CHmdModelResource* resource, const MsbPartEntry& part, CHeap*)
{
    m_part = part;
    CHmdModel* model = resource != nullptr ? resource->GetModel() : nullptr;
    if (model == nullptr)
        return false;
    // The collision data always comes from the game-resource heap.
    m_data = model->CreateModelData();
    if (m_data == nullptr)
        return false;
    // The reference is taken and stored together once the collision data exists, so the
    // destructor's Release matches this AddRef. Earlier failures leave m_resource null.
    resource->AddRef();
    m_resource = resource;

    m_shape = NewHitShape<CHitModelShape>();
    if (m_shape == nullptr) {
        std::fprintf(stderr, "map hit part %s: no room for its shape\n", part.GetName() ? part.GetName() : "?");
        return false;
    }
    m_shape->Set(m_data, part.GetMatrix(), 0);
    // The handle passed here is the object's own, so the object has to be in the handle table
    // before Build runs.
    if (g_mapHitWorld == nullptr ||
        !g_mapHitWorld->AddStatic(m_shape, kGroup, kCollideMask, static_cast<int32_t>(GetHandle()))) {
        std::fprintf(stderr, "map hit part %s: the collision world does not take it\n",
                     part.GetName() ? part.GetName() : "?");
        return false;
    }
    m_registered = true;
    return true;
}

int32_t CMapPartObject::GetLayerValue() const { return m_part ? m_part.GetDrawLayerMask() : -1; }

int32_t CMapPartObject::GetSecondValue() const { return m_part ? m_part.GetSecondValue() : -1; }

int32_t CMapPartObject::GetId() const { return m_part && m_part.HasCommon() ? m_part.GetCommon().id : -1; }

void CMapPartObject::SetDisabled(bool on)
{
    if (m_shape == nullptr)
        return;
    // Re-enabling restores every group: adding only the part's own group bit
    // would leave a wall that no body's group passes, so it never collides
    // again.
    m_shape->enableMask = on ? 0 : -1;
}

CMapPartObjectManager::~CMapPartObjectManager() { DeleteAll(); }

void CMapPartObjectManager::DeleteAll()
{
    for (uint32_t i = 0; i < m_table.GetCount(); ++i) {
        CHandleItem* item = m_table.Lookup(m_table.GetSlotHandle(i));
        if (item == nullptr)
            continue;
        // The table entry goes first, so that no handle leads to a deleted object.
        m_table.Remove(item);
        DeleteInHeap(item);
    }
}

bool CMapPartObjectManager::Build(const CMsbMap* map)
{
    // A null map counts as success and leaves the current objects in place, since DeleteAll has
    // not run yet.
    if (map == nullptr)
        return true;
    DeleteAll();
    const int32_t count = map->GetPartCount(kPartType);
    // Sized for every part of the type, though skipped parts leave room unused; a negative count
    // becomes 0.
    if (!m_table.Create(static_cast<uint32_t>(count > 0 ? count : 0), GetHeap(kHeapGameResource), kHandleKind))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const MsbPartEntry part = map->GetPartOfType(kPartType, i);
        if (!part)
            continue;
        const MsbModelEntry model = map->GetModelByIndex(part.GetModelIndex());
        const char* name = model ? model.GetName() : nullptr;
        if (name == nullptr || g_hmdModelManager == nullptr)
            continue;
        auto* resource = static_cast<CHmdModelResource*>(g_hmdModelManager->Find(name));
        if (resource == nullptr)
            continue;
        auto* object = NewInHeap<CMapPartObject>(kHeapGameResource);
        if (object == nullptr)
            continue;
        // When Add fails, Build is not run. After either failure the object is taken off the table
        // before its destructor cleans up.
        if (m_table.Add(object) == kNoHandle || !object->Build(resource, part, GetHeap(kHeapGameResource))) {
            m_table.Remove(object);
            DeleteInHeap(object);
        }
    }
    return true;
}

void CMapPartObjectManager::Update(float dt)
{
    for (int32_t i = 0; i < GetCount(); ++i)
        if (CMapPartObject* object = GetAt(i))
            object->Update(dt);
}

void CMapPartObjectManager::Draw()
{
    for (int32_t i = 0; i < GetCount(); ++i)
        if (CMapPartObject* object = GetAt(i))
            object->Draw();
}

CMapPartObject* CMapPartObjectManager::FindById(int32_t id) const
{
    // GetId gives -1 for a part without common data, so a search for -1 would otherwise match such
    // a part.
    if (id < 0)
        return nullptr;
    // Slots are scanned upward: of two parts with the same id, the one in the lower slot is
    // returned.
    for (int32_t i = 0; i < GetCount(); ++i) {
        CMapPartObject* object = GetAt(i);
        if (object != nullptr && object->GetId() == id)
            return object;
    }
    return nullptr;
}

int32_t CMapPartObjectManager::GetCount() const { return static_cast<int32_t>(m_table.GetCount()); }

CMapPartObject* CMapPartObjectManager::GetAt(int32_t slot) const
{
    // Null can come back for a slot number in range too, when the slot holds no object, so callers
    // check each result.
    if (slot < 0 || slot >= GetCount())
        return nullptr;
    return m_table.LookupAs<CMapPartObject>(m_table.GetSlotHandle(static_cast<uint32_t>(slot)));
}

void CreateMapPartObjectManager()
{
    if (g_mapPartObjectManager == nullptr)
        g_mapPartObjectManager = NewInHeap<CMapPartObjectManager>(kHeapGameResource);
}

void DestroyMapPartObjectManager()
{
    // The destructor's DeleteAll still uses the hit world and the hit-model manager and skips its
    // steps for one that is gone, so destroy this manager before them.
    DeleteInHeap(g_mapPartObjectManager);
    g_mapPartObjectManager = nullptr;
}
