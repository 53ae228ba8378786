/*
 * Runs the village player's interactions once per update: it decides whether anything may be
 * offered, picks a character, object, spot or exit, shows the button prompts and acts on a press.
 * Update clears the wanted focus mark, lets UpdateSteps go down a fixed list of choices in which
 * the first that acts ends the update, then makes the shown mark match. Picking up and putting
 * down span several updates: ids noted at the button press are handed on when the action state
 * changes or a release callback arrives. Village queries are answered through null-checked
 * globals.
 */
#include "field/FieldInteraction.h"

#include "app/flow/SceneRequests.h"
#include "chr/items/CollectPointManager.h"
#include "field/CatTransit.h"
#include "field/FeedCatRequest.h"
#include "field/FieldSpots.h"
#include "field/FieldTargetState.h"
#include "field/GameTalkSources.h"
#include "field/InteractionMarks.h"
#include "field/TalkManager.h"
#include "field/TalkStaging.h"
#include "field/TalkWorld.h"
#include "field/VillageNewsPresenter.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/MedalRecord.h"
#include "graphics/FadeSet.h"
#include "menu/KeyGuideCodes.h"
#include "menu/MenuPad.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "village/StepSequencer.h"
#include "village/VillageClock.h"

#include <cmath>
#include <initializer_list>

CFieldInteraction* g_fieldInteraction = nullptr;

namespace {

constexpr int32_t kFieldLayer = 1;
constexpr float kPi = 3.1415927f;
constexpr int32_t kVillageMenuFlag = 63;
constexpr int32_t kStatusPanelValue = 18;
constexpr int32_t kHideFocusFlag = 19;
// The NPC talk menu's flag and inputs: its source (0: the cat's own
// choices), the cat, and the party slot of a talked-to player.
constexpr int32_t kNpcMenuFlag = 64;
constexpr int32_t kNpcMenuSourceValue = 34;
constexpr int32_t kNpcMenuCatValue = 35;
constexpr int32_t kNpcMenuPartySlotValue = 36;
// Cat 100 offers its menu only while its choices (the medals, the item
// production shop) are open to the player.
constexpr int32_t kMedalMenuCat = 100;

CFieldInteraction::DayEndRequest g_dayEndRequest = nullptr;
uint8_t g_dayEndAsked = 0;

bool AnySceneRequest()
{
    return g_sceneRequests.questFieldRequest >= 0 || g_sceneRequests.pigRaceRequest >= 0 ||
           g_sceneRequests.mapAreaRequest >= 0 || g_sceneRequests.movieRequest >= 0;
}

// The village's taken flags: 893 while a carried cat is up, 894 once one
// has been.
void MarkCarryTaken(bool taken)
{
    CVillageData* village = GameDataVillage();
    if (village == nullptr)
        return;
    village->GetProgress().GetFlags().Set(893, taken);
    if (taken)
        village->GetProgress().GetFlags().Set(894, true);
}

bool IsTalkManagerBusy() { return g_talkManager != nullptr && g_talkManager->IsBusy(); }

float DistanceSquared(const float a[3], const float b[3])
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

CCatRecord* FindCat(int32_t id)
{
    CCatRoster* roster = CurrentCatRoster();
    return roster != nullptr ? roster->FindById(id) : nullptr;
}

// Shared play offers a cat's menu only when one of its choices is played
// there.
bool HasSharedPlayMenu(const CCatRecord& cat)
{
    // One match among the cat's behaviour bytes is enough: bytes 5 and 16 give true through 16,
    // bytes 5 and 9 alone give false.
    static constexpr uint8_t kCodes[] = {0, 1, 2, 3, 4, 6, 7, 8, 10, 16, 19, 28, 37, 38, 39, 50};
    for (int32_t i = 0; i < CCatRecord::kBehaviourByteCount; ++i)
        for (uint8_t code : kCodes)
            if (cat.GetBehaviourByte(i) == code)
                return true;
    return false;
}

// Cat 100 announces the medals of kind 0, cat 1150 those of kind 1.
bool HasPendingMedalFor(int32_t catId)
{
    CGameData* data = GetGameData();
    if (data == nullptr || (catId != 100 && catId != 1150))
        return false;
    CMedalRecord& medals = data->GetMedalRecord();
    return (catId == 100 ? medals.FindTopPendingKind0() : medals.FindTopPendingKind1()) != nullptr;
}

bool IsTalkCandidate(const CFieldCharacterView& c)
{
    return (c.statusFlags & CFieldInteraction::kStatusTalkable) != 0 &&
           (c.statusFlags & CFieldInteraction::kStatusUntalkable) == 0 && c.active && !c.held && !c.carried &&
           c.hasCatRecord;
}

}  // namespace

void CFieldInteraction::SetDayEndRequest(DayEndRequest request) { g_dayEndRequest = request; }

CFieldInteraction::DayEndRequest CFieldInteraction::GetDayEndRequest() { return g_dayEndRequest; }

void CFieldInteraction::AskDayEnd()
{
    // The day-end event asks the game master for the day end itself. Without
    // it (no event player or no script), the day is still marked requested
    // and the day end asked for once, so the day cannot hang.
    if (RequestDayEndEvent(0))
        return;
    if (g_villageClock != nullptr)
        g_villageClock->SetDayEndRequested(true);
    // The latch closes even when no callback is installed, so this path calls the callback at most
    // once until ResetDayEndAsk, however often AskDayEnd runs.
    if (g_dayEndAsked == 0) {
        g_dayEndAsked = 1;
        if (g_dayEndRequest != nullptr)
            g_dayEndRequest();
    }
}

void CFieldInteraction::ResetDayEndAsk() { g_dayEndAsked = 0; }

// Tells of the fallback path only: when RequestDayEndEvent accepts the request, AskDayEnd returns
// before the latch is touched.
bool CFieldInteraction::HasAskedDayEnd() { return g_dayEndAsked != 0; }

void CFieldInteraction::Create()
{
    if (g_fieldInteraction == nullptr)
        g_fieldInteraction = NewInHeap<CFieldInteraction>(kHeapGameResource);
}

void CFieldInteraction::Destroy()
{
    DeleteInHeap(g_fieldInteraction);
    g_fieldInteraction = nullptr;
}

// The map is kept by pointer, not copied, so it must stay alive until Reset or another SetRegions
// replaces it. The counts are taken for the new map at once.
void CFieldInteraction::SetRegions(const CMsbMap* map)
{
    m_regions = map;
    CountKind3InCountRegions(map);
}

void CFieldInteraction::UpdatePresenceFlags()
{
    CFieldCharacterView player;
    if (m_regions != nullptr && GetTalkWorld().GetLocalPlayer(&player))
        ::UpdatePresenceFlags(m_regions, player);
}

void CFieldInteraction::Reset()
{
    m_regions = nullptr;
    m_preferredId = -1;
}

void RefreshInteractionTarget()
{
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->RefreshTarget();
}

// Recounts the regions before the two handles are written back. Both are passed by address, so
// WriteBackReleased can change the slots that AdoptReleasedTarget and AdoptReleasingCarrier fill
// only while they are -1.
void CFieldInteraction::WriteBackReleasedPlaces()
{
    CountKind3InCountRegions(m_regions);
    WriteBackReleased(&m_releasedHandle);
    WriteBackReleased(&m_eventReleasedHandle);
}

// Copies the id noted by TryPutDown into the delay, which makes UpdateSteps skip its next two
// updates. A release that TryPutDown did not start finds -1 there, so no update is skipped.
void CFieldInteraction::OnHeldReleased()
{
    WriteBackReleasedPlaces();
    m_heldDownDelay = m_heldDownId;
}

void CFieldInteraction::OnCarriedReleased()
{
    WriteBackReleasedPlaces();
    m_carriedDownDelay = m_carriedDownId;
}

void CFieldInteraction::SwitchFieldMarks(bool on)
{
    if (g_interactionMarks == nullptr)
        return;
    for (const int32_t kind : {0, 1, 3, 4})
        g_interactionMarks->SetEnabled(kind, on);
}

// One failing condition closes the field interaction for this update. The pickup sequence and the
// step sequencer need not exist: a missing one counts as idle.
bool CFieldInteraction::GatesHold() const
{
    // The step sequencer's chain keeps the village busy until it is idle.
    const CVillagePickupSequence* pickup = GetVillagePickupSequence();
    return !AnySceneRequest() && !IsFading(0) && !IsFadeCovered(0) && (pickup == nullptr || !pickup->IsBusy()) &&
           !IsTalkManagerBusy() && !GetTalkWorld().IsFieldBusy() &&
           (g_villageStepSequencer == nullptr || g_villageStepSequencer->IsIdle());
}

// The wanted mark starts at -1 on each update, and only ChooseTalkTarget names a cat. An early
// return in UpdateSteps therefore leaves -1, and SyncFocusMark takes the mark down without each
// return having to do so.
void CFieldInteraction::Update(float dt)
{
    m_focusMarkWanted = -1;
    UpdateSteps(dt);
    SyncFocusMark();
}

// With mark 5 shown and 8 wanted, 5 is hidden and 8 shown in the same call. If Hide refuses, 5
// stays recorded as shown; if Show refuses, -1 is recorded. Either differs from 8, so the next
// call sees work left to do.
void CFieldInteraction::SyncFocusMark()
{
    if (g_interactionMarks == nullptr || m_focusMarkWanted == m_shownFocusId)
        return;
    // A hide or show held back while the kind switches is tried again next
    // update.
    if (m_shownFocusId >= 0 && !g_interactionMarks->Hide(CInteractionMarks::kFocus, m_shownFocusId))
        return;
    m_shownFocusId = -1;
    if (m_focusMarkWanted >= 0 && g_interactionMarks->Show(CInteractionMarks::kFocus, m_focusMarkWanted))
        m_shownFocusId = m_focusMarkWanted;
}

// The first released handle wins: until the slot is back at -1, a further release is ignored. Only
// a handle whose top byte is 2 is taken: 0x02000005 >> 24 is 2 and is stored, 0x01000005 gives 1
// and is dropped.
void CFieldInteraction::AdoptReleasedTarget(int32_t itemHandle)
{
    if (m_releasedHandle != -1)
        return;
    CFieldCharacterView c;
    if (GetTalkWorld().GetItemCharacter(itemHandle, &c) && (c.handle >> 24) == 2)
        m_releasedHandle = int32_t(c.handle);
}

void CFieldInteraction::AdoptReleasingCarrier(int32_t characterHandle)
{
    if (m_eventReleasedHandle == -1)
        m_eventReleasedHandle = characterHandle;
}

bool CFieldInteraction::IsTakeCandidate(const CFieldCharacterView& c, const CFieldCharacterView& player) const
{
    // The ownership mark of single play is the only one there is yet.
    const bool lifting = c.actionState >= 11 && c.actionState <= 16;
    if (!c.active || c.held || c.carried || lifting || !c.freeToTurn || !c.hasCatRecord || c.id == player.id)
        return false;
    return IsInTakeReach(player, c.position);
}

// Distance is measured in three dimensions and must be below the limit. The row holds the full
// cone in degrees: 90 gives 90 * pi / 180 * 0.5, about 0.785 radians, to each side of the heading.
// Without a valid row nothing is in reach, so neither the carry scan nor the lift scan offers
// anything.
bool CFieldInteraction::IsInTakeReach(const CFieldCharacterView& player, const float position[3]) const
{
    CParamManager* params = GetParamManager();
    const CParamRowView area = params != nullptr ? params->GetRowView(kCheckAreaTable, kCheckAreaRow) : CParamRowView{};
    if (!area.IsValid() || DistanceSquared(player.position, position) >= kTakeReachSquared)
        return false;
    const float halfCone = area.F32(4) * kPi / 180.0f * 0.5f;
    return HorizontalAngleTo(player.heading, player.position, position) <= halfCone;
}

// Returns true only when a carry starts. On false, *found still names the last match, which
// UpdateSteps uses as the preferred target. Without circle the first match sets the prompt and
// ends the scan; with circle a match whose handle is not free is passed over and the next one is
// tried.
bool CFieldInteraction::ScanCarryTargets(uint32_t pressed, const CFieldCharacterView& player, int32_t* found)
{
    CTalkWorld& world = GetTalkWorld();
    *found = -1;
    const uint32_t total = world.GetCharacterCount();
    for (uint32_t i = 0; i < total; ++i) {
        CFieldCharacterView c;
        if (!world.GetCharacter(i, &c) || !c.carryAllowed || !IsTakeCandidate(c, player) ||
            !world.CanPlayerReach(c.position))
            continue;
        *found = c.id;
        if ((pressed & kPadCircle) == 0) {
            ActionKeyGuideSet59(kPromptCarry);
            return false;
        }
        if (!world.IsHandleFree(c.handle))
            continue;
        ActionKeyGuideReset();
        m_preferredId = -1;
        m_preferredObject = -1;
        m_carryTakenId = static_cast<int16_t>(c.id);
        world.PickUpCharacter(c.handle);
        MarkCarryTaken(true);
        if (g_interactionMarks != nullptr)
            g_interactionMarks->SetEnabled(CInteractionMarks::kFocus, false);
        return true;
    }
    return false;
}

// Characters come before objects, and the first fitting one ends the scan, even when its handle is
// not free or square is not pressed. A preferredId of 0 or more limits the character part to that
// id; the object part does not look at it. *found and *object are never both set.
bool CFieldInteraction::ScanLiftTargets(uint32_t pressed, const CFieldCharacterView& player, int32_t preferredId,
                                        int32_t* found, int32_t* object)
{
    CTalkWorld& world = GetTalkWorld();
    *found = -1;
    *object = -1;
    if (IsPhase4())
        return false;
    const uint32_t total = world.GetCharacterCount();
    for (uint32_t i = 0; i < total; ++i) {
        CFieldCharacterView c;
        if (!world.GetCharacter(i, &c) || !c.liftAllowed || !IsTakeCandidate(c, player) ||
            (preferredId >= 0 && c.id != preferredId) || !world.HasLineOfSight(c.position))
            continue;
        *found = c.id;
        ActionKeyGuideSet60(kPromptLift);
        if ((pressed & kPadSquare) == 0 || !world.IsHandleFree(c.handle))
            return false;
        ActionKeyGuideReset();
        m_preferredId = -1;
        m_preferredObject = -1;
        m_liftedId = static_cast<int16_t>(c.id);
        world.LiftCharacter(c.handle);
        if (g_interactionMarks != nullptr) {
            // Hidden before the kind is switched off, because a hide can be held back while the
            // kind switches.
            g_interactionMarks->Hide(CInteractionMarks::kFocus, c.id);
            g_interactionMarks->SetEnabled(CInteractionMarks::kFocus, false);
        }
        return true;
    }
    if (IsMultiplayerActive())
        return false;
    // The first liftable, enabled object with a model in reach, in front and
    // in sight.
    constexpr uint16_t kLiftable = 0x200, kDisabled = 0x100;
    for (uint32_t i = 0; i < world.GetObjectCount(); ++i) {
        CFieldObjectView o;
        if (!world.GetObject(i, &o) || (o.flags & kLiftable) == 0 || (o.flags & kDisabled) != 0 || !o.hasModel ||
            !IsInTakeReach(player, o.position) || !world.HasLineOfSight(o.position))
            continue;
        *object = int32_t(o.handle);
        ActionKeyGuideSet60(kPromptLift);
        if ((pressed & kPadSquare) == 0 || !world.IsHandleFree(o.handle))
            return false;
        ActionKeyGuideReset();
        m_preferredId = -1;
        m_preferredObject = -1;
        // No id is noted for an object. With m_liftedId at -1, UpdateSteps allows an exit or a
        // put-down on the first update in action state 12, without the one-update wait that
        // follows the lifting of a cat.
        world.LiftCharacter(o.handle);
        return true;
    }
    return false;
}

void CFieldInteraction::TryPutDown(uint32_t pressed)
{
    CTalkWorld& world = GetTalkWorld();
    CFieldCharacterView player;
    const bool blocked = world.GetLocalPlayer(&player) && IsInBlockRegion(m_regions, player);
    if (blocked || !world.IsSpaceFreeAhead()) {
        if ((pressed & kPadSquare) != 0)
            world.PlayRefusal();
        return;
    }
    ActionKeyGuideSet60(kPromptPutDown);
    if ((pressed & kPadSquare) == 0)
        return;
    // Handle and id are read before ReleaseHeld, while the item is still in hand. m_heldDownId
    // must also be set by then, because OnHeldReleased copies it to start the two skipped updates.
    const int32_t item = world.GetHeldItemHandle();
    AdoptReleasedTarget(item);
    CFieldCharacterView held;
    if (world.GetItemCharacter(item, &held))
        m_heldDownId = static_cast<int16_t>(held.id);
    world.ReleaseHeld();
    CountKind3InCountRegions(m_regions);
}

// The order is the priority: settling, gates, pending activity, suspended states, day end,
// carrying, lifting, new pick-ups, talk and spots, exits, then the menu buttons. A step that takes
// the update returns, so one press cannot also serve a later step, such as circle for both a
// put-down and a talk.
void CFieldInteraction::UpdateSteps(float dt)
{
    m_focusId = -1;
    m_liftStartedNow = -1;
    m_carryStartedNow = -1;

    // After a put-down the first update copies the id into the delay again
    // and the second clears it: both are skipped.
    const bool putDownSettling = m_heldDownDelay > 0 || m_carriedDownDelay > 0;
    // Putting down cat 7 leaves id 7 and delay 7. The first update turns them into -1 and 7, the
    // second into -1 and -1, and the third runs the steps again.
    if (m_heldDownDelay > 0) {
        m_heldDownDelay = m_heldDownId;
        m_heldDownId = -1;
    }
    if (m_carriedDownDelay > 0) {
        m_carriedDownDelay = m_carriedDownId;
        m_carriedDownId = -1;
    }
    if (putDownSettling)
        return;

    CFieldCharacterView player;
    if (!GetTalkWorld().GetLocalPlayer(&player))
        return;

    // Prompts are built anew from here on, so one whose condition no longer holds disappears
    // without a call of its own.
    ActionKeyGuideReset();
    // Marks are updated before the gates, so they are still shown, hidden and ticked while the
    // gates keep the player from interacting.
    UpdateMarks(dt);
    if (g_interactionMarks != nullptr)
        g_interactionMarks->Tick(dt);

    if (!GatesHold()) {
        SwitchFieldMarks(false);
        return;
    }
    CTalkWorld& world = GetTalkWorld();
    const uint32_t pressed = menupad::GetPressed(kFieldLayer);
    if (PendingActivityAction(pressed))
        return;
    const bool dayEndPending = g_villageClock != nullptr && g_villageClock->IsDayEndRequested();
    if ((player.statusFlags & kStatusOwnedByRequest) != 0 || dayEndPending || m_suspendCount > 0) {
        SwitchFieldMarks(false);
        return;
    }
    // Asked again because PendingActivityAction has run since GatesHold; a scene request made in
    // between must stop the update here.
    if (AnySceneRequest()) {
        SwitchFieldMarks(false);
        return;
    }
    // Status flag 4 is the friendly side, which every village player has:
    // it cannot keep the player from talking, so only the action state does.
    const bool restricted = player.actionState == kRestrictedActionState;
    const bool talkReady = !restricted && !IsTalkManagerBusy() && g_talkManager != nullptr && g_talkManager->IsReady();
    SwitchFieldMarks(true);

    // Single play only. Once CanEndDay is true the day end is asked for instead of anything below.
    // While the field layer is disabled this is passed over, but the CanEndDay test further down
    // still keeps talk and spots closed.
    if (!IsMultiplayerActive() && g_villageClock != nullptr && CanEndDay() && menupad::IsFieldLayerEnabled()) {
        AskDayEnd();
        SwitchFieldMarks(false);
        return;
    }
    const auto focusOff = [] {
        if (g_interactionMarks != nullptr)
            g_interactionMarks->SetEnabled(CInteractionMarks::kFocus, false);
    };
    // Carrying: the put-down prompt while the carry is under way.
    if (player.actionState >= 14 && player.actionState <= 16) {
        if (player.actionState == 15) {
            // The id noted at the pick-up moves to m_carryStartedNow for a single update. For cat
            // 7, the first update in state 15 reads 7 and only raises the input wait; the next
            // reads -1 and opens the exits and the put-down.
            m_carryStartedNow = m_carryTakenId;
            m_carryTakenId = -1;
            if (m_carryStartedNow == -1) {
                const int32_t exitMap = TryExit(m_regions, player, pressed);
                if (exitMap >= 0) {
                    SendCarriedThroughExit(world.GetCarryItemHandle(), exitMap);
                    focusOff();
                    return;
                }
                if (world.CanSetDownHere() && !IsInBlockRegion(m_regions, player)) {
                    ActionKeyGuideSet59(kPromptPutDownCarried);
                    if ((pressed & kPadCircle) != 0) {
                        const int32_t item = world.GetCarryItemHandle();
                        AdoptReleasedTarget(item);
                        CFieldCharacterView carried;
                        if (world.GetItemCharacter(item, &carried))
                            m_carriedDownId = static_cast<int16_t>(carried.id);
                        world.PutDownCharacter();
                        MarkCarryTaken(false);
                        CountKind3InCountRegions(m_regions);
                    }
                }
            } else {
                world.RaiseInputWait(2, 2);
            }
        }
        focusOff();
        return;
    }
    // PutDownCharacter was called, but OnCarriedReleased has not yet started the settling that
    // clears this id. Until then no new pick-up, talk or exit may begin.
    if (m_carriedDownId > 0) {
        focusOff();
        return;
    }
    if (player.actionState >= 11 && player.actionState <= 13) {
        if (player.actionState == 12) {
            // Works as for carrying: the first update in state 12 after a cat was lifted takes the
            // id and does nothing more, so exits and the put-down open one update later.
            m_liftStartedNow = m_liftedId;
            m_liftedId = -1;
            if (m_liftStartedNow == -1) {
                const int32_t exitMap = TryExit(m_regions, player, pressed);
                if (exitMap >= 0)
                    SendHeldThroughExit(world.GetHeldItemHandle(), exitMap);
                else
                    TryPutDown(pressed);
            }
        }
        focusOff();
        return;
    }
    if (m_heldDownId > 0) {
        focusOff();
        return;
    }
    if (talkReady) {
        int32_t carryFound = -1;
        if (ScanCarryTargets(pressed, player, &carryFound))
            return;
        // The carry match narrows the lift scan and later wins the talk choice. If carry finds 12,
        // only 12 can be lifted among the characters, and 12 becomes the talk target, if in talk
        // reach, even when another cat is nearer the heading. If carry finds nothing, the lift
        // match takes that place.
        m_preferredId = static_cast<int16_t>(carryFound);
        int32_t liftFound = -1;
        int32_t objectFound = -1;
        if (ScanLiftTargets(pressed, player, m_preferredId, &liftFound, &objectFound))
            return;
        if (m_preferredId == -1) {
            m_preferredId = static_cast<int16_t>(liftFound);
            // An object in front keeps the talk choice off.
            if (liftFound == -1)
                m_preferredObject = objectFound;
        }
    }

    if (!restricted && m_preferredObject == -1 && !CanEndDay() &&
        (ChooseTalkTarget(m_preferredId, pressed, player) || TrySpots(m_regions, player, pressed))) {
        SwitchFieldMarks(false);
        return;
    }
    if (const int32_t exitMap = IsPhase4() ? -1 : TryExit(m_regions, player, pressed); exitMap >= 0) {
        if (exitMap == 500 || exitMap == 600)
            RestoreWaitingAt(exitMap);
        SwitchFieldMarks(false);
        return;
    }
    if (!restricted && (pressed & kPadStart) != 0) {
        UiFlagSet(kVillageMenuFlag, 1);
        return;
    }
    if ((pressed & kPadL) != 0)
        UiValueSet(kStatusPanelValue, UiValueGet(kStatusPanelValue) == 0 ? 1 : 0);
}

// Gathers the characters in reach and inside the cone, picks one, then offers what the kind in its
// row allows. True means something started and the update must end; false can still leave prompts
// and m_focusId behind.
bool CFieldInteraction::ChooseTalkTarget(int32_t preferredId, uint32_t pressed, const CFieldCharacterView& player)
{
    CParamManager* params = GetParamManager();
    const CParamRowView area = params != nullptr ? params->GetRowView(kCheckAreaTable, kCheckAreaRow) : CParamRowView{};
    CTalkWorld& world = GetTalkWorld();

    struct Candidate
    {
        int32_t id;
        float angle;
    };
    Candidate candidates[kTalkCandidateCapacity];
    uint32_t count = 0;
    const uint32_t total = world.GetCharacterCount();
    for (uint32_t i = 0; i < total && count < kTalkCandidateCapacity; ++i) {
        CFieldCharacterView c;
        if (!world.GetCharacter(i, &c) || !IsTalkCandidate(c))
            continue;
        // The mark stays on the cat it is shown on; the focus sync moves it.
        if (g_interactionMarks != nullptr && c.id != m_shownFocusId)
            g_interactionMarks->Hide(CInteractionMarks::kFocus, c.id);
        if (!area.IsValid() || FindCat(c.id) == nullptr)
            continue;
        // The character's radius widens the reach: 2.0 + 0.5 gives 2.5, and its square, 6.25, is
        // compared with the squared distance, so no root is needed.
        const float reach = area.F32(0) + c.radius;
        const float halfCone = area.F32(4) * kPi / 180.0f * 0.5f;
        if (DistanceSquared(player.position, c.position) > reach * reach)
            continue;
        const float angle = HorizontalAngleTo(player.heading, player.position, c.position);
        if (angle > halfCone)
            continue;
        candidates[count++] = {c.id, angle};
    }
    int32_t target = -1;
    // Angles are in radians, so 360 lies above them and the first candidate is taken. With 12 at
    // 0.3 and 7 at 0.1 the result is 7, but a preferredId of 12 gives 12. Equal angles keep the
    // earlier candidate.
    float best = 360.0f;
    for (uint32_t i = 0; i < count; ++i) {
        if (candidates[i].id == preferredId) {
            target = candidates[i].id;
            break;
        }
        if (candidates[i].angle < best) {
            best = candidates[i].angle;
            target = candidates[i].id;
        }
    }
    if (target < 0)
        return false;

    bool started = false;
    bool focus = false;
    if (!IsTalkManagerBusy() && g_talkManager != nullptr && g_talkManager->IsReady()) {
        const CCharacterRow row(static_cast<uint32_t>(target));
        const int32_t kind = row.IsValid() ? row.GetRow().S32(0) : -1;
        // Kinds 4 and 5 take an event number from their row. Only kind 4 gets KeeperAction first,
        // and its event is tried only when that did not start. Kind 3 offers nothing; the
        // remaining kinds, including -1 for an invalid row, go on to talk, menu and feeding.
        if (kind == 4 || kind == 5) {
            const int32_t event = row.GetRow().S32(132);
            if (kind == 4) {
                started = KeeperAction(target, pressed);
                focus = !started;
            }
            if (!started && event > 0) {
                ActionKeyGuideSet59(3);
                focus = true;
                if ((pressed & kPadCircle) != 0) {
                    g_talkManager->ResetTalkSoundCount();
                    // The number packs two values: 1200345 / 100000 gives 12 and 1200345 % 100000
                    // gives 345.
                    started = world.StartVillageEvent(event / 100000, event % 100000, target);
                }
            }
        } else if (kind != 3) {
            // Each of the three sets its own prompt, so talk, menu and feeding can be offered
            // together on circle, triangle and square. The next is tried only while none has
            // started, and phase 4 stops after talk.
            started = TryTalk(target, pressed);
            if (!started && !IsPhase4())
                started = TryOpenCatMenu(target, pressed);
            if (!started && !IsPhase4())
                started = TryFeed(target, pressed);
            focus = !started;
        }
    } else {
        UiFlagSet(kKeyGuideFlag, 0);
    }
    // A target without a prompt does not get the focus. m_focusId keeps the target even when the
    // test below hides the mark, so the two can differ.
    if (focus && (ActionKeyGuideGet59() != 0 || ActionKeyGuideGet60() != 0 || ActionKeyGuideGet61() != 0))
        m_focusId = static_cast<int16_t>(target);
    if (UiFlagGet(kHideFocusFlag) != 0 || (g_talkManager != nullptr && g_talkManager->IsCharacterTalk()))
        focus = false;
    if (focus && m_focusId == target)
        m_focusMarkWanted = target;
    if (g_interactionMarks != nullptr)
        g_interactionMarks->SetEnabled(CInteractionMarks::kFocus, focus);
    return started;
}

bool CFieldInteraction::TryTalk(int32_t catId, uint32_t pressed)
{
    CCatRecord* cat = FindCat(catId);
    if (cat == nullptr || g_talkManager == nullptr)
        return false;
    // While an event has switched the village player's talking off, cats
    // offer no talk.
    CTalkWorld& world = GetTalkWorld();
    if (!world.IsTalkEnabled())
        return false;
    const bool somethingToSay = IsMultiplayerActive() || IsPhase4() ? catId != 0 : cat->IsTalkable();
    if (!somethingToSay)
        return false;
    ActionKeyGuideSet59(kPromptTalk);
    if ((pressed & kPadCircle) == 0)
        return false;
    g_talkManager->ResetTalkSoundCount();
    if (!IsPhase4()) {
        // An event an event script gave the cat comes first; without one the
        // cat plays its cast row's events step by step.
        int32_t event = cat->GetCurrentTalkId();
        // AdvanceTalkStep or AdvanceTalkCursor runs before the start is known and is not undone
        // here when StartVillageEvent refuses; control then falls through to a conversation chosen
        // by the selector.
        if (event < 0)
            event = cat->GetCastTalkId(cat->AdvanceTalkStep());
        else
            cat->AdvanceTalkCursor();
        if (event >= 0 && world.StartVillageEvent(event / 100000, event % 100000, catId)) {
            for (int32_t kind = 0; kind < CInteractionMarks::kKindCount; ++kind)
                world.HideMark(catId, kind);
            return true;
        }
    }
    const CCharacterRow row(static_cast<uint32_t>(catId));
    const int32_t rowFile = row.IsValid() ? row.GetTalkFile() : 0;
    const int32_t file =
        rowFile >= CTalkManager::kFirstCatTalkFile && rowFile <= CTalkManager::kLastCatTalkFile ? rowFile : 0;
    // AcquireScript pairs with ReleaseScript and Resume with Suspend below, on the same file. Both
    // pairs close whether or not a talk started, so a return added in between would leave them
    // open.
    g_talkManager->AcquireScript(file);
    CMessageBank* bank = GetMessageBank();
    if (bank != nullptr)
        bank->Resume(TalkFileToMessageSlot(file));
    CGameTalkSources sources;
    CTalkSelector selector(sources);
    const int32_t talkId = selector.SelectConversation(cat->GetTalkMemory());
    bool started = false;
    if (talkId >= 0) {
        g_talkManager->StartTalkWithPartner(talkId, catId, 0, 1);
        for (int32_t kind = 0; kind < CInteractionMarks::kKindCount; ++kind)
            world.HideMark(catId, kind);
        UiFlagSet(kKeyGuideFlag, 0);
        started = true;
    }
    g_talkManager->ReleaseScript(file);
    if (bank != nullptr)
        bank->Suspend(TalkFileToMessageSlot(file));
    return started;
}

bool CFieldInteraction::TryOpenCatMenu(int32_t catId, uint32_t pressed)
{
    CCatRecord* cat = FindCat(catId);
    CFieldCharacterView c;
    if (cat == nullptr || !GetTalkWorld().FindCharacter(catId, &c))
        return false;
    // The cast turns 0xFF into -1, which marks a cat without a menu; read as unsigned, 255 would
    // never equal -1.
    const bool hasMenu = static_cast<int8_t>(cat->GetBehaviourByte(0)) != -1;
    const bool busy = (c.actionState >= 11 && c.actionState <= 16) || c.held || c.carried;
    if (!hasMenu || !cat->IsTalkable() || busy || (IsMultiplayerActive() && !HasSharedPlayMenu(*cat)))
        return false;
    if (catId == kMedalMenuCat && TestVillageMenuBit2(-1) == 0 && TestVillageFlag975() == 0)
        return false;
    ActionKeyGuideSet61(kPromptCatMenu);
    // Without triangle, a requested gift still counts as started: ChooseTalkTarget then skips
    // TryFeed and UpdateSteps ends the update, though no menu was opened here.
    if ((pressed & kPadTriangle) == 0)
        return IsAdhocGiftRequested();
    // Remote players' characters have no cat records, so the talked-to
    // character is never a remote player's here.
    UiValueSet(kNpcMenuPartySlotValue, -1);
    UiFlagSet(kNpcMenuFlag, 1);
    UiValueSet(kNpcMenuSourceValue, 0);
    UiValueSet(kNpcMenuCatValue, catId);
    return true;
}

bool CFieldInteraction::TryFeed(int32_t catId, uint32_t pressed)
{
    CCatRecord* cat = FindCat(catId);
    CFieldCharacterView c;
    if (IsMultiplayerActive() || cat == nullptr || !CFeedCatRequest::IsFeedable(*cat) ||
        !GetTalkWorld().FindCharacter(catId, &c))
        return false;
    if ((c.actionState >= 11 && c.actionState <= 16) || c.held || c.carried)
        return false;
    ActionKeyGuideSet60(kPromptFeed);
    // The order of the test matters: the request is submitted only on a press. If the heap or the
    // queue refuses it, false leaves the marks and the prompt in place, and the player can press
    // again.
    if ((pressed & kPadSquare) == 0 || !SubmitFeedCatRequest(catId))
        return false;
    for (int32_t kind = 0; kind < CInteractionMarks::kKindCount; ++kind)
        GetTalkWorld().HideMark(catId, kind);
    UiFlagSet(kKeyGuideFlag, 0);
    return true;
}

// Without a camera position nothing is near, so the marks that depend on nearness stay hidden.
// Squares are compared: a reach of 10 admits squared distances below 100.
bool CFieldInteraction::IsNearCamera(const CFieldCharacterView& character) const
{
    float camera[3];
    if (!GetTalkWorld().GetCameraPosition(camera))
        return false;
    return DistanceSquared(character.position, camera) < m_cameraReach * m_cameraReach;
}

void CFieldInteraction::UpdateMarks(float dt)
{
    CTalkWorld& world = GetTalkWorld();
    if (!world.HasVillageEventPlayer() || g_interactionMarks == nullptr)
        return;
    CInteractionMarks& marks = *g_interactionMarks;
    CParamManager* params = GetParamManager();
    const int32_t giftPartner = IsMultiplayerActive() && IsAdhocGiftPartnerLocked() ? GetAdhocGiftPartnerSlot() : -1;
    const uint32_t total = world.GetCharacterCount();
    for (uint32_t i = 0; i < total; ++i) {
        CFieldCharacterView c;
        if (!world.GetCharacter(i, &c))
            continue;
        const CCharacterRow row(static_cast<uint32_t>(c.id));
        const int32_t kind = row.IsValid() ? row.GetRow().S32(0) : -1;
        if (kind >= 3 && kind <= 5)
            continue;
        if ((c.statusFlags & kStatusTalkable) != 0 && (c.statusFlags & kStatusUntalkable) == 0 && c.active) {
            if (params == nullptr || !params->GetRowView(kCheckAreaTable, kCheckAreaRow).IsValid())
                continue;
            const CCatRecord* cat = FindCat(c.id);
            if (cat == nullptr)
                return;
            if (c.id == 1001)
                continue;
            const bool near = IsNearCamera(c);
            const bool busy = IsTalkManagerBusy();
            const bool characterTalk = g_talkManager != nullptr && g_talkManager->IsCharacterTalk();
            const bool leaving = IsAdhocLeaveRequested();
            const bool quiet = busy || IsMultiplayerActive() || leaving || !world.AreMarksOn() || characterTalk;
            // The cat record keeps no secondary state: kind 1 stays hidden.
            marks.Hide(CInteractionMarks::kSecondary, c.id);
            if (cat->IsUnmet() && cat->GetState() != 3 && near && !quiet)
                marks.Show(CInteractionMarks::kNotMet, c.id);
            else
                marks.Hide(CInteractionMarks::kNotMet, c.id);
            // Nearness and an idle talk manager count for wantsToTalk alone. A medal or a request
            // shows the mark at any distance, and a request also in shared play; a leave request
            // overrules all three.
            const bool wantsToTalk = cat->FindNextTalkSlot() >= 0 && near && !busy && world.AreMarksOn() &&
                                     !characterTalk && !IsPhase4() && !IsMultiplayerActive();
            // Cats 100 and 1150 announce a pending medal, any cat a request,
            // once nothing is scheduled for them.
            const bool unscheduled = cat->GetCurrentTalkId() <= 0 && !IsPhase4();
            const bool medal = unscheduled && !IsMultiplayerActive() && HasPendingMedalFor(c.id);
            const bool request = unscheduled && cat->GetRequestByte() != 0;
            if (!leaving && (wantsToTalk || medal || request))
                marks.Show(CInteractionMarks::kSomethingToSay, c.id);
            else
                marks.Hide(CInteractionMarks::kSomethingToSay, c.id);
            if (giftPartner != -1 && (c.statusFlags & kStatusRemotePlayer) != 0 && near &&
                c.networkIndex == giftPartner)
                marks.Show(CInteractionMarks::kGiftPartner, c.id);
            else
                marks.Hide(CInteractionMarks::kGiftPartner, c.id);
            CFieldCharacterView player;
            // While the player lifts or carries (states 11 to 16), focus marks are left alone
            // here; the recorded one is for SyncFocusMark to change.
            const bool holding = world.GetLocalPlayer(&player) && player.actionState >= 11 && player.actionState <= 16;
            if (!holding && c.id != m_shownFocusId)
                marks.Hide(CInteractionMarks::kFocus, c.id);
            world.TickMarks(c.id, dt);
        } else if (!c.active) {
            // Only inactive characters are cleared completely. An active one that is not talkable
            // reaches neither branch, so its marks stay as they were.
            for (const int32_t k : {1, 3, 0, 4, 2})
                marks.Hide(k, c.id);
            world.TickMarks(c.id, dt);
        }
    }
}

uint32_t CFieldVillageServices::GetStartOfDayPending() const
{
    return g_villageNewsPresenter != nullptr ? g_villageNewsPresenter->GetStartOfDayPending() : 0;
}

void CFieldVillageServices::NoticeJobChange(int32_t catId) const
{
    if (g_villageNewsPresenter != nullptr)
        g_villageNewsPresenter->PushJobChange(catId);
}

bool CFieldVillageServices::HasTalkManager() const { return g_talkManager != nullptr; }

bool CFieldVillageServices::IsTalkBusy() const { return IsTalkManagerBusy(); }

bool CFieldVillageServices::HasInteractionController() const { return g_fieldInteraction != nullptr; }

// Reports the controller's suspend count; without a controller the answer is 0, the same as when
// nothing is suspended.
int32_t CFieldVillageServices::GetActivityCount() const
{
    return g_fieldInteraction != nullptr ? g_fieldInteraction->GetSuspendCount() : 0;
}

int32_t CFieldVillageServices::GetFieldTargetBusyCount() const { return FieldTargetBusyCount(); }
