/*
 * Runs sub-events as private copies of an event, held in a fixed pool of slots. The pool's Start
 * fills the first idle slot from the source and returns a handle, which Resolve turns back into
 * the executor while that run lasts. Update advances the active slots; reaching done or a Stop
 * call frees one.
 */
#include "event/EventExecutor.h"

#include "foundation/util/LittleEndian.h"

void CEventExecutor::Start(const CEventInstance& source)
{
    if (m_active != 0)
        return;
    CopyFrom(source);
    SetParameters(nullptr, 0);
    // CopyFrom must come first: entering created runs the start hooks, which find the step through
    // the copied set and record.
    RestartRunner();
    ++m_generation;
    m_active = 1;
    m_sourceGroup = source.GetGroup();
    m_sourceNumber = source.GetNumber();
}

void CEventExecutor::Stop()
{
    m_active = 0;
    SetParameters(nullptr, 0);
    Detach();
}

void CEventExecutor::SetParameterBlock(const EvdArgs& block)
{
    // The copy keeps the cached file image read-only: what the sub-event
    // writes to its parameters stays in this executor.
    uint32_t count = block.data != nullptr ? block.size / 4 : 0;
    // The block's size reaches to the end of the image, so 44 bytes or more give ten words and 7
    // bytes give one.
    if (count > kParameterCount)
        count = kParameterCount;
    for (uint32_t i = 0; i < count; ++i)
        m_parameterWords[i] = static_cast<int32_t>(LoadLe32(block.data + 4 * i));
    SetParameters(count > 0 ? m_parameterWords : nullptr, count);
}

void CEventExecutor::DoneEnter()
{
    CEventInstance::DoneEnter();
    m_active = 0;
}

int32_t MakeExecutorHandle(uint32_t generation, uint32_t slot)
{
    // Generation 3 in slot 5 gives 3 * 65536 + 5 = 196613. With slots below 64 the low half is
    // never 0xFFFF, so no handle equals -1.
    return static_cast<int32_t>(((generation & 0xFFFFu) << 16) | slot);
}

int32_t CEventExecutorPool::Start(const CEventInstance* source)
{
    if (source == nullptr)
        return -1;
    for (uint32_t slot = 0; slot < kCount; ++slot) {
        CEventExecutor& executor = m_executors[slot];
        if (executor.IsActive())
            continue;
        executor.Start(*source);
        return MakeExecutorHandle(executor.GetGeneration(), slot);
    }
    return -1;
}

CEventExecutor* CEventExecutorPool::Resolve(int32_t handle)
{
    if (handle == -1)
        return nullptr;
    const uint32_t bits = static_cast<uint32_t>(handle);
    const uint32_t slot = bits & 0xFFFFu;
    if (slot >= kCount)
        return nullptr;
    CEventExecutor& executor = m_executors[slot];
    // Start raises the generation, so a handle from an earlier run of this slot fails here.
    if (!executor.IsActive() || (executor.GetGeneration() & 0xFFFFu) != (bits >> 16))
        return nullptr;
    return &executor;
}

void CEventExecutorPool::Update(float dt)
{
    for (CEventExecutor& executor : m_executors) {
        if (executor.IsActive())
            executor.Update(dt);
    }
}

uint32_t CEventExecutorPool::GetActiveCount() const
{
    uint32_t count = 0;
    for (const CEventExecutor& executor : m_executors)
        count += executor.IsActive() ? 1u : 0u;
    return count;
}
