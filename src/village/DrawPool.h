#pragma once

#include <cstdint>

class CLotteryTable;

// Probabilities by id, sorted by id: at most 20 {s16 id, f32 share} pairs.
class CSortedProbabilityMap
{
public:
    static constexpr int32_t kCapacity = 20;
    struct Entry
    {
        int16_t key = 0;
        float value = 0.0f;
    };

    void Clear() { m_count = 0; }
    // The position, or End for one outside (nothing changed).
    int32_t Erase(int32_t position);
    // Nothing when full; a held key takes the new pair.
    void Insert(const Entry& entry);
    // The key's position; End when absent.
    int32_t Find(int16_t key) const;
    bool IsEmpty() const { return m_count == 0; }
    bool IsFull() const { return m_count >= kCapacity; }
    int32_t Size() const { return m_count; }
    int32_t End() const { return m_count; }
    // Unchecked: position below Size.
    Entry& At(int32_t position) { return m_entries[position]; }
    const Entry& At(int32_t position) const { return m_entries[position]; }

private:
    Entry m_entries[kCapacity] = {};
    int32_t m_count = 0;
};

// A collect-point lottery's ids drawn ahead in batches into a ring of 100
// and handed out one at a time; each batch's rare ids (a share of the
// weight below the threshold) are spread apart so that a rare item does not
// come twice in a short stretch. Refilled to 100 when fewer than 25 are
// left.
class CDrawPool
{
public:
    static constexpr int32_t kRingSize = 100;
    static constexpr int32_t kRefillBelow = 25;

    CDrawPool() = default;
    ~CDrawPool();
    CDrawPool(const CDrawPool&) = delete;
    CDrawPool& operator=(const CDrawPool&) = delete;

    // The lottery of facility 4's slot value facilitySlot (when game data
    // exists and facilitySlot >= 0), else of FacilityLotteryRowId(type,
    // step), in table 23 + tableKind; the ids' shares of the weight noted,
    // the ring filled and spread. A lottery held from before is deleted
    // first.
    void Init(int32_t facilitySlot, int32_t facilityType, int32_t step, int32_t tableKind, bool wide,
              uint8_t thresholdPercent);
    // The lottery deleted and the ring emptied; the shares stay.
    void Reset();
    // The ring's front id (popped); refilled and spread below 25. An empty
    // ring reads its head slot unchanged.
    int16_t Next();

    bool HasLottery() const { return m_lottery != nullptr; }
    // The lottery's row id; -1 without a lottery.
    int32_t GetRowId() const;
    int32_t GetTableKind() const;
    int32_t GetCount() const { return m_count; }
    // Ring entry i from the front; -1 outside.
    int16_t PeekAt(int32_t i) const;
    const CSortedProbabilityMap& GetProbabilities() const { return m_probabilities; }

    // Moves the ring's rare ids apart (see above); public for the tests that
    // lay a ring out by hand.
    void Spread();
    void PushForTest(int16_t id) { Push(id); }
    void SetProbabilityForTest(int16_t id, float share) { m_probabilities.Insert({id, share}); }
    void SetThresholdForTest(uint8_t percent) { m_threshold = percent; }

private:
    void Fill();
    void Push(int16_t id);

    CLotteryTable* m_lottery = nullptr;
    int32_t m_head = 0;
    int32_t m_tail = 0;
    int32_t m_count = 0;
    int16_t m_ring[kRingSize] = {};
    CSortedProbabilityMap m_probabilities;
    uint8_t m_threshold = 0;
    uint8_t m_wide = 0;
};
