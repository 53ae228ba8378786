/*
 * Reads a font file into an entry at construction, later builds a text renderer from that file and
 * the master pack's data of the same name, and keeps entries in a fixed list that deletes them on
 * Clear.
 */
#include "graphics/FontEntry.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/FileSync.h"
#include "fs/PackReader.h"
#include "graphics/TextRenderer.h"

#include <cstring>

CFontEntry::CFontEntry(const char* name, const char* path)
{
    if (name != nullptr) {
        // strncpy adds no terminator to a name of 31 characters or more, so the last byte is set
        // by hand. CreateFont then searches the pack by the cut name.
        std::strncpy(m_name, name, kNameCapacity - 1);
        m_name[kNameCapacity - 1] = 0;
    }
    if (path != nullptr && LoadFileSync(m_file, path, false) <= 0)
        m_file.Release();
}

CTextRenderer* CFontEntry::CreateFont(const CPackReader& masterPack) const
{
    CTextRenderer* renderer = NewInHeap<CTextRenderer>(kHeapSystem);
    if (renderer == nullptr)
        return nullptr;
    if (renderer->Init(0) != CTextRenderer::kOk) {
        DeleteInHeap(renderer);
        return nullptr;
    }
    const int32_t size = masterPack.FindSizeByName(m_name);
    if (size > 0)
        renderer->SetFont(masterPack.FindDataByName(m_name), uint32_t(size), false);
    // The file stays the entry's: the pages are decoded into image memory.
    if (IsLoaded())
        renderer->LoadTexturePack(static_cast<const uint8_t*>(GetData()), GetSize(), nullptr);
    return renderer;
}

bool CFontEntryList::Add(CFontEntry* entry)
{
    // On false the entry was not stored, so Clear will not delete it.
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
