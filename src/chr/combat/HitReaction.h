#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CActor;
class CActorComponents;
class CCharacterLoaderBase;
class CHitArea;
class CHitShape;
struct CDamageRowRef;

// Damage row fields the reactions read (both damage tables).
constexpr uint32_t kDamageRowEffectTypeA = 0;
constexpr uint32_t kDamageRowReactionKind = 1;
constexpr uint32_t kDamageRowDamage = 4;
constexpr uint32_t kDamageRowEffectAmountA = 6;
constexpr uint32_t kDamageRowEffectAmountB = 36;
constexpr uint32_t kDamageRowEffectTypeB = 38;

// A combatant's reaction to hits: lost hit points or quest gauge, the hit
// spark, knockouts, hit states and the effects fed to its gauges.
class CReactionController
{
public:
    CReactionController(CActorComponents* components, CCharacterLoaderBase* loader, int32_t handle)
        : m_components(components), m_loader(loader), m_handle(handle)
    {
    }
    virtual ~CReactionController() = default;
    CReactionController(const CReactionController&) = delete;
    CReactionController& operator=(const CReactionController&) = delete;

    virtual void ApplyDamage(int32_t amount) = 0;
    virtual void Update(float) {}
    virtual void OnHit(const CDamageRowRef* ref, const CHitShape* shape, CActor* attacker, bool direct) = 0;
    virtual void ShowHitEffect(int32_t damage, const CHitShape* shape, CActor* attacker) = 0;
    virtual void ShowFeedback(int32_t type) = 0;

    // A landed hit area.
    void ReactToHit(const CHitArea* area);
    // A hit forwarded from another machine (no shape).
    void React(const CDamageRowRef* ref, CActor* attacker, bool direct) { OnHit(ref, nullptr, attacker, direct); }
    // The hit points the driving machine reports for a network copy.
    bool SetRemoteHitPoints(int32_t value);

    // The spark point for a hit (false when neither a shape nor an attacker
    // gives a direction); halfRadius for the quest players, flat their
    // planar hit direction.
    bool SparkPoint(const CHitShape* shape, CActor* attacker, bool quest, Vector4* out) const;

    // The last hit spark shown (-1 none).
    int32_t lastSparkEffect = -1;
    Vector4 lastSparkPoint{0, 0, 0, 1};

protected:
    class CCharacterStatus* Status() const;
    bool IsCountdownBusy() const;
    void SparkAt(int32_t damage, const CHitShape* shape, CActor* attacker, bool quest, int32_t effect, int32_t sound);
    void FeedGauge(int32_t n, int32_t amount, bool evenWhenBusy = false);
    void StopGauge(int32_t n);
    // The drops of a knocked-out enemy and its tally.
    void CountKnockout();

    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
    int32_t m_handle;
};

class CEnemyHitReaction final : public CReactionController
{
public:
    using CReactionController::CReactionController;
    void ApplyDamage(int32_t amount) override;
    void OnHit(const CDamageRowRef* ref, const CHitShape* shape, CActor* attacker, bool direct) override;
    void ShowHitEffect(int32_t damage, const CHitShape* shape, CActor* attacker) override;
    void ShowFeedback(int32_t) override {}

private:
    void ApplyEffect(int32_t type, int32_t amount);
    void SendHitPoints() const;
};

class CQuestPlayerHitReaction final : public CReactionController
{
public:
    static constexpr uint8_t kFeedbackFrames = 30;

    using CReactionController::CReactionController;
    void ApplyDamage(int32_t amount) override;
    void Update(float dt) override;
    void OnHit(const CDamageRowRef* ref, const CHitShape* shape, CActor* attacker, bool direct) override;
    void ShowHitEffect(int32_t damage, const CHitShape* shape, CActor* attacker) override;
    void ShowFeedback(int32_t type) override;

    int32_t GetLastFeedback() const { return m_lastFeedback; }
    int32_t GetFeedbackShows() const { return m_feedbackShows; }

private:
    void ApplyEffect(int32_t type, int32_t amount);

    int32_t m_lastFeedback = 0;
    uint8_t m_feedbackCooldown = 0;
    int32_t m_feedbackShows = 0;
};
