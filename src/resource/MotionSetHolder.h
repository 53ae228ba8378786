#pragma once

#include <cstdint>

class CHeap;
class CMotionSet;
class CPackReader;

// One owned motion set of a binder's ".ani" entries (the world's camera
// banks keep theirs here).
class CMotionSetHolder
{
public:
    CMotionSetHolder() = default;
    // Frees only the holder: Clear destroys the set.
    ~CMotionSetHolder() = default;
    CMotionSetHolder(const CMotionSetHolder&) = delete;
    CMotionSetHolder& operator=(const CMotionSetHolder&) = delete;

    CMotionSet* Get() const { return m_set; }
    void Clear();
    // The number of ".ani" entries; with some, a new set on heap holds them
    // (what was held is cleared first). The holder stays empty when the heap
    // has no room for the set or its motions.
    int32_t LoadFromBinder(const CPackReader& binder, CHeap* heap, bool transient);

private:
    CMotionSet* m_set = nullptr;
};
