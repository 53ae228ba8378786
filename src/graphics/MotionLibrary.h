#pragma once

#include "graphics/TaeData.h"

#include <cstdint>

class CMotionSet;

// An animation id, the motion id it plays and where its TAE event data lies.
struct MotionLibraryEntry
{
    int16_t animationId;
    int16_t sourceId;
    uint32_t taeOffset;       // of the event data in taeImage
    const uint8_t* taeImage;  // null: no event data
};

static_assert(sizeof(MotionLibraryEntry) == 8 + sizeof(void*));

// The sorted table that maps the game's animation ids to the motions of a set
// and to their TAE event data; searched by halving. At most kMaxEntries.
class CMotionLibrary
{
public:
    static constexpr int32_t kMaxEntries = 10000;

    CMotionLibrary() = default;
    CMotionLibrary(const CMotionLibrary&) = delete;
    CMotionLibrary& operator=(const CMotionLibrary&) = delete;
    virtual ~CMotionLibrary();

    // Lists every animation id 0..9999 that plays a motion of the set's slots:
    // through its TAE entry's motion reference when it has one, else the
    // motion of its own id. tae may be null. False when nothing is listed or
    // memory runs out (the library is then empty).
    bool Build(const CMotionSet& set, const CTaeData* tae);
    // Adds other's ids; for an id in both this library's entry stays. False
    // when memory runs out (this library is then unchanged).
    bool Merge(const CMotionLibrary& other);

    // -1 when the id is not listed.
    int32_t FindSourceId(int32_t animationId) const;
    // An empty list when the id is not listed or has no event data.
    TaeEventList FindTaeEntry(int32_t animationId) const;
    // Null outside 0..count - 1.
    const MotionLibraryEntry* GetEntry(int32_t i) const;
    int32_t GetCount() const { return m_count; }

private:
    // The TAE images the entries point into, with their sizes, so that event
    // readers can bound parameter blocks (which carry no size).
    static constexpr int32_t kMaxImages = 8;
    struct TaeImage
    {
        const uint8_t* data;
        uint32_t size;
    };

    const MotionLibraryEntry* Find(int32_t animationId) const;
    void FreeEntries();
    void AddImage(const uint8_t* data, uint32_t size);
    uint32_t ImageSize(const uint8_t* data) const;

    int32_t m_count = 0;
    MotionLibraryEntry* m_entries = nullptr;
    TaeImage m_images[kMaxImages] = {};
    int32_t m_imageCount = 0;
};
