#pragma once

#include <cstdint>

// A list over storage it does not own: data, count and capacity. It never
// grows; a push that does not fit is dropped. Elements are read directly as
// Data()[0 .. Count() - 1]. Not copyable: the storage belongs to whoever
// made the vector (see CInlineFixedVector for the self-contained kind).
template <typename T>
class CFixedVector
{
public:
    CFixedVector() = default;

    // storage may be null (the vector then holds nothing and drops every push).
    CFixedVector(T* storage, uint32_t capacity) : m_data(storage), m_capacity(storage ? capacity : 0) {}

    CFixedVector(const CFixedVector&) = delete;
    CFixedVector& operator=(const CFixedVector&) = delete;

    virtual ~CFixedVector() = default;

    // Points the vector at new storage and empties it.
    void Attach(T* storage, uint32_t capacity)
    {
        m_data = storage;
        m_capacity = storage ? capacity : 0;
        m_count = 0;
    }

    // Stores value at the end. False (and nothing changes) when there is no
    // storage or the vector is full; most callers ignore the result.
    bool PushBack(const T& value)
    {
        if (m_data == nullptr || m_count >= m_capacity)
            return false;
        m_data[m_count++] = value;
        return true;
    }

    // Removes the element at index, moving the later ones up by one. An index
    // outside the stored elements changes nothing (false).
    bool EraseAt(uint32_t index)
    {
        if (index >= m_count)
            return false;
        for (uint32_t i = index + 1; i < m_count; ++i)
            m_data[i - 1] = m_data[i];
        --m_count;
        return true;
    }

    // Index of the first element equal to value, or -1.
    int32_t IndexOf(const T& value) const
    {
        for (uint32_t i = 0; i < m_count; ++i)
            if (m_data[i] == value)
                return static_cast<int32_t>(i);
        return -1;
    }

    void Clear() { m_count = 0; }

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }
    bool IsFull() const { return m_count >= m_capacity; }

    T* Data() { return m_data; }
    const T* Data() const { return m_data; }

    // Unchecked: index must be below Count().
    T& operator[](uint32_t index) { return m_data[index]; }
    const T& operator[](uint32_t index) const { return m_data[index]; }

    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

protected:
    T* m_data = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

// A CFixedVector with inline storage for N elements. Copies copy the stored
// elements into the copy's own storage.
template <typename T, uint32_t N>
class CInlineFixedVector : public CFixedVector<T>
{
public:
    static_assert(N > 0);

    CInlineFixedVector() : CFixedVector<T>(m_storage, N) {}

    CInlineFixedVector(const CInlineFixedVector& other) : CFixedVector<T>(m_storage, N) { CopyFrom(other); }

    CInlineFixedVector& operator=(const CInlineFixedVector& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

private:
    void CopyFrom(const CInlineFixedVector& other)
    {
        this->m_count = other.m_count;
        for (uint32_t i = 0; i < other.m_count; ++i)
            m_storage[i] = other.m_storage[i];
    }

    T m_storage[N] = {};
};
