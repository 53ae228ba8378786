#pragma once

#include "resource/ParamRowView.h"
#include "sfx/SfxHandle.h"

#include <cstdint>

class CActorComponents;
class CCharacterLoaderBase;
class CKindDataHolder;

// One row of Emotion.param (table 4).
class CEmotionRow
{
public:
    static constexpr int32_t kTable = 4;
    static constexpr uint32_t kVariantCount = 4;

    CEmotionRow() = default;
    explicit CEmotionRow(const CParamRowView& row) : m_row(row) {}
    // Empty for a negative id or one without a row.
    static CEmotionRow Find(int32_t id);

    explicit operator bool() const { return bool(m_row); }
    int32_t GetMotionId() const { return m_row ? m_row.S32(0) : -1; }
    int32_t GetExpressionId() const { return m_row ? m_row.S32(4) : -1; }
    int32_t GetEffectId() const { return m_row ? m_row.S32(8) : -1; }
    int32_t GetEffectNode() const { return m_row.S32(12); }
    uint8_t GetExpressionLoop() const { return m_row.U8(16); }
    uint8_t GetAttachEffect() const { return m_row.U8(17); }
    uint8_t GetBindEvents() const { return m_row.U8(18); }
    uint8_t GetLooping() const { return m_row.U8(19); }
    int32_t GetMoodId() const { return m_row ? m_row.S32(20) : -1; }
    int8_t GetAttachmentPosition() const { return m_row ? m_row.S8(24) : int8_t(-1); }
    uint8_t GetActionLock() const { return m_row.U8(26); }
    uint8_t GetBlendFrames() const { return m_row.U8(27); }
    uint8_t GetVoiceKind() const { return m_row.U8(28); }
    uint8_t GetViewBoxTest() const { return m_row.U8(31); }
    int16_t GetVariantId(uint32_t i) const { return m_row ? m_row.S16(32 + 2 * i) : int16_t(-1); }
    int8_t GetVariantWeight(uint32_t i) const { return m_row.S8(42 + i); }
    bool HoldsBody() const { return m_row.S8(46) > 0; }

private:
    CParamRowView m_row;
};

// The weighted pick among a row's variants with the draw r given: the first
// variant (before a negative id) whose weight is at least r, r lowered by
// each weight passed. Negative weights count 0 and are never chosen. The id
// itself without a row, without weights or when nothing is chosen.
int32_t PickEmotionVariantWith(int32_t id, uint32_t r);
// The same with a draw of the game's random source.
int32_t PickEmotionVariant(int32_t id);
// Makes the parameter rows' emotion pick this one (start-up).
void InstallEmotionVariantPick();
void UninstallEmotionVariantPick();

// What a character feels (slot 11): a transient emotion played for an
// action and a persistent mood shown again whenever the transient one ends;
// each a row of Emotion.param with an expression, an effect at a node,
// attachment states, a motion and a voice. The mood of a cat is written
// into its cat record.
class CEmotionPart
{
public:
    CEmotionPart(CActorComponents* components, CCharacterLoaderBase* loader, CKindDataHolder* holder)
        : m_components(components), m_loader(loader), m_holder(holder)
    {
    }
    CEmotionPart(const CEmotionPart&) = delete;
    CEmotionPart& operator=(const CEmotionPart&) = delete;
    // Stops both effects.
    virtual ~CEmotionPart();

    // A transient emotion (a negative id ends it); false for an id without a
    // row. It shows nothing: Reapply does.
    bool Play(int32_t id, int32_t expressionOverride);
    // False for an id without a row; the same mood again changes nothing.
    bool SetMood(int32_t id);
    // Both effects stopped; the transient emotion shown again.
    void Reapply();
    // The transient display ends and the mood is shown again.
    void Reset();

    int32_t GetEmotionId() const { return m_transientId; }
    int32_t GetMoodId() const { return m_moodId; }
    int32_t GetTransientExpression() const;
    bool CanShowMood() const;
    void ShowMoodExpression();
    bool PlayVoice(int32_t voiceKind);

    const CEmotionRow& GetTransientRow() const { return m_transient; }
    const CEmotionRow& GetMoodRow() const { return m_mood; }
    bool IsStarted() const { return m_started != 0; }
    // The transient emotion's motion started (the action-script player).
    void MarkStarted() { m_started = 1; }
    SfxHandle GetTransientEffect() const { return m_transientEffect; }
    SfxHandle GetMoodEffect() const { return m_moodEffect; }

private:
    void Show(const CEmotionRow& row, int32_t expressionOverride, SfxHandle* effect);
    void StopEffect(const CEmotionRow& row, SfxHandle* effect);
    uint16_t StatusFlags() const;

    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
    CKindDataHolder* m_holder;
    CEmotionRow m_transient;
    int32_t m_transientId = -1;
    int16_t m_transientExpression = -1;
    CEmotionRow m_mood;
    int32_t m_moodId = -1;
    SfxHandle m_transientEffect = kSfxHandleEmpty;
    SfxHandle m_moodEffect = kSfxHandleEmpty;
    uint8_t m_started = 0;
};
