#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

class CStatusGauge;
class CStatusGaugeSet;

constexpr int32_t kGaugeCount = 19;
// Entry 17 of an abnormal row holds the tick damage, its interval and the
// proximity radius instead of a gauge.
constexpr int32_t kAbnormalExtraEntry = 17;
constexpr int32_t kAbnormalEntrySize = 16;

// What the gauges do to and ask of their character. The character's parts
// answer it (CGaugeCharacter); tests give their own.
class IGaugeCharacter
{
public:
    virtual int32_t GetHandle() const = 0;
    virtual uint16_t GetStatusFlags() const = 0;
    virtual void SetStatusFlags(uint16_t bits) = 0;
    // Kind 3 to the character's own agent: gauge n turned on.
    virtual void PostGaugeStarted(int32_t n) = 0;
    virtual void StartStatusEffect(int32_t slot, int32_t effectId, int32_t attachPoint) = 0;
    virtual bool IsStatusEffectAlive(int32_t slot) const = 0;
    virtual void RefreshStatusEffect(int32_t slot) = 0;
    // The sound at the end of gauge 18.
    virtual void PlayEndSound(int32_t soundId) = 0;
    // The gauge state message (11 quest players, 12 enemies) while a session
    // is active.
    virtual void SendGaugeState(int32_t message, int32_t n, bool on) = 0;
    virtual void RequestGaugeSwitchState() = 0;
    // The EnemyParam type (-1 without a row).
    virtual int32_t GetEnemyType() const = 0;
    // The row gauge n reads: the status record's for enemies, the job's
    // for quest players.
    virtual CParamRowView GetAbnormalRow(int32_t n) const = 0;
    // Damage through the reaction controller.
    virtual void ApplyDamage(int32_t amount) = 0;
    // A living character of the other side within radius in x whose frame
    // event value is the given one (quest players) or not 1 (enemies).
    virtual bool IsOpponentNear(float radius) const = 0;
    virtual void DropHeldItem() = 0;

    // A quest player's rows for its gauges; false for other characters.
    struct QuestPlayerRows
    {
        CParamRowView questPlayer;
        CParamRowView job;
        int32_t abnormalBase = -1;
        bool alternativeAction = false;
        int32_t level = 0;
        int32_t jobId = -1;
    };
    virtual bool GetQuestPlayerRows(QuestPlayerRows* out) const = 0;
    // The imported cat linked to the character is immune to gauge n.
    virtual bool IsImmuneToGauge(int32_t n) const = 0;

protected:
    ~IGaugeCharacter() = default;
};

using GaugeCallback = void (*)(int32_t phase, CStatusGauge& gauge);

struct GaugeConfig
{
    float resistance = 0.0f;
    float decayRate = 0.0f;
    float threshold = 0.0f;
    float duration = 0.0f;
    int32_t effectId = -1;
    int32_t attachPoint = -1;
    float cooldownDuration = 0.0f;
    // 1: a remote copy shows no status effect.
    int32_t mode = 0;
    GaugeCallback callback = nullptr;
};

// One timed status: fed amounts accumulate against a threshold and drain
// while nothing feeds them; at the threshold it turns on for its duration,
// then cools down before it can be fed again.
class CStatusGauge
{
public:
    CStatusGauge(CStatusGaugeSet& set, int32_t number) : m_set(set), m_number(number) {}
    virtual ~CStatusGauge() = default;
    CStatusGauge(const CStatusGauge&) = delete;
    CStatusGauge& operator=(const CStatusGauge&) = delete;

    void Configure(const GaugeConfig& config);
    void Add(float amount);
    bool IsOn() const;
    void Force();
    int32_t RemoteOn();
    int32_t RemoteOff();

    virtual void Update(float dt);
    virtual void Stop();
    virtual void Fire();
    virtual void End();
    virtual float ReduceAmount(float amount) const;

    CStatusGaugeSet& GetSet() const { return m_set; }
    int32_t GetNumber() const { return m_number; }
    const GaugeConfig& GetConfig() const { return m_config; }
    bool IsActive() const { return m_active != 0; }
    bool IsCooling() const { return cooldown > 0.0f; }
    void Reset();

    float value = 0.0f;
    float timer = 0.0f;
    float cooldown = 0.0f;
    float durationBonus = 0.0f;
    uint8_t latch = 0;

protected:
    bool IsRemote() const;
    IGaugeCharacter& Character() const;

    CStatusGaugeSet& m_set;
    GaugeConfig m_config;
    int32_t m_number;
    uint8_t m_active = 0;
    uint8_t m_remoteOn = 0;
};

class CDamageOverTimeGauge final : public CStatusGauge
{
public:
    using CStatusGauge::CStatusGauge;
    void Update(float dt) override;
    void Stop() override;

    float tickTimer = 0.0f;
};

class CProximityEndGauge final : public CStatusGauge
{
public:
    using CStatusGauge::CStatusGauge;
    void Update(float dt) override;
};

class CScaledResistanceGauge final : public CStatusGauge
{
public:
    using CStatusGauge::CStatusGauge;
    float ReduceAmount(float amount) const override;
};

class CChainStageGauge final : public CStatusGauge
{
public:
    using CStatusGauge::CStatusGauge;
    void End() override;
    float ReduceAmount(float amount) const override;
};

class CDisablingGauge final : public CStatusGauge
{
public:
    using CStatusGauge::CStatusGauge;
    void Fire() override;
};

class CActionSwitchGauge final : public CStatusGauge
{
public:
    using CStatusGauge::CStatusGauge;
    void Fire() override;
};

// A combatant's gauges 0-18, their on-word and the update mask.
class CStatusGaugeSet
{
public:
    explicit CStatusGaugeSet(IGaugeCharacter& character) : m_character(character) {}
    virtual ~CStatusGaugeSet();
    CStatusGaugeSet(const CStatusGaugeSet&) = delete;
    CStatusGaugeSet& operator=(const CStatusGaugeSet&) = delete;

    virtual void Build() = 0;
    virtual void AddToGauge(int32_t n, int32_t amount);
    virtual bool CanStart(int32_t n) const = 0;
    // Speed, item damage, chain and resistance factors.
    virtual float GetFactor(int32_t slot) const;

    void Update(float dt);
    void ForceGauge(int32_t n);
    void RequestGauge17() { m_pending17 = 1; }
    void StopAll();
    // Every gauge idle, the words and the mask cleared (a revived enemy).
    void ResetAll();
    // The damage row of the hit, when there is one, decides gauge 18.
    void OnDamaged(int32_t amount, const CParamRowView* hitRow);
    int32_t RemoteOn(int32_t n);
    int32_t RemoteOff(int32_t n);
    CStatusGauge* GetGauge(int32_t n) const { return n >= 0 && n < kGaugeCount ? m_gauges[n] : nullptr; }
    void MarkUpdating(int32_t n);
    void ClearUpdating(int32_t n);
    bool IsUpdating(int32_t n) const;

    bool TestOn(int32_t n) const { return n >= 0 && n < kGaugeCount && (onWord & (1u << n)) != 0; }
    bool IsGaugeOn(int32_t n) const;
    IGaugeCharacter& GetCharacter() const { return m_character; }
    bool IsRemote() const;

    // The start and end rules every gauge's callback runs; matrix is the
    // kind's 19 × 19 cells, message its gauge-state message.
    void RunStartRule(int32_t n, const uint8_t (&matrix)[kGaugeCount][kGaugeCount], int32_t message);
    void RunEndRule(int32_t n, int32_t message);
    // The interrupt byte of gauge n's entry.
    bool EntryInterrupts(int32_t n) const;

    uint32_t onWord = 0;
    uint8_t interrupt = 0;

protected:
    // Takes ownership; an existing gauge of that number is replaced.
    void Put(int32_t n, CStatusGauge* gauge);
    bool CanStartBy(int32_t n, const uint8_t (&matrix)[kGaugeCount][kGaugeCount]) const;

    IGaugeCharacter& m_character;
    CStatusGauge* m_gauges[kGaugeCount] = {};
    uint8_t m_mask[3] = {};
    uint8_t m_anyUpdating = 0;
    uint8_t m_pending17 = 0;
};
