#pragma once

#include "ai/AiTargetEvaluation.h"

#include <cstdint>

class CActor;
class CCollectSpot;

// The quest field's lists of what the perceptions may target, built once
// per round-robin batch of the AI manager (which marks it stale before each)
// and shared by every search of the batch. Full lists drop the rest in table
// order.
class CAiCandidateCache
{
public:
    static constexpr uint32_t kOpponentCapacity = 16;
    static constexpr uint32_t kCompanionCapacity = 32;
    static constexpr uint32_t kSpotCapacity = 16;

    // On the game-resource heap; an existing cache is kept. True when one
    // exists afterwards.
    static bool Create();
    static void Destroy();
    // Null outside quest fields.
    static CAiCandidateCache* Get();

    void MarkStale()
    {
        m_charactersBuilt = 0;
        m_spotsBuilt = 0;
    }
    bool AreCharactersBuilt() const { return m_charactersBuilt != 0; }
    bool AreSpotsBuilt() const { return m_spotsBuilt != 0; }
    // Living characters not disabled: companions listed for the AI (view
    // flag 0x200), the others while the camera has them in view.
    void BuildCharacters();
    // Gatherable spots on stage, and the two kind groups of them.
    void BuildSpots();

    uint32_t GetOpponentCount() const { return m_opponentCount; }
    CActor* GetOpponent(uint32_t i) const { return i < m_opponentCount ? m_opponents[i] : nullptr; }
    uint32_t GetCompanionCount() const { return m_companionCount; }
    CActor* GetCompanion(uint32_t i) const { return i < m_companionCount ? m_companions[i] : nullptr; }
    uint32_t GetSpotCount(int32_t group) const;
    CCollectSpot* GetSpot(int32_t group, uint32_t i) const;

private:
    CActor* m_opponents[kOpponentCapacity] = {};
    uint32_t m_opponentCount = 0;
    CActor* m_companions[kCompanionCapacity] = {};
    uint32_t m_companionCount = 0;
    uint8_t m_charactersBuilt = 0;
    CCollectSpot* m_spots[3][kSpotCapacity] = {};
    uint32_t m_spotCounts[3] = {};
    uint8_t m_spotsBuilt = 0;
};
