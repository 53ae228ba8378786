/*
 * Parks models in three fixed stores that share one Put, Take and ClearStore. A store's nodes come
 * from a pool laid over its own storage and are linked in a ring through its head, so a put fails
 * once the pool has no block left. A take unlinks the entry and hands the model back to the
 * caller, who must put it again for a later take to find it.
 */
#include "world/SceneModelCache.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/CharacterModel.h"

#include <cstring>
#include <initializer_list>

int32_t MakeCastKey(int32_t characterId, int32_t playerSlot)
{
    // The extra 10000 keeps slot 0 apart from no slot: id 12 gives 12 for slot -1, 10012 for slot
    // 0 and 30012 for slot 2. Keys stay distinct only for ids from 0 to 9999.
    return playerSlot < 0 ? characterId : characterId + playerSlot * 10000 + 10000;
}

CSceneModelCache::CSceneModelCache()
{
    for (Store* store : {&m_byCast, &m_byObject, &m_byName}) {
        store->pool.Init(store->storage, sizeof store->storage, sizeof(Node));
        // An empty ring is a head linked to itself, so linking and unlinking need no null checks.
        store->head.previous = store->head.next = &store->head;
    }
}

bool CSceneModelCache::Put(Store& store, int32_t key, const char* name, CCharacterModel* model)
{
    if (model == nullptr)
        return false;
    auto* node = static_cast<Node*>(store.pool.Alloc());
    if (node == nullptr)
        return false;
    node->key = key;
    std::memset(node->name, 0, sizeof node->name);
    // Copies no terminator: the zero fill supplies it, which holds only for names shorter than
    // kNameSize, as PutByName ensures.
    if (name != nullptr)
        std::memcpy(node->name, name, std::strlen(name));
    node->model = model;
    node->next = &store.head;
    node->previous = store.head.previous;
    store.head.previous->next = node;
    store.head.previous = node;
    ++store.count;
    return true;
}

CCharacterModel* CSceneModelCache::Take(Store& store, int32_t key, const char* name)
{
    for (Node* node = store.head.next; node != &store.head; node = node->next) {
        // A non-null name selects by name and ignores the key; otherwise the key alone decides.
        if (name != nullptr ? std::strcmp(node->name, name) != 0 : node->key != key)
            continue;
        node->previous->next = node->next;
        node->next->previous = node->previous;
        --store.count;
        // Read before the node returns to the pool, after which its memory may be reused.
        CCharacterModel* model = node->model;
        store.pool.Free(node);
        return model;
    }
    return nullptr;
}

void CSceneModelCache::ClearStore(Store& store)
{
    while (store.head.next != &store.head) {
        Node* node = store.head.next;
        node->previous->next = node->next;
        node->next->previous = node->previous;
        DeleteInHeap(node->model);
        store.pool.Free(node);
    }
    store.count = 0;
}

int32_t CSceneModelCache::PutByCast(int32_t key, CCharacterModel* model)
{
    return Put(m_byCast, key, nullptr, model) ? 1 : 0;
}

int32_t CSceneModelCache::PutByObject(int32_t rowId, CCharacterModel* model)
{
    return Put(m_byObject, rowId, nullptr, model) ? 1 : 0;
}

int32_t CSceneModelCache::PutByName(const char* name, CCharacterModel* model)
{
    // A name cut to fit would be found under another name.
    if (name == nullptr || std::strlen(name) >= kNameSize)
        return 0;
    return Put(m_byName, 0, name, model) ? 1 : 0;
}

CCharacterModel* CSceneModelCache::TakeByCast(int32_t key) { return Take(m_byCast, key, nullptr); }

CCharacterModel* CSceneModelCache::TakeByObject(int32_t rowId) { return Take(m_byObject, rowId, nullptr); }

CCharacterModel* CSceneModelCache::TakeByName(const char* name)
{
    if (name == nullptr || std::strlen(name) >= kNameSize)
        return nullptr;
    return Take(m_byName, 0, name);
}

void CSceneModelCache::Clear()
{
    ClearStore(m_byCast);
    ClearStore(m_byObject);
    ClearStore(m_byName);
}

uint32_t CSceneModelCache::GetCount() const { return m_byCast.count + m_byObject.count + m_byName.count; }
