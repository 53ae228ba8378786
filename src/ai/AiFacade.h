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

    // The quest's suggestion restrictions; nothing outside quest fields.
    // Negative ids of the three are skipped.
    void PermitSuggestions(int32_t a, int32_t b, int32_t c);
    void ClearPermittedSuggestions();
    void RequestSuggestion(int32_t id);
    void ClearRequestedSuggestions();
    void SetSuggestionBonus(int32_t id, int32_t bonus);
    void ClearSuggestionBonuses();
    void BlockSuggestion(int32_t id);
    void UnblockSuggestion(int32_t id);
    void ResetSuggestionBlocks();
    // The companion commander; nothing outside quest fields.
    void SetCompanionCommandsEnabled(int32_t flag);
    void LockCompanionCommands();
    void UnlockCompanionCommands();

    void SwitchCompanionProgram(int32_t characterId, int32_t logicIndex);
    void SwitchOtherProgram(int32_t characterId, int32_t logicIndex);
    // The route graph's enabled ids, and its rebuild.
    void ClearAreaFilter();
    void AddAreaFilterKey(int32_t key);
    void RebuildAreaGrid();
    void IgnorePair(float, float) {}
    void Ignore() {}
};
