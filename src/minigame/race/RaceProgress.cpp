/*
 * Drives one race as a numbered phase machine on a single heap-held object: Update runs one case
 * per frame, and most cases raise a UI flag, sound or fade and later wait for it to finish. Phases
 * 1-7 open a set, 8 runs it, 9-12 show the goal and result, 13-20 change to the next set and
 * return to 1, and 21-28 cover the award scene, rewards and the retry question. SetMode and
 * StartRace come first. Phase 16 waits for BeginSetMap to bring the next map. In a session, phases
 * 6 and 15 hold members until the host has counted them ready.
 */
#include "minigame/race/RaceProgress.h"

#include "foundation/util/PadFocus.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "minigame/race/RacerKinds.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/MedalRecord.h"
#include "graphics/Camera.h"
#include "graphics/FadeSet.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ModelDrawData.h"
#include "menu/UiSystem.h"
#include "minigame/RaceCourse.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/race/RaceNetEvents.h"
#include "minigame/race/RaceZones.h"
#include "multiplayer/AdhocRequests.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceCourseFrame.h"
#include "minigame/race/RaceHitBody.h"
#include "minigame/race/RaceItemManager.h"
#include "multiplayer/NetMessageChannel.h"
#include "multiplayer/NetSession.h"
#include "platform/host/CallTrace.h"
#include "resource/CharacterRow.h"
#include "resource/ParamRowHelpers.h"
#include "resource/PigRaceDropItemRow.h"
#include "sound/GameSound.h"
#include "village/Lottery.h"
#include "world/CameraManager.h"
#include "world/FollowCamera.h"
#include "world/MsbMap.h"
#include "world/SceneHolder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Owned by Create and Destroy and null outside that span, so users test it before reaching through
// it.
CRaceProgress* g_raceProgress = nullptr;

namespace {

constexpr int32_t kCommonKey = 57;
constexpr int32_t kCourseKey = 59;
// Byte offsets into row 0 of the common table, read as int32 by GetGoalApproachX and GetStartRunX.
constexpr uint32_t kGoalApproachOffset = 60;
constexpr uint32_t kStartRunOffset = 64;
constexpr int32_t kSpecialItemKey = 4;
// Indexes of words in the village's progress flags: 897 is read in SetMode, 894 is written in
// GiveRewards.
constexpr int32_t kChallengeResultWord = 894;
constexpr int32_t kChallengeRequestWord = 897;

// UI request flags and values of the race screens.
constexpr int32_t kFlagPrizes = 16, kFlagLoading = 17, kFlagHud = 23, kFlagSet = 24, kFlagCountDown = 25,
                  kFlagStart = 26, kFlagGoal = 27, kFlagResult = 31, kFlagRetry = 32, kFlagWait = 35,
                  kFlagBackdrop = 82;
// Values are numbered apart from flags: 25, 26 and 27 occur in both sets and name different
// things, so a flag constant must not go to UiValueSet, nor a value constant to UiFlagSet.
constexpr int32_t kValuePrizeKind = 19, kValuePrizeWait = 20, kValueSetNumber = 21, kValueRetry = 25,
                  kValueGoalDone = 26, kValueResultDone = 27, kValueWaitKind = 28;

constexpr int32_t kMusicCourse = 30;
constexpr int32_t kAwardScene = 504;
// The award scene's watching cats: scene parameters 8-18.
constexpr int32_t kFirstSpectatorParam = 8, kSpectatorSeats = 11;

// Player-channel types of the race's handshakes.
constexpr int32_t kMsgSetReady = 7, kMsgStart = 8, kMsgNextSetReady = 9, kMsgNextSet = 10;

}  // namespace

// A second call allocates nothing and still returns true, because the result tests the pointer and
// not the allocation.
bool CRaceProgress::Create()
{
    plat::TraceCall("CRaceProgress::Create");
    if (g_raceProgress == nullptr)
        g_raceProgress = NewInHeap<CRaceProgress>(kHeapGameResource);
    return g_raceProgress != nullptr;
}

void CRaceProgress::Destroy()
{
    plat::TraceCall("CRaceProgress::Destroy");
    DeleteInHeap(g_raceProgress);
    g_raceProgress = nullptr;
}

void CRaceProgress::SetMode(bool firstRace, bool session, bool specialItemKnown)
{
    m_firstRace = firstRace ? 1 : 0;
    m_session = session ? 1 : 0;
    // The || binds tighter than the ?:, so the byte becomes 1 when either the caller or the item
    // record says the item is known.
    m_specialItemKnown = specialItemKnown || IsItemKnown(kSpecialItemKey) ? 1 : 0;
    // Any other mode leaves m_challenge as it was. With no village, or no such flag word, the
    // challenge becomes 0, meaning an ordinary race.
    if (!session && firstRace) {
        const CVillageData* village = GameDataVillage();
        const int32_t* word =
            village != nullptr ? village->GetProgress().GetFlags().ValueAt(kChallengeRequestWord) : nullptr;
        m_challenge = word != nullptr ? *word : 0;
    }
}

// Common to the first and later sets. m_setIndex must already be that of the new set, since the
// map variant is looked up by it; the clocks, local place and ready counts start over.
void CRaceProgress::SetUpSet(CMsbMap* map, bool firstSet)
{
    m_map = map;
    m_setClock = 0.0f;
    m_raceTime = 0.0f;
    m_phase = 1;
    m_localPlace = -1;
    m_startReadyCount = m_nextSetReadyCount = 0;
    const int32_t variant = GetSetVariant(m_setIndex);
    // A variant of -1 leaves the map's layer filters alone; otherwise only the first filter
    // changes and the second is passed back as it stands.
    if (variant != -1)
        map->SetLayerFilters(variant, map->GetLayerFilterB());
    if (firstSet)
        ReadCoursePoints(map);
    // Binding refills m_racers from the current characters, so it comes before the placing and
    // before the camera looks for its racer.
    BindRacersFromCharacters();
    PlaceRacers(firstSet);
    // The course frame takes this set's map: its own lines and band.
    if (g_raceCourseFrame != nullptr)
        g_raceCourseFrame->Setup(map);
    ResetRaceCamera(firstSet);
    // Per-set set-ups of the race's other singletons, in their order.
    if (g_raceCourseZones != nullptr)
        g_raceCourseZones->Build(map);
    if (g_raceCourse != nullptr)
        g_raceCourse->Build(map);
    if (g_raceItemManager != nullptr)
        g_raceItemManager->SetUpSet(map);
    if (g_raceHitBodyManager != nullptr)
        g_raceHitBodyManager->SetUpSet(map);
    if (g_raceAiBrainManager != nullptr)
        g_raceAiBrainManager->ResetAll();
    if (g_raceItemEvents != nullptr)
        g_raceItemEvents->Reset();
    // Net events are cleared here for the first set only; phase 7 clears them again for every set
    // just before running begins.
    if (firstSet && g_raceNetEvents != nullptr)
        g_raceNetEvents->Reset();
}

void CRaceProgress::ResetRaceCamera(bool firstSet)
{
    CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    // The kind test must stay ahead of the static_cast, which checks nothing itself; another kind
    // of camera is left untouched.
    if (camera == nullptr || camera->GetKind() != kCameraKindFollow)
        return;
    auto* follow = static_cast<CFollowCamera*>(camera);
    if (firstSet)
        follow->Reset();
    else
        follow->ResetToRacer();
}

bool CRaceProgress::StartRace(CMsbMap* map)
{
    if (map == nullptr)
        return false;
    m_setIndex = 0;
    SetUpSet(map, true);
    return true;
}

bool CRaceProgress::StartNextSet(CMsbMap* map)
{
    // With setCount 3, index 1 may advance to 2, but at index 2 the sum 3 >= 3 refuses. The index
    // is raised only after both tests, so a refusal changes nothing.
    if (m_setIndex + 1 >= m_course.setCount || map == nullptr)
        return false;
    ++m_setIndex;
    SetUpSet(map, false);
    // Lowers the last set's signs so phases 1 to 9 can raise them afresh; Update itself never
    // lowers kFlagStart.
    for (int32_t flag : {kFlagSet, kFlagCountDown, kFlagStart, kFlagGoal})
        UiFlagSet(flag, 0);
    return true;
}

void CRaceProgress::BeginSetMap(CMsbMap* map)
{
    if (m_phase != kPhaseNextSetMap)
        return;
    m_map = map;
    // The zones point into the map that was just unloaded, and the zone
    // effects run until the next set rebuilds them: they go with it.
    if (g_raceCourseZones != nullptr)
        g_raceCourseZones->Clear();
    if (g_raceCourse != nullptr)
        g_raceCourse->Clear();
    // Phase 17 is entered only from here, so the machine rests in 16, which has no case in Update,
    // until a map arrives.
    m_phase = 17;
}

// The host's start message, for a member waiting in phase 6. In any other phase it is ignored, so
// a repeated message cannot restart a running set.
void CRaceProgress::OnStartSignal()
{
    if (m_phase != 6)
        return;
    UiFlagSet(kFlagStart, 1);
    m_phase = 7;
}

// Counterpart of OnStartSignal for the set change: it releases a member from phase 15 into the
// fade-out of phase 19.
void CRaceProgress::OnNextSetSignal()
{
    if (m_phase == 15)
        m_phase = 19;
}

// Sends nothing on the host itself, which is why the host's ready tests add 1 for their own
// machine.
void CRaceProgress::SendToHost(int32_t type) const
{
    CNetMessageChannel* channel = NetGetPlayerChannel();
    const uint8_t zeros[4] = {};
    if (channel != nullptr && !NetIsMultiplayerHost())
        channel->Send(NetGetHostMember(), type, sizeof zeros, zeros);
}

void CRaceProgress::SendToAll(int32_t type, const uint8_t* data, uint32_t size) const
{
    if (CNetMessageChannel* channel = NetGetPlayerChannel())
        channel->Send(nullptr, type, size, data);
}

CRacerResource* CRaceProgress::GetLocalRacer() const
{
    for (const RaceRacerSlot& slot : m_racers)
        if (slot.racer != nullptr && slot.racer->HasFlags(kStatusLocalPlayer))
            return slot.racer;
    return nullptr;
}

int32_t CRaceProgress::PlayerNumberOf(const CRacerResource* racer) const
{
    // The null test matters: without it a null racer would match the first empty slot and return
    // its number instead of -1.
    for (int32_t n = 0; n < kRacerCount; ++n)
        if (racer != nullptr && m_racers[n].racer == racer)
            return n;
    return -1;
}

bool CRaceProgress::IsLocalRacerDone() const
{
    const CRacerResource* local = GetLocalRacer();
    // Either sign is enough: a racer past the goal line counts as done even while its finishRank
    // is still negative. Without a local racer the answer is false.
    return local != nullptr && (local->position[0] > GetGoalX() || local->finishRank >= 0);
}

bool CRaceProgress::CanPause() const { return IsRacing() && !IsLocalRacerDone() && !IsFading(0); }

// The two sections are whole units (int32 in the row).
float CRaceProgress::GetGoalApproachX() const
{
    // For example, a goal at x 128 and a section of 20 give 108, the x where the approach begins.
    return GetGoalX() - float(LookUpParamRow(kCommonKey, 0).S32(kGoalApproachOffset));
}

float CRaceProgress::GetStartRunX() const
{
    return GetStartX() + float(LookUpParamRow(kCommonKey, 0).S32(kStartRunOffset));
}

int32_t CRaceProgress::PlaceMusic() const
{
    const CRacerResource* local = GetLocalRacer();
    if (local == nullptr)
        return 42;
    // Earlier sets go by the rank in that set; the last set goes by secondRank, the same field
    // that orders the award scene. Places 0, 1 and 2 have their own track, and anything else, -1
    // included, shares 42.
    const int32_t place = IsLastSet() ? local->secondRank : local->finishRank;
    switch (place) {
    case 0:
        return 31;
    case 1:
        return 40;
    case 2:
        return 41;
    default:
        return 42;
    }
}

void CRaceProgress::GetListenerMatrix(Matrix44& out) const
{
    const CCamera* camera = g_graphicsSystem.GetCurrentCamera();
    if (camera == nullptr) {
        out = Matrix44{};
        return;
    }
    // From the award scene on, the listener is simply the camera.
    if (m_phase >= 22) {
        out = camera->view;
        return;
    }
    // Before the award scene the listener hears from the track: at the
    // camera's x, at listener height and depth beside the start line.
    Matrix44 world = camera->cameraToWorld;
    // Elements 12 to 14 hold the position. Only y and z are replaced, so with the default offset
    // and a start line at z 0 the listener sits at (camera x, 2, 3) and keeps the camera's
    // rotation.
    world.m[13] = m_listenerOffset.y;
    world.m[14] = m_startLine.z + m_listenerOffset.z;
    // The caller gets a world-to-listener matrix, of the same sense as the camera's view returned
    // above, hence the inverse.
    out = RigidInverse(world);
}

void CRaceProgress::Update(bool sessionQuit, bool quitting, bool windowOpen, float dt)
{
    // Stops at 20, where the set is rebuilt under the fade, and stays off through the award scene
    // and rewards.
    if (m_phase < 20)
        UpdateZones(dt);
    m_setClock += dt;
    const bool session = IsMultiplayerActive();
    const bool host = NetIsMultiplayerHost();
    switch (m_phase) {
    case 1:
        FadeIn(0, 0.1f);
        // The index counts from 0 and the sign from 1, so index 0 shows as set 1.
        UiValueSet(kValueSetNumber, m_setIndex + 1);
        UiFlagSet(kFlagSet, 1);
        UiFlagSet(kFlagHud, 1);
        if (g_raceItemEvents != nullptr)
            g_raceItemEvents->panelsShown = 1;
        m_phase = 2;
        break;
    case 2:
        // The flag works as a request: it is raised in phase 1, and its return to 0, which Update
        // does not cause, means the sign has finished. Phase 4 waits for the countdown in the same
        // way.
        if (UiFlagGet(kFlagSet) == 0)
            m_phase = 3;
        break;
    case 3:
        UiFlagSet(kFlagCountDown, 1);
        m_phase = 4;
        break;
    case 4:
        if (UiFlagGet(kFlagCountDown) != 0)
            break;
        if (CRacerResource* local = GetLocalRacer()) {
            const int32_t n = PlayerNumberOf(local);
            // The cast gives null for an empty slot or an actor of another class, and the effect
            // step is then skipped.
            if (CRacer* racer = n >= 0 ? dynamic_cast<CRacer*>(m_racers[n].actor) : nullptr) {
                if (racer->GetEffect(1) != kSfxHandleEmpty && racer->GetRef() != nullptr)
                    racer->GetRef()->DetachEffect(racer->GetEffect(1), -1);
                // Emptying the slot after the detach keeps a stale handle from being detached
                // again at the next set.
                racer->SetEffect(1, kSfxHandleEmpty);
            }
        }
        // At a later set this is the course music that phase 13 prepared.
        StartPreparedBgm();
        m_phase = 5;
        break;
    case 5:
        // Single play has nobody to wait for and skips phase 6.
        if (session) {
            SendToHost(kMsgSetReady);
            m_phase = 6;
        } else {
            UiFlagSet(kFlagStart, 1);
            m_phase = 7;
        }
        break;
    case 6:
        // Ready messages come from the other members, so with 4 members the count must reach 3.
        // OnSetReady counts in any phase, so members ready before the host are not lost.
        if (host && m_startReadyCount + 1 >= NetGetMemberCount()) {
            m_startReadyCount = 0;
            const uint8_t zeros[4] = {};
            SendToAll(kMsgStart, zeros, sizeof zeros);
            UiFlagSet(kFlagStart, 1);
            m_phase = 7;
        }
        break;
    case 7:
        GetPadFocus().EnableFieldLayer();
        // Kept in step with the field layer just enabled: RunningRace switches the layer only when
        // the pause byte changes.
        m_paused = 0;
        if (g_raceCourseFrame != nullptr)
            g_raceCourseFrame->Restart();
        if (g_raceNetEvents != nullptr)
            g_raceNetEvents->Reset();
        m_phase = 8;
        break;
    case 8:
        RunningRace(sessionQuit, quitting, windowOpen, dt);
        break;
    case 9:
        // The place music is only prepared here. Phase 10 waits until it is ready and phase 11
        // starts it, so the result screen opens without a gap for loading.
        PrepareBgm(PlaceMusic(), 127, 1);
        UiFlagSet(kFlagGoal, 1);
        UiValueSet(kValueGoalDone, 0);
        if (CGameData* game = GetGameData())
            CheckMedalRaceResults(game->GetMedalRecord());
        m_phase = 10;
        break;
    case 10:
        // Both must hold: the goal display has reported 1, and the music can start at once in
        // phase 11.
        if (UiValueGet(kValueGoalDone) == 1 && IsBgmPrepared()) {
            UiFlagSet(kFlagGoal, 0);
            UiValueSet(kValueGoalDone, 0);
            if (CCharacterManager* characters = CCharacterManager::Get())
                characters->StopCharacterSounds();
            ShowRacers(false, -1);
            m_phase = 11;
        }
        break;
    case 11:
        UiFlagSet(kFlagResult, 1);
        UiValueSet(kValueResultDone, 0);
        UiFlagSet(kFlagBackdrop, 1);
        // The old music must end before the prepared track takes over.
        StopBgmAndWait(0);
        StartPreparedBgm();
        m_phase = 12;
        break;
    case 12:
        if (UiValueGet(kValueResultDone) != 1)
            break;
        UiFlagSet(kFlagResult, 0);
        UiValueSet(kValueResultDone, 0);
        StopBgmAndWait(0);
        if (IsLastSet()) {
            UiFlagSet(kFlagBackdrop, 0);
            m_phase = 21;
        } else {
            // A session shows a waiting screen and fades only in phase 19, once everyone is ready.
            // Single play fades now, because phases 17 and 18 lead straight to the covered test in
            // 20.
            if (session) {
                UiValueSet(kValueWaitKind, 0);
                UiFlagSet(kFlagWait, 1);
                UiFlagSet(kFlagBackdrop, 1);
            } else {
                FadeOut(0, 0.1f);
            }
            m_phase = 13;
        }
        break;
    case 13:
        StopBgmAndWait(0);
        // Prepared during the set change and started in phase 4 of the next set, when its
        // countdown ends.
        PrepareBgm(kMusicCourse, 127, 1);
        m_phase = 14;
        break;
    case 14:
        if (IsBgmPrepared()) {
            // The leave timer spans the wait for the map and the other members; phase 19 stops it.
            NetStartLeaveTimer();
            m_phase = kPhaseNextSetMap;
        }
        break;
    case 17:
        if (session) {
            SendToHost(kMsgNextSetReady);
            m_phase = 15;
        } else {
            m_phase = 18;
        }
        break;
    case 15:
        // Same count as in phase 6: the host adds itself to the messages received, then sends the
        // signal that OnNextSetSignal takes on the others.
        if (host && m_nextSetReadyCount + 1 >= NetGetMemberCount()) {
            m_nextSetReadyCount = 0;
            const uint8_t zeros[4] = {};
            SendToAll(kMsgNextSet, zeros, sizeof zeros);
            m_phase = 19;
        }
        break;
    case 19:
        NetStopLeaveTimer();
        FadeOut(0, 0.1f);
        m_phase = 20;
        break;
    case 18:
        m_phase = 20;
        break;
    case 20:
        // Racers and camera are moved only once the screen is fully covered, so the jump to the
        // start line is not seen. m_map is the map BeginSetMap stored.
        if (IsFadeCovered(0)) {
            StartNextSet(m_map);
            UiFlagSet(kFlagWait, 0);
            UiFlagSet(kFlagBackdrop, 0);
            m_phase = 1;
        }
        break;
    case 21:
        // While a session is being quit the machine stays in 21 and asks for no scene.
        if (session && sessionQuit)
            break;
        SetUpAwardScene(sessionQuit);
        NetStartLeaveTimer();
        m_phase = 22;
        break;
    case 22: {
        // A disc without the award scene, or a holder that plays no scenes
        // here, never plays the request: the race goes on without it (and
        // drops the request, which would otherwise play on the next map).
        CSceneHolder* scenes = GetSceneHolder();
        // Refused means the holder is idle yet will not play: it has no next scene, or scenes are
        // not allowed. A busy holder is given more time.
        const bool refused =
            scenes != nullptr && !scenes->IsBusy() && (scenes->GetNextScene() < 0 || scenes->GetScenesAllowed() == 0);
        if (scenes == nullptr || scenes->IsScenePlaying() || refused) {
            // Only this race's own request is withdrawn; another pending scene is left in place.
            if (refused && scenes->GetNextScene() == kAwardScene)
                scenes->RequestScene(-1, -1, -1, 0.0f, 0.0f);
            NetStopLeaveTimer();
            m_phase = 23;
        }
        break;
    }
    case 23: {
        const CSceneHolder* scenes = GetSceneHolder();
        if (scenes == nullptr || !scenes->IsScenePlaying()) {
            UiFlagSet(kFlagBackdrop, 1);
            m_phase = 24;
        }
        break;
    }
    case 24:
        // Called for one frame only, since each path through GiveRewards moves on to phase 25, 26
        // or 27.
        GiveRewards();
        break;
    case 25:
        if (UiFlagGet(kFlagPrizes) == 0)
            LeaveOrAskRetry();
        break;
    case 26:
        // -1 stands for no answer yet. 1 asks for another race and any other value leaves.
        if (UiValueGet(kValueRetry) != -1) {
            UiFlagSet(kFlagRetry, 0);
            m_phase = UiValueGet(kValueRetry) == 1 ? kPhaseRetry : kPhaseLeave;
        }
        break;
    default:
        break;
    }
}

void CRaceProgress::RunningRace(bool sessionQuit, bool quitting, bool windowOpen, float dt)
{
    // Growth stops at the cap, though the last step may pass it slightly: 4095.99 plus 0.03 stays
    // at 4096.02. The time runs on during a pause.
    if (m_raceTime < kRaceTimeCap)
        m_raceTime += dt;
    const uint8_t pause = quitting || windowOpen ? 1 : 0;
    // Acts on the change alone, so the pad layer is switched once when a pause begins and once
    // when it ends.
    if (pause != m_paused) {
        if (pause != 0)
            GetPadFocus().DisableFieldLayer();
        else
            GetPadFocus().EnableFieldLayer();
    }
    m_paused = pause;
    CheckFinishers();
    CheckGoalLine();
    // An open window or a quit in progress holds the set in phase 8 even with everyone finished.
    // The standings are worked out once, on the frame that leaves the phase.
    if (AllRacersFinished() && !sessionQuit && !quitting && !windowOpen) {
        ComputeStandings();
        m_phase = 9;
    }
}

void CRaceProgress::SetUpAwardScene(bool)
{
    CSceneHolder* scenes = GetSceneHolder();
    if (scenes == nullptr)
        return;
    const bool session = IsMultiplayerActive();
    for (int32_t n = 0; n < kRacerCount; ++n) {
        const CRacerResource* racer = RacerOf(n);
        const int32_t g = racer != nullptr ? racer->secondRank : -1;
        // Racers without a valid place are left out; this also guards the parameter index below.
        if (g < 0 || g >= kRacerCount)
            continue;
        // A network player's pig is named by slot rather than by character id: player 2 becomes
        // 20000. The local player's racer, and any with flag 0x1000, keep their own id.
        const bool other = session && (racer->HasFlags(kStatusNetworkCopy) || !racer->HasFlags(kStatusLocalPlayer)) &&
                           !racer->HasFlags(0x1000);
        // Parameters 0-3 hold the pigs and 4-7 their riders, both indexed by place, while the
        // entry is read by player number. The winner of slot 3 thus fills 0 and 4 from
        // m_entries[3].
        scenes->SetParam(g, other ? n * 10000 : racer->characterId);
        scenes->SetParam(g + 4, m_entries[n].riderId);
    }
    int32_t spectators[kMaxSpectatorCandidates];
    const int32_t count = CollectSpectators(spectators);
    // Every seat is written, with -1 for an empty one, so no cat from an earlier request remains.
    for (int32_t i = 0; i < kSpectatorSeats; ++i)
        scenes->SetParam(kFirstSpectatorParam + i, i < count ? spectators[i] : -1);
    scenes->RequestScene(kAwardScene, 0.5f);
}

int32_t CRaceProgress::CollectSpectators(int32_t* out) const
{
    // The racing cats and the cats the award scene casts itself never watch.
    int16_t excluded[kRacerCount + 6] = {0, 0, 0, 0, 0, 1230, 1300, 100, 1470, 1330};
    // Fills the first four places, which start at 0; the fixed ids behind them stay.
    for (int32_t n = 0; n < kRacerCount; ++n)
        excluded[n] = m_entries[n].riderId;
    const CCatRoster* roster = CurrentCatRoster();
    int32_t count = 0;
    const uint32_t used = roster != nullptr ? std::min<uint32_t>(roster->GetUsedCount(), CCatRoster::kRecordCount) : 0;
    // Stopping at the candidate limit keeps writes inside the caller's array.
    for (uint32_t i = 0; i < used && count < kMaxSpectatorCandidates; ++i) {
        const CCatRecord* cat = roster->GetByIndexConst(int32_t(i));
        const int32_t id = cat != nullptr ? cat->GetId() : -1;
        if (cat == nullptr || !cat->IsResident())
            continue;
        // The challenge's own rivals stay away from the scene.
        if ((m_challenge >= 1 && m_challenge <= 4 && id == 1000) ||
            (m_challenge >= 6 && m_challenge <= 8 && (id == 1000 || id == 1040)))
            continue;
        if (std::find(std::begin(excluded), std::end(excluded), id) != std::end(excluded))
            continue;
        // A negative id looks up row 0 just to have a row to build; the next line then rejects it
        // through kind -1.
        const CCharacterRow row(uint32_t(id < 0 ? 0 : id));
        const int32_t kind = id >= 0 && row.IsValid() ? CCatRecord::EffectiveKind(row) : -1;
        if (kind != 0 && kind != 1)
            continue;
        out[count++] = id;
    }
    if (count >= 2) {
        CRandomGenerator& random = GetRandomGenerator(IsMultiplayerActive() ? kRandomRace : kRandomRaceCharacters);
        // A Fisher-Yates shuffle from the front: with 3 cats, index 1 swaps with 0 or 1, then
        // index 2 with 0, 1 or 2. Only the first 11 get seats, so the order decides who watches.
        for (int32_t p = 1; p < count; ++p)
            std::swap(out[p], out[random.Next() % uint32_t(p + 1)]);
    }
    return count;
}

void CRaceProgress::GiveRewards()
{
    CGameData* game = GetGameData();
    if (game != nullptr)
        game->GetPigRacePrizeList().Clear();
    const bool session = IsMultiplayerActive();
    const CParamRowView course = LookUpParamRow(kCourseKey, uint32_t(m_course.courseId));
    // No local racer (place -1) draws nothing: the row below the first is
    // another course's.
    const int32_t draws = course.IsValid() && m_localPlace >= 0 ? course.S8(14) : 0;
    // Each place has its own row, 10 apart, and sessions use a block 10000 higher. From a base of
    // 200, second place (1) reads row 210 alone and row 10210 in a session.
    const int32_t rowId = course.IsValid() ? course.S32(16) + m_localPlace * 10 + (session ? 10000 : 0) : 0;
    const CPigRaceDropItemRow drops(rowId);
    for (int32_t d = 0; d < draws && drops.IsValid() && game != nullptr; ++d) {
        // Each draw is independent, so an item can come up twice; -1 is a draw that wins nothing.
        const int32_t item = drops.PickDropItem(GetRandomGenerator(kRandomRaceCharacters));
        if (item != -1)
            game->GetPigRacePrizeList().PushBack(CItemStack(CItemId(item), 1));
    }
    // The special item can be found only in single play, outside a challenge, by a local racer in
    // first place who does not know it yet.
    if (m_challenge == 0 && m_specialItemKnown == 0 && m_localPlace == 0 && !session) {
        const bool found = RollItemDiscovery(kSpecialItemKey);
        m_specialItemKnown = found ? 1 : 0;
        if (found && game != nullptr) {
            game->GetPigRacePrizeList().PushBack(CItemStack(CItemId(FindItemRowByKey(kSpecialItemKey)), 1));
            if (CVillageData* village = GameDataVillage())
                if (int32_t* word = village->GetProgress().GetFlags().ValueAt(kChallengeResultWord))
                    *word = 4;
        }
    }
    // With no prizes the prize screen is skipped and the race goes straight to leaving or the
    // retry question.
    if (game != nullptr && game->GetPigRacePrizeList().Count() > 0) {
        UiFlagSet(kFlagPrizes, 1);
        UiValueSet(kValuePrizeKind, 3);
        if (session)
            UiValueSet(kValuePrizeWait, 50);
        m_phase = 25;
        return;
    }
    LeaveOrAskRetry();
}

void CRaceProgress::LeaveOrAskRetry()
{
    // A challenge race offers no retry and leaves at once.
    if (m_challenge != 0) {
        UiFlagSet(kFlagBackdrop, 0);
        UiFlagSet(kFlagLoading, 1);
        m_phase = kPhaseLeave;
    } else {
        // Reset before the question opens: phase 26 takes anything but -1 as an answer, so one
        // left from an earlier race would be accepted immediately.
        UiValueSet(kValueRetry, -1);
        UiFlagSet(kFlagBackdrop, 1);
        UiFlagSet(kFlagRetry, 1);
        m_phase = 26;
    }
    // Cleared last, after both the special-item test in GiveRewards and the branch above have used
    // it.
    m_challenge = 0;
}
