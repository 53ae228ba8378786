/*
 * Builds, steps and releases the parts of one character. Setup decides from the status flags and
 * the combat row which parts exist, so many pointers stay null and are tested before use.
 * PreUpdate must run before Update, which takes script or motion first, then motion events, hit
 * body, world matrix, model and the remaining parts. The status record is the shared state:
 * position and rotation live there, and ComposeWorldMatrix carries them to the body model. Owner,
 * loader and body model are borrowed, while the parts are deleted here.
 */
#include "chr/actor/ActorComponents.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/MarkerEffectPart.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/items/DropItemSource.h"
#include "chr/kinds/VillagePresence.h"
#include "chr/combat/GaugeCharacter.h"
#include "chr/combat/GaugeSets.h"
#include "chr/combat/HitReaction.h"
#include "chr/combat/TimerParts.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/CarriedPart.h"
#include "chr/parts/CharacterEventListener.h"
#include "chr/parts/CharacterLink.h"
#include "chr/parts/EffectAttachmentList.h"
#include "chr/parts/EmotionPart.h"
#include "chr/parts/EventSlotsPart.h"
#include "chr/parts/HeldItemPart.h"
#include "chr/parts/HoldablePart.h"
#include "chr/parts/MinorParts.h"
#include "chr/parts/SensorPart.h"
#include "multiplayer/NetSession.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/GameModel.h"
#include "graphics/MathConstants.h"
#include "graphics/MotionController.h"
#include "graphics/GroundModel.h"
#include "resource/ModelBinderResources.h"
#include "resource/ObjModelManager.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "world/HitBody.h"
#include "world/HitShape.h"

namespace {

// Combat-row fields the parts are made from.
constexpr uint32_t kCombatSensorByte = 10;
constexpr uint32_t kCombatSensorNode = 22;
constexpr uint32_t kCombatMeterThreshold = 36;
// Threshold and decay are read as signed 16-bit values and widened to float; radius and cooldown
// are stored as floats.
constexpr uint32_t kCombatMeterDecay = 38;
constexpr uint32_t kCombatRadius = 72;
constexpr uint32_t kCombatMeterCooldown = 80;

}  // namespace

// The order of the tests matters because flags combine: a racer is taken before the combat cases,
// and a local combatant gets 0x180 and 0.35 rather than the plain local player's values. Fields a
// branch does not set keep the defaults of CHitShapeChoice.
CHitShapeChoice SelectHitShape(const CCharacterStatus& status)
{
    CHitShapeChoice c;
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(&status);
    // A status of another type yields an empty row view, which tests false; the combat reads below
    // are guarded by that.
    const CParamRowView combat = common != nullptr ? common->GetCombatRow() : CParamRowView{};
    const bool combatant = status.HasFlags(kStatusCombatant);
    const bool local = status.HasFlags(kStatusLocalPlayer);
    c.hasShape = true;
    if (status.IsRacer()) {
        // Among racers only those with the pig flag get a shape; for the others the mask is 0 and
        // Setup skips Init.
        c.hasShape = status.HasFlags(kStatusPig);
        c.mask = c.hasShape ? 0x14EB : 0;
        c.radius = 0.3f;
    } else if (combatant && !local) {
        // Either a node of 0 or more or a nonzero byte asks for a sensor. Node -1 with byte 0
        // gives kind 3 and mask 0x80; node 4 gives kind 5 and mask 0x1407. Setup repeats this test
        // when it makes the sensor part, so the two must stay in step.
        const bool sensor = combat && (combat.S16(kCombatSensorNode) >= 0 || combat.U8(kCombatSensorByte) != 0);
        c.kind = sensor ? 5 : 3;
        c.mask = sensor ? 0x1407 : 0x80;
        c.radius = combat ? combat.F32(kCombatRadius) : 1.0f;
    } else if (combatant) {
        c.mask = 0x180;
        c.radius = 0.35f;
    } else if (local) {
        c.mask = 0x467;
        c.kind2 = 11;
        c.mask2 = 0x1000;
        c.radius = status.row.F32(20);
    } else if (status.HasFlags(kStatusNetworkCopy)) {
        c.kind = 2;
        c.mask = 0x461;
        c.radius = status.row.F32(20);
        c.remote = true;
    } else {
        c.kind = 1;
        c.mask = 0x1463;
        c.radius = status.row.F32(20);
    }
    // Only a local player who is neither combatant nor racer has the second shape, the one
    // described by kind2 and mask2.
    c.secondShape = !combatant && !status.IsRacer() && local;
    return c;
}

CCharacterStatus* CActorComponents::GetStatus() const { return m_loader != nullptr ? m_loader->GetStatus() : nullptr; }

bool CActorComponents::HasPart(int32_t slot) const
{
    switch (slot) {
    case kSlotBodyModel:
        return m_bodyModel != nullptr;
    case kSlotShadow:
        return m_shadow != nullptr;
    case kSlotMotion:
        return m_motion != nullptr;
    case kSlotActionScript:
        return m_player != nullptr;
    case kSlotHitBody:
        return m_hitBody != nullptr;
    case kSlotMarkerEffect:
        return m_markerEffects != nullptr;
    case kSlotLevelCounter:
        return m_levelCounter != nullptr;
    case kSlotActionWindow:
        return m_actionWindow != nullptr;
    case kSlotDropSource:
        return m_dropSource != nullptr;
    case kSlotCollectSignal:
        return m_collectSignal != nullptr;
    case kSlotFade:
        return m_fade != nullptr;
    case kSlotEventListener:
        return m_listener != nullptr;
    case kSlotAttachmentList:
        return m_attachments != nullptr;
    case kSlotEventSlots:
        return m_eventSlots != nullptr;
    case kSlotHeldItem:
        return m_heldItem != nullptr;
    case kSlotHoldable:
        return m_holdable != nullptr;
    case kSlotEmotion:
        return m_emotion != nullptr;
    case kSlotLink:
        return m_link != nullptr;
    case kSlotCarried:
        return m_carried != nullptr;
    case kSlotReactionMeter:
        return m_reactionMeter != nullptr;
    case kSlotMoodCycle:
        return m_moodCycle != nullptr;
    case kSlotValue:
        return m_value != nullptr;
    case kSlotFrameEventBits:
        return m_frameEventBits != nullptr;
    case kSlotSensor:
        return m_sensor != nullptr;
    case kSlotGravityGate:
        return m_gravityGate != nullptr;
    case kSlotHitSuspend:
        return m_hitSuspend != nullptr;
    case kSlotCountdown:
        return m_countdown != nullptr;
    case kSlotReactions:
        return m_reactions != nullptr;
    case kSlotGaugeSet:
        return m_gaugeSet != nullptr;
    case kSlotHitCounters:
        return m_hitCounters != nullptr;
    case kSlotCue:
        return m_cue != nullptr;
    case kSlotDelayedSpawn:
        return m_delayedSpawn != nullptr;
    // These two slots are plain integers in this container, not objects, so they count as present
    // as soon as a loader is set.
    case kSlotFrameEventValueB:
    case kSlotFrameEventValueA:
        return m_loader != nullptr;
    case kSlotOwner:
        return m_owner != nullptr;
    default:
        return false;
    }
}

// Returns 0 when the loader, placement, status, model resource or body model is missing, and 1
// otherwise. A part that cannot be allocated later on does not fail the setup: its pointer stays
// null and the character runs without it. The order of creation matters where one part is handed
// to another, as the motion is to the listener and the hit body to the holdable and carried parts.
int32_t CActorComponents::Setup(const char*, const CCharacterPlacement* placement, CHeap* heap,
                                const CCharacterPlacement* override, CCharacterLoaderBase* loader,
                                CKindDataHolder* holder, const CActorSetupRecord& setup)
{
    if (loader == nullptr || placement == nullptr || loader->GetStatus() == nullptr)
        return 0;
    m_owner = setup.owner;
    if (loader->GetModel() == nullptr || setup.bodyModel == nullptr)
        return 0;
    m_loader = loader;
    m_bodyModel = setup.bodyModel;
    CCharacterStatus& status = *loader->GetStatus();

    // The override replaces position and rotation only; scale and layer mask still come from the
    // placement.
    const CCharacterPlacement& place = override != nullptr ? *override : *placement;
    for (int i = 0; i < 3; ++i) {
        status.position[i] = place.position[i];
        status.rotation[i] = place.rotation[i];
        status.scale[i] = placement->scale[i];
    }
    status.spawnHeading = status.rotation[1];
    // Raised before the matrix, shadow and hit body are made, so these start from the lifted
    // position: y 2.0 with an offset of 0.5 gives 2.5.
    status.position[1] += setup.heightOffset;

    ComposeWorldMatrix();
    m_bodyModel->Update(0.0f);
    // A mask of 0 in the placement means no restriction and becomes -1, which has all 32 bits set.
    m_bodyModel->SetLayerMask(placement->layerMask == 0 ? -1 : int32_t(placement->layerMask));

    CChrAnimBinder* binder = loader->GetAnimBinder();
    if (binder != nullptr && binder->GetMotionSet() != nullptr) {
        m_motion = NewInHeap<CMotionController>(heap);
        const CCharacterManager* manager = CCharacterManager::Get();
        const bool questField = manager != nullptr && manager->IsQuestMode();
        // A controller that cannot bind its motion set is dropped, so a non-null m_motion means a
        // bound one. The listener below is then not made either.
        if (m_motion != nullptr && !m_motion->Bind(binder->GetMotionSet(), 0, questField)) {
            DeleteInHeap(m_motion);
            m_motion = nullptr;
        } else if (m_motion != nullptr) {
            m_motion->SetApplyScale(true);
            if (loader->GetBoneMap() != nullptr)
                m_motion->BindBones(loader->GetBoneMap());
        }
    }
    // Without an owner the handle has all bits set, which reads as -1 in the parts that take it
    // signed.
    const uint32_t handle = m_owner != nullptr ? m_owner->GetHandle() : 0xFFFFFFFFu;
    if (m_motion != nullptr)
        m_listener = NewInHeap<CCharacterEventListener>(heap, handle, m_motion, this, loader);

    // The shadow comes from the object-model cache; a missing model leaves
    // the slot empty.
    constexpr uint16_t kNoShadowFlags = kStatusCombatant | kStatusFriendly | kStatusNetworkCopy;
    if (!status.HasFlags(kNoShadowFlags) && g_objModelManager != nullptr) {
        auto* shadowModel = static_cast<CObjModelResource*>(g_objModelManager->Find(kShadowModelName));
        if (shadowModel != nullptr) {
            m_shadow = NewInHeap<CGroundModel>(heap);
            // A ground model that fails its own setup is removed, so the slot never holds a
            // half-made shadow.
            if (m_shadow != nullptr && m_shadow->Setup(shadowModel, heap) == 0) {
                DeleteInHeap(m_shadow);
                m_shadow = nullptr;
            }
            const float y = status.HasFlags(kStatusCombatant) ? 0.0f : status.position[1];
            if (m_shadow != nullptr)
                m_shadow->Place(Vector4{status.position[0], y, status.position[2], 1.0f}, 0.5f, 0.5f);
        }
    }

    // Without an action resource m_player stays null, and Update then advances the motion
    // controller directly.
    if (const CChrActionResource* action = loader->GetAction()) {
        m_player = NewInHeap<CActionScriptPlayer>(heap);
        if (m_player != nullptr)
            m_player->Init(action->GetStateTable(), this, loader, holder, setup.startStateIndex);
    }

    // The placement's draw setting goes to the model's draw sub-object once
    // the game model has one.

    const CHitShapeChoice shape = SelectHitShape(status);
    // Made even when there is no shape to initialise, because the holdable and carried parts below
    // are given this pointer.
    m_hitBody = NewInHeap<CHitBody>(heap, int32_t(handle), this, !status.HasFlags(kStatusCombatant), shape.secondShape);
    if (m_hitBody != nullptr && shape.hasShape) {
        const Vector4 foot{status.position[0], status.position[1], status.position[2], 1.0f};
        m_hitBody->Init(foot, shape.kind, shape.mask, shape.kind2, shape.mask2, shape.radius);
    }
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(&status);
    const CParamRowView combat = common != nullptr ? common->GetCombatRow() : CParamRowView{};
    const bool enemySide = status.HasFlags(kStatusCombatant) && !status.HasFlags(kStatusLocalPlayer);
    if (enemySide && combat && (combat.S16(kCombatSensorNode) >= 0 || combat.U8(kCombatSensorByte) != 0)) {
        m_sensor = NewInHeap<CSensorPart>(heap, int32_t(handle), m_bodyModel, heap);
        if (m_sensor != nullptr) {
            const int32_t node = combat.S16(kCombatSensorNode);
            // Any negative node is passed as -1, so a row value of -5 and one of -1 act alike. The
            // radius is the same field the hit shape uses.
            m_sensor->AddSphere(node < 0 ? -1 : node, combat.F32(kCombatRadius));
            m_sensor->RegisterAll();
            m_sensor->SetOnScreenAll(true);
        }
        // With a sensor the primary shape must not carry bit 0x80, which is the whole mask of an
        // enemy without one. The mask 0x1407 has this bit clear already.
        if (m_hitBody != nullptr && m_hitBody->GetPrimary() != nullptr)
            m_hitBody->GetPrimary()->collideMask &= ~0x80;
    }
    if (enemySide) {
        // Without combat values the meter stays switched off.
        m_reactionMeter = combat ? NewInHeap<CReactionMeterPart>(heap, float(combat.S16(kCombatMeterThreshold)),
                                                                 float(combat.S16(kCombatMeterDecay)),
                                                                 combat.F32(kCombatMeterCooldown))
                                 : NewInHeap<CReactionMeterPart>(heap);
    }

    m_attachments = NewInHeap<CEffectAttachmentList>(heap);
    if (m_attachments != nullptr)
        m_attachments->SetModel(m_bodyModel);
    m_eventSlots = NewInHeap<CEventSlotsPart>(heap, handle, this, loader);

    // Holding, being held, linking and being carried are for characters outside combat. Racers get
    // their own held item and holdable types and go without the gravity gate and the hit suspend
    // part.
    if (!status.HasFlags(kStatusCombatant)) {
        if (status.IsRacer()) {
            m_heldItem = NewInHeap<CRacerHeldItemPart>(heap, this, loader, holder);
            m_holdable = NewInHeap<CRacerHoldablePart>(heap, m_hitBody);
        } else {
            m_heldItem = NewInHeap<CHeldItemPart>(heap, this, loader, holder);
            m_holdable = NewInHeap<CHoldablePart>(heap, m_hitBody);
        }
        m_link = NewInHeap<CCharacterLink>(heap, handle, this, loader, holder);
        m_carried = NewInHeap<CCarriedPart>(heap, m_hitBody);
        if (!status.IsRacer()) {
            m_gravityGate = NewInHeap<CGravityGatePart>(heap);
            if (m_gravityGate != nullptr)
                m_gravityGate->components = this;
            m_hitSuspend = NewInHeap<CHitSuspendPart>(heap);
            if (m_hitSuspend != nullptr)
                m_hitSuspend->components = this;
        }
        // Racers stay local in all cases. Otherwise the local player reports while multiplayer is
        // active, and a network copy replays and gets a smoother; everyone else stays local. Held
        // item and link receive the same mode, so both sides of an exchange follow one rule.
        int16_t mode = kHoldLocal;
        if (!status.IsRacer() && IsMultiplayerActive() && status.HasFlags(kStatusLocalPlayer))
            mode = kHoldReporting;
        else if (!status.IsRacer() && status.HasFlags(kStatusNetworkCopy)) {
            mode = kHoldReplaying;
            m_smoother = NewInHeap<CRemoteMotionSmoother>(heap, this, loader);
        }
        if (m_heldItem != nullptr)
            m_heldItem->SetNetworkMode(mode);
        if (m_link != nullptr)
            m_link->SetNetworkMode(mode);
    }

    m_emotion = NewInHeap<CEmotionPart>(heap, this, loader, holder);
    if (m_emotion != nullptr) {
        m_emotion->SetMood(setup.initialMood);
        m_emotion->Reset();
    }

    // The mood cycle is for the local player outside combat, while marker effects go to characters
    // other than the local player.
    if (!status.HasFlags(kStatusCombatant) && status.HasFlags(kStatusLocalPlayer))
        m_moodCycle = NewInHeap<CMoodCyclePart>(heap, this, holder);
    if (!status.HasFlags(kStatusLocalPlayer))
        m_markerEffects = NewInHeap<CMarkerEffectPart>(heap, this);
    if (status.HasFlags(kStatusCombatant)) {
        m_frameEventBits = NewInHeap<CFrameEventBitsPart>(heap);
        if (m_frameEventBits != nullptr)
            m_frameEventBits->actorHandle = int32_t(handle);
        if (!status.HasFlags(kStatusFriendly)) {
            // An enemy drops what its combat row's default entry counts.
            constexpr uint32_t kCombatDropCount = 100;
            m_dropSource = NewInHeap<CDropItemSource>(heap, 1);
            // Without a combat row the source keeps the count it was constructed with.
            if (m_dropSource != nullptr && combat)
                m_dropSource->SetRemaining(combat.S16(kCombatDropCount));
            m_value = NewInHeap<CValuePart>(heap);
            m_actionWindow = NewInHeap<CActionWindowPart>(heap);
            m_collectSignal = NewInHeap<CCollectSignalPart>(heap);
            if (m_collectSignal != nullptr)
                m_collectSignal->Reset();
        }
    }
    if (status.HasFlags(kStatusCombatant | kStatusFriendly | kStatusLocalPlayer)) {
        // The counter would start from the cat record's percentage, a field
        // the cat record's layout does not name: it starts at 0.
        m_levelCounter = NewInHeap<CLevelCounterPart>(heap, this, loader);
    }
    // Runs after the loader and owner are stored, since the combat parts are built from both.
    if (status.HasFlags(kStatusCombatant))
        SetupCombatParts(heap, status);
    // The same idle values that Update restores each frame: -1 for B and 0 for A.
    frameEventValueB = -1;
    frameEventValueA = 0;
    if (!status.HasFlags(kStatusCombatant) && !status.IsRacer())
        m_fade = NewInHeap<CFadePart>(heap, this);
    return 1;
}

// Splits combatants by the friendly flag. A friendly one gets the quest player's gauges, and hit
// reactions only if it is the local player; any other gets a cue, enemy gauges and enemy
// reactions. Both paths share the countdown, hit counters and gauge character.
void CActorComponents::SetupCombatParts(CHeap* heap, const CCharacterStatus& status)
{
    const int32_t handle = m_owner != nullptr ? int32_t(m_owner->GetHandle()) : -1;
    if (!status.HasFlags(kStatusLocalPlayer))
        m_delayedSpawn = NewInHeap<CDelayedSpawnPart>(heap);
    m_countdown = NewInHeap<CCountdownPart>(heap, 0.0f, 0.0f, this, m_loader);
    m_hitCounters = NewInHeap<CHitCounters>(heap);
    // Made before the gauge sets because they are constructed on a reference to it. If this
    // allocation fails, no gauge set is made.
    m_gaugeCharacter = NewInHeap<CGaugeCharacter>(heap, this, m_loader, handle);
    if (status.HasFlags(kStatusFriendly)) {
        if (m_gaugeCharacter != nullptr)
            m_gaugeSet = NewInHeap<CQuestPlayerGaugeSet>(heap, *m_gaugeCharacter);
        if (status.HasFlags(kStatusLocalPlayer))
            m_reactions = NewInHeap<CQuestPlayerHitReaction>(heap, this, m_loader, handle);
    } else {
        m_cue = NewInHeap<CCuePart>(heap);
        if (m_cue != nullptr)
            m_cue->Init(handle, this);
        if (m_gaugeCharacter != nullptr)
            m_gaugeSet = NewInHeap<CEnemyGaugeSet>(heap, *m_gaugeCharacter);
        m_reactions = NewInHeap<CEnemyHitReaction>(heap, this, m_loader, handle);
    }
    // One call serves both set types, through whichever was made above.
    if (m_gaugeSet != nullptr)
        m_gaugeSet->Build();
}

// The part of the frame that must come before Update: the script looks at the command reactions
// here, so a state they request is known when the player is updated.
void CActorComponents::PreUpdate(CCharacterLoaderBase*, CKindDataHolder*, float dt)
{
    if (m_player != nullptr)
        m_player->CheckCommandReactions();
    if (m_heldItem != nullptr)
        m_heldItem->PreUpdate(dt);
    if (m_link != nullptr)
        m_link->PreUpdate(dt);
    // Cleared once a frame, so whoever wants the suspension must set it again after this point.
    if (m_gravityGate != nullptr)
        m_gravityGate->suspend = 0;
    if (m_hitSuspend != nullptr)
        m_hitSuspend->PreUpdate();
}

void CActorComponents::BindMotionEvents(int32_t id)
{
    // Kept even without a listener, so the container still knows which motion was asked for.
    m_boundEventMotion = id;
    if (m_listener != nullptr)
        m_listener->BindMotion(id);
}

int32_t CActorComponents::GetHoldableState() const { return m_holdable != nullptr ? m_holdable->GetState() : -1; }

int32_t CActorComponents::GetCarriedState() const { return m_carried != nullptr ? m_carried->GetState() : -1; }

bool CActorComponents::IsLinkActive() const
{
    return m_link != nullptr && (m_link->IsTaking() || m_link->IsReleasing());
}

// Picks one expression by priority: the loader's request, then expression 0 for characters that
// are not friendly, then the transient emotion, then the mood. The loader is used without a null
// test; Update calls this only after checking it.
void CActorComponents::SyncExpression(CCharacterLoaderBase* loader)
{
    const CCharacterStatus* status = GetStatus();
    if (m_bodyModel == nullptr || status == nullptr)
        return;
    const int32_t request = loader->expressionRequest;
    // The once flag turns looping off for a requested expression: request 5 with the flag set
    // plays 5 with loop 0, without it 5 with loop 1.
    const uint8_t loop = (loader->flags & kLoaderExpressionOnce) != 0 ? 0 : 1;
    if (request >= 0 || !status->HasFlags(kStatusFriendly)) {
        if (request >= 0)
            m_bodyModel->SetExpressionNow(request, loop);
        else
            m_bodyModel->SetExpressionNow(0, 1);
        return;
    }
    if (m_emotion == nullptr)
        return;
    // Friendly combatants and racers show the mood alone; a transient expression is not considered
    // for them.
    if (status->HasFlags(kStatusCombatant) || status->IsRacer()) {
        m_emotion->ShowMoodExpression();
        return;
    }
    // The transient expression counts only while the current action id is 2. With transient 3 and
    // action 2, expression 3 is looped; with action 0 the mood is shown instead, and without a
    // mood the face is left as it is.
    const int32_t transient = m_emotion->GetTransientExpression();
    if (m_player != nullptr && m_player->GetCurrentActionId() == 2 && transient >= 0)
        m_bodyModel->SetExpressionNow(transient, 1);
    else if (m_emotion->GetMoodId() >= 0)
        m_emotion->ShowMoodExpression();
}

// The order carries data from step to step. Script and motion run first, the motion events then
// fill the per-frame requests, position changes follow, and only then is the world matrix composed
// for the model and the parts after it. Moving a step that changes the status position below
// ComposeWorldMatrix would show its effect a frame late.
void CActorComponents::Update(CCharacterLoaderBase* loader, CKindDataHolder*, float dt)
{
    if (m_moodCycle != nullptr)
        m_moodCycle->Update(dt);
    // Closed before the script and the events run, so a window opened later in this frame stays
    // open until the next Update.
    if (m_actionWindow != nullptr)
        m_actionWindow->ClearOpen();
    if (m_smoother != nullptr)
        m_smoother->Update(dt);
    // The motion is updated here only when there is no player; doing both would risk advancing it
    // twice in one frame.
    if (m_player != nullptr)
        m_player->Update(dt);
    else if (m_motion != nullptr) {
        m_motion->Update(dt);
        m_motion->Apply();
    }
    // Reset after the player's update and before the events: the script still finds last frame's
    // values, and the events write into cleared ones.
    frameEventValueB = -1;
    if (m_frameEventBits != nullptr)
        m_frameEventBits->Clear();
    frameEventValueA = 0;
    // Without a motion or a loader this whole block is skipped, so the loader's requests keep
    // their last values and the expression is not touched.
    if (m_motion != nullptr && loader != nullptr) {
        if (m_bodyModel != nullptr && loader->GetBoneMap() != nullptr)
            m_bodyModel->BindPose(*loader->GetBoneMap());
        // The per-frame requests hold what the last frame's events asked for.
        loader->flags =
            uint8_t(loader->flags & ~(kLoaderNoShadow | kLoaderNotTarget | kLoaderNoDraw | kLoaderHideAttachment));
        loader->expressionRequest = -1;
        if (m_countdown != nullptr)
            m_countdown->busyMark = 0;
        if (m_cue != nullptr)
            m_cue->active = 0;
        // Everything the events may write has been cleared above; clearing after this call would
        // lose this frame's requests.
        if (m_listener != nullptr)
            m_listener->UpdateEvents();
        // After the events, so an expression they request is shown in the same frame.
        SyncExpression(loader);
    }
    if (m_hitSuspend != nullptr)
        m_hitSuspend->Update();
    FollowHitBody(dt);
    const CCharacterManager* manager = CCharacterManager::Get();
    // Outside field mode, or with no manager at all, the character is landed and follows the
    // ground layer; in field mode both steps are left out.
    if (manager == nullptr || !manager->IsFieldMode()) {
        Land();
        FollowGroundLayer();
    }
    // An inactive character was switched off by SetActive already.
    ComposeWorldMatrix();
    if (m_fade != nullptr)
        m_fade->Update(dt);
    if (m_bodyModel != nullptr)
        m_bodyModel->Update(dt);
    if (m_heldItem != nullptr)
        m_heldItem->Update(dt);
    if (m_holdable != nullptr)
        m_holdable->Update(dt);
    if (m_link != nullptr)
        m_link->Update(dt);
    if (m_carried != nullptr) {
        // The carrier is kept as a handle and looked up anew each frame, so no pointer to another
        // actor is held. If the manager, the actor or its container is missing, the carried part
        // is updated with a null hit body.
        const CActor* carrier = nullptr;
        if (const CCharacterManager* characters = CCharacterManager::Get())
            carrier = characters->Resolve(uint32_t(m_carried->GetCarrier()));
        const CActorComponents* parts = carrier != nullptr ? carrier->GetComponents() : nullptr;
        m_carried->Update(dt, parts != nullptr ? parts->GetHitBody() : nullptr);
    }
    if (m_cue != nullptr)
        m_cue->Update(dt);
    if (m_attachments != nullptr)
        m_attachments->Update(dt);
    if (m_eventSlots != nullptr)
        m_eventSlots->Update(dt);
    if (m_countdown != nullptr)
        m_countdown->Update(dt);
    if (m_levelCounter != nullptr)
        m_levelCounter->Update(dt);
    if (m_reactionMeter != nullptr)
        m_reactionMeter->Update(dt);
    if (m_gaugeSet != nullptr)
        m_gaugeSet->Update(dt);
    if (m_reactions != nullptr)
        m_reactions->Update(dt);
    if (m_delayedSpawn != nullptr)
        m_delayedSpawn->Update(dt);
    // Last, so the shadow follows the position this frame ended with.
    FollowShadow();
}

bool CActorComponents::IsBusy() const
{
    if (m_player != nullptr && m_player->IsActionLocked())
        return true;
    const CCharacterStatus* status = GetStatus();
    // Either flag alone is enough, even when the script reports no lock.
    return status != nullptr && status->HasAnyFlag(kStatusBusyA | kStatusBusyB);
}

// Parts go before the ones they were given: holdable and carried before the hit body, the listener
// before the motion, the gauge set before the gauge character. Pointers are nulled as they go, so
// a part destroyed later that looks back into this container finds null rather than a deleted
// object.
void CActorComponents::DestroyParts()
{
    DeleteInHeap(m_fade);
    m_fade = nullptr;
    DeleteInHeap(m_levelCounter);
    m_levelCounter = nullptr;
    DeleteInHeap(m_countdown);
    m_countdown = nullptr;
    DeleteInHeap(m_markerEffects);
    m_markerEffects = nullptr;
    DeleteInHeap(m_moodCycle);
    m_moodCycle = nullptr;
    DeleteInHeap(m_emotion);
    m_emotion = nullptr;
    DeleteInHeap(m_hitSuspend);
    m_hitSuspend = nullptr;
    DeleteInHeap(m_gravityGate);
    m_gravityGate = nullptr;
    DeleteInHeap(m_carried);
    m_carried = nullptr;
    DeleteInHeap(m_link);
    m_link = nullptr;
    DeleteInHeap(m_holdable);
    m_holdable = nullptr;
    DeleteInHeap(m_heldItem);
    m_heldItem = nullptr;
    DeleteInHeap(m_reactionMeter);
    m_reactionMeter = nullptr;
    DeleteInHeap(m_eventSlots);
    m_eventSlots = nullptr;
    DeleteInHeap(m_attachments);
    m_attachments = nullptr;
    DeleteInHeap(m_sensor);
    m_sensor = nullptr;
    DeleteInHeap(m_hitBody);
    m_hitBody = nullptr;
    DeleteInHeap(m_shadow);
    m_shadow = nullptr;
    // The player's destructor calls Reset, so it is deleted while the listener and the motion
    // controller still exist.
    DeleteInHeap(m_player);
    m_player = nullptr;
    DeleteInHeap(m_listener);
    m_listener = nullptr;
    DeleteInHeap(m_motion);
    m_motion = nullptr;
    DeleteInHeap(m_value);
    m_value = nullptr;
    DeleteInHeap(m_actionWindow);
    m_actionWindow = nullptr;
    DeleteInHeap(m_dropSource);
    m_dropSource = nullptr;
    DeleteInHeap(m_collectSignal);
    m_collectSignal = nullptr;
    DeleteInHeap(m_frameEventBits);
    m_frameEventBits = nullptr;
    DeleteInHeap(m_reactions);
    m_reactions = nullptr;
    DeleteInHeap(m_gaugeSet);
    m_gaugeSet = nullptr;
    // Only after both gauge set types are gone, since they were constructed on a reference to this
    // object.
    DeleteInHeap(m_gaugeCharacter);
    m_gaugeCharacter = nullptr;
    DeleteInHeap(m_hitCounters);
    m_hitCounters = nullptr;
    DeleteInHeap(m_smoother);
    m_smoother = nullptr;
    DeleteInHeap(m_cue);
    m_cue = nullptr;
    DeleteInHeap(m_delayedSpawn);
    m_delayedSpawn = nullptr;
}

bool CActorComponents::PlayMotion(int32_t id, bool loop, float blendFrames, float startFrame, float speed)
{
    return m_motion != nullptr && m_motion->Play(id, loop, blendFrames, startFrame, speed);
}

// Gives the movement of the root since the last step, scaled to the character's size. The
// translation may be null when only the rest is wanted. On false the translation is left
// unwritten, so the caller must check the result.
bool CActorComponents::GetRootMotion(Vector4* translation, Vector4* rotation, Vector4* scale) const
{
    Vector4 t;
    if (m_motion == nullptr || !m_motion->GetRootMotionDelta(&t, rotation, scale))
        return false;
    if (translation != nullptr) {
        const CCharacterStatus* status = GetStatus();
        // Only x, y and z are scaled: at a uniform scale of 2 a delta of (0.5, 0, 1) becomes (1,
        // 0, 2). Rotation and scale pass through unchanged.
        const float s = status != nullptr ? status->uniformScale : 1.0f;
        *translation = Vector4{t.x * s, t.y * s, t.z * s, t.w};
    }
    return true;
}

// True only if id, looping and speed all match and the motion has not finished. Speed is compared
// exactly, so a motion running at 1.0 does not match a query for 1.1, and one that has played to
// its end counts as not playing.
bool CActorComponents::IsPlayingMotion(int32_t id, bool loop, float speed) const
{
    return m_motion != nullptr && m_motion->GetMotionId() == id && m_motion->IsLooping() == loop &&
           !m_motion->IsFinished() && m_motion->GetSpeed() == speed;
}

void CActorComponents::ComposeWorldMatrix()
{
    const CCharacterStatus* status = GetStatus();
    // Without the record flag the model's matrix is left untouched, so code that sets the matrix
    // itself is not overwritten.
    if (m_bodyModel == nullptr || status == nullptr || !status->HasFlags(kStatusMatrixFromRecord))
        return;
    const Vector4 scale{status->scale[0], status->scale[1], status->scale[2], 1.0f};
    const Vector4 rotation{status->rotation[0], status->rotation[1], status->rotation[2], 0.0f};
    const Vector4 position{status->position[0], status->position[1], status->position[2], 1.0f};
    BuildSrtMatrix(&m_bodyModel->GetWorldMatrix(), scale, rotation, position);
    // The matrix was written in place through a reference, so the model has to be told that its
    // bone table is out of date.
    m_bodyModel->MarkBoneTableChanged();
}

Vector4 CActorComponents::GetStatusPosition() const
{
    const CCharacterStatus* status = GetStatus();
    if (status == nullptr)
        return Vector4{0, 0, 0, 1};
    return Vector4{status->position[0], status->position[1], status->position[2], 1.0f};
}

uint16_t CActorComponents::GetStatusFlags() const
{
    const CCharacterStatus* status = GetStatus();
    // Without a status the answer is 0, so every flag test on it fails.
    return status != nullptr ? status->flags : 0;
}

int32_t CActorComponents::GetCurrentActionId() const
{
    // 0 is also the answer without a script, so callers cannot tell the two cases apart by this
    // value.
    return m_player != nullptr ? m_player->GetCurrentActionId() : 0;
}

bool CActorComponents::IsGravityEnabled() const
{
    // The gate, when present, has the last word and the script is not asked here. Combatants and
    // racers have no gate and go by the script; with neither, gravity is on.
    if (m_gravityGate != nullptr)
        return m_gravityGate->IsGravityEnabled();
    return m_player == nullptr || m_player->IsGravityEnabled();
}
