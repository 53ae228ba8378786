#pragma once

#include "gamedata/facilities/FacilityRecord.h"

#include <cstdint>

// What sets one facility kind apart: its type (the FarmEstablishment row),
// the three map objects of its building, its maximum level, the level its
// map follows, the display ids at the start of its block, its system form
// and the steps of its clear and read.
struct FacilityKindTraits
{
    enum class Follows : uint8_t { kLevel, kUpgradeCount, kHighestLevel };
    enum class SystemForm : uint8_t { kNone, kBase, kBaseAndDisplay, kUpgradeList };

    int32_t type;
    int32_t objects[3];
    int32_t maxLevel;
    Follows follows;
    int32_t displayCount;  // display ids (s32) at the start of the block, -1 after the kind's clear
    SystemForm systemForm;
    bool clearsBlockFirst;  // the village block's clear runs the kind's clear before the base one
    bool opensWhenBuilt;    // a read sets the open flag while the level is above 0
};

// The common part of the ten kinds: the kind's block, its clears, reads,
// checks and the map actions of its levels.
class CFacilityKind : public CFacilityRecord
{
public:
    // The kind's clear of its block, the base new game, SetLevel(0) and
    // CommitLevel: a new village's facility is at level 0 everywhere.
    void NewGame() override;
    // The base form, then the block; kinds 2, 7 and 8 show the building while
    // their level is above 0.
    void Read(SaveSource source) override;
    void ReadSystemImage(SaveSource source) override;
    int32_t GetMaxLevel() const override { return m_traits.maxLevel; }
    void ApplyLevel() override;
    // The check of a saved form of type's kind: the base check with the
    // kind's maximum level; kind 0's display id 4100..4105; kind 3's block.
    // False for a type outside 0..9.
    static bool Validate(int32_t type, SaveSource image);

    // The village block's clear: the base Clear with the building's objects
    // (some kinds clear their block first).
    void ClearForVillage();
    // The block zeroed, the kind's display ids -1.
    virtual void ClearKindBlock();
    // Display id index (0 for kinds 0, 3, 5; 0..3 for kind 9); -1 otherwise.
    int32_t GetDisplayId(int32_t index) const;

    const FacilityKindTraits& GetTraits() const { return m_traits; }
    // The system form's size of a type: 1,080 for types 0..4, 0 for the
    // others (type 7's form has no bytes; 5, 6, 8 and 9 have none).
    static uint32_t GetSystemImageSize(int32_t type);

protected:
    explicit CFacilityKind(const FacilityKindTraits& traits);
    // The value the map follows (the level, the upgrade count or the highest
    // level).
    int32_t FollowedLevel() const;
    void SetDisplayId(int32_t index, int32_t id);

private:
    const FacilityKindTraits& m_traits;
};

// The field (type 0), shown on map 301; its block holds its display id.
class CFacility0 final : public CFacilityKind
{
public:
    CFacility0();
};

class CFacility1 final : public CFacilityKind
{
public:
    CFacility1();
};

class CFacility2 final : public CFacilityKind
{
public:
    CFacility2();
};

// The facility whose level is the number of upgrades it has received: five
// upgrade ids, at most one upgrade in progress and a countdown in days. The
// level byte is the number of upgrades allowed so far.
//
// Block: s32 display id at 0, 5 x s16 upgrade list at 4 (-1 empty; 3000..3003
// kind A in the order received, 3010 kind B), s16 upgrade in progress at 14
// (3610 kind A, 3600 kind B, -1 none), u8 countdown at 16.
class CFacility3 final : public CFacilityKind
{
public:
    static constexpr int32_t kListSize = 5;
    static constexpr int32_t kFirstUpgradeA = 3000;
    static constexpr int32_t kLastUpgradeA = 3003;
    static constexpr int32_t kUpgradeB = 3010;
    static constexpr int32_t kInProgressA = 3610;
    static constexpr int32_t kInProgressB = 3600;
    static constexpr int32_t kDaysA = 1;
    static constexpr int32_t kDaysB = 1;

    CFacility3();

    // Both give the upgrade count.
    int32_t GetLevel() const override { return GetUpgradeCount(); }
    int32_t GetCommittedLevel() const override { return GetUpgradeCount(); }
    // The base form and the block, then the open flag from the count.
    void Read(SaveSource source) override;
    void ReadSystemImage(SaveSource source) override;
    void ClearKindBlock() override;
    // Display id 4200..4204, each entry -1, 3000..3003 or 3010, nothing or
    // 3600 / 3610 in progress, a countdown of at most 1.
    static bool IsBlockValid(std::span<const uint8_t, kBlockSize> block);

    // List entries above 0.
    int32_t GetUpgradeCount() const;
    // Entry 0..4; -1 / nothing for another index.
    int32_t GetUpgrade(int32_t index) const;
    void SetUpgrade(int32_t index, int32_t id);
    bool HasUpgrade(int32_t id) const;
    int32_t GetUpgradeInProgress() const;
    int32_t GetCountdown() const { return Block()[kCountdownOffset]; }
    void SetCountdown(int32_t days) { BlockBytes()[kCountdownOffset] = static_cast<uint8_t>(days); }

    // Nothing in progress, fewer upgrades than allowed, and the kind not
    // received yet (A: its last id).
    bool CanStartUpgradeA() const;
    bool CanStartUpgradeB() const;
    void StartUpgradeA();
    void StartUpgradeB();
    // Upgrade A in progress without any test (an event action).
    void ForceUpgradeA();
    // The upgrade in progress enters the list at the count's entry (kind A
    // ids count on past 3010; none past 3003, which no check would pass),
    // nothing stays in progress and the map follows the new count.
    void FinishUpgrade();

private:
    static constexpr uint32_t kListOffset = 4;
    static constexpr uint32_t kInProgressOffset = 14;
    static constexpr uint32_t kCountdownOffset = 16;

    void SetUpgradeInProgress(int32_t id);
};

class CFacility4 final : public CFacilityKind
{
public:
    CFacility4();
};

class CFacility5 final : public CFacilityKind
{
public:
    CFacility5();
};

class CFacility6 final : public CFacilityKind
{
public:
    CFacility6();
};

class CFacility7 final : public CFacilityKind
{
public:
    CFacility7();
};

class CFacility8 final : public CFacilityKind
{
public:
    CFacility8();
};

// Follows its highest level; four display ids.
class CFacility9 final : public CFacilityKind
{
public:
    CFacility9();
};
