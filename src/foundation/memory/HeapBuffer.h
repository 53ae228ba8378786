#pragma once

#include "foundation/memory/HeapIds.h"

#include <cstdint>

// Owner of at most one heap block: the target of file loads and the storage
// of loaded file images. Subclasses say where blocks come from. No lock.
class CHeapBuffer
{
public:
    CHeapBuffer() = default;
    CHeapBuffer(const CHeapBuffer&) = delete;
    CHeapBuffer& operator=(const CHeapBuffer&) = delete;
    // Does not release: each allocating subclass releases in its destructor.
    virtual ~CHeapBuffer() = default;

    // The heap the buffer allocates from; kHeapNone when it has no fixed heap.
    virtual HeapId GetHeapId() const { return kHeapNone; }

    // Frees the block held, then takes a new one of size bytes. Null for size
    // 0 or when the heap is exhausted; the previous block is gone either way.
    void* Allocate(uint32_t size);
    // Frees the block held; data and size become 0.
    void Release();
    // Frees the block held, then points the buffer at data. When owned, data
    // must be a block FreeBlock can take (Release will give it back there).
    void Attach(void* data, uint32_t size, bool owned);
    // Hands the block over to the caller (who frees it through its heap) and
    // empties the buffer without freeing anything.
    void* Detach();

    void* GetData() const { return m_data; }
    uint32_t GetSize() const { return m_size; }
    bool IsOwned() const { return m_owned; }

    // Where the buffer's blocks come from and go to.
    virtual void* AllocBlock(uint32_t size) = 0;
    virtual void FreeBlock(void* block) = 0;

private:
    void* m_data = nullptr;
    uint32_t m_size = 0;
    bool m_owned = false;
};

// A buffer in one heap of the table, named by its id.
template <HeapId kId>
class CTableHeapBuffer : public CHeapBuffer
{
public:
    ~CTableHeapBuffer() override { Release(); }
    HeapId GetHeapId() const override { return kId; }
    void* AllocBlock(uint32_t size) override;
    void FreeBlock(void* block) override;
};

using CSystemHeapBuffer = CTableHeapBuffer<kHeapSystem>;
using CDefaultHeapBuffer = CTableHeapBuffer<kHeapTemporary>;
using CGameResourceHeapBuffer = CTableHeapBuffer<kHeapGameResource>;

extern template class CTableHeapBuffer<kHeapSystem>;
extern template class CTableHeapBuffer<kHeapTemporary>;
extern template class CTableHeapBuffer<kHeapGameResource>;

// A buffer that never allocates (the caller points loads at its own memory).
class CExternalBuffer : public CHeapBuffer
{
public:
    void* AllocBlock(uint32_t) override { return nullptr; }
    void FreeBlock(void*) override {}
};
