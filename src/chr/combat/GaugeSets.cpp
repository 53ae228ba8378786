/*
 * Decides which status gauges an enemy or a quest player gets, how they are configured, and which
 * may start while others run. Building reads abnormal rows into configurations and puts a
 * heap-made gauge into the set for each one that qualifies. Later amounts pass a check against the
 * side's start matrix before they reach a gauge, and the callback in each configuration applies
 * the same matrix when a gauge starts and the end rule when it ends. Separate from the gauges,
 * four byte-sized hit counters stop at 255.
 */
#include "chr/combat/GaugeSets.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "resource/ParamRowHelpers.h"

#include <algorithm>
#include <new>

namespace {

using Matrix = uint8_t[kGaugeCount][kGaugeCount];

// Row n: the gauge that starts; column i: a gauge that is on. 0 refuses the
// start, 1 starts and stops i, 2 lets both run.
constexpr Matrix kEnemyMatrix = {
    {0, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2},
    {2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
    {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    {2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    {},
    {},
    {},
    {},
    {},
    {},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
    {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 2, 2, 2, 2, 0, 0},
};

// Read like the enemy matrix. Starting gauge 1 is refused while 17 is on (0), stops a running 2
// (1), and leaves a running 0 alone (2). The diagonal is 0, so a gauge that is on refuses its own
// restart. The empty rows belong to gauges that the quest player's Build does not make.
constexpr Matrix kQuestPlayerMatrix = {
    {0, 2, 2, 0, 2, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 0, 1},
    {2, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0},
    {},
    {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 2, 2, 2, 0, 0},
    {},
    {},
    {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 0, 0},
    {2, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 2, 2, 2, 2, 0, 0},
    {2, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1, 2, 2, 2, 2, 0, 0},
    {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0},
    {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 2, 2, 2, 2, 0, 0},
    {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 2, 2, 2, 2, 0, 0},
    {2, 2, 2, 0, 2, 0, 0, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 2, 2},
    {2, 2, 2, 0, 2, 0, 0, 2, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 2},
    {2, 2, 2, 0, 2, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2},
    {2, 2, 2, 0, 2, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2, 2},
    {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0},
    {2, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 2, 2, 2, 2, 0, 0},
};

// Maps a gauge to its 16-bit row number in the job row, with -1 for none. Gauges 7, 8 and 9 share
// slot 3, and 17 shares slot 2 with gauge 2, so these read the same abnormal row.
constexpr int8_t kGaugeRowSlot[kGaugeCount] = {0, 1, 2, -1, -1, -1, -1, 3, 3, 3, -1, 4, 5, 6, 7, -1, 8, 2, 9};
// Maps a gauge to its 16-bit threshold bonus in the quest player row; -1 means that source adds
// nothing.
constexpr int8_t kGaugeBonusSlot[kGaugeCount] = {0, 1, 2, -1, -1, -1, -1, 3, 3, 3, -1, 4, 5, -1, -1, -1, -1, 2, 6};

// The bonus sources of the quest player's gauges with bonuses: the JobParam
// byte and the first GameRule row of the four (threshold cap and step,
// duration cap and step).
struct BonusRule
{
    int32_t gauge;
    uint32_t jobByte;
    int32_t gameRule;
};
// Gauge 7, for example, takes its threshold cap and step from rows 160 and 161, and its duration
// cap and step from 162 and 163.
constexpr BonusRule kBonusRules[] = {{0, 108, 130}, {1, 110, 140},  {2, 112, 150},  {7, 114, 160}, {8, 114, 160},
                                     {9, 114, 160}, {11, 116, 170}, {12, 118, 180}, {18, 120, 190}};

constexpr int32_t kLevelBaseRow = 20;
constexpr int32_t kGauge17 = 17;
constexpr float kUnlimitedThreshold = 9999.0f;

// Entry n of an abnormal row.
struct Entry
{
    int16_t resistance, decay, threshold, duration, attachPoint, effectId, cooldown;
};

Entry ReadEntry(const CParamRowView& row, int32_t n)
{
    const uint32_t at = uint32_t(n * kAbnormalEntrySize);
    return Entry{row.S16(at),     row.S16(at + 2),  row.S16(at + 4), row.S16(at + 6),
                 row.S16(at + 8), row.S16(at + 10), row.S16(at + 12)};
}

GaugeConfig ConfigFrom(const Entry& e, GaugeCallback callback)
{
    GaugeConfig config;
    // Negative resistance and decay are raised to 0, but the threshold keeps its sign because the
    // builders use zero or less to mean that the gauge is not made.
    config.resistance = float(std::max<int16_t>(e.resistance, 0));
    config.decayRate = float(std::max<int16_t>(e.decay, 0));
    config.threshold = float(e.threshold);
    config.duration = float(e.duration);
    config.effectId = e.effectId;
    config.attachPoint = e.attachPoint;
    config.cooldownDuration = float(e.cooldown);
    config.mode = 0;
    config.callback = callback;
    return config;
}

template <typename Kind>
CStatusGauge* MakeGauge(CStatusGaugeSet& set, int32_t n, const GaugeConfig& config)
{
    Kind* gauge = NewInHeap<Kind>(GetHeap(kHeapGameResource), set, n);
    // Without heap room the gauge is null and stays unconfigured, and that null goes on to Put.
    if (gauge != nullptr)
        gauge->Configure(config);
    return gauge;
}

void EnemyGaugeCallback(int32_t phase, CStatusGauge& gauge)
{
    CStatusGaugeSet& set = gauge.GetSet();
    const int32_t n = gauge.GetNumber();
    // Phase 0 is the start and phase 1 the end; other phases are ignored.
    if (phase == 0) {
        set.RunStartRule(n, kEnemyMatrix, kEnemyGaugeMessage);
    } else if (phase == 1) {
        set.RunEndRule(n, kEnemyGaugeMessage);
        // A type-2 enemy spends gauge 6 in its alternative action, then is
        // held by gauge 5.
        if (n == 6 && set.GetCharacter().GetEnemyType() == 2)
            set.ForceGauge(5);
    }
}

void QuestPlayerGaugeCallback(int32_t phase, CStatusGauge& gauge)
{
    CStatusGaugeSet& set = gauge.GetSet();
    if (phase == 0) {
        // Any quest player gauge that starts clears the held item, before the start rule runs.
        set.GetCharacter().DropHeldItem();
        set.RunStartRule(gauge.GetNumber(), kQuestPlayerMatrix, kQuestPlayerGaugeMessage);
    } else if (phase == 1) {
        set.RunEndRule(gauge.GetNumber(), kQuestPlayerGaugeMessage);
    }
}

const BonusRule* FindBonusRule(int32_t n)
{
    for (const BonusRule& rule : kBonusRules) {
        if (rule.gauge == n)
            return &rule;
    }
    return nullptr;
}

}  // namespace

CParamRowView GetAbnormalRowForGauge(const IGaugeCharacter::QuestPlayerRows& rows, int32_t n)
{
    if (n < 0 || n >= kGaugeCount)
        return {};
    const int32_t slot = kGaugeRowSlot[n];
    if (slot < 0 || !rows.job || rows.abnormalBase < 0)
        return {};
    // Gauge 11 has slot 4, so its number is read at byte 12 + 2 * 4 = 20 of the job row; a value
    // of 5 with a base of 100 gives row 105.
    const int64_t id = int64_t(rows.job.U16(uint32_t(12 + 2 * slot))) + rows.abnormalBase;
    return LookUpParamRow(kAbnormalParamTable, uint32_t(id));
}

// The bonus grows by the step for each level above the base level, up to the cap, and is cut to a
// whole number. With base level 10, step 2 and cap 8, level 13 gives 6 and level 15 gives 8
// instead of 10. A missing row or a level at or below the base gives 0.
int32_t GameRuleLevelBonus(int32_t level, int32_t capRow, int32_t stepRow)
{
    const CParamRowView base = LookUpParamRow(kGameRuleTable, kLevelBaseRow);
    const CParamRowView cap = LookUpParamRow(kGameRuleTable, uint32_t(capRow));
    const CParamRowView step = LookUpParamRow(kGameRuleTable, uint32_t(stepRow));
    if (!base || !cap || !step || level <= base.S32(0))
        return 0;
    const float bonus = std::min(cap.F32(4), step.F32(4) * float(level - base.S32(0)));
    return int32_t(bonus);
}

// --- CEnemyGaugeSet ---------------------------------------------------------

void CEnemyGaugeSet::Build()
{
    const CParamRowView row = m_character.GetAbnormalRow(0);
    if (!row)
        return;
    const bool type2 = m_character.GetEnemyType() == 2;
    GaugeConfig c;
    // Every call overwrites the shared c, so each gauge has to be made before the next one is
    // configured.
    auto configure = [&](int32_t n) {
        c = ConfigFrom(ReadEntry(row, n), EnemyGaugeCallback);
        return c.threshold > 0.0f;
    };
    if (!type2 && configure(0))
        Put(0, MakeGauge<CDamageOverTimeGauge>(*this, 0, c));
    if (configure(1))
        Put(1, MakeGauge<CStatusGauge>(*this, 1, c));
    if (configure(2))
        Put(2, MakeGauge<CProximityEndGauge>(*this, 2, c));
    for (int32_t n : {3, 4}) {
        if (configure(n))
            Put(n, MakeGauge<CStatusGauge>(*this, n, c));
    }
    if (configure(5)) {
        c.duration = -1.0f;
        Put(5, MakeGauge<CDisablingGauge>(*this, 5, c));
    }
    if (configure(6)) {
        // Only a type-2 enemy keeps the row's duration for gauge 6, whose end then forces gauge 5
        // through the callback.
        if (!type2)
            c.duration = -1.0f;
        Put(6, MakeGauge<CActionSwitchGauge>(*this, 6, c));
    }
    // Gauge 17 has no entry of its own here: it borrows effect and attach point from entry 2 and
    // is made even when gauge 2 is not.
    const Entry second = ReadEntry(row, 2);
    GaugeConfig config;
    config.threshold = kUnlimitedThreshold;
    config.duration = -1.0f;
    config.effectId = second.effectId;
    config.attachPoint = second.attachPoint;
    config.callback = EnemyGaugeCallback;
    Put(kGauge17, MakeGauge<CProximityEndGauge>(*this, kGauge17, config));
}

void CEnemyGaugeSet::AddToGauge(int32_t n, int32_t amount)
{
    if (amount < 1)
        return;
    CStatusGauge* gauge = GetGauge(n);
    // The start rule is asked before adding, so nothing builds up in a gauge while a running one
    // refuses it.
    if (gauge != nullptr && gauge->IsActive() && CanStart(n))
        gauge->Add(float(amount));
}

bool CEnemyGaugeSet::CanStart(int32_t n) const { return CanStartBy(n, kEnemyMatrix); }

// --- CQuestPlayerGaugeSet ---------------------------------------------------

void CQuestPlayerGaugeSet::Build()
{
    IGaugeCharacter::QuestPlayerRows rows;
    if (!m_character.GetQuestPlayerRows(&rows))
        return;
    // The gauge's configuration from its row, or false when it is not made.
    auto configure = [&](int32_t n, GaugeConfig* config) {
        const CParamRowView row = GetAbnormalRowForGauge(rows, n);
        if (!row)
            return false;
        // Although the row was picked for this gauge, its values still sit at entry n within that
        // row.
        const Entry e = ReadEntry(row, n);
        *config = ConfigFrom(e, QuestPlayerGaugeCallback);
        config->mode = n == 0 || n == 18 ? 0 : 1;
        const BonusRule* rule = FindBonusRule(n);
        float durationBonus = 0.0f;
        if (rule != nullptr) {
            // Three sources add up: the quest player row, the job row only with the alternative
            // action, and the level. Bonuses of 10, 5 and 8 on a row threshold of 100 give 123.
            int32_t bonus = kGaugeBonusSlot[n] >= 0 ? rows.questPlayer.S16(uint32_t(2 * kGaugeBonusSlot[n])) : 0;
            if (rows.alternativeAction)
                bonus += rows.job.U16(rule->jobByte);
            bonus += GameRuleLevelBonus(rows.level, rule->gameRule, rule->gameRule + 1);
            config->threshold = float(int32_t(int16_t(bonus)) + e.threshold);
            durationBonus = float(GameRuleLevelBonus(rows.level, rule->gameRule + 2, rule->gameRule + 3));
        }
        // Tested after the bonus, so a bonus can bring in a gauge whose row threshold is 0, and a
        // negative one can keep a gauge from being made.
        if (config->threshold <= 0.0f)
            return false;
        // A duration of 0 stays 0; any other is shortened by the level bonus but not below 0.1. So
        // 30 with a bonus of 4 gives 26, and 5 with a bonus of 8 gives 0.1.
        config->duration = e.duration == 0 ? 0.0f : std::max(float(e.duration) - durationBonus, 0.1f);
        return true;
    };
    auto attempt = [&](int32_t n, auto make) {
        GaugeConfig config;
        if (configure(n, &config))
            Put(n, make(n, config));
    };
    auto base = [this](int32_t n, const GaugeConfig& c) { return MakeGauge<CStatusGauge>(*this, n, c); };
    attempt(1, base);
    // Immunity works by leaving the gauge out of the set, so it is settled at build time and not
    // tested when amounts arrive.
    if (!m_character.IsImmuneToGauge(0))
        attempt(0, [this](int32_t n, const GaugeConfig& c) { return MakeGauge<CDamageOverTimeGauge>(*this, n, c); });
    attempt(2, [this](int32_t n, const GaugeConfig& c) { return MakeGauge<CProximityEndGauge>(*this, n, c); });
    GaugeConfig chain[3];
    // The three stages are made together or not at all: all are configured before the first is
    // created, so one missing row or threshold drops the whole chain.
    if (configure(7, &chain[0]) && configure(8, &chain[1]) && configure(9, &chain[2])) {
        for (int32_t i = 0; i < 3; ++i)
            Put(7 + i, MakeGauge<CChainStageGauge>(*this, 7 + i, chain[i]));
    }
    attempt(11, base);
    attempt(12, [this](int32_t n, const GaugeConfig& c) { return MakeGauge<CScaledResistanceGauge>(*this, n, c); });
    for (int32_t n : {13, 14, 16})
        attempt(n, base);
    // This is the row gauge 2 uses, since both share a slot, which is why entry 2 is read. The row
    // supplies only effect and attach point; the duration depends on the job.
    if (const CParamRowView row = GetAbnormalRowForGauge(rows, kGauge17)) {
        const Entry second = ReadEntry(row, 2);
        GaugeConfig config;
        config.threshold = kUnlimitedThreshold;
        config.duration = rows.jobId == 1 ? 9.3f : 5.267f;
        config.effectId = second.effectId;
        config.attachPoint = second.attachPoint;
        config.mode = 1;
        config.callback = QuestPlayerGaugeCallback;
        Put(kGauge17, MakeGauge<CProximityEndGauge>(*this, kGauge17, config));
    }
    if (!m_character.IsImmuneToGauge(18))
        attempt(18, base);
}

void CQuestPlayerGaugeSet::AddToGauge(int32_t n, int32_t amount)
{
    if (amount < 1)
        return;
    CStatusGauge* gauge = GetGauge(n);
    if (gauge != nullptr && gauge->IsActive() && CanStart(n))
        gauge->Add(float(amount));
}

bool CQuestPlayerGaugeSet::CanStart(int32_t n) const { return CanStartBy(n, kQuestPlayerMatrix); }

float CQuestPlayerGaugeSet::GetFactor(int32_t slot) const
{
    if (slot < 5 || slot > 8)
        return 1.0f;
    // Slots 5 to 8 stand for gauges 13 to 16: slot 6 gives 2.0 while gauge 14 is on and 1.0
    // otherwise.
    return TestOn(slot + 8) ? 2.0f : 1.0f;
}

// --- CHitCounters -----------------------------------------------------------

void CHitCounters::Clear(int32_t n)
{
    // The number is narrowed to 8 signed bits before the range test, here and in the two methods
    // below: 4 and -1 are ignored, but 256 becomes 0 and reaches the first counter.
    const int8_t i = int8_t(n);
    if (i >= 0 && i < 4)
        m_counters[i] = 0;
}

int32_t CHitCounters::Get(int32_t n) const
{
    const int8_t i = int8_t(n);
    return i >= 0 && i < 4 ? m_counters[i] : 0;
}

void CHitCounters::Increment(int32_t n)
{
    const int8_t i = int8_t(n);
    if (i >= 0 && i < 4)
        m_counters[i] = m_counters[i] >= 254 ? 255 : uint8_t(m_counters[i] + 1);
}

void CHitCounters::ZeroAll()
{
    for (uint8_t& c : m_counters)
        c = 0;
}
