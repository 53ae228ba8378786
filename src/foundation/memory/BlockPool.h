#pragma once

#include <cstdint>

// Equal-sized blocks from storage the owner supplies, through an intrusive free
// list: a free block's first 32-bit word links to the next free block, so blocks
// of 4 bytes and more work on every host. The pool never frees the storage and
// never grows. One owner serialises its use.
class CBlockPool
{
public:
    static constexpr uint32_t kMinBlockSize = 4;

    CBlockPool() = default;
    virtual ~CBlockPool() = default;

    // False (nothing changed) when blockSize is below 4, bytes below one block or
    // storage null. Otherwise count = bytes / blockSize and the pool is reset.
    bool Init(void* storage, uint32_t bytes, uint32_t blockSize);
    // Every block free again, handed out in address order.
    void Reset();
    // The most recently freed block first (address order after Reset); null when
    // every block is used. The block's contents are left as they are.
    void* Alloc();
    // Null does nothing. The block is not checked: one that is not from this pool
    // or is already free corrupts the list.
    void Free(void* block);
    // Forgets the storage pointer; the other fields keep their values.
    void Detach();

    void* GetStorage() const { return m_storage; }
    uint32_t GetBlockSize() const { return m_blockSize; }
    uint32_t GetBlockCount() const { return m_blockCount; }
    uint32_t GetUsedCount() const { return m_usedCount; }

private:
    // The link word holds the distance to the next free block in blocks (0 = none),
    // so it needs no storage base and fits 32 bits on a 64-bit host.
    static void WriteLink(uint8_t* block, uint8_t* next, uint32_t blockSize);
    static uint8_t* ReadLink(uint8_t* block, uint32_t blockSize);

    uint8_t* m_storage = nullptr;
    uint8_t* m_freeHead = nullptr;
    uint32_t m_blockSize = 0;
    uint32_t m_blockCount = 0;
    uint32_t m_usedCount = 0;
};
