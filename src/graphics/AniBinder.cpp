/*
 * Builds one shared motion set from the ".ani" entries of a binder image and hands it out through
 * a global object. Create must come before Load, since Load runs on the object that Get returns.
 * Load counts the matching entries, reserves that many places and then adds them in a second pass
 * over the same entries; any failure leaves no set.
 */
#include "graphics/AniBinder.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/PackReader.h"
#include "graphics/MotionSet.h"

#include <cstring>

namespace {

CAniBinder* g_aniBinder = nullptr;

bool IsAniEntry(const char* name) { return name != nullptr && std::strstr(name, ".ani") != nullptr; }

}  // namespace

bool CAniBinder::Create()
{
    if (g_aniBinder != nullptr)
        return false;
    g_aniBinder = NewInHeap<CAniBinder>(kHeapGameResource);
    return g_aniBinder != nullptr;
}

void CAniBinder::Destroy()
{
    DeleteInHeap(g_aniBinder);
    g_aniBinder = nullptr;
}

CAniBinder* CAniBinder::Get() { return g_aniBinder; }

CMotionSet* CAniBinder::GetMotionSet() { return g_aniBinder != nullptr ? g_aniBinder->m_set : nullptr; }

bool CAniBinder::Load(const void* binderImage, uint32_t size)
{
    Unload();
    CPackReader reader;
    if (!reader.Attach(binderImage, size))
        return false;
    int32_t count = 0;
    for (int32_t i = 0; i < reader.GetEntryCount(); ++i)
        if (IsAniEntry(reader.GetEntryName(i)))
            ++count;
    if (count == 0)
        return false;
    m_set = NewInHeap<CMotionSet>(kHeapGameResource);
    if (m_set == nullptr)
        return false;
    if (!m_set->Reserve(count)) {
        Unload();
        return false;
    }
    for (int32_t i = 0; i < reader.GetEntryCount(); ++i) {
        const char* name = reader.GetEntryName(i);
        if (IsAniEntry(name))
            m_set->AddAni(reader.GetEntryData(i), reader.GetEntrySize(i), name, false);
    }
    // Entries that AddAni skipped do not change the result, so the set may hold fewer motions than
    // were reserved.
    return true;
}

void CAniBinder::Unload()
{
    DeleteInHeap(m_set);
    m_set = nullptr;
}
