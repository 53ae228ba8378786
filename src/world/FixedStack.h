#pragma once

#include <cstdint>

// A stack of at most N pointers. Push on a full stack and Pop on an empty one
// report false and change nothing.
template <typename T, int32_t N>
class CFixedStack
{
public:
    bool Push(T* item)
    {
        if (m_count == N)
            return false;
        m_items[m_count++] = item;
        return true;
    }
    bool Pop()
    {
        if (m_count == 0)
            return false;
        m_items[--m_count] = nullptr;
        return true;
    }
    // Null when empty.
    T* Top() const { return m_count == 0 ? nullptr : m_items[m_count - 1]; }
    int32_t GetCount() const { return m_count; }
    bool IsFull() const { return m_count == N; }
    // Entry i from the bottom.
    T* At(int32_t i) const { return m_items[i]; }

private:
    int32_t m_count = 0;
    T* m_items[N] = {};
};
