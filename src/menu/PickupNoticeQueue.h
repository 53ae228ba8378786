#pragma once

#include <cstdint>

// The item pickups of a quest field waiting for the item banner. One
// instance, made by the quest scene and reached through Get (null while
// there is none).
class CPickupNoticeQueue
{
public:
    static constexpr int32_t kPendingMax = 16;
    static constexpr int32_t kEntryCount = 5;

    struct Entry
    {
        int32_t itemId = -1;
        float time = -1.0f;
        float alpha = 1.0f;
    };

    // Made in the game-resource heap; nothing when one exists.
    static void Create();
    static void Destroy();
    static CPickupNoticeQueue* Get();

    // Appends an item id; dropped once 16 wait.
    void Push(int32_t itemId);
    // The oldest id, -1 when none waits.
    int32_t Pop();
    int32_t GetCount() const { return m_count; }
    // Ages the notice entries. Nothing fills them (Push only feeds the
    // banner's ring), so they stay at their start values; kept for the
    // timing they carry.
    void Update(float dt);

    const Entry& GetEntry(int32_t i) const { return m_entries[i]; }

private:
    Entry m_entries[kEntryCount];
    int32_t m_pending[kPendingMax] = {};
    int32_t m_head = 0;
    int32_t m_count = 0;
};
