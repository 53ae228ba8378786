/*
 * Manages a memory range without touching its contents, as the bookkeeping lives in a separate
 * node array. The nodes form a doubly linked list in offset order that covers the whole range,
 * with a negative size for a free stretch and a positive one for a used stretch. Alloc takes the
 * first free stretch that is large enough; Free flips the sign back and merges free neighbours, so
 * two free nodes never stay side by side. Until Init has supplied nodes, Alloc returns null and
 * Free does nothing.
 */
#include "foundation/memory/DeviceMemoryAlgorithm.h"

#include <cstring>

CDeviceMemoryAlgorithm::~CDeviceMemoryAlgorithm() { Clear(); }

CDeviceMemoryAlgorithm::Node& CDeviceMemoryAlgorithm::At(uint32_t ref)
{
    return ref == kRefHead ? m_head : m_nodes[ref - 2];
}

const CDeviceMemoryAlgorithm::Node& CDeviceMemoryAlgorithm::At(uint32_t ref) const
{
    return ref == kRefHead ? m_head : m_nodes[ref - 2];
}

uint32_t CDeviceMemoryAlgorithm::TakeNode()
{
    void* node = m_pool.Alloc();
    if (node == nullptr)
        return kRefNone;
    // The ref of a pool node is its array index plus 2, so node 0 has ref 2.
    return static_cast<uint32_t>(static_cast<Node*>(node) - m_nodes) + 2;
}

void CDeviceMemoryAlgorithm::GiveNode(uint32_t ref) { m_pool.Free(&m_nodes[ref - 2]); }

void CDeviceMemoryAlgorithm::Unlink(uint32_t ref)
{
    Node& node = At(ref);
    // The head counts as a node, so a linked node always has a predecessor; only the successor can
    // be missing.
    At(node.prev).next = node.next;
    if (node.next != kRefNone)
        At(node.next).prev = node.prev;
}

bool CDeviceMemoryAlgorithm::Init(void* nodes, uint8_t* base, uint32_t size, uint32_t unit, uint32_t nodeCount)
{
    Clear();
    if (nodes == nullptr || nodeCount == 0)
        return false;
    m_nodes = static_cast<Node*>(nodes);
    std::memset(m_nodes, 0, size_t(nodeCount) * sizeof(Node));
    m_pool.Init(m_nodes, nodeCount * static_cast<uint32_t>(sizeof(Node)), sizeof(Node));
    m_unit = unit == 0 ? 1 : unit;
    m_size = size;
    m_base = base;
    m_used = 0;
    uint32_t first = TakeNode();
    At(first) = Node{0, -static_cast<int32_t>(size), kRefHead, kRefNone};
    m_head.next = first;
    m_head.size = 1;
    return true;
}

void CDeviceMemoryAlgorithm::Clear()
{
    m_pool.Detach();
    m_nodes = nullptr;
    m_base = nullptr;
    m_head = Node{};
}

bool CDeviceMemoryAlgorithm::Shutdown()
{
    Clear();
    return true;
}

uint8_t* CDeviceMemoryAlgorithm::Alloc(uint32_t size)
{
    if (size == 0 || m_nodes == nullptr)
        return nullptr;
    // Rounded up to whole units in 64 bits: 100 bytes with unit 64 need 128.
    uint64_t need64 = (uint64_t(size) + m_unit - 1) / m_unit * m_unit;
    if (need64 > m_size)
        return nullptr;
    int32_t need = static_cast<int32_t>(need64);
    for (uint32_t ref = m_head.next; ref != kRefNone; ref = At(ref).next) {
        Node& node = At(ref);
        if (node.size >= 0 || -node.size < need)
            continue;
        uint32_t offset = node.offset;
        // The used part becomes a new node in front and the free node keeps the rest: taking 128
        // from a free 1024 at offset 0 leaves used 128 at 0 and free 896 at 128. Without a spare
        // node the call fails before anything has changed.
        if (-node.size > need) {
            uint32_t split = TakeNode();
            if (split == kRefNone)
                return nullptr;
            Node& used = At(split);
            used = Node{offset, need, node.prev, ref};
            At(node.prev).next = split;
            node.prev = split;
            node.offset += static_cast<uint32_t>(need);
            node.size += need;
        } else {
            node.size = need;
        }
        m_used += static_cast<uint32_t>(need);
        return m_base + offset;
    }
    return nullptr;
}

uint8_t* CDeviceMemoryAlgorithm::AllocAligned(uint32_t size, uint32_t /*alignment*/) { return Alloc(size); }

void CDeviceMemoryAlgorithm::Free(const void* address)
{
    if (address == nullptr || m_nodes == nullptr)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(address);
    if (bytes < m_base || bytes >= m_base + m_size)
        return;
    uint32_t offset = static_cast<uint32_t>(bytes - m_base);
    uint32_t ref = m_head.next;
    while (ref != kRefNone && At(ref).offset != offset)
        ref = At(ref).next;
    // An address inside a stretch finds no node, and a free stretch has a negative size; both are
    // ignored.
    if (ref == kRefNone || At(ref).size <= 0)
        return;
    Node* node = &At(ref);
    m_used -= static_cast<uint32_t>(node->size);
    node->size = -node->size;
    // Take free 128 at 0, used 64 at 128 and free 832 at 192. Freeing the middle one grows the
    // first to 192, then the last absorbs that and becomes 1024 at 0, leaving one node.
    if (node->prev != kRefHead && At(node->prev).size < 0) {
        uint32_t prev = node->prev;
        At(prev).size += node->size;
        Unlink(ref);
        GiveNode(ref);
        ref = prev;
        node = &At(ref);
    }
    if (node->next != kRefNone && At(node->next).size < 0) {
        Node& next = At(node->next);
        // Size and offset are taken over before GiveNode, because the pool writes its link over
        // the node's first word.
        next.size += node->size;
        next.offset = node->offset;
        Unlink(ref);
        GiveNode(ref);
    }
}

uint32_t CDeviceMemoryAlgorithm::GetLargestFree() const
{
    uint32_t largest = 0;
    if (m_nodes == nullptr)
        return 0;
    for (uint32_t ref = m_head.next; ref != kRefNone; ref = At(ref).next)
        if (At(ref).size < 0 && static_cast<uint32_t>(-At(ref).size) > largest)
            largest = static_cast<uint32_t>(-At(ref).size);
    return largest;
}

uint32_t CDeviceMemoryAlgorithm::GetNodeCount() const
{
    uint32_t count = 0;
    if (m_nodes == nullptr)
        return 0;
    // Used and free stretches both count, so a freshly initialised range gives 1.
    for (uint32_t ref = m_head.next; ref != kRefNone; ref = At(ref).next)
        ++count;
    return count;
}
