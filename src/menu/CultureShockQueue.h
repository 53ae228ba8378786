#pragma once

#include <cstdint>

// The culture-shock notices waiting for the popup: a ring of 16 pairs (table
// 0..8, row id), one queue while a field scene runs. Field code holds other
// actions back while it is busy.
class CCultureShockQueue
{
public:
    static constexpr int32_t kCapacity = 16;

    struct Notice
    {
        int32_t table = 0;
        int32_t rowId = 0;
    };

    // Dropped when 16 are queued.
    void Push(int32_t table, int32_t rowId);
    // The oldest notice; (0, 0) when none waits.
    Notice Pop();
    int32_t GetCount() const { return m_count; }
    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(uint8_t enabled) { m_enabled = enabled; }
    // A notice waits or one is showing.
    bool IsBusy() const { return m_count != 0 || m_enabled == 0; }

private:
    int32_t m_read = 0;
    int32_t m_write = 0;
    int32_t m_count = 0;
    Notice m_entries[kCapacity] = {};
    uint8_t m_enabled = 1;
};

// Made by the quest, pig-race and map-area scenes in the game-resource heap
// (false when the heap has no room; an existing queue is kept) and destroyed
// when they end (nothing when absent).
bool CultureShockQueueCreate();
void CultureShockQueueDestroy();
// Null outside a field scene.
CCultureShockQueue* GetCultureShockQueue();
