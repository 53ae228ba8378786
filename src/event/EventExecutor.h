#pragma once

#include "event/EventFile.h"
#include "event/EventInstance.h"

#include <cstdint>

// A sub-event copy of an event: starts from its source's state, runs with
// its own flags, variables and parameter block, and frees its pool slot when
// it reaches done.
class CEventExecutor final : public CEventInstance
{
public:
    CEventExecutor() : CEventInstance(nullptr, nullptr, nullptr, 0) {}

    // Nothing while active.
    void Start(const CEventInstance& source);
    // Frees the slot at once (its source's set is going away).
    void Stop();
    bool IsActive() const { return m_active != 0; }
    uint32_t GetGeneration() const { return m_generation; }
    int32_t GetSourceGroup() const { return m_sourceGroup; }
    int32_t GetSourceNumber() const { return m_sourceNumber; }
    // Copies the block's whole words (at most ten) as the parameter block.
    void SetParameterBlock(const EvdArgs& block);

protected:
    void DoneEnter() override;

private:
    uint8_t m_active = 0;
    uint32_t m_generation = 0;
    int32_t m_sourceGroup = -1;
    int32_t m_sourceNumber = -1;
    int32_t m_parameterWords[kParameterCount] = {};
};

// The 64 executors of one event player. A handle is (generation mod 65536)
// * 65536 + slot; -1 is none.
class CEventExecutorPool
{
public:
    static constexpr uint32_t kCount = 64;

    // -1 for a null source or when every slot is active.
    int32_t Start(const CEventInstance* source);
    // Null for -1, a slot of 64 or more, an inactive slot or a stale
    // generation.
    CEventExecutor* Resolve(int32_t handle);
    void Update(float dt);
    CEventExecutor& At(uint32_t slot) { return m_executors[slot]; }
    uint32_t GetActiveCount() const;

private:
    CEventExecutor m_executors[kCount];
};

int32_t MakeExecutorHandle(uint32_t generation, uint32_t slot);
