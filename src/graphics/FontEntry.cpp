#include "graphics/FontEntry.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/FileSync.h"

#include <cstring>

CFontEntry::CFontEntry(const char* name, const char* path)
{
    if (name != nullptr) {
        std::strncpy(m_name, name, kNameCapacity - 1);
        m_name[kNameCapacity - 1] = 0;
    }
    if (path != nullptr && LoadFileSync(m_file, path, false) <= 0)
        m_file.Release();
}

CTextRenderer* CFontEntry::CreateFont(const void*, uint32_t) const { return nullptr; }

bool CFontEntryList::Add(CFontEntry* entry)
{
    if (m_count == kCapacity)
        return false;
    m_entries[m_count++] = entry;
    return true;
}

void CFontEntryList::Clear()
{
    for (int32_t i = 0; i < m_count; ++i) {
        DeleteInHeap(m_entries[i]);
        m_entries[i] = nullptr;
    }
    m_count = 0;
}
