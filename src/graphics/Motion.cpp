/*
 * Checks animation images and builds a motion's nodes from them, either from memory or from a
 * compressed source unpacked through the resource cache. Parse has CheckAniImage test the whole
 * image before it builds a node. For a streamed motion, SetStreamed only records the source;
 * Acquire unpacks and parses it, and each successful Acquire is paired with a ReleaseData. The
 * nodes and m_header depend on the unpacked bytes, so they are dropped together with the cache
 * entry, whether by the last release, an eviction or Unload.
 */
#include "graphics/Motion.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/AniFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// A bounded view of the image: every range is checked in 64 bits.
struct AniImage
{
    const uint8_t* data;
    uint64_t size;

    // The offset is tested first so that size − offset cannot wrap. With size 100, offset 96 and 8
    // bytes, 8 is more than the 4 left and the range is refused.
    bool Holds(uint64_t offset, uint64_t bytes) const { return offset <= size && bytes <= size - offset; }
    bool HoldsFloats(uint64_t offset, uint32_t count) const
    {
        if (!Holds(offset, uint64_t{count} * 4))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!std::isfinite(LoadLeFloat(data + offset + 4 * i)))
                return false;
        return true;
    }
};

// Like the other checks here, returns null when all is well and otherwise a fixed text giving the
// reason. The channel's encoding byte in the header decides which pool the index refers to.
// Positions are computed in 64 bits, so a large index cannot wrap back into the image.
const char* CheckPoolEntry(const AniImage& image, int32_t channel, int32_t index)
{
    if (index < 0)
        return "key index below 0";
    if (image.data[kAniEncodingsOffset + static_cast<uint32_t>(channel)] == kAniEncodingShort) {
        const uint64_t at = uint64_t{LoadLe32(image.data + kAniShortPoolOffset)} +
                            uint64_t{kAniShortEntrySize} * static_cast<uint32_t>(index);
        return image.Holds(at, kAniShortEntrySize) ? nullptr : "short pool entry past the image";
    }
    const uint64_t at = uint64_t{LoadLe32(image.data + kAniFloatPoolOffset)} +
                        uint64_t{kAniFloatEntrySize} * static_cast<uint32_t>(index);
    if (!image.Holds(at, kAniFloatEntrySize))
        return "float pool entry past the image";
    return image.HoldsFloats(at, 3) ? nullptr : "float pool value not finite";
}

const char* CheckKeys(const AniImage& image, const uint8_t* node)
{
    const uint32_t keyHeader = LoadLe32(node + kAniNodeKeyHeaderOffset);
    if (!image.Holds(keyHeader, kAniKeyHeaderSize))
        return "key header past the image";
    // The key header holds the position of the keys at byte 0, their count at 4 and their format
    // at 8.
    const int32_t format = LoadLeS32(image.data + keyHeader + 8);
    const uint32_t keySize = AniKeySize(format);
    if (keySize == 0)
        return nullptr;  // no usable keys: never read
    const int32_t count = LoadLeS32(image.data + keyHeader + 4);
    if (count < 0)
        return "key count below 0";
    const uint32_t keys = LoadLe32(image.data + keyHeader);
    // The whole key array is tested once here, so the loop can unpack each key without a further
    // range test.
    if (!image.Holds(keys, uint64_t{keySize} * static_cast<uint32_t>(count)))
        return "keys past the image";
    for (int32_t k = 0; k < count; ++k) {
        const AniKey key = UnpackAniKey(image.data + keys + uint64_t{keySize} * static_cast<uint32_t>(k), format);
        for (int32_t c = 0; c < static_cast<int32_t>(kAniChannelCount); ++c) {
            // An index for a channel that the format does not carry must not cause a refusal.
            if (!AniFormatHasChannel(format, c))
                continue;
            if (const char* why = CheckPoolEntry(image, c, key.index[c]))
                return why;
        }
    }
    return nullptr;
}

const char* CheckFov(const AniImage& image, uint32_t block)
{
    // Position 0 means that the node has no field-of-view block.
    if (block == 0)
        return nullptr;
    if (!image.Holds(block, kAniFovBlockSize))
        return "field-of-view block past the image";
    // The block has a float at byte 0, the position of its keys at 4, their count at 8 and another
    // float at 12.
    if (!image.HoldsFloats(block, 1) || !image.HoldsFloats(block + 12, 1))
        return "field-of-view value not finite";
    const int32_t count = LoadLeS32(image.data + block + 8);
    if (count < 0)
        return "field-of-view key count below 0";
    const uint32_t keys = LoadLe32(image.data + block + 4);
    if (!image.Holds(keys, uint64_t{kAniFovKeySize} * static_cast<uint32_t>(count)))
        return "field-of-view keys past the image";
    // The three floats of a key start at its byte 4; the first four bytes are not tested.
    for (int32_t k = 0; k < count; ++k)
        if (!image.HoldsFloats(keys + uint64_t{kAniFovKeySize} * static_cast<uint32_t>(k) + 4, 3))
            return "field-of-view key value not finite";
    return nullptr;
}

// The child and sibling links must make a forest (every node named at most
// once, none on a cycle) and each node's parent must be the node whose child
// chain holds it (-1 on a top chain): world matrices walk these links, and
// climb back up through the parents.
const char* CheckLinks(const AniImage& image, uint32_t nodeTable, uint32_t recordSize, int32_t count,
                       CHeap* scratchHeap)
{
    const uint32_t n = static_cast<uint32_t>(count);
    // One block serves three arrays, 7 bytes a node: n naming counts, 4n of stack and 2n of
    // owners. For 10 nodes the stack starts at byte 10 and the owners at byte 50.
    auto* named = static_cast<uint8_t*>(AllocFromHeap(uint64_t{n} * 7, scratchHeap));
    if (named == nullptr)
        return "no room to check the node links";
    uint8_t* stack = named + n;      // n int32 entries, stored little-endian
    uint8_t* owner = stack + 4 * n;  // n int16 chain owners
    std::memset(named, 0, n);
    // Bytes of 0xFF read back as −1, the parent expected of a node on a top chain.
    std::memset(owner, 0xFF, 2 * uint64_t{n});
    auto link = [&](uint32_t i, uint32_t at) {
        return LoadLeS16(image.data + nodeTable + uint64_t{recordSize} * i + at);
    };
    const char* why = nullptr;
    for (uint32_t i = 0; i < n && why == nullptr; ++i) {
        for (uint32_t at : {kAniNodeChildOffset, kAniNodeSiblingOffset}) {
            // Used as an index into named without a range test: CheckAniImage has already
            // confirmed that every link lies within −1..count−1.
            const int16_t to = link(i, at);
            if (to < 0)
                continue;
            if (named[to]++ != 0) {
                why = "node named twice by the links";
                break;
            }
        }
    }
    // Walk from every node nothing names; a node left unvisited lies on a cycle.
    uint32_t visited = 0;
    // No node is named twice by now, so each is pushed at most once and the n stack entries are
    // enough. Nodes on a cycle are all named, and no root can lead into it without naming one of
    // them again. With 0 → 1 and a loop between 2 and 3, only 2 of 4 nodes are visited.
    for (uint32_t root = 0; root < n && why == nullptr; ++root) {
        if (named[root] != 0)
            continue;
        uint32_t depth = 0;
        StoreLe32(stack, root);
        depth = 1;
        while (depth > 0) {
            const uint32_t v = LoadLe32(stack + 4 * --depth);
            ++visited;
            for (uint32_t at : {kAniNodeChildOffset, kAniNodeSiblingOffset}) {
                const int16_t to = link(v, at);
                if (to >= 0)
                    StoreLe32(stack + 4 * depth++, static_cast<uint32_t>(to));
            }
        }
    }
    if (why == nullptr && visited != n)
        why = "node links form a cycle";
    // Runs only after the cycle test, since a looping sibling chain would not end. If node 0 has
    // child 1 and 1 has sibling 2, both 1 and 2 get owner 0, while 0 keeps −1.
    for (uint32_t i = 0; i < n && why == nullptr; ++i)
        for (int16_t c = link(i, kAniNodeChildOffset); c >= 0;
             c = link(static_cast<uint32_t>(c), kAniNodeSiblingOffset))
            StoreLe16(owner + 2 * c, static_cast<uint16_t>(i));
    for (uint32_t i = 0; i < n && why == nullptr; ++i)
        if (link(i, kAniNodeParentOffset) != LoadLeS16(owner + 2 * i))
            why = "node parent disagrees with the child links";
    FreeToOwnerHeap(named);
    return why;
}

}  // namespace

// Tests run from the outside in: header, counts, node table, each node, then the links between
// nodes. Each step relies on ranges confirmed before it, so the order must be kept. The scratch
// heap is used only by the link check, and its block is freed before the return.
const char* CheckAniImage(const uint8_t* data, uint32_t size, CHeap* scratchHeap)
{
    const AniImage image{data, size};
    if (data == nullptr || !image.Holds(0, kAniHeaderSize))
        return "header past the image";
    if (LoadLeS32(data + kAniFrameCountOffset) <= 0)
        return "frame count not above 0";
    const int32_t count = LoadLeS32(data + kAniNodeCountOffset);
    if (count <= 0)
        return "node count not above 0";
    // The flag selects the record size, and with it where a node keeps the position of its
    // field-of-view block.
    const bool shortNodes = (LoadLe32(data + kAniFlagsOffset) & kAniFlagShortNodes) != 0;
    const uint32_t recordSize = shortNodes ? kAniShortNodeSize : kAniLongNodeSize;
    const uint32_t nodeTable = LoadLe32(data + kAniNodeTableOffset);
    if (nodeTable == 0 || !image.Holds(nodeTable, uint64_t{recordSize} * static_cast<uint32_t>(count)))
        return "node table past the image";
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* node = data + nodeTable + uint64_t{recordSize} * static_cast<uint32_t>(i);
        const uint32_t name = LoadLe32(node + kAniNodeNameOffset);
        // Position 0 means no name. Otherwise the terminating zero must also lie inside the image,
        // or reading the string would run past the end.
        if (name != 0 && (name >= size || std::memchr(data + name, 0, size - name) == nullptr))
            return "node name past the image";
        for (uint32_t at : {kAniNodeParentOffset, kAniNodeChildOffset, kAniNodeSiblingOffset, kAniNodeTargetOffset}) {
            const int16_t index = LoadLeS16(node + at);
            // −1 stands for no link; other negative values are refused.
            if (index < -1 || index >= count)
                return "node link outside the node count";
        }
        if (!image.HoldsFloats(node - data + kAniNodeTranslationOffset, 9))
            return "base pose not finite";
        if (const char* why = CheckKeys(image, node))
            return why;
        if (const char* why =
                CheckFov(image, LoadLe32(node + (shortNodes ? kAniShortNodeFovOffset : kAniLongNodeFovOffset))))
            return why;
    }
    return CheckLinks(image, nodeTable, recordSize, count, scratchHeap);
}

CMotion::~CMotion()
{
    FreeNodes();
    DropCacheEntry();
    FreeToOwnerHeap(m_ownedCopy);
    FreeToOwnerHeap(m_sourceCopy);
}

// Releases the array without running node destructors, so CAniNode must not come to own anything
// that needs one.
void CMotion::FreeNodes()
{
    FreeToOwnerHeap(m_nodes);
    m_nodes = nullptr;
    m_nodeCount = 0;
}

// Drops the pointer to the cache entry without giving back its reference. Callers that still owe
// one must release it first.
void CMotion::ForgetData()
{
    m_cacheEntry = nullptr;
    m_header = nullptr;
    m_dataSize = 0;
    FreeNodes();
}

void CMotion::DropCacheEntry()
{
    if (m_cacheEntry == nullptr)
        return;
    if (CResourceCache* cache = GetResourceCache()) {
        // The entry may by now name another motion as its owner, and that link must survive.
        if (m_cacheEntry->GetOwner() == this)
            m_cacheEntry->SetOwner(nullptr);
        if (m_cacheEntry->IsCached())
            cache->Remove(m_cacheEntry->GetKey());
        else
            cache->Release(m_cacheEntry);
    }
    m_cacheEntry = nullptr;
}

bool CMotion::Parse(CHeap* heap, const void* data, int32_t size, int32_t id, bool copy)
{
    // The old nodes and header go first, so a refused image leaves the motion empty rather than
    // still showing the previous data.
    FreeNodes();
    m_header = nullptr;
    CHeapManager* heaps = GetHeapManager();
    CHeap* scratch = heaps != nullptr ? heaps->GetHeap(kHeapTemporary) : nullptr;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const char* why = size > 0 ? CheckAniImage(bytes, static_cast<uint32_t>(size), scratch) : "empty image";
    if (why != nullptr) {
        std::fprintf(stderr, "ani: motion %d refused: %s\n", id, why);
        return false;
    }
    m_heap = heap;
    m_id = id;
    // Without a copy, the caller's bytes must stay in place for as long as m_header points to
    // them.
    if (copy) {
        FreeToOwnerHeap(m_ownedCopy);
        m_ownedCopy = AllocFromHeap(static_cast<uint32_t>(size), heap);
        if (m_ownedCopy == nullptr) {
            std::fprintf(stderr, "ani: motion %d: no room for a copy of %d bytes\n", id, size);
            return false;
        }
        std::memcpy(m_ownedCopy, data, static_cast<size_t>(size));
        bytes = static_cast<const uint8_t*>(m_ownedCopy);
    }
    const int32_t count = LoadLeS32(bytes + kAniNodeCountOffset);
    const uint32_t recordSize =
        (LoadLe32(bytes + kAniFlagsOffset) & kAniFlagShortNodes) != 0 ? kAniShortNodeSize : kAniLongNodeSize;
    m_nodes = static_cast<CAniNode*>(AllocFromHeap(sizeof(CAniNode) * static_cast<size_t>(count), heap));
    if (m_nodes == nullptr) {
        std::fprintf(stderr, "ani: motion %d: no room for %d nodes\n", id, count);
        return false;
    }
    const uint8_t* table = bytes + LoadLe32(bytes + kAniNodeTableOffset);
    for (int32_t i = 0; i < count; ++i)
        ::new (&m_nodes[i]) CAniNode(table + uint64_t{recordSize} * static_cast<uint32_t>(i), this);
    // Count, header and size are set only after all nodes are built. On an earlier failure GetNode
    // gives null and the frame getters give 0.
    m_nodeCount = count;
    m_header = bytes;
    m_dataSize = size;
    return true;
}

bool CMotion::SetStreamed(CHeap* heap, const void* compressed, int32_t size, int32_t id, bool copy)
{
    m_heap = heap;
    m_id = id;
    m_streamed = 1;
    // Must come before ForgetData, which would lose the entry unreleased, and before the source
    // copy is freed, because that copy's address is the entry's cache key.
    DropCacheEntry();
    ForgetData();
    FreeToOwnerHeap(m_sourceCopy);
    m_sourceCopy = nullptr;
    m_source = nullptr;
    m_sourceSize = 0;
    if (compressed == nullptr || size <= 0)
        return false;
    // Without a copy, the caller's block must stay at the same address: Acquire reads it later and
    // uses the address as key.
    m_source = compressed;
    if (copy) {
        m_sourceCopy = AllocFromHeap(static_cast<uint32_t>(size), heap);
        if (m_sourceCopy == nullptr)
            return false;
        std::memcpy(m_sourceCopy, compressed, static_cast<size_t>(size));
        m_source = m_sourceCopy;
    }
    m_sourceSize = size;
    return true;
}

const CAniNode* CMotion::GetNode(int32_t index) const
{
    return (m_nodes != nullptr && index >= 0 && index < m_nodeCount) ? &m_nodes[index] : nullptr;
}

// A streamed motion reports 0 frames until Acquire has unpacked it.
int32_t CMotion::GetFrameCount() const { return m_header != nullptr ? LoadLeS32(m_header + kAniFrameCountOffset) : 0; }

int32_t CMotion::GetStartFrame() const { return m_header != nullptr ? LoadLeS32(m_header + kAniStartFrameOffset) : 0; }

bool CMotion::Acquire()
{
    // Data that is not streamed needs no unpacking and no reference, so there is nothing to take.
    if (!m_streamed)
        return true;
    CResourceCache* cache = GetResourceCache();
    bool acquired = false;
    if (m_cacheEntry != nullptr) {
        // Already unpacked: one more use is only one more reference, and the nodes are shared.
        m_cacheEntry->AddRef();
        acquired = true;
    } else if (cache != nullptr && m_source != nullptr) {
        CHeapManager* heaps = GetHeapManager();
        CHeap* unpackHeap = heaps != nullptr ? heaps->GetHeap(kHeapAnimationUnpack) : nullptr;
        CResourceCacheEntry* entry =
            cache->Acquire(unpackHeap, reinterpret_cast<ResourceKey>(m_source), m_sourceSize, nullptr, 0);
        if (entry != nullptr && entry->GetData() != nullptr && entry->GetSize() > 0) {
            entry->AddRef();
            // Parsed in place, so m_header points into the entry's own data and is good only while
            // the entry holds it.
            if (Parse(m_heap, entry->GetData(), entry->GetSize(), m_id, false)) {
                entry->SetOwner(this);
                m_cacheEntry = entry;
                acquired = true;
            } else {
                // The refused data is also removed from the cache, so a later call does not find
                // it there under the same key.
                cache->Release(entry);
                cache->Remove(reinterpret_cast<ResourceKey>(m_source));
            }
        } else if (!m_reported) {
            std::fprintf(stderr,
                         "ani: motion %d cannot be inflated into the animation heap (no heap, no room or more than "
                         "%d bytes)\n",
                         m_id, CResourceCache::kScratchSize);
        }
    }
    // A run of failures prints the unpacking message at most once; a success arms it again.
    m_reported = acquired ? 0 : 1;
    if (cache != nullptr)
        cache->AgeEntries();
    return acquired;
}

bool CMotion::ReleaseData()
{
    if (!m_streamed || m_cacheEntry == nullptr)
        return false;
    CResourceCache* cache = GetResourceCache();
    if (cache == nullptr) {
        ForgetData();
        return true;
    }
    // Other uses remain, so the nodes must stay; only this use's reference goes back.
    if (m_cacheEntry->GetRefCount() > 1) {
        cache->Release(m_cacheEntry);
        return true;
    }
    cache->Release(m_cacheEntry);
    // That was the last use. The cache may drop the data from now on, so nothing here may point
    // into it; the next Acquire goes through the cache again.
    ForgetData();
    return true;
}

void CMotion::OnCacheEvict()
{
    // A count of 2 or more means that the data is still in use and the pointers are kept. Below
    // that they are forgotten, with no release made from here.
    if (m_cacheEntry != nullptr && m_cacheEntry->GetRefCount() < 2)
        ForgetData();
}

void CMotion::Unload()
{
    if (!m_streamed)
        return;
    // The compressed source stays recorded, so a later Acquire can unpack the motion again.
    DropCacheEntry();
    ForgetData();
}
