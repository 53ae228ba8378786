/*
 * Turns one event file into live instances and passes each update on to them. Construction takes a
 * file reference, points the inherited view at the data and fills a fixed vector laid over a
 * separately allocated pointer array. If that stops early there is no vector, and updates and
 * lookups act as if the set were empty.
 */
#include "event/EventSet.h"

#include "event/EventInstance.h"
#include "foundation/memory/HeapAlloc.h"
#include "resource/EventFileManager.h"

#include <cstring>

CEventSet::CEventSet(CEventPlayer* player, CEventFileResource* file, int32_t group)
    : m_group(group), m_file(file), m_player(player)
{
    Build();
}

CEventSet::~CEventSet()
{
    // Instances are made from records inside the file data, so they go before the view is cleared.
    Release();
    ClearData();
}

void CEventSet::Build()
{
    if (m_file == nullptr)
        return;
    // Taken before the data check, so a non-null m_file always stands for one reference that
    // Release must give back.
    m_file->AddRef();
    if (m_file->GetData() == nullptr)
        return;
    SetData(m_file->GetData(), m_file->GetSize());
    // The count was checked against the file when it was accepted: the
    // table holds count records, each 16 bytes of the file. Without a table
    // there are no records, whatever the count says.
    const uint32_t count = GetEvent(0) != nullptr ? GetEventCount() : 0;
    // Room for at least one pointer, so a file without events still gets a vector.
    const uint32_t capacity = count > 0 ? count : 1;
    m_storage =
        static_cast<CEventInstance**>(AllocFromHeap(sizeof(CEventInstance*) * size_t(capacity), kHeapGameResource));
    if (m_storage == nullptr)
        return;
    std::memset(m_storage, 0, sizeof(CEventInstance*) * size_t(capacity));
    m_instances = NewInHeap<CFixedVector<CEventInstance*>>(kHeapGameResource);
    if (m_instances == nullptr) {
        // Freed here because Release frees the storage only when there is a vector.
        FreeToOwnerHeap(m_storage);
        m_storage = nullptr;
        return;
    }
    m_instances->Attach(m_storage, capacity);
    for (uint32_t i = 0; i < count; ++i) {
        // Records that yield no instance are skipped, so a vector index can be lower than the
        // record's index.
        if (const EvdEventRecord* record = GetEvent(i))
            CreateInstance(record);
    }
}

CEventInstance* CEventSet::CreateInstance(const EvdEventRecord* record)
{
    if (GetData() == nullptr || record == nullptr || m_instances == nullptr)
        return nullptr;
    CEventInstance* instance = NewInHeap<CEventInstance>(kHeapGameResource, m_player, this, record, m_group);
    // An instance the vector refuses has no other owner.
    if (instance != nullptr && !m_instances->PushBack(instance)) {
        DeleteInHeap(instance);
        return nullptr;
    }
    return instance;
}

void CEventSet::Release()
{
    if (m_instances != nullptr) {
        for (uint32_t i = 0; i < m_instances->Count(); ++i) {
            // The slot is nulled afterwards, so a FindEvent made while later instances are
            // destroyed passes over it.
            DeleteInHeap((*m_instances)[i]);
            (*m_instances)[i] = nullptr;
        }
        m_instances->Clear();
        DeleteInHeap(m_instances);
        m_instances = nullptr;
        FreeToOwnerHeap(m_storage);
        m_storage = nullptr;
    }
    if (m_file != nullptr) {
        if (g_eventFileManager != nullptr)
            g_eventFileManager->Release(m_file);
        m_file = nullptr;
    }
}

void CEventSet::Update(float dt)
{
    if (m_instances == nullptr)
        return;
    for (uint32_t i = 0; i < m_instances->Count(); ++i) {
        if (CEventInstance* instance = (*m_instances)[i])
            instance->Update(dt);
    }
}

CEventInstance* CEventSet::FindEvent(int32_t number) const
{
    if (m_instances == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < m_instances->Count(); ++i) {
        CEventInstance* instance = (*m_instances)[i];
        if (instance != nullptr && instance->GetNumber() == number)
            return instance;
    }
    return nullptr;
}
