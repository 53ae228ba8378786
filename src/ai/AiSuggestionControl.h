#pragma once

#include <cstdint>

// The 39 suggestion ids that have a kind, in kind order; any other id has
// none (-1). One table with the logic bank's.
int32_t SuggestionKindOf(int32_t id);
// The orders that every member drops what it does for.
bool IsUrgentOrder(int32_t id);

// What the quest's script and rules allow the companions to suggest: the
// permitted and requested ids, one block flag per kind and a bonus per id.
// All storage is inside the object; a full list drops what is added.
class CAiSuggestionControl
{
public:
    static constexpr int32_t kListCapacity = 64;
    static constexpr int32_t kKindCount = 39;
    static constexpr int32_t kBonusLimit = 120;

    // On the game-resource heap; null (and every reader sees no restriction)
    // without room. An existing control is kept.
    static CAiSuggestionControl* Create();
    static void Destroy();
    static CAiSuggestionControl* Get();

    void Init() { ResetBlocks(); }
    void Term() {}

    // Ids outside int16 are refused: stored truncated they would name
    // another suggestion.
    bool Permit(int32_t id);
    bool IsPermitted(int32_t id) const;
    void ClearPermitted() { m_permittedCount = 0; }
    int32_t GetPermittedCount() const { return m_permittedCount; }

    void Request(int32_t id);
    void ClearRequested() { m_requestedCount = 0; }
    bool HasRequests() const { return m_requestedCount > 0; }
    int32_t GetRequestedCount() const { return m_requestedCount; }
    int32_t GetRequested(int32_t i) const { return i >= 0 && i < m_requestedCount ? m_requested[i] : -1; }
    bool IsRequestedUnblocked(int32_t id) const;
    // True when no requested id is unranked, unblocked and available (also
    // for none requested).
    bool NoRequestAvailable() const;

    // The kind changed, -1 (nothing changed) for an id without one.
    int32_t Block(int32_t id);
    int32_t Unblock(int32_t id);
    bool IsBlocked(int32_t id) const;
    bool IsKindBlocked(int32_t kind) const { return kind >= 0 && kind < kKindCount && m_blocked[kind] != 0; }
    // Blocks the rows with byte 15 set, and in a multiplayer party those
    // with byte 17 set too; kinds without a row keep their flags.
    void ResetBlocks();

    void SetBonus(int32_t id, int32_t bonus);
    int8_t GetBonus(int32_t id) const;
    void ClearBonuses() { m_bonusCount = 0; }
    int32_t GetBonusCount() const { return m_bonusCount; }

private:
    int16_t m_permitted[kListCapacity] = {};
    int32_t m_permittedCount = 0;
    int16_t m_requested[kListCapacity] = {};
    int32_t m_requestedCount = 0;
    uint8_t m_blocked[kKindCount] = {};
    int16_t m_bonusIds[kListCapacity] = {};
    int8_t m_bonusValues[kListCapacity] = {};
    int32_t m_bonusCount = 0;
};
