/*
 * Plays a character's emotions from table rows on two levels: a transient one set by Play and a
 * lasting mood set by SetMood. Those two only store the rows; Reapply shows the transient row and
 * Reset returns to the mood, both through Show, which sets the expression, the attachment and the
 * effect. Looping effects keep a handle beside their row, and StopEffect needs that same row to
 * end them, so a row is replaced only after its effect has been stopped. The free functions choose
 * a weighted variant of an emotion id.
 */
#include "chr/parts/EmotionPart.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/ActorComponents.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/parts/EffectAttachmentList.h"
#include "gamedata/GameDataRowServices.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/GameModel.h"
#include "graphics/MotionController.h"
#include "resource/CharacterRow.h"
#include "resource/ParamRowHelpers.h"
#include "sfx/SfxManager.h"
#include "sound/SePlayer.h"
#include "village/Lottery.h"
#include "village/VillageRules.h"
#include "village/rules/VoiceSe.h"

namespace {

constexpr int32_t kVoiceVolume = 127;

class CCharacterRowServices final : public CGameDataRowServices
{
public:
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    int32_t PickEmotionVariant(int32_t emotionId) const override { return ::PickEmotionVariant(emotionId); }
};

// Lives as long as the program, so the address handed out on install stays valid.
// UninstallEmotionVariantPick also compares against it.
const CCharacterRowServices g_rowServices;

}  // namespace

CEmotionRow CEmotionRow::Find(int32_t id)
{
    return id < 0 ? CEmotionRow{} : CEmotionRow(LookUpParamRow(kTable, uint32_t(id)));
}

// Takes the random number as an argument, so the same id and r give the same variant. An unknown
// id, or one without positive weights, comes back unchanged.
int32_t PickEmotionVariantWith(int32_t id, uint32_t r)
{
    const CEmotionRow row = CEmotionRow::Find(id);
    if (!row)
        return id;
    // The variants end at the first negative id or after kVariantCount. The loop below must stop
    // by the same rule, or the draw would not match the total.
    int32_t total = 0;
    for (uint32_t i = 0; i < CEmotionRow::kVariantCount && row.GetVariantId(i) >= 0; ++i)
        total += row.GetVariantWeight(i) > 0 ? row.GetVariantWeight(i) : 0;
    if (total <= 0)
        return id;
    // The draw is 0 to total - 1. With weights 50, 30 and 20, a draw of 50 takes the first
    // variant; 51 leaves 1 after the first and takes the second; 81 leaves 31, then 1, and takes
    // the third.
    int32_t left = int32_t(r % uint32_t(total));
    for (uint32_t i = 0; i < CEmotionRow::kVariantCount && row.GetVariantId(i) >= 0; ++i) {
        const int32_t weight = row.GetVariantWeight(i);
        // A negative weight is never chosen, even against a draw of 0.
        if (weight < 0)
            continue;
        if (weight >= left)
            return row.GetVariantId(i);
        left -= weight;
    }
    return id;
}

int32_t PickEmotionVariant(int32_t id)
{
    // Tested before RandomNextB is called, so an unknown id does not use up a number of the random
    // sequence.
    if (!CEmotionRow::Find(id))
        return id;
    return PickEmotionVariantWith(id, RandomNextB());
}

void InstallEmotionVariantPick() { SetParamRowServices(&g_rowServices); }

void UninstallEmotionVariantPick()
{
    // Goes back to the default services only while this file's own are installed; a set that
    // replaced them stays.
    if (&GetParamRowServices() == &g_rowServices)
        InstallGameDataRowServices();
}

// The components must still exist here, because StopEffect reaches the attachment list through
// them.
CEmotionPart::~CEmotionPart()
{
    StopEffect(m_transient, &m_transientEffect);
    StopEffect(m_mood, &m_moodEffect);
}

uint16_t CEmotionPart::StatusFlags() const
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    return status != nullptr ? status->flags : 0;
}

// A negative id ends the transient emotion and counts as success. An unknown id returns false and
// leaves the running emotion as it is.
bool CEmotionPart::Play(int32_t id, int32_t expressionOverride)
{
    if (id < 0) {
        StopEffect(m_transient, &m_transientEffect);
        m_started = 0;
        m_transient = CEmotionRow{};
        m_transientId = -1;
        m_transientExpression = -1;
        return true;
    }
    const CEmotionRow row = CEmotionRow::Find(id);
    if (!row)
        return false;
    // Stopped before m_transient is overwritten, because StopEffect reads the old row to know
    // whether and where its effect was attached.
    StopEffect(m_transient, &m_transientEffect);
    m_started = 0;
    m_transient = row;
    m_transientId = id;
    m_transientExpression = int16_t(expressionOverride);
    // A row with a negative mood id leaves the present mood alone, and the result of SetMood does
    // not affect that of Play.
    SetMood(row.GetMoodId());
    if (CActionScriptPlayer* player = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr)
        player->RequestEmotionState();
    return true;
}

// A negative id or the mood already set returns true without touching the running effect or the
// roster.
bool CEmotionPart::SetMood(int32_t id)
{
    if (id < 0 || (id == m_moodId && m_mood))
        return true;
    const CEmotionRow row = CEmotionRow::Find(id);
    if (!row)
        return false;
    StopEffect(m_mood, &m_moodEffect);
    m_mood = row;
    m_moodId = id;
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    // For a combatant, or without a status, the mood stays in this part and is not written to a
    // roster record.
    if (status == nullptr || status->HasFlags(kStatusCombatant))
        return true;
    // The local player's record and a resident's both live in the roster of
    // the village being played.
    if (status->HasFlags(kStatusLocalPlayer) || status->characterId != 0)
        if (CCatRoster* roster = CurrentCatRoster())
            if (CCatRecord* cat = roster->FindById(status->characterId))
                cat->SetMood(id);
    return true;
}

// Fills *effect for looping rows only. An override of 0 or more replaces the row's expression, but
// the row's loop setting still applies.
void CEmotionPart::Show(const CEmotionRow& row, int32_t expressionOverride, SfxHandle* effect)
{
    if (!row)
        return;
    CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    if (model != nullptr) {
        if (expressionOverride >= 0)
            model->SetExpressionNow(expressionOverride, row.GetExpressionLoop());
        else if (row.GetExpressionId() >= 0)
            model->SetExpressionNow(row.GetExpressionId(), row.GetExpressionLoop());
    }
    const uint16_t flags = StatusFlags();
    if ((flags & kStatusCombatant) == 0 && model != nullptr) {
        // All attachments go off first, so one left by the previous emotion does not stay visible
        // beside the new one.
        model->DisableAllAttachments();
        int32_t position = row.GetAttachmentPosition();
        if (position >= 0) {
            // Only players keep a position above 0.
            if (position > 0 && (flags & (kStatusLocalPlayer | kStatusNetworkCopy)) == 0)
                position = 0;
            const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
            const int32_t id = status != nullptr ? status->characterId : -1;
            model->SetAttachmentEnabled(position, CheckFlag892Condition(id) ? 0 : 1);
        }
        const CMotionController* motion = m_components->GetMotionController();
        if (motion != nullptr)
            model->SetAttachmentParam(motion->GetMotionId(), motion->IsLooping() ? 1 : 0);
    }
    CSfxManager* sfx = GetSfxManager();
    if (row.GetEffectId() < 0 || sfx == nullptr)
        return;
    const int32_t node = row.GetEffectNode();
    Matrix44 at;
    // Without a model or the node, the effect starts at the identity matrix.
    if (model == nullptr || model->GetDummyWorldMatrix(node, &at) == 0)
        at = Matrix44{};
    SfxHandle handle;
    // Only a looping effect has its handle kept, since it must be stopped later. StopEffect
    // ignores other rows.
    if (row.GetLooping() != 0) {
        handle = sfx->SpawnAtMatrixFlagged(row.GetEffectId(), at);
        *effect = handle;
    } else {
        handle = sfx->SpawnAtMatrix(row.GetEffectId(), at);
    }
    if (handle == kSfxHandleEmpty)
        return;
    // The attachment list refreshes these values for attached effects; one that is not attached
    // gets them just this once.
    if (model != nullptr) {
        CSfxHandle bound(kSfxHandleEmpty, nullptr);
        sfx->BindHandle(&bound, handle);
        if (bound.Lock()) {
            bound.SetDrawMask(uint32_t(model->GetLayerMask()));
            bound.SetAlpha(model->GetAlpha());
            bound.Unlock();
        }
    }
    if (row.GetAttachEffect() != 0)
        if (CEffectAttachmentList* list = m_components->GetAttachmentList())
            list->Add(AttachmentEntry{node, kAttachedEffect, int32_t(handle)});
}

// The row must be the one the effect was started from: node, looping and attach settings are read
// from it again, and the list entry is found only if they match what Show added.
void CEmotionPart::StopEffect(const CEmotionRow& row, SfxHandle* effect)
{
    if (!row || row.GetEffectId() < 0 || row.GetLooping() == 0)
        return;
    if (row.GetAttachEffect() != 0 && m_components != nullptr)
        if (CEffectAttachmentList* list = m_components->GetAttachmentList())
            list->Remove(row.GetEffectNode(), int32_t(*effect), kAttachedEffect);
    if (*effect != kSfxHandleEmpty)
        if (CSfxManager* sfx = GetSfxManager())
            sfx->Stop(*effect);
    *effect = kSfxHandleEmpty;
}

// Stops the mood's effect as well, so that it does not run beside the transient one. The mood row
// itself is kept for Reset.
void CEmotionPart::Reapply()
{
    StopEffect(m_mood, &m_moodEffect);
    StopEffect(m_transient, &m_transientEffect);
    Show(m_transient, m_transientExpression, &m_transientEffect);
}

// Returns to the mood but leaves m_transient set, so a later Reapply can show it again. Without a
// mood, only the transient effect ends.
void CEmotionPart::Reset()
{
    StopEffect(m_transient, &m_transientEffect);
    m_started = 0;
    if (!m_mood)
        return;
    StopEffect(m_mood, &m_moodEffect);
    Show(m_mood, -1, &m_moodEffect);
    CActionScriptPlayer* player = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
    // The state is restarted only at action id 0, so another action in progress is not
    // interrupted.
    if (player != nullptr && player->GetCurrentActionId() == 0)
        player->RestartState();
}

// Follows the same choice as Show: an override of 5 gives 5, and -1 gives the row's own
// expression.
int32_t CEmotionPart::GetTransientExpression() const
{
    if (!m_transient)
        return -1;
    return m_transientExpression >= 0 ? m_transientExpression : m_transient.GetExpressionId();
}

bool CEmotionPart::CanShowMood() const
{
    const CActionScriptPlayer* player = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
    const int32_t number = player != nullptr ? player->GetActionNumber() : 0;
    // In action 23 a transient emotion that has its own expression keeps the face; without one the
    // mood may show.
    return !(number == 23 && m_transient && m_transient.GetExpressionId() >= 0);
}

// Sets the face alone; attachments and the mood's effect are left to Reset.
void CEmotionPart::ShowMoodExpression()
{
    CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    if (model != nullptr && m_mood && m_mood.GetExpressionId() >= 0)
        model->SetExpressionNow(m_mood.GetExpressionId(), m_mood.GetExpressionLoop());
}

// Returns true once a sound id was found and handed on. A missing status, a negative character id,
// an invalid row or a negative voice type or sound id gives false and no sound.
bool CEmotionPart::PlayVoice(int32_t voiceKind)
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (status == nullptr || status->characterId < 0)
        return false;
    const CCharacterRow row(uint32_t(status->characterId));
    const int32_t voiceType = row.IsValid() ? row.GetByte24() : -1;
    if (voiceType < 0)
        return false;
    // The transient emotion's own voice kind, if not 0, takes the place of the one asked for.
    if (m_transient && m_transient.GetVoiceKind() != 0)
        voiceKind = m_transient.GetVoiceKind();
    const int32_t sound = VoiceSeId(voiceType, voiceKind);
    if (sound < 0)
        return false;
    const Vector4 position{status->position[0], status->position[1], status->position[2], 1.0f};
    PlaySe3d(sound, kVoiceVolume, position, GetSceneSeRange());
    return true;
}
