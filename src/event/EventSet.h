#pragma once

#include "event/EventFile.h"
#include "foundation/memory/FixedVector.h"

#include <cstdint>

class CEventFileResource;
class CEventInstance;
class CEventPlayer;

// One loaded event file and one instance per event record, in file order.
// Holds one reference to the file resource; destroying the set destroys its
// instances first, then releases the file. Made in the game-resource heap.
class CEventSet : public CEventFileView
{
public:
    CEventSet(CEventPlayer* player, CEventFileResource* file, int32_t group);
    ~CEventSet();
    CEventSet(const CEventSet&) = delete;
    CEventSet& operator=(const CEventSet&) = delete;

    // Updates every instance in file order.
    void Update(float dt);
    // The first instance of that event number; null when none.
    CEventInstance* FindEvent(int32_t number) const;
    int32_t GetGroup() const { return m_group; }
    CEventPlayer* GetPlayer() const { return m_player; }
    uint32_t GetInstanceCount() const { return m_instances != nullptr ? m_instances->Count() : 0; }
    // Index below GetInstanceCount.
    CEventInstance* GetInstance(uint32_t index) const { return (*m_instances)[index]; }
    bool HasVector() const { return m_instances != nullptr; }

private:
    void Build();
    CEventInstance* CreateInstance(const EvdEventRecord* record);
    void Release();

    CFixedVector<CEventInstance*>* m_instances = nullptr;
    CEventInstance** m_storage = nullptr;
    int32_t m_group;
    CEventFileResource* m_file;
    CEventPlayer* m_player;
};
