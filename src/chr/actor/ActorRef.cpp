#include "chr/actor/ActorRef.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "graphics/GameModel.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/actor/MarkerEffectPart.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "graphics/MotionController.h"
#include "world/HitBody.h"

#include <cmath>
#include <numbers>

CCharacterStatus* CActorRef::GetStatus() const { return m_loader != nullptr ? m_loader->GetStatus() : nullptr; }

CActionScriptPlayer* CActorRef::Player() const
{
    return m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
}

int32_t CActorRef::ViewFlags() const
{
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(GetStatus());
    return common != nullptr ? common->viewFlags : 0;
}

void CActorRef::SetActive(bool on)
{
    if (m_components != nullptr)
        m_components->SetActive(on, m_loader);
    else if (m_loader != nullptr)
        m_loader->flags = uint8_t(on ? m_loader->flags | kLoaderActive : m_loader->flags & ~kLoaderActive);
}

bool CActorRef::IsActive() const { return m_loader != nullptr && (m_loader->flags & kLoaderActive) != 0; }
bool CActorRef::TestLoaderFlag4() const { return m_loader != nullptr && (m_loader->flags & kLoaderNotTarget) != 0; }

bool CActorRef::IsCombatantBelowGround() const
{
    const CCharacterStatus* status = GetStatus();
    return status != nullptr && status->HasFlags(kStatusCombatant) && status->position[1] <= 0.0f;
}

bool CActorRef::ShouldUpdateThisFrame(uint32_t frame, uint32_t index) const
{
    const CCharacterStatus* status = GetStatus();
    const uint8_t updateClass = status != nullptr ? status->updateClass : 0;
    if (updateClass == 1)
        return (frame & 1u) != (index & 1u);
    return updateClass != 3;
}

float CActorRef::ScaleUpdateStep(float dt) const
{
    const CCharacterStatus* status = GetStatus();
    return status != nullptr && status->updateClass == 1 ? dt * 2.0f : dt;
}

bool CActorRef::Revive()
{
    // Needs the gauge set and the drop item source, which no character has yet.
    return false;
}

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

int32_t CActorRef::GetActionMode() const
{
    const CActionScriptPlayer* player = Player();
    return player != nullptr ? player->GetActionMode() : 255;
}

void CActorRef::SetRequestedState(int32_t id)
{
    if (CActionScriptPlayer* player = Player())
        player->SetRequestedState(id);
}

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

bool CActorRef::IsMotionFinished() const
{
    const CMotionController* motion = m_components != nullptr ? m_components->GetMotionController() : nullptr;
    return motion == nullptr || (!motion->IsLooping() && motion->IsFinished());
}

bool CActorRef::IsMotionAndEmotionDone() const
{
    // Without the emotion part there is no transient emotion to wait for.
    return IsMotionFinished();
}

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
    Matrix44 matrix;
    if (!GetNodeMatrix(node, &matrix))
        return false;
    *out = Vector4{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f};
    return true;
}

bool CActorRef::GetHeadPosition(Vector4* out) const
{
    if (!GetNodePosition(26, out)) {
        *out = Vector4{};
        return false;
    }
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
    float heading = std::atan2(matrix(2, 0), matrix(2, 2));
    constexpr float kPi = std::numbers::pi_v<float>;
    while (heading > kPi)
        heading -= 2.0f * kPi;
    while (heading < -kPi)
        heading += 2.0f * kPi;
    SetPosition(Vector4{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f}, heading);
}

void CActorRef::SetPosition(const Vector4& position, float heading)
{
    CCharacterStatus* status = GetStatus();
    if (status == nullptr)
        return;
    status->position[0] = position.x;
    status->position[1] = position.y;
    status->position[2] = position.z;
    status->rotation[1] = heading;
    if (CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr)
        body->SetPosition(Vector4{position.x, position.y, position.z, 1.0f});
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
    if (manager == nullptr || status == nullptr || !manager->HasAreaHeading())
        return;
    status->rotation[1] = status->spawnHeading = manager->GetAreaHeading();
    UpdateModelMatrix();
}

float CActorRef::GetBodyHeight() const
{
    const CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    return body != nullptr ? body->radius : 0.0f;
}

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

bool CActorRef::ApplyRemoteStamina(int32_t)
{
    // Through the reaction controller, which no character has yet.
    return false;
}

int32_t CActorRef::FindDropTriggerSlot(int32_t id) const
{
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(GetStatus());
    const CParamRowView row = common != nullptr ? common->GetCombatRow() : CParamRowView{};
    if (!row)
        return -1;
    for (int32_t k = 1; k <= 5; ++k)
        if (row.U16(98 + 4 * k + 2) == uint16_t(id))
            return k;
    return -1;
}

// Both answer through the link part (slot 15), which no character has yet.
bool CActorRef::IsLinkTaking() const { return false; }
bool CActorRef::IsLinkReleasing() const { return false; }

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

int32_t CActorRef::GetFrameEventValueA() const { return m_components != nullptr ? m_components->frameEventValueA : 0; }
int32_t CActorRef::GetFrameEventValueB() const { return m_components != nullptr ? m_components->frameEventValueB : -1; }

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

void CActorRef::SetActionWindowForcedId(int16_t id)
{
    if (CActionWindowPart* window = m_components != nullptr ? m_components->GetActionWindow() : nullptr)
        window->SetForcedId(id);
}
