#pragma once

#include <cstdint>

// How a cat takes a present and the experience it earns: the cat's liked and
// disliked categories (Character row) against the item's category and points
// (ItemParam row), within the room left below the experience cap. One
// instance exists while a map area runs; the rules keep no state.
class CPresentEvaluator
{
public:
    enum Reaction : uint8_t {
        kLiked = 0,
        kNeutral = 1,
        kDisliked = 2,
        kSpecial = 3,  // cat 1000 and an item it takes specially
        kNotEvaluated = 255,
    };
    static constexpr int32_t kSpecialCatId = 1000;
    // Points are kept in 16 bits: a present earns at most this much.
    static constexpr int32_t kMaxPoints = 32767;

    // Makes the instance in the game-resource heap (g_presentEvaluator; null
    // when the heap has no room). Nothing when one exists.
    static void Create();
    static void Destroy();

    CPresentEvaluator() = default;
    CPresentEvaluator(const CPresentEvaluator&) = delete;
    CPresentEvaluator& operator=(const CPresentEvaluator&) = delete;
    virtual ~CPresentEvaluator() = default;

    // reaction and points of catId taking itemId. False (reaction 255, points
    // 0) without game data, a roster cat, a Character row, an ItemParam row
    // or when the item cannot be given. Points lie in 0..32767 and never
    // exceed the room the cat has below its experience cap.
    bool EvaluatePresent(int16_t catId, int16_t itemId, uint8_t& reaction, int16_t& points) const;
    // Evaluates, takes one of the item from the storage, records the present
    // in the cat's record and adds the points. False, nothing changed, when
    // the evaluation fails or the storage holds none of the item.
    bool GivePresent(int16_t catId, int16_t itemId) const;
    // Adds points to the cat's experience (capped); nothing without game data
    // or a roster cat.
    void AddPresentExperience(int16_t catId, uint16_t points) const;
};

extern CPresentEvaluator* g_presentEvaluator;
