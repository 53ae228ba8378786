#pragma once

#include <cstdint>

class CMotionSet;

// The effects' one motion set: every ".ani" entry of one binder, resident
// and read in place (the binder image must outlive the set). One global
// object, made and destroyed by Create and Destroy.
class CAniBinder
{
public:
    // Makes the global object in the game-resource heap; false when it exists
    // already or there is no room.
    static bool Create();
    static void Destroy();
    // The global object or null.
    static CAniBinder* Get();
    // The global's set, or null without the object or without a set.
    static CMotionSet* GetMotionSet();

    CAniBinder() = default;
    CAniBinder(const CAniBinder&) = delete;
    CAniBinder& operator=(const CAniBinder&) = delete;
    virtual ~CAniBinder() { Unload(); }

    // Unloads, then builds a set of every entry whose name contains ".ani"
    // (ids from the names; entries whose name gives no id or whose image is
    // refused are skipped). No set when the image is no binder or holds no
    // such entry (false).
    bool Load(const void* binderImage, uint32_t size);
    // Destroys the set.
    void Unload();
    CMotionSet* GetSet() const { return m_set; }

private:
    CMotionSet* m_set = nullptr;
};
