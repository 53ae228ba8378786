#pragma once

#include "chr/combat/StatusGauge.h"

class CActorComponents;
class CCharacterLoaderBase;

// A character's side of its gauges: its status record, event slots, action
// script and neighbours through its component container.
class CGaugeCharacter final : public IGaugeCharacter
{
public:
    CGaugeCharacter(CActorComponents* components, CCharacterLoaderBase* loader, int32_t handle)
        : m_components(components), m_loader(loader), m_handle(handle)
    {
    }

    int32_t GetHandle() const override { return m_handle; }
    uint16_t GetStatusFlags() const override;
    void SetStatusFlags(uint16_t bits) override;
    void PostGaugeStarted(int32_t n) override;
    void StartStatusEffect(int32_t slot, int32_t effectId, int32_t attachPoint) override;
    bool IsStatusEffectAlive(int32_t slot) const override;
    void RefreshStatusEffect(int32_t slot) override;
    void PlayEndSound(int32_t soundId) override;
    void SendGaugeState(int32_t message, int32_t n, bool on) override;
    void RequestGaugeSwitchState() override;
    int32_t GetEnemyType() const override;
    CParamRowView GetAbnormalRow(int32_t n) const override;
    void ApplyDamage(int32_t amount) override;
    bool IsOpponentNear(float radius) const override;
    void DropHeldItem() override;
    bool GetQuestPlayerRows(QuestPlayerRows* out) const override;
    // Through the imported cat the character's Character.param row links
    // (gauges 0 and 18); false without one.
    bool IsImmuneToGauge(int32_t n) const override;

private:
    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
    int32_t m_handle;
};
