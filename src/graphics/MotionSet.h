#pragma once

#include "foundation/text/String.h"

#include <cstdint>

class CHeap;
class CMotion;
class CMotionLibrary;

// The motions one object can play, each under a motion id, in a fixed number
// of slots. With a library attached every lookup by id goes through it: only
// the ids it lists are found. Sets may share motions (each holds a reference).
class CMotionSet
{
public:
    // Allocates from the game-resource heap.
    CMotionSet();
    // Allocates from heap (null: every allocation fails).
    explicit CMotionSet(CHeap* heap) : m_heap(heap) {}
    CMotionSet(const CMotionSet&) = delete;
    CMotionSet& operator=(const CMotionSet&) = delete;
    virtual ~CMotionSet() { Clear(); }

    // Clears, then makes n empty slots. False when they cannot be had.
    bool Reserve(int32_t n);
    // Drops every motion's reference (destroying those left without one) and
    // the slots; the default id goes back to -1.
    void Clear();
    // Exchanges the slots, library and default id with other's, so whoever
    // holds this set sees other's motions from now on.
    void SwapMotions(CMotionSet& other);

    // A resident motion parsed from data (copied into the set's heap with
    // copy), its id read from the file name. False when the name gives no id,
    // no slot is free or the image is refused (nothing is added).
    bool AddAni(const void* data, int32_t size, const char* fileName, bool copy);
    bool AddAniById(const void* data, int32_t size, int32_t id, bool copy);
    // The same for zlib data inflated when the motion is played.
    bool AddStreamed(const void* compressed, int32_t size, const char* fileName, bool copy);
    bool AddStreamedById(const void* compressed, int32_t size, int32_t id, bool copy);
    // Shares another set's motion. False for null, an id held already or no
    // free slot.
    bool AddMotion(CMotion* motion);

    // Through the library when one is attached (ids it does not list are not
    // found), else the first slot holding the id. Null when absent.
    CMotion* FindMotion(int32_t id) const;
    // The first slot holding the id, the library aside.
    CMotion* FindSlotMotion(int32_t id) const;
    // The library's entry count with a library, else the slot count.
    int32_t GetMotionCount() const;
    // With a library the animation id of entry i, else GetSlotId; -1 outside.
    int32_t GetIdAt(int32_t i) const;
    // The id of the motion in slot i; -1 for an empty slot or i outside.
    int32_t GetSlotId(int32_t i) const;
    // Drops the inflated data of every streamed motion.
    void UnloadStreamed();

    void SetLibrary(const CMotionLibrary* library) { m_library = library; }
    const CMotionLibrary* GetLibrary() const { return m_library; }
    int32_t GetDefaultId() const { return m_defaultId; }
    void SetDefaultId(int32_t id) { m_defaultId = id; }
    int32_t GetCapacity() const { return m_capacity; }
    CHeap* GetHeap() const { return m_heap; }
    CString16& GetName() { return m_name; }

private:
    int32_t FindFreeSlot() const;
    bool AddNew(const void* data, int32_t size, int32_t id, bool copy, bool streamed);

    CHeap* m_heap;
    int32_t m_capacity = 0;
    CMotion** m_slots = nullptr;
    const CMotionLibrary* m_library = nullptr;
    int32_t m_defaultId = -1;
    CString16 m_name;
};

// The animation id a motion file's name carries: its last four characters
// (after the directory and the last extension are cut), right-aligned in a
// field of four, read as a decimal number when the fourth is a digit; else
// -1. "a0123.ani" gives 123, "a12" gives 0 (" a12": the number stops at the
// letter), "abcd" -1.
int32_t AnimIdFromName(const char* fileName);
