#pragma once

#include <cstdint>

// A map of int32 keys to values (one byte in the saved maps) in an inline
// array of N entries kept in strictly ascending key order (binary search).
// Positions run 0..Count(); Count() is the end. A full map takes no insert,
// not even the update of a key it holds. A map whose value is a pointer (the
// party bag's) is run-time only: only uint8_t maps are ever saved.
template <uint32_t N, typename Value = uint8_t>
class CSortedMap
{
public:
    static constexpr uint32_t kCapacity = N;

    struct Entry
    {
        int32_t key = 0;
        Value value{};
    };

    void Clear() { m_count = 0; }

    // Position of key, or End() when absent.
    uint32_t Find(int32_t key) const
    {
        if (m_count == 0)
            return End();
        int32_t lo = 0;
        int32_t hi = static_cast<int32_t>(m_count) - 1;
        while (lo < hi) {
            const int32_t mid = (lo + hi) / 2;
            if (key < m_entries[mid].key)
                hi = mid - 1;
            else if (m_entries[mid].key == key)
                return static_cast<uint32_t>(mid);
            else
                lo = mid + 1;
        }
        // hi can fall below lo (to -1) when the key sorts first.
        return lo >= 0 && lo < static_cast<int32_t>(m_count) && m_entries[lo].key == key ? static_cast<uint32_t>(lo)
                                                                                         : End();
    }

    // Nothing on a full map; else overwrites the key's entry or inserts it
    // before the first greater key.
    void Insert(const Entry& entry)
    {
        if (IsFull())
            return;
        uint32_t at = 0;
        while (at < m_count && m_entries[at].key < entry.key)
            ++at;
        if (at < m_count && m_entries[at].key == entry.key) {
            m_entries[at] = entry;
            return;
        }
        for (uint32_t i = m_count; i > at; --i)
            m_entries[i] = m_entries[i - 1];
        m_entries[at] = entry;
        ++m_count;
    }

    // Overwrites the key's entry even in a full map; else Insert.
    void Assign(const Entry& entry)
    {
        const uint32_t at = Find(entry.key);
        if (at != End())
            m_entries[at] = entry;
        else
            Insert(entry);
    }

    // Removes the entry at position, later ones moving down; returns the same
    // position, or End() with nothing changed for a position outside.
    uint32_t Erase(uint32_t position)
    {
        if (position >= m_count)
            return End();
        for (uint32_t i = position + 1; i < m_count; ++i)
            m_entries[i - 1] = m_entries[i];
        --m_count;
        return position;
    }

    bool IsEmpty() const { return m_count == 0; }
    bool IsFull() const { return m_count >= N; }
    uint32_t Count() const { return m_count; }
    uint32_t Begin() const { return 0; }
    uint32_t End() const { return m_count; }
    // Unchecked: index below N.
    const Entry& At(uint32_t index) const { return m_entries[index]; }

private:
    Entry m_entries[N] = {};
    uint32_t m_count = 0;
};
