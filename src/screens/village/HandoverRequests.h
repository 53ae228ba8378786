#pragma once

#include "field/RequestQueue.h"

#include <cstdint>

class CSpecialItemIdSetBase;

// The requests behind talk choices 24, 25 and 26: with the player held, every
// costume, gallery item or village object of item pool 4 goes, one at a time
// and each with a talk and a sound, into its sorted list of the current
// village; all units of a handed item leave pool 4.
class CHandoverRequest : public CRequest
{
public:
    static constexpr int32_t kHandedTalk = 90001350;
    static constexpr int32_t kNothingTalk = 90001352;
    static constexpr int32_t kHandedSound = 11;
    static constexpr int32_t kNothingSound = 16;
    static constexpr int32_t kRefusedCapacity = 16;

    int32_t GetHandedCount() const { return m_handed; }
    int32_t GetLastItem() const { return m_lastItem; }

protected:
    // The next item of pool 4 the list takes (after which it has left pool
    // 4), or -1. A stack the list refuses (it is full) stays in pool 4 and
    // is passed over for the rest of this request.
    int32_t TakeNextItem();
    virtual CSpecialItemIdSetBase* GetList() const = 0;
    // Steps 0 and 1 of every kind; step 1 goes on with `afterItem` or `noItem`.
    void RunCommonStep(int32_t afterItem, int32_t noItem);
    // Once the item's talk is over, counts the item and goes to step `next`.
    void CountWhenTalkEnds(int32_t next);
    // The whole of a handover that changes nothing on the map: each item
    // with its talk, then the player let go.
    void RunHandover();

    int16_t m_handed = 0;
    int16_t m_lastItem = -1;

private:
    int16_t m_refused[kRefusedCapacity] = {};
    int32_t m_refusedCount = 0;
};

class CCostumeHandoverRequest : public CHandoverRequest
{
public:
    void Update(float dt) override;

protected:
    CSpecialItemIdSetBase* GetList() const override;
};

class CGalleryHandoverRequest : public CHandoverRequest
{
public:
    void Update(float dt) override;

protected:
    CSpecialItemIdSetBase* GetList() const override;
};

// Each village object also fades the screen out and in while its map
// object's display flags change.
class COrnamentSetupRequest : public CHandoverRequest
{
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr int32_t kFadeLayer = 0;

    void Update(float dt) override;

protected:
    CSpecialItemIdSetBase* GetList() const override;
};

// Made on the game-resource heap and submitted; null when the heap or the
// request queue refused it.
CCostumeHandoverRequest* CreateCostumeHandoverRequest();
CGalleryHandoverRequest* CreateGalleryHandoverRequest();
COrnamentSetupRequest* CreateOrnamentSetupRequest();
