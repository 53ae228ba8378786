#pragma once

#include "foundation/memory/BlockPool.h"

#include <cstdint>

class CCharacterModel;

// The cast key of a character id and player slot: the id when the slot is
// negative, else id + slot x 10,000 + 10,000.
int32_t MakeCastKey(int32_t characterId, int32_t playerSlot);

// Built character models kept between the cuts of one scene, so that an
// actor used again in a later cut gets its model back: three stores of 32
// entries (by cast key, by object row id, by name), each a list in the order
// the models were put. The cache owns what it holds and deletes it when
// cleared or destroyed.
class CSceneModelCache
{
public:
    static constexpr uint32_t kStoreSize = 32;
    // A name is held in 16 bytes with its terminator.
    static constexpr uint32_t kNameSize = 16;

    CSceneModelCache();
    ~CSceneModelCache() { Clear(); }
    CSceneModelCache(const CSceneModelCache&) = delete;
    CSceneModelCache& operator=(const CSceneModelCache&) = delete;

    // 1 when kept (at the store's tail); 0 for a null model, a full store or
    // (by name) a name that does not fit: the caller then deletes the model.
    int32_t PutByCast(int32_t key, CCharacterModel* model);
    int32_t PutByObject(int32_t rowId, CCharacterModel* model);
    int32_t PutByName(const char* name, CCharacterModel* model);
    // The first entry of that key from the head, taken out; null when none.
    CCharacterModel* TakeByCast(int32_t key);
    CCharacterModel* TakeByObject(int32_t rowId);
    CCharacterModel* TakeByName(const char* name);
    // Deletes every model of the three stores.
    void Clear();

    uint32_t GetCount() const;

private:
    struct Node
    {
        int32_t key;
        char name[kNameSize];
        CCharacterModel* model;
        Node* previous;
        Node* next;
    };
    struct Store
    {
        CBlockPool pool;
        Node head;
        uint32_t count = 0;
        alignas(Node) uint8_t storage[kStoreSize * sizeof(Node)];
    };

    static bool Put(Store& store, int32_t key, const char* name, CCharacterModel* model);
    static CCharacterModel* Take(Store& store, int32_t key, const char* name);
    static void ClearStore(Store& store);

    Store m_byCast;
    Store m_byObject;
    Store m_byName;
};
