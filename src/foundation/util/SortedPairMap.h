#pragma once

#include "foundation/memory/Heap.h"

#include <cstdint>

// A fixed-capacity map of {key, value} pairs kept in ascending key order.
// Its node storage (room for Capacity pairs) is taken from the heap given at
// construction on the first insert and given back by Release or the
// destructor.
template <uint32_t Capacity>
class CSortedPairMap
{
public:
    struct Pair
    {
        int32_t key;
        int32_t value;
    };

    explicit CSortedPairMap(CHeap* heap) : m_heap(heap) {}
    ~CSortedPairMap() { Release(); }
    CSortedPairMap(const CSortedPairMap&) = delete;
    CSortedPairMap& operator=(const CSortedPairMap&) = delete;

    void Clear() { m_size = 0; }
    // Clears the map and frees its storage.
    void Release()
    {
        if (m_pairs != nullptr && m_heap != nullptr)
            m_heap->Free(m_pairs);
        m_pairs = nullptr;
        m_size = 0;
    }

    uint32_t Size() const { return m_size; }
    const Pair* begin() const { return m_pairs; }
    const Pair* end() const { return m_pairs + m_size; }

    // The pair of key, or null.
    Pair* Find(int32_t key)
    {
        for (uint32_t i = 0; i < m_size; ++i)
            if (m_pairs[i].key == key)
                return &m_pairs[i];
        return nullptr;
    }
    const Pair* Find(int32_t key) const { return const_cast<CSortedPairMap*>(this)->Find(key); }

    // Replaces the value of a present key, else inserts in key order. False
    // when the map is full or its storage cannot be had.
    bool Insert(int32_t key, int32_t value)
    {
        if (Pair* pair = Find(key)) {
            pair->value = value;
            return true;
        }
        if (m_size == Capacity)
            return false;
        if (m_pairs == nullptr) {
            m_pairs = m_heap != nullptr ? static_cast<Pair*>(m_heap->Alloc(sizeof(Pair) * Capacity)) : nullptr;
            if (m_pairs == nullptr)
                return false;
        }
        uint32_t at = m_size;
        while (at > 0 && m_pairs[at - 1].key > key) {
            m_pairs[at] = m_pairs[at - 1];
            --at;
        }
        m_pairs[at] = {key, value};
        ++m_size;
        return true;
    }

private:
    CHeap* m_heap;
    Pair* m_pairs = nullptr;
    uint32_t m_size = 0;
};
