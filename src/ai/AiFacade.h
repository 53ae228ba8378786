#pragma once

#include <cstdint>

// The one object through which event scripts command the AI. It holds no
// state; each operation checks that the object it forwards to exists.
class CAiFacade
{
public:
    static bool Create();
    static CAiFacade* Get();
    static void Destroy();
    void Init() {}
    void Term() {}

    void SwitchCompanionProgram(int32_t characterId, int32_t logicIndex);
    void SwitchOtherProgram(int32_t characterId, int32_t logicIndex);
    // The route graph's enabled ids, and its rebuild.
    void ClearAreaFilter();
    void AddAreaFilterKey(int32_t key);
    void RebuildAreaGrid();
    void IgnorePair(float, float) {}
    void Ignore() {}
};
