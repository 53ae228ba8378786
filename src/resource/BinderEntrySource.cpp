/*
 * Presents an optional overlay and a pack reader as one list of entries. Indices below the
 * overlay's count go to the overlay, and the rest are shifted down by that count for the reader:
 * with 3 overlay entries, index 5 is the reader's 2. Lookups by name ask the overlay first and
 * fall back to the reader. An overlay is itself such a source, so overlays can be chained.
 */
#include "resource/BinderEntrySource.h"

#include "fs/PackReader.h"

#include <cstring>

int32_t CBinderEntrySource::Count() const
{
    return OverlayCount() + (m_reader != nullptr ? m_reader->GetEntryCount() : 0);
}

const char* CBinderEntrySource::Name(int32_t i) const
{
    const int32_t overlayCount = OverlayCount();
    // A negative index always enters this branch, even without an overlay; the test for i >= 0
    // then keeps a null m_overlay from being used.
    if (i < overlayCount)
        return i >= 0 ? m_overlay->Name(i) : nullptr;
    const int32_t id = i - overlayCount;
    if (m_reader == nullptr || id > 0xFFFF)
        return nullptr;
    return m_reader->GetNameById(static_cast<uint32_t>(id));
}

int32_t CBinderEntrySource::Size(int32_t i) const
{
    const int32_t overlayCount = OverlayCount();
    if (i < overlayCount)
        return i >= 0 ? m_overlay->Size(i) : -1;
    if (m_reader == nullptr)
        return -1;
    PackEntry entry;
    // An entry whose data offset is 0 counts as having no data and gives -1, not its recorded
    // size.
    if (!m_reader->GetEntry(i - overlayCount, &entry) || entry.dataOffset == 0)
        return -1;
    return static_cast<int32_t>(entry.dataSize);
}

const uint8_t* CBinderEntrySource::Data(int32_t i) const
{
    const int32_t overlayCount = OverlayCount();
    if (i < overlayCount)
        return i >= 0 ? m_overlay->Data(i) : nullptr;
    return m_reader != nullptr ? m_reader->GetEntryData(i - overlayCount) : nullptr;
}

int32_t CBinderEntrySource::FindSizeByName(const char* name) const
{
    if (m_overlay != nullptr) {
        const int32_t size = m_overlay->FindSizeByName(name);
        // An overlay size of 0 does not end the search; the reader is still asked.
        if (size > 0)
            return size;
    }
    return m_reader != nullptr ? m_reader->FindSizeByName(name) : -1;
}

const uint8_t* CBinderEntrySource::FindDataByName(const char* name) const
{
    if (m_overlay != nullptr) {
        if (const uint8_t* data = m_overlay->FindDataByName(name))
            return data;
    }
    return m_reader != nullptr ? m_reader->FindDataByName(name) : nullptr;
}

const uint8_t* CBinderEntrySource::FindByName(const char* name, int32_t* outSize) const
{
    if (m_overlay != nullptr) {
        if (const uint8_t* data = m_overlay->FindByName(name, outSize))
            return data;
    }
    if (m_reader == nullptr || name == nullptr)
        return nullptr;
    const int32_t count = m_reader->GetEntryCount();
    for (int32_t i = 0; i < count; ++i) {
        const char* entryName = m_reader->GetEntryName(i);
        // Matches any part of the name, so the table order decides between several hits, and an
        // empty name matches the first named entry. *outSize is left alone by this loop when
        // nothing matches.
        if (entryName == nullptr || std::strstr(entryName, name) == nullptr)
            continue;
        PackEntry entry;
        if (!m_reader->GetEntry(i, &entry))
            continue;
        if (outSize != nullptr)
            *outSize = static_cast<int32_t>(entry.dataSize);
        return m_reader->EntryData(&entry);
    }
    return nullptr;
}

int32_t CBinderEntrySource::Query() const { return m_overlay != nullptr ? m_overlay->Query() : 0; }
