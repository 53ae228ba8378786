#pragma once

#include "field/RequestQueue.h"

#include <cstdint>

class CCatRecord;
class CSceneHolder;

// Requests the village rules make. The party and closing requests count as
// blocking while they live, and the village step sequencer waits for them.
// Their scenes belong to the screens still to come: each records its call
// to the call trace and ends on its first update.
class CBlockingRequest : public CRequest
{
public:
    CBlockingRequest() { ++s_alive; }
    ~CBlockingRequest() override { --s_alive; }
    static int32_t CountAlive() { return s_alive; }

private:
    static inline int32_t s_alive = 0;
};

// A quest party's return: the 24 cat ids (-1 none), a flag and a value.
class CPartyRequest final : public CBlockingRequest
{
public:
    static constexpr int32_t kCatCount = 24;
    CPartyRequest(const int32_t (&cats)[kCatCount], int32_t flag, int32_t value);
    void Update(float dt) override;
    int32_t GetCat(int32_t i) const { return i >= 0 && i < kCatCount ? m_cats[i] : -1; }

private:
    int32_t m_cats[kCatCount];
    int32_t m_flag;
    int32_t m_value;
};

// The close of the village step sequencer's chain.
class CClosingRequest final : public CBlockingRequest
{
public:
    void Update(float dt) override;
};

// The scene after a dish was served: the meal scene with its cast, its
// talk, the threshold talk and, with a cat, the cat's follow-up event.
// Made with the recipe's CookingRecipe row; a cat id below 0 casts the
// scene without a cat.
class CDishResultRequest final : public CRequest
{
public:
    static constexpr int32_t kCastSlots = 8;
    static constexpr int32_t kCook = 1080;

    CDishResultRequest(int32_t recipe, int32_t catId, bool withCat, bool crossedThreshold);
    void Update(float dt) override;

    // The cast of the scene without a cat: 1080, up to four eligible cats
    // of work group 6 on map 110 or 130, 0, then two shuffled eligible cats
    // (-1 for slots nobody takes).
    static void CastWithoutCat(int32_t (&cast)[kCastSlots]);

private:
    int32_t m_recipe;
    int32_t m_savedMusic = -1;
    int32_t m_catId;
    uint8_t m_withCat;
    uint8_t m_crossedThreshold;
};

// Eligible for the meal scenes: a roster record and a Character row, a
// resident not in a ceremony, of kind 0 or 1.
bool IsDishSceneEligible(const CCatRecord& record);

// A reading of a cat's aptitude after item 4600 was used on it: scene 211
// with the cat and two company, talk 95090100, then one item 4600 leaves
// pool 4 (the request waits for it) and the cat's reading talk follows.
// The company are the cat's group mates of the village's cat-group grid
// that could join a meal scene, else 1010 and 1290; the record keeps no
// aptitude ranks, so no reading talk is chosen.
class CAptitudeReadingRequest final : public CRequest
{
public:
    static constexpr int32_t kScene = 211;
    static constexpr int32_t kItem = 4600;
    static constexpr int32_t kReader = 100;

    explicit CAptitudeReadingRequest(int32_t catId) : m_catId(catId) {}
    void Update(float dt) override;

    // The reading talk of an aptitude 0..14; -1 for the others.
    static int32_t ReadingTalk(int32_t aptitude);

private:
    // Scene parameters 2 and 3.
    void CastCompany(CSceneHolder* holder) const;

    int32_t m_savedMusic = -1;
    int32_t m_catId;
};

// A started trade's departure: the cat tied to the trade row goes away (its
// request byte 1).
class CTradeRequest final : public CRequest
{
public:
    CTradeRequest(int32_t rowId, int32_t catId) : m_rowId(rowId), m_catId(catId) {}
    void Update(float dt) override;

private:
    int32_t m_rowId;
    int32_t m_catId;
};

// Each made on the game-resource heap and submitted: false when the heap or
// the queue refused it (then nothing is left of it).
bool SubmitPartyRequest(const int32_t (&cats)[CPartyRequest::kCatCount], int32_t flag, int32_t value);
bool SubmitClosingRequest();
// The dish result request for a served recipe (the caller's argument is not
// part of the scene); false also without the recipe's row.
bool SubmitCookingNotice(int32_t recipe, int32_t argument, int32_t catId, bool levelUp);
bool SubmitAptitudeReading(int32_t catId);
// The trade row (Trade, table 35) of id: its tied cat is the row's s16 at 6.
bool CreateTradeRequest(int32_t rowId);
