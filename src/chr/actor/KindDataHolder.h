#pragma once

#include <cstdint>

class CActorRef;
class CCharacterController;
class CHeap;

// Holds a character's controller, made by kind number (0 to 6 here; the
// racers' kinds 7 to 9 come with the race).
class CKindDataHolder
{
public:
    explicit CKindDataHolder(CHeap* heap) : m_heap(heap) {}
    CKindDataHolder(const CKindDataHolder&) = delete;
    CKindDataHolder& operator=(const CKindDataHolder&) = delete;
    virtual ~CKindDataHolder();

    // Deletes the present controller, then makes the one of kind; any other
    // kind (or a failed allocation) leaves the holder empty.
    void SetKind(int32_t kind);
    void Update(CActorRef& ref, float dt);
    void PostUpdate();
    CCharacterController* Get() const { return m_data; }

private:
    CHeap* m_heap;
    CCharacterController* m_data = nullptr;
};
