/*
 * Hands out equal-sized blocks by threading a singly linked free list through the unused blocks
 * themselves. Reset builds the list, Alloc pops its head and Free pushes a block back, so Init has
 * to succeed before the pool yields anything.
 */
#include "foundation/memory/BlockPool.h"

#include <cstddef>
#include <cstring>

void CBlockPool::WriteLink(uint8_t* block, uint8_t* next, uint32_t blockSize)
{
    // The distance is signed: with the head at block 0, freeing block 2 stores -2. A block never
    // links to itself, which leaves 0 to mean none.
    const int32_t distance =
        next == nullptr ? 0 : static_cast<int32_t>((next - block) / static_cast<ptrdiff_t>(blockSize));
    // Copied bytewise because a block size such as 6 leaves the word unaligned.
    std::memcpy(block, &distance, sizeof(distance));
}

uint8_t* CBlockPool::ReadLink(uint8_t* block, uint32_t blockSize)
{
    int32_t distance = 0;
    std::memcpy(&distance, block, sizeof(distance));
    return distance == 0 ? nullptr : block + static_cast<ptrdiff_t>(distance) * blockSize;
}

bool CBlockPool::Init(void* storage, uint32_t bytes, uint32_t blockSize)
{
    if (storage == nullptr || blockSize < kMinBlockSize || bytes < blockSize) {
        return false;
    }
    m_storage = static_cast<uint8_t*>(storage);
    m_blockSize = blockSize;
    m_blockCount = bytes / blockSize;
    Reset();
    return true;
}

void CBlockPool::Reset()
{
    m_usedCount = 0;
    m_freeHead = m_storage;
    if (m_storage == nullptr) {
        return;
    }
    // Writes over the first word of every block, used ones included; three blocks get the links 1,
    // 1, 0.
    for (uint32_t i = 0; i < m_blockCount; ++i) {
        uint8_t* block = m_storage + static_cast<size_t>(i) * m_blockSize;
        WriteLink(block, i + 1 < m_blockCount ? block + m_blockSize : nullptr, m_blockSize);
    }
}

void* CBlockPool::Alloc()
{
    uint8_t* block = m_freeHead;
    if (block == nullptr) {
        return nullptr;
    }
    m_freeHead = ReadLink(block, m_blockSize);
    ++m_usedCount;
    return block;
}

void CBlockPool::Free(void* block)
{
    if (block == nullptr) {
        return;
    }
    auto* bytes = static_cast<uint8_t*>(block);
    WriteLink(bytes, m_freeHead, m_blockSize);
    m_freeHead = bytes;
    --m_usedCount;
}

void CBlockPool::Detach() { m_storage = nullptr; }
