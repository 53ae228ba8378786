#pragma once

#include "foundation/memory/Heap.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// The layout engine's growable list of trivially copyable elements over a
// block of a heap. When full it grows to max(capacity + (capacity + 2) / 3,
// capacity + needed), moving the elements in order; an append that cannot
// grow the list drops the element and reports false.
template <typename T>
class CLayoutList
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit CLayoutList(CHeap* heap = nullptr) : m_heap(heap) {}
    ~CLayoutList() { Release(); }
    CLayoutList(const CLayoutList&) = delete;
    CLayoutList& operator=(const CLayoutList&) = delete;

    void SetHeap(CHeap* heap) { m_heap = heap; }
    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    T& operator[](uint32_t i) { return m_data[i]; }
    const T& operator[](uint32_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }

    // Room for needed more elements; false when the heap has none.
    bool Reserve(uint32_t needed)
    {
        if (m_capacity - m_count >= needed)
            return true;
        const uint64_t grown = uint64_t{m_capacity} + (uint64_t{m_capacity} + 2) / 3;
        const uint64_t least = uint64_t{m_capacity} + needed;
        const uint64_t capacity = grown > least ? grown : least;
        if (m_heap == nullptr || capacity * sizeof(T) > UINT32_MAX)
            return false;
        T* data = static_cast<T*>(m_heap->Alloc(static_cast<uint32_t>(capacity * sizeof(T))));
        if (data == nullptr)
            return false;
        if (m_count > 0)
            std::memcpy(static_cast<void*>(data), m_data, m_count * sizeof(T));
        if (m_data != nullptr)
            m_heap->Free(m_data);
        m_data = data;
        m_capacity = static_cast<uint32_t>(capacity);
        return true;
    }

    bool Append(const T& value)
    {
        if (!Reserve(1))
            return false;
        m_data[m_count++] = value;
        return true;
    }

    // Inserts at index (at most Count()), keeping the order of the others.
    bool Insert(uint32_t index, const T& value)
    {
        if (index > m_count || !Reserve(1))
            return false;
        std::memmove(static_cast<void*>(m_data + index + 1), m_data + index, (m_count - index) * sizeof(T));
        m_data[index] = value;
        ++m_count;
        return true;
    }

    void RemoveAt(uint32_t index)
    {
        if (index >= m_count)
            return;
        std::memmove(static_cast<void*>(m_data + index), m_data + index + 1, (m_count - index - 1) * sizeof(T));
        --m_count;
    }

    // Index of the first element equal to value, or -1.
    int32_t Find(const T& value) const
    {
        for (uint32_t i = 0; i < m_count; ++i)
            if (m_data[i] == value)
                return static_cast<int32_t>(i);
        return -1;
    }

    void Clear() { m_count = 0; }
    // Empties the list and frees its block.
    void Release()
    {
        if (m_data != nullptr && m_heap != nullptr)
            m_heap->Free(m_data);
        m_data = nullptr;
        m_count = m_capacity = 0;
    }

private:
    CHeap* m_heap;
    T* m_data = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};
