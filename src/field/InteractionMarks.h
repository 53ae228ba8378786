#pragma once

#include <cstdint>

// Which of the five marks over the cats may change: for 0.1 s after a kind is
// switched on or off for the whole field, no show or hide of that kind
// reaches a character, so marks never flicker. Kinds: 0 something to say,
// 1 secondary state, 2 focus, 3 not yet met, 4 gift partner. One instance
// (g_interactionMarks) while the village map area runs, beside the
// interaction controller.
class CInteractionMarks
{
public:
    static constexpr int32_t kKindCount = 5;
    static constexpr int32_t kSomethingToSay = 0;
    static constexpr int32_t kSecondary = 1;
    static constexpr int32_t kFocus = 2;
    static constexpr int32_t kNotMet = 3;
    static constexpr int32_t kGiftPartner = 4;
    static constexpr float kSwitchHold = 0.1f;

    static void Create();
    static void Destroy();

    void Tick(float dt);
    void SetEnabled(int32_t kind, bool on);
    // Through the character's mark part; held back while the kind switches
    // (false then).
    bool Show(int32_t kind, int32_t characterId);
    bool Hide(int32_t kind, int32_t characterId);
    bool IsEnabled(int32_t kind) const { return IsKind(kind) && m_enabled[kind] != 0; }

private:
    static bool IsKind(int32_t kind) { return kind >= 0 && kind < kKindCount; }

    float m_timer[kKindCount] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    uint8_t m_enabled[kKindCount] = {};
};

extern CInteractionMarks* g_interactionMarks;
