#pragma once

#include "foundation/memory/HeapBuffer.h"

#include <cstdint>

class CPackReader;
class CTextRenderer;

// A font file loaded at start-up under a font name ("MainFont.ccm"), kept
// until the registry has made its font. Made on the temporary heap; the
// file is read into the system heap.
class CFontEntry
{
public:
    static constexpr int32_t kNameCapacity = 32;

    // Loads the file synchronously; IsLoaded is false when it is missing or
    // empty (the entry is then not used).
    CFontEntry(const char* name, const char* path);

    bool IsLoaded() const { return m_file.GetSize() > 0; }
    const char* GetName() const { return m_name; }
    const void* GetData() const { return m_file.GetData(); }
    uint32_t GetSize() const { return m_file.GetSize(); }

    // The font of this entry (system heap): its CCM is the master pack's
    // entry of the entry's name, its pages the entries of the entry's own
    // file, read as a texture pack. Null when the renderer cannot be made;
    // a font missing from the pack gives a renderer without a font.
    CTextRenderer* CreateFont(const CPackReader& masterPack) const;

private:
    char m_name[kNameCapacity] = {};
    CSystemHeapBuffer m_file;
};

// The start-up list of font entries: slot 0 main font, 1 none, 2 title font.
class CFontEntryList
{
public:
    static constexpr int32_t kCapacity = 4;

    // Appends an entry (null for an empty slot); false when full.
    bool Add(CFontEntry* entry);
    int32_t GetCount() const { return m_count; }
    // Null for an empty slot or an index outside the list.
    CFontEntry* Get(int32_t index) const { return index >= 0 && index < m_count ? m_entries[index] : nullptr; }
    // Deletes every entry (in its heap) and empties the list.
    void Clear();

private:
    CFontEntry* m_entries[kCapacity] = {};
    int32_t m_count = 0;
};
