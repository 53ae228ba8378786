#pragma once

#include "ai/AiList.h"

#include <cstdint>

// Companion commands 0..6 on their way from whoever noticed them to the
// commander's update. Each command is held at most once (a second push
// restarts its age); an unhandled one is dropped when its lifetime is over:
// 0.5 s for command 6, none for the others, so those live until the next
// update.
class CAiCommandQueue
{
public:
    static constexpr uint32_t kCapacity = 64;

    struct Entry
    {
        int32_t command = 0;
        float age = 0.0f;
    };

    static CAiCommandQueue* Create();
    static void Destroy();
    static CAiCommandQueue* Get();

    void Init() {}
    void Shutdown() {}

    void Push(int32_t command);
    bool Has(int32_t command) const;
    void Remove(int32_t command);
    void Update(float dt);
    uint32_t GetCount() const { return m_entries.GetCount(); }

    static float LifetimeOf(int32_t command) { return command == 6 ? 0.5f : 0.0f; }

private:
    CAiPooledList<Entry, kCapacity> m_entries;
};
