#pragma once

#include "chr/combat/StatusGauge.h"

#include <cstdint>

constexpr int32_t kAbnormalParamTable = 65;
constexpr int32_t kGameRuleTable = 80;
// Gauge state messages of the event synchronisation.
constexpr int32_t kQuestPlayerGaugeMessage = 11;
constexpr int32_t kEnemyGaugeMessage = 12;

// The abnormal row a quest player's gauge n reads: the job row's slot for
// the gauge plus the abnormal base; none for gauges without a slot.
CParamRowView GetAbnormalRowForGauge(const IGaugeCharacter::QuestPlayerRows& rows, int32_t n);
// The level bonus of a GameRule pair (cap row, step row).
int32_t GameRuleLevelBonus(int32_t level, int32_t capRow, int32_t stepRow);

// The gauges of an enemy, from the abnormal row its status holds.
class CEnemyGaugeSet final : public CStatusGaugeSet
{
public:
    using CStatusGaugeSet::CStatusGaugeSet;
    void Build() override;
    void AddToGauge(int32_t n, int32_t amount) override;
    bool CanStart(int32_t n) const override;
};

// The gauges of a quest player, from its job's abnormal rows with the
// player's and the job's threshold bonuses and the level bonuses.
class CQuestPlayerGaugeSet final : public CStatusGaugeSet
{
public:
    using CStatusGaugeSet::CStatusGaugeSet;
    void Build() override;
    void AddToGauge(int32_t n, int32_t amount) override;
    bool CanStart(int32_t n) const override;
    // 2.0 from slots 5 to 8 while gauge 13 to 16 is on.
    float GetFactor(int32_t slot) const override;
};

// A combatant's four hit counters (mark bytes), saturating at 255.
class CHitCounters
{
public:
    void Clear(int32_t n);
    int32_t Get(int32_t n) const;
    void Increment(int32_t n);
    void ZeroAll();

private:
    uint8_t m_counters[4] = {};
};
