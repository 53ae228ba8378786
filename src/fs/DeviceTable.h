#pragma once

#include <cstdint>

class CFileDevice;

// A fixed sorted map of at most 16 mounted devices, keyed by the address of
// the device's own name text. Inserting a key that is present replaces its
// device; inserting into a full table drops the entry silently.
class CDeviceTable
{
public:
    static constexpr int32_t kCapacity = 16;

    struct Entry
    {
        const char* name = nullptr;
        CFileDevice* device = nullptr;
    };

    void Clear() { m_count = 0; }
    // Removes the entry at position; nothing for a position outside the table.
    void Erase(int32_t position);
    void Insert(const Entry& entry);
    // Binary search on the key's address; null when absent.
    Entry* Find(const char* key);
    const Entry* Find(const char* key) const;
    bool IsEmpty() const { return m_count == 0; }
    bool IsFull() const { return m_count >= kCapacity; }
    int32_t Size() const { return m_count; }
    Entry* Begin() { return m_entries; }
    const Entry* Begin() const { return m_entries; }
    Entry* End() { return m_entries + m_count; }
    const Entry* End() const { return m_entries + m_count; }
    Entry& At(int32_t index) { return m_entries[index]; }
    const Entry& At(int32_t index) const { return m_entries[index]; }

private:
    // Position of the first entry whose key is not below key.
    int32_t LowerBound(const char* key) const;

    Entry m_entries[kCapacity];
    int32_t m_count = 0;
};
