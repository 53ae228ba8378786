#pragma once

#include <cstdint>

// The field's busy count of targets that hold the village still: a fishing
// attempt raises it at the cast and lowers it at its end. While the count
// is above 0 the village clock does not run.
class CFieldTargetState
{
public:
    // Makes the singleton on the game-resource heap (count 0); nothing when
    // one exists. Destroy deletes it; the pointer is null afterwards.
    static void Create();
    static void Destroy();
    static CFieldTargetState* Get();

    // A count at its limit (127) or at 0 stays there.
    void AddBusy();
    void RemoveBusy();
    int8_t GetBusyCount() const { return m_busyCount; }
    bool IsBusy() const { return m_busyCount > 0; }

private:
    int8_t m_busyCount = 0;
};

// The singleton's count; 0 without one.
int32_t FieldTargetBusyCount();
