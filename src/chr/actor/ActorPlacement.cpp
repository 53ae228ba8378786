// How the container keeps a character's body in the world: the hit body's
// follow under gravity, the layer of the ground it stands on, the flat
// shadow, the active bit, the stage edge and the three ways of drawing.

#include "chr/actor/ActorComponents.h"
#include "chr/combat/TimerParts.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/parts/CarriedPart.h"
#include "chr/parts/EventSlotsPart.h"
#include "chr/parts/HoldablePart.h"
#include "chr/parts/SensorPart.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/FlverModel.h"
#include "graphics/GameModel.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ModelDrawData.h"
#include "graphics/MotionController.h"
#include "graphics/RenderManager.h"
#include "graphics/GroundModel.h"
#include "resource/CharacterRow.h"
#include "world/HitBody.h"
#include "world/HitShape.h"
#include "world/MapObject.h"
#include "world/MapPartObject.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Acceleration along y only; FollowHitBody passes it as a vector with x and z at 0.
constexpr float kGravity = -9.8f;
// Fallback for both axes of the shadow, used when no parameter row supplies a scale.
constexpr float kDefaultShadowScale = 0.5f;
// Ground kinds are the top byte of a hit body's ground handle; GroundLayers picks the manager to
// ask by them.
constexpr uint8_t kGroundKindMapObject = 1;
constexpr uint8_t kGroundKindMapPart = 3;
// View flag words the quest field's stage camera writes.
constexpr int32_t kViewOnStage = kViewFlagOnStage;
constexpr int32_t kViewShown = 0x40000;
// Any one of these bits is enough for a non-friendly character to be drawn; a friendly one needs
// the on-stage bit itself.
constexpr int32_t kViewDrawMask = 0x2000000 | 0x100000 | kViewOnStage;
// The hit shapes of an ordinary villager, thrown and standing.
constexpr int32_t kThrownShapeKind = 12;
constexpr int32_t kThrownShapeMask = 0x1C62;
constexpr int32_t kStandingShapeKind = 1;
constexpr int32_t kStandingShapeMask = 0x1463;

// Lives in the flags of the hit body's primary shape. Draw clears it first, and the drawing for
// the kind may set it again.
constexpr uint32_t kShapeOnScreen = 0x80;

// Brings an angle into -pi to pi by whole turns; both ends stay as they are. 4.0 becomes 4.0 -
// 6.283 = -2.283. Each pass removes one turn, so it suits angles at most a few turns out.
float WrapAngle(float angle)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle < -kPi)
        angle += 2.0f * kPi;
    return angle;
}

// The draw-layer mask and value of the object a hit body stands on; false
// when the handle resolves to nothing.
bool GroundLayers(int32_t handle, int32_t* mask, int32_t* value)
{
    // The top byte is the kind, and for a map part the low 16 bits are the index: 0x03000012 is
    // kind 3, index 0x12.
    const uint8_t kind = uint8_t(uint32_t(handle) >> 24);
    if (kind == kGroundKindMapPart && g_mapPartObjectManager != nullptr) {
        // The index alone could reach a part with another handle, so the whole handle is compared
        // before the part is used. On a false return neither output has been written.
        const CMapPartObject* part = g_mapPartObjectManager->GetAt(int32_t(uint32_t(handle) & 0xFFFF));
        if (part == nullptr || part->GetHandle() != uint32_t(handle))
            return false;
        *mask = *value = part->GetLayerValue();
        return true;
    }
    if (kind == kGroundKindMapObject && g_objectManager != nullptr) {
        const CMapObject* object = g_objectManager->Find(uint32_t(handle));
        if (object == nullptr)
            return false;
        *mask = *value = object->GetLayerMask();
        return true;
    }
    return false;
}

}  // namespace

// The status position is the wish and the hit body's answer replaces it, so the record holds where
// the body could really go. When Update declines, the position stays and the sensors are not
// updated either.
void CActorComponents::FollowHitBody(float dt)
{
    CCharacterStatus* status = GetStatus();
    if (m_hitBody == nullptr || status == nullptr)
        return;
    const Vector4 wanted{status->position[0], status->position[1], status->position[2], 1.0f};
    Vector4 resolved = wanted;
    if (!m_hitBody->Update(wanted, Vector4{0.0f, kGravity, 0.0f, 0.0f}, &resolved, dt))
        return;
    status->position[0] = resolved.x;
    status->position[1] = resolved.y;
    status->position[2] = resolved.z;
    // Sensors come after the write-back, so the status position is already this frame's when they
    // update.
    if (m_sensor != nullptr)
        m_sensor->UpdateAll(dt);
}

void CActorComponents::Land()
{
    // Only parts in the settling state react; one that is still held or carried is left alone even
    // if its body stands.
    if (m_hitBody == nullptr || !m_hitBody->IsOffsetZZero())
        return;
    if (m_holdable != nullptr && m_holdable->GetState() == CHoldablePart::kSettling)
        m_holdable->Land();
    if (m_carried != nullptr && m_carried->GetState() == CCarriedPart::kSettling)
        m_carried->Land();
}

void CActorComponents::FollowGroundLayer()
{
    const CCharacterStatus* status = GetStatus();
    if (m_hitBody == nullptr || m_bodyModel == nullptr || status == nullptr)
        return;
    // With no resolvable ground, as in mid-air, the early return keeps the model on the layer it
    // last had.
    int32_t mask = 0, value = 0;
    if (!GroundLayers(m_hitBody->touchedId, &mask, &value))
        return;
    m_bodyModel->SetLayerMask(mask);
    // The local player's ground also sets the layer for the whole view. DrawGeneric tests other
    // characters' model masks against it, so they vanish when they stand on ground that shares no
    // bit with the player's.
    if (status->HasFlags(kStatusLocalPlayer))
        g_graphicsSystem.SetDrawLayerMask(value);
}

void CActorComponents::FollowShadow()
{
    const CCharacterStatus* status = GetStatus();
    if (m_shadow == nullptr || status == nullptr)
        return;
    // Three sources: a non-friendly combatant reads x and z separately from its combat row, others
    // read one value for both from the status row, and whoever lacks the row keeps 0.5. A
    // non-friendly combatant without a combat row does not fall back to the status row.
    float xScale = kDefaultShadowScale, zScale = kDefaultShadowScale;
    const bool combatant = status->HasFlags(kStatusCombatant);
    if (combatant && !status->HasFlags(kStatusFriendly)) {
        const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
        const CParamRowView combat = common != nullptr ? common->GetCombatRow() : CParamRowView{};
        if (combat) {
            xScale = combat.Read<float>(24, xScale);
            zScale = combat.Read<float>(28, zScale);
        }
    } else if (status->row) {
        xScale = zScale = status->row.Read<float>(124, kDefaultShadowScale);
    }
    // A combatant's shadow stays at height 0 while it is in the air; at y = 2.5 another
    // character's shadow is placed at 2.5.
    const float y = combatant ? 0.0f : status->position[1];
    m_shadow->Place(Vector4{status->position[0], y, status->position[2], 1.0f}, xScale, zScale);
}

bool CActorComponents::IsMotionPlaying() const
{
    // A looping motion counts as playing whatever IsFinished says.
    return m_motion != nullptr && (m_motion->IsLooping() || !m_motion->IsFinished());
}

// a is the high corner and b the low one. Both are read as well as written: without mesh data the
// caller's values go into the calculation, so they must be filled in beforehand.
void CActorComponents::GetBounds(Vector4* a, Vector4* b, const CCharacterStatus* status) const
{
    if (a == nullptr || b == nullptr || status == nullptr)
        return;
    // The model file's own box, in model space (the bones' boxes come under
    // the world matrix, which already holds the position added below); a
    // model without meshes keeps the caller's corners.
    const CFlverModel* model = m_bodyModel != nullptr ? m_bodyModel->GetModel() : nullptr;
    const CModelDrawData* data = model != nullptr ? model->GetDrawData() : nullptr;
    if (data != nullptr && data->GetMeshCount() != 0)
        data->GetBox(b, a);
    const float s = status->uniformScale;
    // The smallest low and the largest high coordinate serve all three axes. Low (-1, 0, -2) and
    // high (1, 3, 2) at scale 2 give -4 and 6.
    const float lowB = std::min({b->x, b->y, b->z}) * s;
    const float highA = std::max({a->x, a->y, a->z}) * s;
    *b = Vector4{lowB, lowB, lowB, 1.0f};
    *a = Vector4{highA, highA, highA, 1.0f};
    if (status->rotation[1] <= 0.0f) {
        // The low x is saved because the next line overwrites it and a->z still needs it.
        const float bx = b->x;
        b->x = -a->z;
        a->z = -bx;
    }
    // Translation comes last, since scaling or turning afterwards would move the position too.
    for (Vector4* corner : {a, b}) {
        corner->x += status->position[0];
        corner->y += status->position[1];
        corner->z += status->position[2];
    }
}

int32_t CActorComponents::SetActive(bool active, CCharacterLoaderBase* loader)
{
    // Comparing with the current bit makes a repeated call harmless: the parts are not suspended
    // or restored twice, and the delayed spawn is not armed again.
    if (loader == nullptr || ((loader->flags & kLoaderActive) != 0) == active)
        return 0;
    loader->flags = uint8_t(active ? loader->flags | kLoaderActive : loader->flags & ~kLoaderActive);
    if (!active) {
        if (m_hitBody != nullptr)
            m_hitBody->SetCollisionDisabled(true);
        if (m_sensor != nullptr)
            m_sensor->SetDisabledAll(true);
        if (m_eventSlots != nullptr)
            m_eventSlots->SuspendAll();
        // The delayed spawn is armed only for a character that goes out with no stamina or
        // disabled; one merely switched off with stamina left does not trigger it.
        const CCharacterStatus* status = GetStatus();
        if (m_delayedSpawn != nullptr && status != nullptr &&
            (status->stamina < 1 || status->HasFlags(kStatusDisabled)))
            m_delayedSpawn->Arm();
        return 1;
    }
    if (m_player != nullptr)
        m_player->SetFirstEntry();
    if (m_hitBody != nullptr)
        m_hitBody->SetCollisionDisabled(false);
    if (m_sensor != nullptr)
        m_sensor->SetDisabledAll(false);
    if (m_eventSlots != nullptr)
        m_eventSlots->RestoreKeepEffects();
    return 1;
}

void CActorComponents::LeaveStage(CCharacterLoaderBase* loader)
{
    // Stamina must be 0 before Deactivate, because SetActive reads it to decide whether to arm the
    // delayed spawn.
    if (CCharacterStatus* status = GetStatus())
        status->stamina = 0;
    Deactivate(loader);
}

void CActorComponents::EnterFromStageEdge(CCharacterLoaderBase* loader, float stageEdgeX)
{
    // The result is ignored on purpose of the steps below: a character that was already active is
    // still moved to the edge.
    SetActive(true, loader);
    CCharacterStatus* status = GetStatus();
    if (status == nullptr)
        return;
    // -pi/2 is already in range and passes through unchanged. Being negative, this heading also
    // selects the turned box in GetBounds.
    status->rotation[1] = WrapAngle(-std::numbers::pi_v<float> / 2.0f);
    status->position[0] = stageEdgeX + status->stageEdgeOffset;
    status->position[1] = 0.0f;
    // The body gets the same point as the record, so the two agree before the next FollowHitBody.
    // The depth, z, is kept.
    if (m_hitBody != nullptr)
        m_hitBody->SetPosition(Vector4{status->position[0], 0.0f, status->position[2], 1.0f});
    // Gives the local player back a stamina of 1 after LeaveStage set it to 0; the shadow, too,
    // needs at least 1.
    if (status->HasFlags(kStatusLocalPlayer))
        status->stamina = status->maxStamina = 1;
}

CCatRecord* CActorComponents::SetLiftedHitShape(bool thrown)
{
    const CCharacterStatus* status = GetStatus();
    // Characters turned away here keep the hit shape they have.
    if (m_hitBody == nullptr || status == nullptr ||
        status->HasAnyFlag(kStatusCombatant | kStatusLocalPlayer | kStatusNetworkCopy) || status->IsRacer())
        return nullptr;
    if (thrown)
        m_hitBody->SetGroup(kThrownShapeKind, kThrownShapeMask);
    else
        m_hitBody->SetGroup(kStandingShapeKind, kStandingShapeMask);
    // The shape has been switched by now, so a null result can also mean that no roster or record
    // was found, not that nothing changed.
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* record = roster != nullptr ? roster->FindById(status->characterId) : nullptr;
    if (record != nullptr)
        record->SetThrownByte(thrown ? 1 : 0);
    return record;
}

bool CActorComponents::DrawBody(bool viewTest)
{
    // The model pointer is not checked here; callers test m_bodyModel first.
    return (viewTest ? m_bodyModel->Draw(0.0f) : m_bodyModel->Submit(0.0f)) != 0;
}

void CActorComponents::DrawShadowIf(bool allowed)
{
    if (allowed && m_shadow != nullptr)
        m_shadow->Draw();
}

namespace {

// Touches the primary shape only, and does nothing without a body or shape.
void MarkShape(CHitBody* body, bool on)
{
    CHitCapsule* shape = body != nullptr ? body->GetPrimary() : nullptr;
    if (shape != nullptr)
        shape->flags = on ? shape->flags | kShapeOnScreen : shape->flags & ~kShapeOnScreen;
}

}  // namespace

void CActorComponents::Draw(CCharacterLoaderBase* loader)
{
    CCharacterStatus* status = GetStatus();
    if (status == nullptr || loader == nullptr || (loader->flags & kLoaderNoDraw) != 0)
        return;
    // Must be read before the next line clears the flag; DrawQuestField compares against it to
    // recognise a first appearance. With no-draw set, the return above leaves last draw's flags
    // standing.
    const bool wasShown = status->HasFlags(kStatusShown);
    status->flags = uint16_t(status->flags & ~(kStatusShown | kStatusDrawn));
    MarkShape(m_hitBody, false);
    // Starting value for every kind; the quest field sets it to false once the character passes
    // its view check.
    if (m_sensor != nullptr)
        m_sensor->SetOnScreenAll(true);
    // The combatant flag wins over the racer check.
    if (status->HasFlags(kStatusCombatant))
        DrawQuestField(*status, loader, wasShown);
    else if (status->IsRacer())
        DrawRacer(*status, loader);
    else
        DrawGeneric(*status, loader);
}

void CActorComponents::DrawGeneric(CCharacterStatus& status, CCharacterLoaderBase* loader)
{
    // These count as shown even if the body is not drawn below, or there is no model at all.
    if (IsBusy() || status.HasFlags(kStatusNetworkCopy)) {
        status.flags |= kStatusShown;
        MarkShape(m_hitBody, true);
    }
    if (m_bodyModel == nullptr)
        return;
    bool drawn = false;
    const auto* villager = dynamic_cast<const CVillagerStatus*>(&status);
    // The order of the cases matters: the local player, network copies and the alternate draw skip
    // the layer test, which the remaining characters must pass first.
    if (status.HasAnyFlag(kStatusNetworkCopy | kStatusLocalPlayer)) {
        drawn = DrawBody(true);
    } else if ((status.flags2 & kStatus2AlternateDraw) != 0) {
        drawn = DrawBody(false);
    } else if ((m_bodyModel->GetLayerMask() & g_graphicsSystem.GetDrawLayerMask()) == 0) {
        // No common bit with the view's layer, for example 0x2 against 0x4, hides the character.
        drawn = false;
    } else if (villager != nullptr && villager->viewTest != 0) {
        CRenderManager* render = GetRenderManager();
        const Vector4 low{villager->boxMin[0], villager->boxMin[1], villager->boxMin[2], 1.0f};
        const Vector4 high{villager->boxMax[0], villager->boxMax[1], villager->boxMax[2], 1.0f};
        // The villager's own box replaces the model's view test, hence DrawBody(false) after it.
        // Without a render manager nothing is drawn.
        drawn = render != nullptr && render->GetFrustum().TestBox(m_bodyModel->GetWorldMatrix(), low, high) != 0 &&
                DrawBody(false);
    } else {
        drawn = DrawBody(true);
    }
    if (drawn) {
        status.flags |= kStatusDrawn | kStatusShown;
        MarkShape(m_hitBody, true);
        // Either part can veto the shadow; a missing part has no say.
        const bool shadow = (m_holdable == nullptr || m_holdable->IsShadowShown()) &&
                            (m_carried == nullptr || m_carried->IsShadowShown());
        DrawShadowIf(status.stamina >= 1 && (loader->flags & kLoaderNoShadow) == 0 && shadow);
    } else if ((m_carried != nullptr && m_carried->GetState() != 0) ||
               (m_holdable != nullptr && m_holdable->GetState() != 0)) {
        // A held or carried character off screen still counts as shown.
        status.flags |= kStatusShown;
    }
}

void CActorComponents::DrawQuestField(CCharacterStatus& status, CCharacterLoaderBase* loader, bool wasShown)
{
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(&status);
    // A status of another type reads as no view flags, so its body is not drawn here.
    const int32_t view = common != nullptr ? common->viewFlags : 0;
    if (status.HasFlags(kStatusFriendly)) {
        // Set before the stage check, so a friendly character counts as shown even off stage.
        status.flags |= kStatusShown;
        if ((view & kViewOnStage) == 0)
            return;
    } else {
        bool newlyShown = false;
        if (IsBusy() || (view & kViewShown) != 0) {
            // Against the last draw's flag: this draw cleared it already.
            newlyShown = !wasShown;
            status.flags |= kStatusShown;
        }
        // Walking out past the stage edge (unless view flag 0x20000) is
        // judged against the stage, which the quest field brings.
        if ((view & kViewDrawMask) == 0)
            return;
        status.flags |= kStatusDrawn;
        MarkShape(m_hitBody, true);
        if (m_sensor != nullptr)
            m_sensor->SetOnScreenAll(false);
        // On the draw where it first appears, a character is marked but its body is not submitted.
        // The next draw finds wasShown true and goes on to the body.
        if (newlyShown)
            return;
    }
    // Only friendly characters on stage get this far; the others did the same marking above.
    if (status.HasFlags(kStatusFriendly)) {
        status.flags |= kStatusDrawn;
        MarkShape(m_hitBody, true);
        if (m_sensor != nullptr)
            m_sensor->SetOnScreenAll(false);
    }
    // Submitted without a view test, as the view flags have already decided.
    if (m_bodyModel != nullptr && DrawBody(false)) {
        status.flags |= kStatusShown;
        DrawShadowIf(status.stamina >= 1 && (loader->flags & kLoaderNoShadow) == 0);
    }
}

void CActorComponents::DrawRacer(CCharacterStatus& status, CCharacterLoaderBase* loader)
{
    if (status.HasFlags(kStatusPig)) {
        // Here the body follows the record, the reverse of FollowHitBody.
        if (m_hitBody != nullptr)
            m_hitBody->SetPosition(Vector4{status.position[0], status.position[1], status.position[2], 1.0f});
        status.flags |= kStatusShown | kStatusDrawn;
        // The race states that switch collision off come with the race.
    } else if (status.HasFlags(kStatusRider)) {
        status.flags |= kStatusShown | kStatusDrawn;
    }
    // Leaving here keeps the flags set above, so pigs and riders count as shown and drawn even
    // when the view test rejects the body.
    if (m_bodyModel == nullptr || !DrawBody(true))
        return;
    status.flags |= kStatusShown;
    // Every rider hides its shadow; the pigs' race motions come with the race.
    const bool hidesShadow = status.HasFlags(kStatusRider);
    DrawShadowIf(status.stamina >= 1 && (loader->flags & kLoaderNoShadow) == 0 && !hidesShadow);
}
