/*
 * Offers game code one object per character through which it reads state and issues commands
 * without touching the character's parts directly. Status data and the active flag are reached
 * through m_loader, most behaviour (action player, motion, hit body, gauges, carrying, sounds)
 * through m_components, and the controller through m_holder. A call looks up the part it needs,
 * tests it for null and forwards to it, so a character lacking that part answers with a default or
 * ignores the command. The larger methods combine several parts: reviving, placing, dropping
 * items, spawning effects. The racer methods classify action numbers and pass contacts on from a
 * pig to its rider.
 */
#include "chr/actor/ActorRef.h"

#include "chr/combat/GaugeSets.h"
#include "chr/combat/HitReaction.h"
#include "chr/combat/TimerParts.h"
#include "chr/items/KnockoutDrops.h"
#include "world/HitAreaManager.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "graphics/CharacterModel.h"
#include "graphics/GameModel.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/actor/MarkerEffectPart.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/kinds/RacerResource.h"
#include "chr/kinds/RacerServices.h"
#include "chr/items/DropItemSource.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/CarriedPart.h"
#include "chr/parts/CharacterLink.h"
#include "chr/parts/EffectAttachmentList.h"
#include "chr/parts/EmotionPart.h"
#include "chr/parts/EventSlotsPart.h"
#include "chr/parts/HeldItemPart.h"
#include "chr/parts/HoldablePart.h"
#include "chr/parts/MinorParts.h"
#include "chr/parts/SensorPart.h"
#include "graphics/MotionController.h"
#include "multiplayer/NetSession.h"
#include "sfx/SfxManager.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"
#include "resource/CharacterRow.h"
#include "world/HitBody.h"
#include "world/HitShape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

// The status hangs off the loader, not the components, so it can be present while m_components is
// null and the other way round. Methods that need both test both.
CCharacterStatus* CActorRef::GetStatus() const { return m_loader != nullptr ? m_loader->GetStatus() : nullptr; }

// Null covers two cases, no components and components without a player, so callers need a single
// test.
CActionScriptPlayer* CActorRef::Player() const
{
    return m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
}

int32_t CActorRef::ViewFlags() const
{
    // dynamic_cast of a null pointer yields null, so the one test below covers a missing status as
    // well as a status of another type.
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(GetStatus());
    return common != nullptr ? common->viewFlags : 0;
}

void CActorRef::SetActive(bool on)
{
    // When components exist the switch goes through them and they are handed the loader too;
    // without them only the loader's flag is changed. The uint8_t cast is needed because the bit
    // operators widen the flags to int.
    if (m_components != nullptr)
        m_components->SetActive(on, m_loader);
    else if (m_loader != nullptr)
        m_loader->flags = uint8_t(on ? m_loader->flags | kLoaderActive : m_loader->flags & ~kLoaderActive);
}

// Reads the loader's flag alone, so a character without a loader counts as inactive even if it has
// components.
bool CActorRef::IsActive() const { return m_loader != nullptr && (m_loader->flags & kLoaderActive) != 0; }
bool CActorRef::TestLoaderFlag4() const { return m_loader != nullptr && (m_loader->flags & kLoaderNotTarget) != 0; }

bool CActorRef::IsCombatantBelowGround() const
{
    // Ground level is taken as height 0, and a combatant standing at exactly 0.0 counts as below
    // it.
    const CCharacterStatus* status = GetStatus();
    return status != nullptr && status->HasFlags(kStatusCombatant) && status->position[1] <= 0.0f;
}

bool CActorRef::ShouldUpdateThisFrame(uint32_t frame, uint32_t index) const
{
    const CCharacterStatus* status = GetStatus();
    // A character without a status is treated as class 0 and therefore updates on every frame.
    const uint8_t updateClass = status != nullptr ? status->updateClass : 0;
    // Class 1 updates on every second frame, with odd and even indices taking turns to spread the
    // load. Index 3 runs on frame 6 (0 against 1) and is skipped on frame 7 (1 against 1), while
    // index 4 does the opposite.
    if (updateClass == 1)
        return (frame & 1u) != (index & 1u);
    // Class 3 is refused on every frame; the remaining classes run on all of them.
    return updateClass != 3;
}

float CActorRef::ScaleUpdateStep(float dt) const
{
    // Counterpart of ShouldUpdateThisFrame: a class 1 character runs on half the frames, so its
    // step is doubled to keep its speed. A dt of 0.02 becomes 0.04. Changing the frame skipping
    // there means changing the factor here.
    const CCharacterStatus* status = GetStatus();
    return status != nullptr && status->updateClass == 1 ? dt * 2.0f : dt;
}

// Brings a character back with fresh gauges, drops and stamina. All requirements are tested before
// the first change, so a false return leaves the character as it was; friendly characters and
// those without gauges or a drop source are refused.
bool CActorRef::Revive()
{
    CCharacterStatus* status = GetStatus();
    CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    // Gauges can only be non-null when m_components is, so testing them before the GetDropSource
    // call is what allows m_components to be used there. Keep this order.
    if (status == nullptr || status->HasFlags(kStatusFriendly) || gauges == nullptr ||
        m_components->GetDropSource() == nullptr)
        return false;
    gauges->ResetAll();
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
    const CParamRowView row = common != nullptr ? common->GetCombatRow() : CParamRowView{};
    // The number of drops left is refilled from offset 100 of the combat row, just ahead of the
    // drop slots, which start at offset 102.
    SetRemainingDrops(m_components, row.S16(100));
    // CanUseCounterAction turns down a disabled character and one with stamina below 1, so
    // clearing the flag and refilling the stamina are both needed before it can drop items again.
    status->flags = uint16_t(status->flags & ~(kStatusDrawn | kStatusShown | kStatusDisabled));
    status->stamina = status->maxStamina;
    SetActive(true);
    // The action player and the collect signal are optional: without them the revival still goes
    // through and reports true.
    if (CActionScriptPlayer* player = Player())
        player->RequestRecoveryState();
    if (CCollectSignalPart* signal = m_components->GetCollectSignal())
        signal->Hide();
    return true;
}

bool CActorRef::IsDelayedSpawnPending() const
{
    const CDelayedSpawnPart* part = m_components != nullptr ? m_components->GetDelayedSpawn() : nullptr;
    // An armed timer is pending too: the last respawn has used its count up
    // when it is armed, and the manager only updates a switched-off enemy
    // while one is pending.
    return part != nullptr && (part->count != 0 || part->timer > 0.0f);
}

void CActorRef::StartDelayedSpawn(int32_t count, float seconds)
{
    if (CDelayedSpawnPart* part = m_components != nullptr ? m_components->GetDelayedSpawn() : nullptr)
        part->Start(count, seconds);
}

void CActorRef::StopDelayedSpawn()
{
    if (CDelayedSpawnPart* part = m_components != nullptr ? m_components->GetDelayedSpawn() : nullptr)
        part->Stop();
}

bool CActorRef::TestStatusBit(int32_t n) const
{
    const CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    // The range test comes before the shift because shifting a 32-bit value by 32 or more, or by a
    // negative count, is undefined. For n = 5 the mask is 0x20.
    return gauges != nullptr && n >= 0 && n < 32 && (gauges->onWord & (1u << n)) != 0;
}

bool CActorRef::StartGaugeSix()
{
    CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    // The gauge is looked up first so that the caller learns from false that this character has no
    // gauge 6 to force.
    if (gauges == nullptr || gauges->GetGauge(6) == nullptr)
        return false;
    gauges->ForceGauge(6);
    return true;
}

float CActorRef::GetGaugeSpeedFactor() const
{
    const CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    // The factor comes from gauge 5. Without gauges it is 1.0, which leaves a speed multiplied by
    // it unchanged.
    return gauges != nullptr ? gauges->GetFactor(5) : 1.0f;
}

float CActorRef::GetGaugeValue(int32_t n) const
{
    const CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    const CStatusGauge* gauge = gauges != nullptr ? gauges->GetGauge(n) : nullptr;
    return gauge != nullptr ? gauge->value : 0.0f;
}

float CActorRef::GetGaugeRatio(int32_t n) const
{
    const CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    const CStatusGauge* gauge = gauges != nullptr ? gauges->GetGauge(n) : nullptr;
    // A zero threshold would make the division below meaningless, so it reads as an empty gauge.
    if (gauge == nullptr || gauge->GetConfig().threshold == 0.0f)
        return 0.0f;
    // A value of 30 against a threshold of 120 gives 0.25. The result is not clamped here, so a
    // value above the threshold gives more than 1.
    return gauge->value / gauge->GetConfig().threshold;
}

// Returns the player's action number, which is a different query from the action id that
// GetActionStateId returns. The racer tests further down compare the id, so the two must not be
// swapped.
int32_t CActorRef::GetActionState() const
{
    const CActionScriptPlayer* player = Player();
    return player != nullptr ? player->GetActionNumber() : 0;
}

int32_t CActorRef::GetActionStateId() const
{
    const CActionScriptPlayer* player = Player();
    return player != nullptr ? player->GetCurrentActionId() : 0;
}

// Differs from comparing GetActionState() for n = 0: without a player that method returns 0 and
// would match, whereas this one answers false.
bool CActorRef::IsActionNumber(int32_t n) const
{
    const CActionScriptPlayer* player = Player();
    return player != nullptr && player->GetActionNumber() == n;
}

bool CActorRef::SetActionMode(uint8_t mode)
{
    CActionScriptPlayer* player = Player();
    return player != nullptr && player->SetActionMode(mode);
}

void CActorRef::SetChoiceOverride(int16_t value)
{
    if (m_components != nullptr)
        m_components->GetChoice().SetOverride(value);
}

int16_t CActorRef::GetChoiceOverride() const
{
    // Without components the answer is -1, so that a missing part is not mistaken for an override
    // of 0.
    return m_components != nullptr ? m_components->GetChoice().GetOverride() : int16_t(-1);
}

int32_t CActorRef::GetActionMode() const
{
    const CActionScriptPlayer* player = Player();
    // 255 is the top of the uint8_t range that SetActionMode accepts; it keeps a missing player
    // from reading as mode 0.
    return player != nullptr ? player->GetActionMode() : 255;
}

void CActorRef::SetRequestedState(int32_t id)
{
    if (CActionScriptPlayer* player = Player())
        player->SetRequestedState(id);
}

// Forwards to the player's knockout request. False means that there is no player or that the
// player turned the request down, and the caller can't tell which.
bool CActorRef::RequestFaintState()
{
    CActionScriptPlayer* player = Player();
    return player != nullptr && player->RequestKnockoutState();
}

bool CActorRef::RequestHoldState()
{
    CActionScriptPlayer* player = Player();
    return player != nullptr && player->RequestHoldState();
}

bool CActorRef::RequestHeldState()
{
    CActionScriptPlayer* player = Player();
    return player != nullptr && player->RequestHeldState();
}

bool CActorRef::RequestCarryState()
{
    CActionScriptPlayer* player = Player();
    return player != nullptr && player->RequestCarryState();
}

bool CActorRef::RequestCarriedState()
{
    CActionScriptPlayer* player = Player();
    return player != nullptr && player->RequestCarriedState();
}

// No motion controller counts as finished, so that code waiting for the end of a motion does not
// wait for ever on a character that has none. A looping motion does not count as finished until
// its loop is stopped.
bool CActorRef::IsMotionFinished() const
{
    const CMotionController* motion = m_components != nullptr ? m_components->GetMotionController() : nullptr;
    return motion == nullptr || (!motion->IsLooping() && motion->IsFinished());
}

// Stricter than IsMotionFinished: an action player must exist, no state may be waiting (a negative
// requested state means none) and the action must not be locked. Without a player the answer is
// false, although IsMotionFinished would then be able to say true.
bool CActorRef::IsActionFinished() const
{
    const CActionScriptPlayer* player = Player();
    return player != nullptr && IsMotionFinished() && player->GetRequestedState() < 0 && !player->IsActionLocked();
}

// The main part is the body model; components without one give false.
bool CActorRef::QueryMainPart() const { return m_components != nullptr && m_components->GetBodyModel() != nullptr; }

bool CActorRef::IsMotionAndEmotionDone() const
{
    const CMotionController* motion = m_components != nullptr ? m_components->GetMotionController() : nullptr;
    // The same condition as in IsMotionFinished, turned round: a loop or an unfinished motion ends
    // the test here, before the emotion is looked at.
    if (motion != nullptr && (motion->IsLooping() || !motion->IsFinished()))
        return false;
    const CEmotionPart* emotion = m_components != nullptr ? m_components->GetEmotion() : nullptr;
    // The emotion holds the result back only while it has not started and its transient row names
    // a motion. A negative motion id means there is nothing to wait for, and neither is there
    // without an emotion part.
    return emotion == nullptr || emotion->IsStarted() || emotion->GetTransientRow().GetMotionId() < 0;
}

// Since a looping motion never satisfies IsMotionFinished, this is the call that lets code waiting
// on it proceed. A motion that is not looping is left alone.
void CActorRef::StopMotionLoop()
{
    CMotionController* motion = m_components != nullptr ? m_components->GetMotionController() : nullptr;
    if (motion != nullptr && motion->IsLooping())
        motion->StopLooping();
}

int32_t CActorRef::GetMotionId() const
{
    const CMotionController* motion = m_components != nullptr ? m_components->GetMotionController() : nullptr;
    return motion != nullptr ? motion->GetMotionId() : 0;
}

float CActorRef::GetMotionFrame() const
{
    const CMotionController* motion = m_components != nullptr ? m_components->GetMotionController() : nullptr;
    return motion != nullptr ? motion->GetFrame() : 0.0f;
}

bool CActorRef::GetNodeMatrix(int32_t node, Matrix44* out) const
{
    const CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    return model != nullptr && model->GetDummyWorldMatrix(node, out) != 0;
}

bool CActorRef::GetNodePosition(int32_t node, Vector4* out) const
{
    // Works through GetNodeMatrix and writes to out only on success, so a caller can preload a
    // fallback position.
    Matrix44 matrix;
    if (!GetNodeMatrix(node, &matrix))
        return false;
    *out = Vector4{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f};
    // Row 3 of the matrix holds the translation; w is set to 1 to mark a point rather than a
    // direction.
    return true;
}

// Takes node 26 and raises it by the status's modelHeight. Unlike GetNodePosition it overwrites
// out with zeros on failure, so a value placed there beforehand is lost.
bool CActorRef::GetHeadPosition(Vector4* out) const
{
    if (!GetNodePosition(26, out)) {
        *out = Vector4{};
        return false;
    }
    // Without a status the node's own position is still returned as a success, just without the
    // added height.
    if (const CCharacterStatus* status = GetStatus())
        out->y += status->modelHeight;
    return true;
}

void CActorRef::StartMarkerEffect(int32_t marker)
{
    if (CMarkerEffectPart* part = m_components != nullptr ? m_components->GetMarkerEffects() : nullptr)
        part->Start(marker);
}

void CActorRef::StopMarkerEffect(int32_t marker)
{
    if (CMarkerEffectPart* part = m_components != nullptr ? m_components->GetMarkerEffects() : nullptr)
        part->Stop(marker);
}

void CActorRef::RefreshMarkerEffects()
{
    if (CMarkerEffectPart* part = m_components != nullptr ? m_components->GetMarkerEffects() : nullptr)
        part->Refresh();
}

void CActorRef::SetPositionAndHeading(const Matrix44& matrix)
{
    CCharacterStatus* status = GetStatus();
    if (status == nullptr)
        return;
    // Row 2 is the matrix's forward axis, and its x and z parts give the turn about the vertical.
    // A forward axis of (1, 0, 0) gives atan2(1, 0), a quarter turn of about 1.571; (0, 0, 1)
    // gives 0. Any pitch or roll in the matrix is dropped.
    float heading = std::atan2(matrix(2, 0), matrix(2, 2));
    constexpr float kPi = std::numbers::pi_v<float>;
    // The loops keep the stored heading within -pi to pi by whole turns, which do not change the
    // direction faced.
    while (heading > kPi)
        heading -= 2.0f * kPi;
    while (heading < -kPi)
        heading += 2.0f * kPi;
    SetPosition(Vector4{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f}, heading);
}

// Places a character in one go. Position and heading go into the status first, then the hit body
// and the sensors are brought along, because each of them holds a position of its own that would
// otherwise stay behind.
void CActorRef::SetPosition(const Vector4& position, float heading)
{
    CCharacterStatus* status = GetStatus();
    if (status == nullptr)
        return;
    status->position[0] = position.x;
    status->position[1] = position.y;
    status->position[2] = position.z;
    status->rotation[1] = heading;
    // A character that has a status but no components yet keeps the new position in its status,
    // and there is nothing else to move.
    if (m_components == nullptr)
        return;
    if (CHitBody* body = m_components->GetHitBody())
        body->SetPosition(Vector4{position.x, position.y, position.z, 1.0f});
    // The sensor spheres follow only a body that moves, and from the model's
    // last matrix: a character placed and then standing still (a respawn)
    // would keep them where it was, out of every swing's reach.
    if (CSensorPart* sensor = m_components->GetSensor()) {
        // The matrix must be composed before the sensor update, which places the spheres from it;
        // in the other order they would be put at the old spot. The zero step moves them without
        // letting time pass.
        m_components->ComposeWorldMatrix();
        sensor->UpdateAll(0.0f);
    }
}

void CActorRef::UpdateModelMatrix()
{
    if (m_components != nullptr)
        m_components->ComposeWorldMatrix();
}

void CActorRef::FaceAreaHeading()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CCharacterStatus* status = GetStatus();
    // Without an area heading the character keeps its present one, and its spawn heading is not
    // touched either.
    if (manager == nullptr || status == nullptr || !manager->HasAreaHeading())
        return;
    // Both fields receive the area heading, so the spawn heading agrees with the way the character
    // now faces. The matrix is composed afterwards to take up the turn.
    status->rotation[1] = status->spawnHeading = manager->GetAreaHeading();
    UpdateModelMatrix();
}

// The value returned is the radius of the hit body, or 0 without one.
float CActorRef::GetBodyHeight() const
{
    const CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    return body != nullptr ? body->radius : 0.0f;
}

void CActorRef::ClearHitBodyMask(uint32_t bits)
{
    const CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    // Only the given bits are removed and the rest of the mask stays: 0x0F with bits 0x05 cleared
    // leaves 0x0A. The mask is stored signed, so the work is done on unsigned values and cast
    // back.
    if (body != nullptr && body->GetPrimary() != nullptr)
        body->GetPrimary()->collideMask = int32_t(uint32_t(body->GetPrimary()->collideMask) & ~bits);
}

// Adds bits to the mask rather than replacing it, so it undoes ClearHitBodyMask when called with
// the same bits, provided they were set before. A body without a primary shape is skipped.
void CActorRef::SetHitBodyMask(uint32_t bits)
{
    const CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    if (body != nullptr && body->GetPrimary() != nullptr)
        body->GetPrimary()->collideMask = int32_t(uint32_t(body->GetPrimary()->collideMask) | bits);
}

// Without components neither a nor b is written, so callers should give them a value first.
void CActorRef::GetWorldBounds(Vector4* a, Vector4* b) const
{
    if (m_components != nullptr)
        m_components->GetBounds(a, b, GetStatus());
}

bool CActorRef::SelectModelVariant(int32_t index)
{
    CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    return model != nullptr && model->SelectPart(index) != 0;
}

// The colour goes to the body model as its diffuse colour; ModelBroadcastB sets the ambient one.
void CActorRef::ModelBroadcastA(uint32_t colour)
{
    if (CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr)
        model->SetDiffuseColour(colour);
}

void CActorRef::ModelBroadcastB(uint32_t colour)
{
    if (CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr)
        model->SetAmbientColour(colour);
}

// Collects the resources that make up the character's looks. Each out pointer may be null if the
// caller does not want that resource, and what the model does not supply comes back as null.
void CActorRef::GetModelPartIds(CChrModelBinder** binder, CModelResource** head, CModelResource** body,
                                CModelResource** model, CModelResource** attachment) const
{
    // The four resource pointers are cleared up front because the branches below may fill only
    // some of them or none. The binder has another type and is handled on its own.
    for (CModelResource** out : {head, body, model, attachment})
        if (out != nullptr)
            *out = nullptr;
    if (binder != nullptr)
        *binder = m_loader != nullptr ? m_loader->GetModel() : nullptr;
    const CGameModel* bodyModel = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    // Only a character model is built from separate resources. Another kind of model can fill just
    // the model pointer, so head, body and attachment stay null for it.
    if (const auto* character = dynamic_cast<const CCharacterModel*>(bodyModel))
        character->GetResources(head, body, model, attachment);
    else if (bodyModel != nullptr && model != nullptr)
        bodyModel->GetModelResource(model);
}

void CActorRef::RefreshModelVariant()
{
    const CCharacterStatus* status = GetStatus();
    auto* model = m_components != nullptr ? dynamic_cast<CCharacterModel*>(m_components->GetBodyModel()) : nullptr;
    // A negative characterId is tested before the cast to uint32_t, which would turn -1 into
    // 4294967295 and look up that row.
    if (status == nullptr || model == nullptr || status->characterId < 0)
        return;
    const CCharacterRow row(uint32_t(status->characterId));
    if (row.IsValid())
        model->SetFurPattern(row.GetValue32());
}

// Reads the ground attribute stored in the hit body, or -1 without a body. GetGroundKind returns
// the same value.
int32_t CActorRef::GetGroundAttribute() const
{
    const CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    return body != nullptr ? body->groundAttribute : -1;
}

void CActorRef::SetInteractionMark(uint8_t v)
{
    if (m_loader != nullptr)
        m_loader->interactionMark = v;
}

uint8_t CActorRef::GetInteractionMark() const { return m_loader != nullptr ? m_loader->interactionMark : 0; }

// Takes over a stamina value for a character whose status marks it as a network copy. Locally run
// and friendly characters are refused, so their own hit points are not overwritten from outside.
bool CActorRef::ApplyRemoteStamina(int32_t value)
{
    const CCharacterStatus* status = GetStatus();
    CReactionController* reactions = m_components != nullptr ? m_components->GetReactions() : nullptr;
    if (status == nullptr || reactions == nullptr || !status->HasFlags(kStatusNetworkCopy) ||
        status->HasFlags(kStatusFriendly))
        return false;
    return reactions->SetRemoteHitPoints(value);
}

// Passes a damage row to the reaction controller. True means that the hit was handed over, not
// that it had an effect; friendly characters are turned down before that.
bool CActorRef::React(const CDamageRowRef* ref, int32_t attacker, bool direct)
{
    const CCharacterStatus* status = GetStatus();
    CReactionController* reactions = m_components != nullptr ? m_components->GetReactions() : nullptr;
    if (status == nullptr || reactions == nullptr || status->HasFlags(kStatusFriendly))
        return false;
    const CCharacterManager* manager = CCharacterManager::Get();
    // An attacker of -1 stands for none. It must be caught before the cast, and the controller
    // then receives a null actor.
    CActor* by = manager != nullptr && attacker != -1 ? manager->Resolve(uint32_t(attacker)) : nullptr;
    reactions->React(ref, by, direct);
    return true;
}

// Gate for dropping an item: a combatant that is neither friendly nor disabled, with at least 1
// stamina, a combat row and drops left. UseCounterAction relies on each of the pointers tested
// here.
bool CActorRef::CanUseCounterAction() const
{
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(GetStatus());
    const CDropItemSource* source = m_components != nullptr ? m_components->GetDropSource() : nullptr;
    return common != nullptr && common->HasFlags(kStatusCombatant) &&
           !common->HasAnyFlag(kStatusFriendly | kStatusDisabled) && common->stamina >= 1 && common->GetCombatRow() &&
           source != nullptr && source->HasRemaining();
}

// Drops the item that belongs to an action id. It returns 0 when the character can't drop, its
// window is closed or no slot answers to the id; otherwise it returns what Drop gives back.
int32_t CActorRef::UseCounterAction(int32_t giver, int32_t id)
{
    if (!CanUseCounterAction())
        return 0;
    // The window is optional. A character without one is not limited by it, while one with a
    // closed window refuses. A forced id of 0 or more takes the place of the id passed in.
    if (const CActionWindowPart* window = m_components->GetActionWindow()) {
        if (!window->IsOpen())
            return 0;
        if (window->GetForcedId() >= 0)
            id = window->GetForcedId();
    }
    // The slot is looked up only after the forced id has been applied, since that decides which
    // drop is given. Slots count from 1, so -1 fails the test below.
    const int32_t k = FindDropTriggerSlot(id);
    if (k < 1)
        return 0;
    // CanUseCounterAction has already shown by dynamic_cast that the status has this type and is
    // not null, so a static_cast will do.
    const auto* common = static_cast<const CCharacterStatusCommon*>(GetStatus());
    Vector4 at{common->position[0], common->position[1], common->position[2], 1.0f};
    // The drop starts at the sensor centre if there is one. GetSensorCentre leaves its argument
    // alone on failure, so the character's position set above remains as the fallback and the
    // return value can be ignored.
    GetSensorCentre(&at);
    // Each slot takes 4 bytes of the combat row, with the drop value first: slot 1 is read at
    // offset 102, slot 3 at 98 + 12 = 110. The trigger id follows 2 bytes later.
    return m_components->GetDropSource()->Drop(giver, at, k, common->GetCombatRow().S16(98 + 4 * uint32_t(k)));
}

int32_t CActorRef::FindDropTriggerSlot(int32_t id) const
{
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(GetStatus());
    const CParamRowView row = common != nullptr ? common->GetCombatRow() : CParamRowView{};
    if (!row)
        return -1;
    // Trigger ids sit at offsets 104, 108, 112, 116 and 120 for slots 1 to 5. If two slots hold
    // the same id, the lower one wins. The comparison uses the low 16 bits, so an id of -1 matches
    // a stored 65535.
    for (int32_t k = 1; k <= 5; ++k)
        if (row.U16(98 + 4 * k + 2) == uint16_t(id))
            return k;
    return -1;
}

// These six lookups return null both without components and without the part, which lets the short
// methods below test once and forward. They look the part up afresh on each call and keep no
// pointer.
CHeldItemPart* CActorRef::Held() const { return m_components != nullptr ? m_components->GetHeldItem() : nullptr; }
CHoldablePart* CActorRef::Holdable() const { return m_components != nullptr ? m_components->GetHoldable() : nullptr; }
CCharacterLink* CActorRef::Link() const { return m_components != nullptr ? m_components->GetLink() : nullptr; }
CCarriedPart* CActorRef::Carried() const { return m_components != nullptr ? m_components->GetCarried() : nullptr; }
CEmotionPart* CActorRef::Emotion() const { return m_components != nullptr ? m_components->GetEmotion() : nullptr; }
CEventSlotsPart* CActorRef::Slots() const { return m_components != nullptr ? m_components->GetEventSlots() : nullptr; }

// The answer comes from the held-item part and not from the action number, so it follows the lift
// itself. The next method does the same with the character link.
bool CActorRef::IsActionState11To13() const { return Held() != nullptr && Held()->IsLifting(); }
bool CActorRef::IsActionState14To16() const { return Link() != nullptr && Link()->IsCarrying(); }

int32_t CActorRef::GetGroundKind() const
{
    const CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    return body != nullptr ? body->groundAttribute : -1;
}

void CActorRef::SetThrownMark(bool on)
{
    CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    if (body == nullptr)
        return;
    if (on)
        body->MarkThrown();
    else
        body->ClearThrown();
}

bool CActorRef::SetEmotion(int32_t id) { return Emotion() != nullptr && Emotion()->Play(id, -1); }
bool CActorRef::SetMood(int32_t id) { return Emotion() != nullptr && Emotion()->SetMood(id); }
void CActorRef::ResetEmotion()
{
    if (CEmotionPart* emotion = Emotion())
        emotion->Reset();
}
bool CActorRef::PlayVoice(int32_t kind) { return Emotion() != nullptr && Emotion()->PlayVoice(kind); }
int32_t CActorRef::GetEmotionId() const { return Emotion() != nullptr ? Emotion()->GetEmotionId() : -1; }
int32_t CActorRef::GetMoodId() const { return Emotion() != nullptr ? Emotion()->GetMoodId() : -1; }

// Runs in effect slot 3, while PlayGainFeedback uses slot 0, so the two effects are not started in
// the same slot.
void CActorRef::PlaySpawnEffect()
{
    constexpr int32_t kSpawnEffect = 54, kSpawnNode = 30, kSpawnSlot = 3;
    if (CEventSlotsPart* slots = Slots())
        slots->StartKeepEffect(kSpawnSlot, kSpawnEffect, kSpawnNode, true, true);
}

// Shows an effect and plays a sound for a combatant. The return value speaks for the sound alone:
// true means it got a handle, whether or not the effect was shown.
bool CActorRef::PlayGainFeedback()
{
    constexpr int32_t kGainEffect = 320, kGainNode = 21, kGainSlot = 0, kGainSound = 303, kGainVolume = 127;
    const CCharacterStatus* status = GetStatus();
    if (status == nullptr || !status->HasFlags(kStatusCombatant))
        return false;
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
    // The effect is started only for a character that is on stage, but the sound below is played
    // in either case, at the character's position.
    if (common != nullptr && (common->viewFlags & kViewFlagOnStage) != 0) {
        if (CEventSlotsPart* slots = Slots())
            slots->StartKeepEffect(kGainSlot, kGainEffect, kGainNode, false, false);
    }
    const Vector4 at{status->position[0], status->position[1], status->position[2], 1.0f};
    return PlaySe3d(kGainSound, kGainVolume, at, GetSceneSeRange()) != kSeNoHandle;
}

void CActorRef::StopLoopingSounds()
{
    if (CEventSlotsPart* slots = Slots())
        slots->StopLoopingSounds();
}

bool CActorRef::StartAttackArea(int32_t table, const AttackRequest& request)
{
    CEventSlotsPart* slots = Slots();
    return slots != nullptr && slots->StartExtraAttack(table, request);
}

// Starts an effect at a node, or at the model's own matrix when node is negative. A node the model
// can't find gives the empty handle, and nothing is spawned.
uint32_t CActorRef::SpawnEffect(int32_t effectId, int32_t node)
{
    CSfxManager* sfx = GetSfxManager();
    const CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    if (sfx == nullptr || model == nullptr)
        return kSfxHandleEmpty;
    Matrix44 at = model->GetWorldMatrix();
    if (node >= 0 && model->GetDummyWorldMatrix(node, &at) == 0)
        return kSfxHandleEmpty;
    const SfxHandle handle = sfx->SpawnAtMatrixFlagged(effectId, at);
    // Only an effect tied to a node is entered in the attachment list. DetachEffect finds the
    // entry again by node and handle, so the caller has to keep both.
    if (handle != kSfxHandleEmpty && node >= 0)
        if (CEffectAttachmentList* list = m_components->GetAttachmentList())
            list->Add(AttachmentEntry{node, kAttachedEffect, int32_t(handle)});
    return handle;
}

// Pass the node that SpawnEffect was given, or the list entry will not match. The entry is removed
// before the effect is stopped, so the list does not keep a handle to a stopped effect. The result
// reports only the stop.
bool CActorRef::DetachEffect(uint32_t handle, int32_t node)
{
    if (m_components != nullptr)
        if (CEffectAttachmentList* list = m_components->GetAttachmentList())
            list->Remove(node, int32_t(handle), kAttachedEffect);
    CSfxManager* sfx = GetSfxManager();
    return sfx != nullptr && sfx->Stop(handle);
}

bool CActorRef::LiftTarget(int32_t handle) { return Held() != nullptr && Held()->Lift(handle); }
void CActorRef::TakeLiftTarget(int32_t handle)
{
    if (CHeldItemPart* held = Held())
        held->Take(handle);
}
void CActorRef::GrabLiftTarget()
{
    if (CHeldItemPart* held = Held())
        held->Grab();
}
bool CActorRef::ReleaseLiftTarget() { return Held() != nullptr && Held()->Release(); }
int32_t CActorRef::GetLiftState() const { return Held() != nullptr ? Held()->GetTransferState() : 0; }
int32_t CActorRef::GetLiftTarget() const { return Held() != nullptr ? Held()->GetTarget() : -1; }
// From here the calls go to the holdable part, the side of a character that gets held; the lift
// calls above go to the held-item part, the side that does the holding.
void CActorRef::HoldableRequest()
{
    if (CHoldablePart* holdable = Holdable())
        holdable->Request();
}
void CActorRef::HoldableNotifyRelease()
{
    if (CHoldablePart* holdable = Holdable())
        holdable->NotifyRelease();
}
void CActorRef::HoldableLift()
{
    if (CHoldablePart* holdable = Holdable())
        holdable->Lift();
}
void CActorRef::HoldableDrop()
{
    if (CHoldablePart* holdable = Holdable())
        holdable->Release();
}
// State 1 is the requested one. A character without the part reports state -1 from
// GetHoldableState, so the two can't be confused.
bool CActorRef::IsHoldableRequested() const { return Holdable() != nullptr && Holdable()->GetState() == 1; }
bool CActorRef::IsHeld() const { return Holdable() != nullptr && Holdable()->IsHeld(); }
int32_t CActorRef::GetHoldableState() const { return Holdable() != nullptr ? Holdable()->GetState() : -1; }
int32_t CActorRef::GetHoldableEvent() const { return Holdable() != nullptr ? Holdable()->GetEvent() : 0; }
int32_t CActorRef::GetHeldItemHandle() const { return Held() != nullptr ? Held()->GetItemObject() : -1; }

// Goes in two steps: the held handle names an item object, and that object names the character
// inside it. Null comes back if either step finds nothing. The race code uses this to get from a
// pig to its rider.
CActorRef* CActorRef::GetHeldItemCharacter() const
{
    const CItemObjectManager* items = GetItemObjectManager();
    const CItemObject* object = items != nullptr ? items->Find(GetHeldItemHandle()) : nullptr;
    return object != nullptr ? FindCharacterRef(uint32_t(object->GetHeldHandle())) : nullptr;
}

// Lands the character whether it was held as an item or carried by another character; both parts
// are told, as either may be present. In multiplayer nothing happens at all.
void CActorRef::ReleaseHoldAndCarry()
{
    if (IsMultiplayerActive())
        return;
    if (CHoldablePart* holdable = Holdable())
        holdable->Land();
    if (CCarriedPart* carried = Carried())
        carried->Land();
}

bool CActorRef::PickUpCharacter(int32_t handle) { return Link() != nullptr && Link()->PickUp(handle); }
void CActorRef::TakeCharacter(int32_t handle)
{
    if (CCharacterLink* link = Link())
        link->Take(handle);
}
void CActorRef::GrabCharacter()
{
    if (CCharacterLink* link = Link())
        link->Grab();
}
bool CActorRef::PutDownCharacter() { return Link() != nullptr && Link()->Release(); }
int32_t CActorRef::GetLinkState() const { return Link() != nullptr ? Link()->GetTransferState() : 0; }
int32_t CActorRef::GetLinkTarget() const { return Link() != nullptr ? Link()->GetTarget() : -1; }
// This is the item object of the link, not the character being carried; GetLinkTarget gives the
// target. Both report -1 without a link.
int32_t CActorRef::GetLinkHandle() const { return Link() != nullptr ? Link()->GetItemObject() : -1; }
bool CActorRef::IsLinkTaking() const { return Link() != nullptr && Link()->IsTaking(); }
bool CActorRef::IsLinkReleasing() const { return Link() != nullptr && Link()->IsReleasing(); }
bool CActorRef::CanSeeForPickUp(const Vector4& position) const
{
    return Link() != nullptr && Link()->CanSeeTarget(position);
}
bool CActorRef::CanPutDownAhead() const { return Link() != nullptr && Link()->CanPutDownAhead(); }
void CActorRef::BeginCarriedBy(int32_t carrier)
{
    if (CCarriedPart* carried = Carried())
        carried->BeginCarriedBy(carrier);
}
void CActorRef::ResetCarried()
{
    if (CCarriedPart* carried = Carried())
        carried->ResetCarried();
}
void CActorRef::BeginCarried()
{
    if (CCarriedPart* carried = Carried())
        carried->BeginCarried();
}
void CActorRef::EndCarried()
{
    if (CCarriedPart* carried = Carried())
        carried->EndCarried();
}
bool CActorRef::IsCarried() const { return Carried() != nullptr && Carried()->IsCarried(); }
bool CActorRef::IsCarriedGrabbed() const { return Carried() != nullptr && Carried()->IsGrabbed(); }
bool CActorRef::IsCarriedSettling() const { return Carried() != nullptr && Carried()->IsSettling(); }
int32_t CActorRef::GetCarriedState() const { return Carried() != nullptr ? Carried()->GetState() : -1; }
int32_t CActorRef::GetCarriedEvent() const { return Carried() != nullptr ? Carried()->GetEvent() : 0; }

namespace {

// Entry check for most racer queries below: null for a missing status and for a character that is
// neither pig nor rider. Callers therefore test only the result.
const CRacerResource* PigOrRider(const CCharacterStatus* status)
{
    if (status == nullptr || !status->HasAnyFlag(kStatusPig | kStatusRider))
        return nullptr;
    return GetRacerResource(status);
}

bool KindIn(int32_t kind, std::initializer_list<int32_t> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The running action ids are 201 to 204 plus 211. The wider state sets below write the range out
// and add ids of their own.
bool RunKind(int32_t kind) { return (kind >= 201 && kind <= 204) || kind == 211; }

}  // namespace

// Needs both the item reported by HasItemAForView and a running action. IsRacerWithAnyItemRunState
// asks the same for any non-zero itemType.
bool CActorRef::IsRacerWithItemFiveState() const
{
    const CRacerResource* racer = PigOrRider(GetStatus());
    return racer != nullptr && racer->HasItemAForView() && RunKind(GetActionStateId());
}

bool CActorRef::IsRacerFinishState() const
{
    const int32_t kind = GetActionStateId();
    // 220 is left out on purpose of the range: it belongs to the bumpable and free-running sets
    // instead.
    return PigOrRider(GetStatus()) != nullptr && (kind == 218 || kind == 219 || (kind >= 221 && kind <= 226));
}

// A rider counts as dashing whatever its action. Any other racer must be in action 221 or 222 and
// play one of the motions 4930 to 4933.
bool CActorRef::IsRacerDashing() const
{
    const CCharacterStatus* status = GetStatus();
    if (status == nullptr || !status->IsRacer())
        return false;
    if (status->HasFlags(kStatusRider))
        return true;
    const int32_t kind = GetActionStateId();
    const int32_t motion = GetMotionId();
    return (kind == 221 || kind == 222) && motion >= 4930 && motion <= 4933;
}

// Looks at action and motion only, with no check that the character is a racer, and accepts four
// more motions. In action 221 with motion 4935 this is true, while IsRacerDashing is false unless
// the character is a rider.
bool CActorRef::IsRacerDashMotion() const
{
    const int32_t kind = GetActionStateId();
    const int32_t motion = GetMotionId();
    return (kind == 221 || kind == 222) && motion >= 4930 && motion <= 4937;
}

bool CActorRef::GetRacerWordBit0() const
{
    const CRacerResource* racer = PigOrRider(GetStatus());
    return racer != nullptr && racer->HasRaceFlag(kRaceFlagBit1);
}

bool CActorRef::IsRacerWithAnyItemRunState() const
{
    const CRacerResource* racer = PigOrRider(GetStatus());
    return racer != nullptr && racer->itemType != 0 && RunKind(GetActionStateId());
}

// Says whether a pig or rider may act now. Action 218 blocks it outright; motion 4800 blocks it in
// its middle part, and other motions do not block.
bool CActorRef::IsRacerAbleToAct() const
{
    if (PigOrRider(GetStatus()) == nullptr || GetActionStateId() == 218)
        return false;
    if (GetMotionId() != 4800)
        return true;
    const CMotionController* motion = m_components != nullptr ? m_components->GetMotionController() : nullptr;
    // The blocked stretch ends 4 frames before the motion does. With 30 frames last is 26, so
    // frames 4 to 26 block while 3 and 27 do not. With 6 frames last is 2, below the start at 4,
    // so nothing is blocked. The clamp keeps last from going negative.
    const float last = motion != nullptr ? std::max(float(motion->GetFrameCount()) - 4.0f, 0.0f) : 0.0f;
    const float frame = GetMotionFrame();
    return !(frame >= 4.0f && frame <= last);
}

// The widest of these sets: it holds all the ids of IsRacerHittable and adds 208, 210 and 220.
// RaceMarkBump depends on it.
bool CActorRef::IsRacerBumpable() const
{
    const int32_t kind = GetActionStateId();
    return PigOrRider(GetStatus()) != nullptr &&
           ((kind >= 201 && kind <= 204) || (kind >= 208 && kind <= 211) || KindIn(kind, {213, 215, 217, 220}));
}

// Decides in RaceHandleTouch whether this racer takes part in a touch. An id added here should be
// weighed against IsRacerBumpable, which so far contains the whole set.
bool CActorRef::IsRacerHittable() const
{
    const int32_t kind = GetActionStateId();
    return PigOrRider(GetStatus()) != nullptr &&
           ((kind >= 201 && kind <= 204) || KindIn(kind, {209, 211, 213, 215, 217}));
}

// Equal to IsRacerStateSetB except for one id: this set has 210 where the other has 208.
bool CActorRef::IsRacerStateSetA() const
{
    const int32_t kind = GetActionStateId();
    return PigOrRider(GetStatus()) != nullptr && ((kind >= 201 && kind <= 204) || KindIn(kind, {210, 211, 213, 217}));
}

bool CActorRef::IsRacerStateSetB() const
{
    const int32_t kind = GetActionStateId();
    return PigOrRider(GetStatus()) != nullptr && ((kind >= 201 && kind <= 204) || KindIn(kind, {208, 211, 213, 217}));
}

bool CActorRef::IsRacerFreeRunning() const
{
    const CRacerResource* racer = PigOrRider(GetStatus());
    const int32_t kind = GetActionStateId();
    // Besides the action id, furtherB must be exactly 0, so any remaining amount in it rules the
    // racer out.
    return racer != nullptr && racer->furtherB == 0.0f &&
           ((kind >= 201 && kind <= 204) || KindIn(kind, {211, 213, 217, 220}));
}

// Marks a pig, and then its rider, as bumped by a hit area. Riders are not handled directly,
// network copies are left alone, and an area without a valid damage row does nothing.
void CActorRef::RaceMarkBump(const CHitArea& area)
{
    CRacerResource* racer = GetRacerResource(GetStatus());
    if (racer == nullptr || !racer->HasFlags(kStatusPig) || racer->HasFlags(kStatusNetworkCopy) || !IsRacerBumpable() ||
        !area.damage.row.IsValid())
        return;
    // A false result ends the method, so the rider is marked only along with its pig.
    if (!racer->SetFlag10(true))
        return;
    CActorRef* rider = GetHeldItemCharacter();
    CRacerResource* riderRecord = rider != nullptr ? GetRacerResource(rider->GetStatus()) : nullptr;
    if (riderRecord != nullptr && riderRecord->HasFlags(kStatusRider))
        riderRecord->SetFlag10(true);
}

// Handles a touch between two pigs, seen from the one this object stands for. Its own side is
// dealt with first, then the other pig's, and each side includes the rider if there is one.
void CActorRef::RaceHandleTouch(CActor* owner, const RaceContact& contact)
{
    CRacerResource* racer = GetRacerResource(GetStatus());
    CActorRef* ownerRef = owner != nullptr ? owner->GetRef() : nullptr;
    CRacerResource* ownerRecord = ownerRef != nullptr ? GetRacerResource(ownerRef->GetStatus()) : nullptr;
    if (racer == nullptr || !racer->HasFlags(kStatusPig) || racer->HasFlags(kStatusNetworkCopy) || !IsRacerHittable() ||
        ownerRecord == nullptr || !ownerRecord->HasFlags(kStatusPig))
        return;
    // When the racer does not accept the contact, neither rider nor the other pig hears of it.
    if (!racer->OnContact(owner, contact))
        return;
    // A pig's rider is the character it holds, but only if that character's record carries the
    // rider flag; anything else held gives null.
    auto riderOf = [](CActorRef* pig) -> CRacerResource* {
        CActorRef* rider = pig->GetHeldItemCharacter();
        CRacerResource* record = rider != nullptr ? GetRacerResource(rider->GetStatus()) : nullptr;
        return record != nullptr && record->HasFlags(kStatusRider) ? record : nullptr;
    };
    if (CRacerResource* rider = riderOf(this))
        rider->OnContact(owner, contact);
    // A pig run by another machine is not changed here: its player is sent the touch, and the
    // return keeps the flags below from being set on this machine's copy.
    if (IsMultiplayerActive() && ownerRecord->IsRemote()) {
        GetRacerServices().SendTouch(ownerRecord->GetPlayerNumber());
        return;
    }
    // The other pig is run locally, so it and its rider are flagged directly.
    ownerRecord->SetFlag100(true);
    if (CRacerResource* rider = riderOf(ownerRef))
        rider->SetFlag100(true);
}

CCharacterController* CActorRef::GetKindData() const { return m_holder != nullptr ? m_holder->Get() : nullptr; }

void CActorRef::SetKindFlagA()
{
    if (CCharacterController* c = GetKindData())
        c->SetRequestA();
}

bool CActorRef::IsKindFlagA() const
{
    const CCharacterController* c = GetKindData();
    return c != nullptr && c->GetRequestA();
}

void CActorRef::SetKindFlagB()
{
    if (CCharacterController* c = GetKindData())
        c->SetRequestB();
}

bool CActorRef::IsKindFlagB() const
{
    const CCharacterController* c = GetKindData();
    return c != nullptr && c->GetRequestB();
}

void CActorRef::SetKindValue(int32_t v)
{
    if (CCharacterController* c = GetKindData())
        c->SetTarget(v);
}

bool CActorRef::HasKindValue() const
{
    const CCharacterController* c = GetKindData();
    return c != nullptr && c->HasTarget();
}

// The two values have different defaults without components, 0 here and -1 for the next one, so
// they can't share one test for a missing value.
int32_t CActorRef::GetFrameEventValueA() const { return m_components != nullptr ? m_components->frameEventValueA : 0; }
int32_t CActorRef::GetFrameEventValueB() const { return m_components != nullptr ? m_components->frameEventValueB : -1; }

// The sign of the other form is the costume bit, which lives in flags2 and not in the flags word
// that HasFlags is used for.
bool CActorRef::IsInAlternateForm() const
{
    const CCharacterStatus* status = GetStatus();
    return status != nullptr && (status->flags2 & kStatus2Costume) != 0;
}

int32_t CActorRef::GetLevelCounterLevel() const
{
    const CLevelCounterPart* counter = m_components != nullptr ? m_components->GetLevelCounter() : nullptr;
    return counter != nullptr ? counter->GetLevel() : 0;
}

void CActorRef::SetFadeRequest(bool fadeOut, bool settled)
{
    if (CFadePart* fade = m_components != nullptr ? m_components->GetFadePart() : nullptr)
        fade->SetRequest(fadeOut, settled);
}

void CActorRef::SetFadeHold(bool hold)
{
    if (CFadePart* fade = m_components != nullptr ? m_components->GetFadePart() : nullptr)
        fade->SetHold(hold);
}

void CActorRef::SetActionWindowRestricted(bool on)
{
    if (CActionWindowPart* window = m_components != nullptr ? m_components->GetActionWindow() : nullptr)
        window->SetRestricted(on);
}

// UseCounterAction puts this id in place of its caller's when it is 0 or more. A negative id
// therefore lets the caller's choice through again.
void CActorRef::SetActionWindowForcedId(int16_t id)
{
    if (CActionWindowPart* window = m_components != nullptr ? m_components->GetActionWindow() : nullptr)
        window->SetForcedId(id);
}

int32_t CActorRef::GetFrameEventBits() const
{
    const CFrameEventBitsPart* bits = m_components != nullptr ? m_components->GetFrameEventBits() : nullptr;
    return bits != nullptr ? int32_t(bits->bits) : 0;
}

// Prefers the centre of the first sensor sphere and falls back to pointA of the hit body's primary
// shape. When neither exists it returns false and leaves out unchanged, which UseCounterAction
// counts on.
bool CActorRef::GetSensorCentre(Vector4* out) const
{
    const CSensorPart* sensor = m_components != nullptr ? m_components->GetSensor() : nullptr;
    if (sensor != nullptr && sensor->GetCount() > 0) {
        sensor->GetCentre(0, out);
        return true;
    }
    const CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    if (body == nullptr || body->GetPrimary() == nullptr)
        return false;
    *out = body->GetPrimary()->pointA;
    return true;
}

// Racers are left out here; a hit area reaches them through RaceMarkBump instead.
void CActorRef::ReactToHit(const CHitArea& area)
{
    const CCharacterStatus* status = GetStatus();
    CReactionController* reactions = m_components != nullptr ? m_components->GetReactions() : nullptr;
    if (status != nullptr && !status->IsRacer() && reactions != nullptr)
        reactions->ReactToHit(&area);
}

void CActorRef::RecordHitKey(int32_t areaHandle)
{
    const CCharacterStatus* status = GetStatus();
    if (status == nullptr || status->IsRacer() || status->HasFlags(kStatusNetworkCopy | kStatusFriendly))
        return;
    if (CEventSlotsPart* slots = Slots())
        slots->MarkHit(areaHandle);
}

void CActorRef::IncrementCompanionCounter(int32_t index)
{
    if (CHitCounters* counters = m_components != nullptr ? m_components->GetHitCounters() : nullptr)
        counters->Increment(index);
}

void CActorRef::ClearCompanionCounter(int32_t index)
{
    if (CHitCounters* counters = m_components != nullptr ? m_components->GetHitCounters() : nullptr)
        counters->Clear(index);
}

// Without counters the result is 0, the same as for a counter that has not been raised.
int32_t CActorRef::GetCompanionCounter(int32_t index) const
{
    const CHitCounters* counters = m_components != nullptr ? m_components->GetHitCounters() : nullptr;
    return counters != nullptr ? counters->Get(index) : 0;
}

// Like the two queries after it, this answers false for a character without a cue, so false does
// not prove that a cue exists.
bool CActorRef::IsCueActive() const
{
    const CCuePart* cue = m_components != nullptr ? m_components->GetCue() : nullptr;
    return cue != nullptr && cue->active != 0;
}

bool CActorRef::IsCueMuted() const
{
    const CCuePart* cue = m_components != nullptr ? m_components->GetCue() : nullptr;
    return cue != nullptr && cue->muted != 0;
}

bool CActorRef::IsCueEffectStarted() const
{
    const CCuePart* cue = m_components != nullptr ? m_components->GetCue() : nullptr;
    return cue != nullptr && cue->effectStarted != 0;
}

// Muting and silencing are separate fields. Clearing one leaves the other as it was, and
// IsCueMuted reports only this one.
void CActorRef::SetCueMuted(bool on)
{
    if (CCuePart* cue = m_components != nullptr ? m_components->GetCue() : nullptr)
        cue->muted = on ? 1 : 0;
}

void CActorRef::SetCueSilenced(bool on)
{
    if (CCuePart* cue = m_components != nullptr ? m_components->GetCue() : nullptr)
        cue->silenced = on ? 1 : 0;
}

void CActorRef::StartCueEffect()
{
    if (CCuePart* cue = m_components != nullptr ? m_components->GetCue() : nullptr)
        cue->StartEffect();
}
