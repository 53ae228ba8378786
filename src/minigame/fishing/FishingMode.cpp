/*
 * Runs the player's fishing attempt as a sequence of steps, one per frame, from the cast to the
 * talk that closes it. A chosen spot takes the idle step to the cast; the line then stays out
 * until a press or an escaped fish selects the catch, too early or too late path. StartCast takes
 * the pad layer, camera, field suspension and busy mark, and EndFishing gives them back, so each
 * path has to pass through EndFishing. The schools and the bite live in the shared fishing state,
 * which is created when the mode is added and destroyed when it is removed.
 */
#include "minigame/fishing/FishingMode.h"

#include "foundation/util/PadFocus.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/CultureShockRecord.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/EventSlotsPart.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "field/FieldInteraction.h"
#include "field/FieldTargetState.h"
#include "field/TalkManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "menu/UiSystem.h"
#include "minigame/fishing/FishingState.h"
#include "minigame/fishing/models/FishModels.h"
#include "resource/ParamManager.h"
#include "menu/CultureShockQueue.h"
#include "sound/SePlayer.h"
#include "village/HoldMask.h"
#include "world/CameraManager.h"

#include <cmath>

namespace {

constexpr int32_t kMap301 = 301;
constexpr int32_t kMap610 = 610;
constexpr int32_t kItemParamKey = 7;
constexpr uint32_t kItemTalkOffset = 68;
constexpr uint32_t kItemCultureShockOffset = 94;
constexpr int32_t kWindowValue = 97;
constexpr int32_t kLineNode = 42;
constexpr int32_t kLineSlot = 3;
constexpr float kBaitReach = 3.0f;
constexpr int32_t kLineEndNode = 41;
constexpr int32_t kLineWaiting = 2420;
constexpr int32_t kLineHooked = 2440;
constexpr int32_t kSpecialCharacter = 7230;
constexpr int32_t kSpecialFlag = 391;
constexpr int32_t kBaitRow = 4;

// Emotions.
constexpr int32_t kEmotionCast = 1106;
constexpr int32_t kEmotionWait = 1107;
constexpr int32_t kEmotionReel = 1108;
constexpr int32_t kEmotionShow = 1109;
constexpr int32_t kEmotionEmpty = 1118;
constexpr int32_t kEmotionSpecialStrike = 2167;
constexpr int32_t kEmotionSpecialAppear = 2169;
constexpr int32_t kEmotionSpecialTalk = 2170;

// Resolves a handle to its actor's reference; a missing manager or actor gives null, so callers
// need a single check.
CActorRef* RefOfHandle(EntityHandle handle)
{
    CCharacterManager* characters = CCharacterManager::Get();
    CActor* actor = characters != nullptr ? characters->Resolve(handle) : nullptr;
    return actor != nullptr ? actor->GetRef() : nullptr;
}

CActorRef* FindPlayer()
{
    CCharacterManager* characters = CCharacterManager::Get();
    return characters != nullptr ? RefOfHandle(characters->GetLocalPlayerHandle()) : nullptr;
}

CActorRef* FindSpecialCharacter()
{
    CCharacterManager* characters = CCharacterManager::Get();
    if (characters == nullptr)
        return nullptr;
    const int32_t handle = characters->FindHandleByCharacterId(kSpecialCharacter);
    // The lookup reports a missing character as -1, which has to be caught before the value is
    // cast to a handle.
    return handle != -1 ? RefOfHandle(static_cast<EntityHandle>(handle)) : nullptr;
}

CParamRowView ItemRow(int32_t item)
{
    CParamManager* params = GetParamManager();
    // A negative item is refused before the cast to an unsigned row number; the empty row that
    // results tests false.
    if (params == nullptr || item < 0)
        return {};
    return params->GetRowView(kItemParamKey, static_cast<uint32_t>(item));
}

// Not there, or empty and enabled.
bool NoticeQueueFree()
{
    const CCultureShockQueue* queue = GetCultureShockQueue();
    return queue == nullptr || (queue->GetCount() == 0 && queue->IsEnabled());
}

void SetStatusFlag(CActorRef& ref, uint16_t bit, bool on)
{
    if (CCharacterStatus* status = ref.GetStatus())
        status->flags = static_cast<uint16_t>(on ? status->flags | bit : status->flags & ~bit);
}

}  // namespace

// The order must match the step constants assigned to m_step. StartCast also relies on StepLineOut
// directly following StepIdle, because it moves on with NextStep.
const CFishingMode::StepFn CFishingMode::kSteps[kStepCount] = {
    &CFishingMode::StepIdle,         &CFishingMode::StepLineOut,      &CFishingMode::StepShowCatch,
    &CFishingMode::StepCatchNotice,  &CFishingMode::StepWaitNotice,   &CFishingMode::StepItemTalk,
    &CFishingMode::StepWaitItemTalk, &CFishingMode::StepWaitFullTalk, &CFishingMode::StepSpecialTalkEnd,
    &CFishingMode::StepSpecialEvent, &CFishingMode::StepTooEarly,     &CFishingMode::StepTooEarlyEnd,
    &CFishingMode::StepTooLate,      &CFishingMode::StepTooLateEnd,
};
const CFishingMode::DrawFn CFishingMode::kDraws[1] = {&CFishingMode::DrawNothing};

CFishingMode::CFishingMode(int32_t mapId) : CStepSequence(127, kSteps, kDraws), m_mapId(mapId) {}

CFishingMode::~CFishingMode() = default;

void CFishingMode::OnAdd()
{
    CFishingState::Create();
    if (g_fishingState == nullptr)
        return;
    // The map id goes in before the schools are built, because the draw of fish kinds reads it
    // from the state.
    g_fishingState->SetMapId(m_mapId);
    g_fishingState->BuildSchools();
}

void CFishingMode::OnRemove()
{
    // The schools go while the state that holds them still exists, and the models are released
    // last.
    if (g_fishingState != nullptr)
        g_fishingState->DestroySchools();
    CFishingState::Destroy();
    ReleaseFishModels();
}

// While the hold mask is set, the whole step is skipped and the fish stand still too. Steps must
// return at once on false, so that no timer, talk or transition runs during a hold.
bool CFishingMode::BeginStep(float dt)
{
    if (GetSeHoldMask() != 0)
        return false;
    UpdateFish(dt);
    return true;
}

void CFishingMode::UpdateFish(float dt)
{
    if (g_fishingState != nullptr)
        g_fishingState->UpdateSchools(dt);
}

// Remembers whether the player accepted the emotion, which EmotionDone needs in order not to wait
// for a motion that never began.
void CFishingMode::PlayEmotion(CActorRef& player, int32_t id) { m_emotionPlaying = player.SetEmotion(id) ? 1 : 0; }

bool CFishingMode::EmotionDone(const CActorRef& player) const
{
    // An emotion the player could not play is not waited for.
    return m_emotionPlaying == 0 || player.IsMotionFinished();
}

// Uses the talk manager without a check, so callers test it first.
void CFishingMode::TalkWithSound(int32_t talkId, int32_t soundId)
{
    UiValueSet(kWindowValue, 1);
    PlaySe(soundId, 127);
    g_talkManager->StartTalk(talkId, 1, -1);
}

void CFishingMode::StartCast(int32_t spot)
{
    CActorRef* player = FindPlayer();
    CCharacterStatus* status = player != nullptr ? player->GetStatus() : nullptr;
    // Leaving here changes nothing, so the idle step simply tries again in the next frame.
    if (status == nullptr || g_fishingState == nullptr)
        return;
    const float* rotation = g_fishingState->GetStandRotation();
    const float* position = g_fishingState->GetStandPosition();
    // Z first, then X, then Y, as the stand rotation was stored.
    Matrix44 z;
    z(0, 0) = std::cos(rotation[2]);
    z(0, 1) = std::sin(rotation[2]);
    z(1, 0) = -std::sin(rotation[2]);
    z(1, 1) = std::cos(rotation[2]);
    Matrix44 x;
    x(1, 1) = std::cos(rotation[0]);
    x(1, 2) = std::sin(rotation[0]);
    x(2, 1) = -std::sin(rotation[0]);
    x(2, 2) = std::cos(rotation[0]);
    Matrix44 y;
    y(0, 0) = std::cos(rotation[1]);
    y(0, 2) = -std::sin(rotation[1]);
    y(2, 0) = std::sin(rotation[1]);
    y(2, 2) = std::cos(rotation[1]);
    // With the translation in the last row, the left factor applies first. A Y rotation of 90
    // degrees turns the forward row (0, 0, 1) into (1, 0, 0), so the player faces along x.
    Matrix44 stand = Multiply(Multiply(z, x), y);
    stand(3, 0) = position[0];
    // The height comes from the player, not from the stand position, so the placement only moves
    // him sideways.
    stand(3, 1) = status->position[1];
    stand(3, 2) = position[2];
    player->SetPositionAndHeading(stand);
    GetPadFocus().EnableWindowLayer();
    PlayCastCamera(spot);
    PlayEmotion(*player, kEmotionCast);
    // Tells StepLineOut which stage of the line it is in: cast, wait, or 0 once both have played.
    m_playerEmotion = kEmotionCast;
    m_savedMood = player->GetMoodId();
    NextStep();
    // The field holds its interactions and the busy field target stops the
    // village clock while the attempt lasts.
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->AddSuspend();
    if (CFieldTargetState* target = CFieldTargetState::Get())
        target->AddBusy();
}

void CFishingMode::PlayCastCamera(int32_t value)
{
    if (g_cameraManager == nullptr)
        return;
    // Map 610 has one camera for its spots, while elsewhere each spot has its own: spot 2 uses
    // camera 13.
    if (m_mapId == kMap610)
        g_cameraManager->ActivateMotionCamera(0, 50, false);
    else
        g_cameraManager->ActivateMotionCamera(0, value + 11, true);
}

// StepLineOut calls this every frame, so the effect follows the bite state from waiting to hooked
// within the same slot.
void CFishingMode::ShowLine(int32_t effectId)
{
    m_lineEffect = effectId;
    CActorRef* player = FindPlayer();
    CActorComponents* parts = player != nullptr ? player->GetComponents() : nullptr;
    if (CEventSlotsPart* slots = parts != nullptr ? parts->GetEventSlots() : nullptr) {
        EffectRequest line;
        line.slot = kLineSlot;
        line.effectId = effectId;
        line.node = kLineNode;
        slots->StartActionEffect(line);
    }
}

// The notice steps call this in place of ShowLine to keep the line effect that is already in the
// slot.
void CFishingMode::KeepLine()
{
    CActorRef* player = FindPlayer();
    CActorComponents* parts = player != nullptr ? player->GetComponents() : nullptr;
    if (CEventSlotsPart* slots = parts != nullptr ? parts->GetEventSlots() : nullptr)
        slots->KeepActionEffect(kLineSlot);
}

void CFishingMode::BeginBite()
{
    CActorRef* player = FindPlayer();
    if (player == nullptr || g_fishingState == nullptr)
        return;
    Matrix44 node;
    // The node's position is the last row of its matrix. In the fallback, a heading of 0 puts the
    // bait 3 units along z and one of 90 degrees 3 units along x, at the player's own height.
    if (!player->GetNodeMatrix(kLineEndNode, &node)) {
        // A model without the line's end: the bait lies that far ahead.
        const CCharacterStatus* status = player->GetStatus();
        if (status == nullptr)
            return;
        node(3, 0) = status->position[0] + kBaitReach * std::sin(status->rotation[1]);
        node(3, 1) = status->position[1];
        node(3, 2) = status->position[2] + kBaitReach * std::cos(status->rotation[1]);
    }
    g_fishingState->StartBite(g_fishingState->GetSpotIndex(), {node(3, 0), node(3, 1), node(3, 2), 1.0f});
}

void CFishingMode::EndFishing()
{
    CActorRef* player = FindPlayer();
    // Without a player nothing is released and the step stays as it is, so the waiting steps call
    // again in the next frame.
    if (player == nullptr)
        return;
    GetPadFocus().DisableWindowLayer();
    // Callers that want a step other than idle must set it after this call.
    m_step = kIdle;
    PlayEmotion(*player, -1);
    if (g_cameraManager != nullptr)
        g_cameraManager->PopCamera();
    // Forgets the catch, mood and line effect, so the next attempt does not start with values from
    // this one.
    m_hookedRow = -1;
    m_savedMood = kDefaultMood;
    m_lineEffect = 0;
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->RemoveSuspend();
    if (CFieldTargetState* target = CFieldTargetState::Get())
        target->RemoveBusy();
}

// Handles a hooked special row: the flag is set and the catch landed before the character is
// looked up, so both happen even if it is absent. StepLineOut has already checked the fishing
// state used here.
void CFishingMode::StrikeSpecial()
{
    CActorRef* player = FindPlayer();
    if (player == nullptr)
        return;
    PlayEmotion(*player, kEmotionSpecialStrike);
    g_fishingState->CancelBite();
    if (CVillageData* village = GameDataVillage())
        village->GetProgress().GetFlags().Set(kSpecialFlag, true);
    m_landed = static_cast<uint8_t>(g_fishingState->LandCatch(false));
    CActorRef* special = FindSpecialCharacter();
    if (special == nullptr || special->GetStatus() == nullptr)
        return;
    special->SetActive(true);
    SetStatusFlag(*special, 0x8000, true);
    Matrix44 lineEnd;
    // The character appears at the end of the line; if the player's model has no such node, its
    // position is left alone.
    if (player->GetNodeMatrix(kLineEndNode, &lineEnd))
        special->SetPositionAndHeading(lineEnd);
    special->SetEmotion(kEmotionSpecialAppear);
}

void CFishingMode::StepIdle(float dt)
{
    if (!BeginStep(dt))
        return;
    // A spot index other than -1 is the signal that an attempt was requested.
    if (g_fishingState != nullptr && g_fishingState->GetSpotIndex() != -1)
        StartCast(g_fishingState->GetSpotIndex());
}

void CFishingMode::StepLineOut(float dt)
{
    if (!BeginStep(dt) || g_fishingState == nullptr)
        return;
    CActorRef* player = FindPlayer();
    if (player == nullptr)
        return;
    ShowLine(g_fishingState->GetBiteState() == CFishingState::kBiteHooked ? kLineHooked : kLineWaiting);
    // The bite begins only once the cast has played out, so no fish is called while the line is
    // still in the air.
    if (m_playerEmotion == kEmotionCast && EmotionDone(*player)) {
        PlayEmotion(*player, kEmotionWait);
        m_playerEmotion = kEmotionWait;
        BeginBite();
    } else if (m_playerEmotion == kEmotionWait && EmotionDone(*player)) {
        m_playerEmotion = 0;
    }
    // A fish that let the bait go ends the attempt on the late strike's
    // path at once: the player hears that the fish got away when it does,
    // and the line is not left out for a press nothing would answer.
    if (g_fishingState->GetBiteState() == CFishingState::kBiteLetGo) {
        PlayEmotion(*player, kEmotionEmpty);
        g_fishingState->CancelBite();
        m_step = kTooLate;
        return;
    }
    // The let-go case has been dealt with above, so a press now meets either a hooked fish or one
    // that has not bitten.
    if ((GetPadFocus().GetPressed(CPadFocus::kWindowLayer) & kPadDecide) == 0)
        return;
    switch (g_fishingState->GetBiteState()) {
    case CFishingState::kBiteHooked:
        // Row and item are noted before landing, because giving the fish away deletes it; the
        // later steps work from these copies.
        m_hookedRow = g_fishingState->GetHookedRowId();
        m_caughtItem = g_fishingState->GetHookedItemId();
        if (m_hookedRow == kSpecialRow) {
            StrikeSpecial();
        } else {
            PlayEmotion(*player, kEmotionReel);
            m_landed = static_cast<uint8_t>(g_fishingState->LandCatch(true));
            g_fishingState->CancelBite();
        }
        m_step = kShowCatch;
        break;
    // Any press without a hooked fish counts as too early, even one made while the cast is still
    // playing.
    default:
        PlayEmotion(*player, kEmotionEmpty);
        g_fishingState->CancelBite();
        m_step = kTooEarly;
        break;
    }
}

void CFishingMode::StepShowCatch(float dt)
{
    if (!BeginStep(dt))
        return;
    CActorRef* player = FindPlayer();
    if (player == nullptr || !EmotionDone(*player))
        return;
    // On map 610 the motion comes from the caught fish's row, elsewhere it is the common showing
    // emotion.
    PlayEmotion(*player,
                m_mapId == kMap610 && g_fishingState != nullptr ? g_fishingState->GetCatchMotionId() : kEmotionShow);
    if (m_hookedRow == kSpecialRow) {
        CActorRef* special = FindSpecialCharacter();
        if (special == nullptr || special->GetStatus() == nullptr)
            return;
        special->SetEmotion(kEmotionSpecialTalk);
        SetStatusFlag(*special, 0x4000, false);
        if (g_talkManager != nullptr) {
            PlaySe(16, 127);
            UiValueSet(kWindowValue, 1);
            g_talkManager->StartTalk(95002500, 1, -1);
            m_step = kSpecialTalkEnd;
            m_landed = 0;
        }
        return;
    }
    if (g_talkManager == nullptr)
        return;
    // m_landed is 1 when the item was stored, which leads on to the notice and the item's own
    // talk. Otherwise another talk plays and the attempt ends after it.
    if (m_landed == 1) {
        TalkWithSound(90001300, 13);
        m_step = kCatchNotice;
    } else {
        TalkWithSound(90002200, 16);
        m_step = kWaitFullTalk;
    }
    // Cleared so that the result cannot carry over into the next attempt.
    m_landed = 0;
}

void CFishingMode::StepCatchNotice(float dt)
{
    if (!BeginStep(dt))
        return;
    KeepLine();
    if (g_talkManager != nullptr && g_talkManager->IsBusy())
        return;
    const CParamRowView row = GetGameData() != nullptr ? ItemRow(m_caughtItem) : CParamRowView{};
    if (row) {
        CCharacterManager* characters = CCharacterManager::Get();
        const uint32_t player = characters != nullptr ? characters->GetLocalPlayerHandle() : kNoHandle;
        RecordCultureShock(player, 3, row.S16(kItemCultureShockOffset));
        // When a row was found, the step moves on in this same frame, either here or through
        // StepWaitNotice, so the record is made once per catch.
        if (GetCultureShockQueue() != nullptr && !NoticeQueueFree()) {
            m_step = kWaitNotice;
            return;
        }
    }
    // The notice step's work runs at once in this frame, moving the fish a
    // second time.
    StepWaitNotice(dt);
}

void CFishingMode::StepWaitNotice(float dt)
{
    if (!BeginStep(dt))
        return;
    KeepLine();
    // The item's talk waits until the queue is empty and enabled, so it does not run over a
    // notice.
    if (NoticeQueueFree())
        m_step = kItemTalk;
}

void CFishingMode::StepItemTalk(float dt)
{
    if (!BeginStep(dt))
        return;
    const CParamRowView row = ItemRow(m_caughtItem);
    const int32_t talk = row ? row.S32(kItemTalkOffset) : 0;
    // An item without a row, or with a talk id of 0 or less, has nothing to say and the attempt
    // ends at once.
    if (talk > 0 && g_talkManager != nullptr) {
        TalkWithSound(talk, 13);
        m_step = kWaitItemTalk;
    } else {
        EndFishing();
    }
}

void CFishingMode::StepWaitItemTalk(float dt)
{
    if (!BeginStep(dt))
        return;
    if (g_talkManager != nullptr && !g_talkManager->IsBusy())
        EndFishing();
}

void CFishingMode::StepWaitFullTalk(float dt) { StepWaitItemTalk(dt); }

void CFishingMode::StepSpecialTalkEnd(float dt)
{
    if (!BeginStep(dt))
        return;
    if (g_talkManager == nullptr || g_talkManager->IsBusy())
        return;
    // EndFishing sets the step to idle, so kSpecialEvent is assigned after it. If no player is
    // found, neither changes anything and the step repeats.
    EndFishing();
    CActorRef* player = FindPlayer();
    if (player == nullptr)
        return;
    SetStatusFlag(*player, 0x100, true);
    RecordCultureShock(player->GetHandle(), 4, 964);
    m_step = kSpecialEvent;
}

void CFishingMode::StepSpecialEvent(float)
{
    // The special event starts even while the game is held.
    const CCultureShockQueue* queue = GetCultureShockQueue();
    // Waits until the queue is no longer busy, so the event does not start over the notice
    // recorded by the step before.
    if (queue == nullptr || queue->IsBusy())
        return;
    if (g_villageEventPlayer != nullptr) {
        if (CEventInstance* event = g_villageEventPlayer->FindEvent(0, 6532, 100)) {
            event->SetTrigger(1, 0, -1);
            event->SetOrigin(1, 0, -1);
            event->Update(0.0f);
        }
    }
    // The mode returns to idle even when no event player or event was found. The attempt itself
    // was already closed before this step.
    m_step = kIdle;
}

void CFishingMode::StepTooEarly(float dt)
{
    if (!BeginStep(dt))
        return;
    CActorRef* player = FindPlayer();
    // The empty-line emotion plays to its end before the talk starts. Unlike StepTooLate, this
    // step charges neither a use nor bait.
    if (player == nullptr || !EmotionDone(*player))
        return;
    if (g_talkManager != nullptr)
        TalkWithSound(90001320, 83);
    m_step = kTooEarlyEnd;
}

void CFishingMode::StepTooEarlyEnd(float dt)
{
    if (!BeginStep(dt))
        return;
    if (g_talkManager == nullptr || g_talkManager->IsBusy())
        return;
    // The mood is put back before EndFishing, which resets the saved value to the default.
    if (CActorRef* player = FindPlayer())
        PlayEmotion(*player, m_savedMood);
    EndFishing();
}

void CFishingMode::StepTooLate(float dt)
{
    if (!BeginStep(dt))
        return;
    CActorRef* player = FindPlayer();
    if (player == nullptr || !EmotionDone(*player))
        return;
    // A fish that got away costs as much as a landed one: one use, counted on facility 9 on map
    // 610 and on facility 4 elsewhere, plus bait. The step changes in the same frame as the
    // charge, so it is made once.
    if (GetGameData() != nullptr) {
        CVillageData* village = GameDataVillage();
        CFacilityKind* rod = village != nullptr ? village->GetFacility(9) : nullptr;
        CFacilityKind* bait = village != nullptr ? village->GetFacility(4) : nullptr;
        if (rod == nullptr || bait == nullptr)
            return;
        (m_mapId == kMap610 ? rod : bait)->CountUse();
        bait->ConsumeUnits(kBaitRow);
    }
    if (g_talkManager != nullptr)
        TalkWithSound(90001310, 88);
    m_step = kTooLateEnd;
}

// Both failures close alike: wait for the talk, restore the mood, end the attempt.
void CFishingMode::StepTooLateEnd(float dt) { StepTooEarlyEnd(dt); }
