#pragma once

#include <cstdint>

class CActorRef;
class CCharacterController;
class CHeap;

// Holds a character's controller, made by kind number (0 to 6 here; the
// race registers the makers of its racers' kinds 7 to 9).
class CKindDataHolder
{
public:
    static constexpr int32_t kKindCount = 16;
    using ControllerMaker = CCharacterController* (*)(CHeap* heap);
    // The maker of a kind past the built-in ones (null: none; kinds 0 to 6
    // and those out of range are left as they are).
    static void SetControllerMaker(int32_t kind, ControllerMaker maker);
    static ControllerMaker GetControllerMaker(int32_t kind);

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
