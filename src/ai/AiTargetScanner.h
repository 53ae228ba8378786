#pragma once

#include "ai/AiTargetEvaluation.h"

#include <cstdint>

// What the quest party sees: once per AI manager update it lists the
// opponents and collection spots in view, notes which are new, and sums per
// suggestion kind what they offer. Fixed lists of 64; what does not fit is
// dropped.
class CAiTargetScanner
{
public:
    static constexpr int32_t kCapacity = 64;
    static constexpr int32_t kKindCount = 39;

    // On the game-resource heap; an existing scanner is kept. Null without
    // room.
    static CAiTargetScanner* Create();
    static void Destroy();
    // Null outside quest fields.
    static CAiTargetScanner* Get();

    void Reset();
    void Shutdown() {}
    void Update(float dt);

    // The visible target nearest along x that the suggestion applies to; -1
    // when none. Of equally near ones (whole units) the first listed wins.
    int32_t FindNearestForSuggestion(int32_t id, const float position[3]) const;
    int32_t GetKindSum(int32_t id) const;
    bool IsKindFlagged(int32_t id) const;
    // Every candidate's kind sum.
    void FillKindSums(class CAiMemberSuggestions& suggestions) const;
    // which 0 opponents, 1 spots: some this update and none the update before.
    bool IsNewlySighted(int32_t which) const;
    bool WasVisible(int32_t handle) const;
    bool HasRankTwoOpponent() const { return CountRankTwoOpponents() > 0; }
    int32_t CountRankTwoOpponents() const;
    int32_t CountLowRankOpponents() const;

    int32_t GetVisibleCount() const { return m_visibleCount; }
    int32_t GetVisible(int32_t i) const { return i >= 0 && i < m_visibleCount ? m_visible[i] : -1; }
    int32_t GetOpponentCount() const { return m_opponents; }
    int32_t GetSpotCount() const { return m_spots; }

private:
    void AddVisible(int32_t handle);
    bool Listed(int32_t handle) const;
    void ScanCharacters();
    void ScanSpots();
    void Evaluate();
    // Visible characters that aren't companions, with their rank.
    template <typename F>
    int32_t CountRanks(F&& test) const;

    int32_t m_visible[kCapacity] = {};
    int32_t m_visibleCount = 0;
    int32_t m_kindSums[kKindCount] = {};
    uint8_t m_kindFlags[kKindCount] = {};
    int32_t m_seen[kCapacity] = {};
    int32_t m_seenCount = 0;
    int32_t m_previous[kCapacity] = {};
    int32_t m_previousCount = 0;
    int32_t m_opponents = 0;
    int32_t m_spots = 0;
    int32_t m_previousOpponents = 0;
    int32_t m_previousSpots = 0;
};
