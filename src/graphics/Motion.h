#pragma once

#include "fs/InflatedDataCache.h"
#include "graphics/AniNode.h"

#include <cstdint>

class CHeap;

// One motion (an ".ani" image) under a motion id. Resident motions read their
// image where it lies (or an owned copy); streamed ones keep the compressed
// ".zipani" bytes and parse the copy that the resource cache inflates into
// the animation-unpacking heap while someone plays them. Reference counted:
// sets that share a motion each hold one reference.
class CMotion : public CCacheEntryOwner
{
public:
    CMotion() = default;
    CMotion(const CMotion&) = delete;
    CMotion& operator=(const CMotion&) = delete;
    // Frees the nodes, removes the cache entry and frees owned copies.
    virtual ~CMotion();

    // Called by the cache when it drops the entry this motion reads: unless
    // someone still holds it, the motion forgets the data (unloaded again).
    virtual void OnCacheEvict();
    void OnCacheEntryDropped() override { OnCacheEvict(); }

    // Checks the whole image (every offset, count and index, node links that
    // make a tree, finite values) and binds its nodes, copying the image into
    // heap first with copy. False with one diagnostic line on stderr when the
    // image is refused or memory runs out; the motion then has no data.
    bool Parse(CHeap* heap, const void* data, int32_t size, int32_t id, bool copy);
    // Keeps zlib data of an image to inflate on Acquire. False for null data
    // or a size not above 0 (or a failed copy).
    bool SetStreamed(CHeap* heap, const void* compressed, int32_t size, int32_t id, bool copy);

    // Makes the data available to one more player: true at once for a
    // resident motion; a streamed one takes a cache reference (inflating
    // when needed). False when the cache, heap 8 or the data is not to be had;
    // that is reported once until the next success.
    bool Acquire();
    // Gives back one Acquire of a streamed motion. False for a resident
    // motion or when no entry is held.
    bool ReleaseData();
    // Drops a streamed motion's inflated data from the cache whoever holds it.
    void Unload();

    void AddRef() { ++m_references; }
    // True when the count dropped to 0 or below (the caller destroys it).
    bool Release() { return --m_references <= 0; }
    int32_t GetReferences() const { return m_references; }

    int32_t GetId() const { return m_id; }
    bool IsStreamed() const { return m_streamed != 0; }
    // Null while a streamed motion is not loaded.
    const uint8_t* GetHeader() const { return m_header; }
    bool IsLoaded() const { return m_header != nullptr; }
    int32_t GetDataSize() const { return m_dataSize; }
    int32_t GetNodeCount() const { return m_nodeCount; }
    // Null outside 0..count - 1 or without data.
    const CAniNode* GetNode(int32_t index) const;
    int32_t GetFrameCount() const;
    int32_t GetStartFrame() const;
    const CResourceCacheEntry* GetCacheEntry() const { return m_cacheEntry; }

private:
    void FreeNodes();
    void ForgetData();
    void DropCacheEntry();

    CHeap* m_heap = nullptr;
    int32_t m_references = 1;
    void* m_ownedCopy = nullptr;
    int32_t m_dataSize = 0;
    int32_t m_id = -1;
    const uint8_t* m_header = nullptr;
    CAniNode* m_nodes = nullptr;
    int32_t m_nodeCount = 0;
    uint8_t m_streamed = 0;
    uint8_t m_reported = 0;
    const void* m_source = nullptr;
    void* m_sourceCopy = nullptr;
    int32_t m_sourceSize = 0;
    CResourceCacheEntry* m_cacheEntry = nullptr;
};

// Why an ".ani" image would be refused, or null when CMotion::Parse takes it.
// scratchHeap lends room to check the node links (the temporary heap in the
// game); without room the image is refused.
const char* CheckAniImage(const uint8_t* data, uint32_t size, CHeap* scratchHeap);
