/*
 * Runs the game's top-level scene as a step machine that owns one child at a time: a map area,
 * quest field, pig race or movie. Other code asks for a change by setting a field of
 * g_sceneRequests; StepWatchChild notices it, StepEndChild tells the child to end, and StepChoose
 * waits until it has, deletes it and looks up the next step by request and ended kind. The
 * transition steps swap casts and village services, and the make steps build the new child, clear
 * the request and hand over to Adopt, which returns to watching. An end request overrides pending
 * requests in StepChoose and leads to StepEnd.
 */
#include "app/InGameScene.h"

#include "app/EveningEvents.h"
#include "app/MapAreaScene.h"
#include "app/MovieTask.h"
#include "foundation/util/PadFocus.h"
#include "app/QuestScene.h"
#include "app/SceneKind.h"
#include "app/TaskManager.h"
#include "app/flow/GameFlowRequests.h"
#include "app/flow/SceneRequests.h"
#include "event/EventPlayer.h"
#include "chr/items/CollectPointManager.h"
#include "field/RequestQueue.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapBuffer.h"
#include "foundation/text/TextCodec.h"
#include "foundation/text/TextConverter.h"
#include "fs/FileManager.h"
#include "fs/InflatedDataCache.h"
#include "fs/SmallFileCache.h"
#include "gamedata/GameData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/CelebrationRecord.h"
#include "graphics/FadeSet.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "minigame/race/PigRaceScene.h"
#include "multiplayer/NetSession.h"
#include "resource/QuestRow.h"
#include "save/PlayerProfile.h"
#include "sound/GameSound.h"
#include "village/HoldMask.h"
#include "village/ResidentActivityList.h"
#include "village/StepSequencer.h"
#include "village/VillageClock.h"
#include "world/SceneHolder.h"

#include <algorithm>
#include <cstdio>

namespace {

// A game text (Shift-JIS) as the host's console prints it: UTF-8, through the
// disc's conversion table when no user has it installed (loaded for the
// line and released again). Without the table only its ASCII stays.
void HostText(char* out, uint32_t size, const char* sjis)
{
    bool ascii = true;
    for (const char* c = sjis; *c != 0; ++c)
        ascii = ascii && static_cast<uint8_t>(*c) < 0x80;
    // Plain ASCII reads the same in both encodings, so it is copied and needs no table at all.
    if (ascii || GetTextConverter().GetJis2Ucs() != nullptr) {
        if (ascii || SjisToUtf8(out, size, sjis) == 0)
            std::snprintf(out, size, "%s", ascii ? sjis : "");
        return;
    }
    CDefaultHeapBuffer table;
    CTextConverter converter;
    // Read straight from the device: the loader's waits would move the
    // scene on by frames for a console line.
    const int32_t bytes = GetFileManager().LoadFile(table, "game:/font/jis2ucs.bin");
    if (bytes <= 0 || !converter.SetTables(table.GetData(), uint32_t(bytes), nullptr, 0, false) ||
        SjisToUtf8(out, size, sjis) == 0) {
        // The copy stops one byte short of size to leave room for the terminator: with size 4, at
        // most three characters are kept.
        uint32_t n = 0;
        for (const char* c = sjis; *c != 0 && n + 1 < size; ++c)
            if (static_cast<uint8_t>(*c) < 0x80)
                out[n++] = *c;
        out[n] = 0;
    }
    converter.ReleaseTables();
}

InGameSceneHooks s_hooks;

constexpr int32_t kLoadingFlag = 17;
constexpr int32_t kLeavingValue = 105;
// The village square, where the applicants wait.
constexpr int32_t kApplicantMap = 110;
// The status word of the player's own record on the way back to the village.
constexpr int32_t kPlayerBackMood = 200;

// Which pending request the choice table reads: the first of quest field,
// pig race, map area and movie; 4 when none is pending.
enum : int32_t {
    kPendingQuestField,
    kPendingPigRace,
    kPendingMapArea,
    kPendingMovie,
    kPendingNone,
};

// The order of the tests is the priority. If a quest field and a map area are both asked for, the
// quest goes first; its make step clears only its own request, so the map area stays pending and
// the next StepWatchChild sees it.
int32_t FirstPendingRequest()
{
    const SceneRequests& r = g_sceneRequests;
    if (r.questFieldRequest >= 0)
        return kPendingQuestField;
    if (r.pigRaceRequest >= 0)
        return kPendingPigRace;
    if (r.mapAreaRequest >= 0)
        return kPendingMapArea;
    if (r.movieRequest >= 0)
        return kPendingMovie;
    return kPendingNone;
}

// A cast to load before the step the choice table names.
enum : uint8_t {
    kLoadNothing,
    kLoadQuestCast,
    kLoadRaceSounds,
    kLoadVillageCast,
};

// The step is an index into kSteps, and the load names the cast StepChoose brings in before going
// there.
struct Choice
{
    int8_t step;
    uint8_t load;
};

// Rows: the pending request; columns: the ended child's kind (none, map
// area, quest field, pig race, movie).
constexpr Choice kChoices[5][5] = {
    // quest field
    {{13, kLoadQuestCast}, {4, kLoadNothing}, {9, kLoadNothing}, {13, kLoadQuestCast}, {13, kLoadQuestCast}},
    // pig race
    {{14, kLoadRaceSounds}, {6, kLoadNothing}, {14, kLoadRaceSounds}, {10, kLoadNothing}, {14, kLoadRaceSounds}},
    // map area
    {{15, kLoadVillageCast}, {8, kLoadNothing}, {5, kLoadNothing}, {7, kLoadNothing}, {12, kLoadNothing}},
    // movie
    {{11, kLoadNothing}, {11, kLoadNothing}, {11, kLoadNothing}, {11, kLoadNothing}, {11, kLoadNothing}},
    // none
    {{17, kLoadNothing}, {17, kLoadNothing}, {17, kLoadNothing}, {17, kLoadNothing}, {17, kLoadNothing}},
};

void SetSceneKind(int32_t kind)
{
    if (g_sceneKind != nullptr)
        g_sceneKind->SetKind(kind);
}

// Village events of every day in the village, loaded when the village comes
// back from a quest field or a race.
constexpr int32_t kDailyVillageEvents[] = {4600, 4601, 4700, 4800, 4900, 4650, 4750,
                                           4850, 4950, 4660, 4760, 4860, 4960};
constexpr int32_t kAlwaysVillageEvents[] = {2550, 2560, 2570, 3000, 2050};

}  // namespace

// The hooks are copied as a whole. A null entry means the built-in behaviour, so callers may fill
// in only the ones they need.
void SetInGameSceneHooks(const InGameSceneHooks& hooks) { s_hooks = hooks; }

const InGameSceneHooks& GetInGameSceneHooks() { return s_hooks; }

// The positions must agree with the kStep constants and with the bare numbers in kChoices, for
// instance 4 for StepMapToQuest, 13 for StepMakeQuest and 17 for StepEnd. Inserting or moving an
// entry means changing all of them.
const CInGameScene::StepFn CInGameScene::kSteps[18] = {
    &CInGameScene::StepEnableField,  &CInGameScene::StepWatchChild, &CInGameScene::StepEndChild,
    &CInGameScene::StepChoose,       &CInGameScene::StepMapToQuest, &CInGameScene::StepQuestToMap,
    &CInGameScene::StepMapToRace,    &CInGameScene::StepRaceToMap,  &CInGameScene::StepMapToMap,
    &CInGameScene::StepQuestToQuest, &CInGameScene::StepRaceToRace, &CInGameScene::StepToMovie,
    &CInGameScene::StepMovieToMap,   &CInGameScene::StepMakeQuest,  &CInGameScene::StepMakeRace,
    &CInGameScene::StepMakeMapArea,  &CInGameScene::StepMakeMovie,  &CInGameScene::StepEnd,
};
const CInGameScene::DrawFn CInGameScene::kDraws[1] = {&CInGameScene::DrawNothing};

CInGameScene::CInGameScene() : CStepSequence(127, kSteps, kDraws)
{
    // Clears whatever was requested earlier, so the request for the first child has to be set
    // after this scene is constructed.
    g_sceneRequests.Reset();
    if (CFileCache* cache = GetFileCache())
        cache->SetFrozen(false);
    CreateSceneHolder();
    SeHoldClear();
    // The game master makes the village event player with the common
    // events at the game's start and keeps it; a scene without one makes
    // its own.
    if (g_villageEventPlayer == nullptr && CreateVillageEventPlayer() != nullptr) {
        // Records that the player was made here, so that the destructor destroys it only in that
        // case and otherwise leaves the game master's alone.
        m_ownsEventPlayer = 1;
        g_villageEventPlayer->Init();
        g_villageEventPlayer->Load(0, CVillageEventPlayer::kCommonEventGroup);
    }
    // The first village visit's requests need their queue, and its spots
    // their pickup sequence, as much as those after a quest or a race.
    CRequestQueue::Create();
    CVillagePickupSequence::Create();
}

CInGameScene::~CInGameScene()
{
    if (CFileCache* cache = GetFileCache()) {
        cache->Clear();
        cache->SetFrozen(true);
    }
    if (CResourceCache* cache = GetResourceCache())
        cache->Clear();
    GetPadFocus().DisableFieldLayer();
    DestroySceneHolder();
    SetSceneKind(CSceneKind::kNone);
    DeleteChild();
    if (CVillagePickupSequence* pickup = GetVillagePickupSequence()) {
        pickup->Unbind();
        CVillagePickupSequence::Destroy();
    }
    if (GetRequestQueue() != nullptr) {
        CRequestQueue::ClearAll();
        CRequestQueue::Destroy();
    }
    // The flag was set in the constructor and still holds after a quest or race, although the
    // player may by then be a newer object. The null test covers an end reached while the village
    // services are torn down.
    if (m_ownsEventPlayer != 0 && g_villageEventPlayer != nullptr) {
        g_villageEventPlayer->ClearLists();
        DestroyVillageEventPlayer();
    }
}

// Runs either the hook or the built-in cast step, never both; an installed hook therefore has to
// do the whole job itself.
void CInGameScene::CastStep(void (*hook)(), void (CSceneCast::*step)())
{
    if (hook != nullptr)
        hook();
    else
        (m_cast.*step)();
}

void CInGameScene::Update(float dt)
{
    // The village sequencer advances before the scene's own step, so a request it raises in this
    // update can already be seen by StepWatchChild.
    if (g_villageStepSequencer != nullptr)
        g_villageStepSequencer->Update(dt);
    CStepSequence::Update(dt);
}

// Leaves m_childKind as it was, because StepChoose still needs the ended child's kind after the
// delete, for the choice table and ReleaseCastOf.
void CInGameScene::DeleteChild()
{
    if (m_child == nullptr)
        return;
    // A child still listed would be updated after it is freed.
    if (g_taskManager != nullptr)
        g_taskManager->RemoveNow(m_child);
    DeleteInHeap(m_child);
    m_child = nullptr;
}

void CInGameScene::StepEnableField(float)
{
    GetPadFocus().EnableFieldLayer();
    m_step = kStepWatchChild;
}

void CInGameScene::StepWatchChild(float)
{
    SceneRequests& requests = g_sceneRequests;
    // The release is carried out only while a map area is the child; during any other child the
    // flag stays set.
    if (requests.talkSetRelease != 0 && m_childKind == kChildMapArea) {
        CastStep(s_hooks.releaseVillageTalkSet, &CSceneCast::ReleaseVillageTalkSet);
        requests.talkSetRelease = 0;
    }
    const int32_t pending = FirstPendingRequest();
    if (pending == kPendingNone) {
        // A finished movie names no successor, so the map noted in returnMap by StepChoose is
        // requested here and the normal path takes the player back to it.
        if (m_childKind == kChildMovie && m_child != nullptr && m_child->IsDone()) {
            requests.mapAreaRequest = requests.returnMap;
            m_step = kStepEndChild;
        } else if (IsEndRequested()) {
            m_step = kStepEndChild;
        } else if (m_child != nullptr && m_child->IsDone()) {
            // A child that ended by itself with nothing requested ends this whole scene.
            // StepEndChild is skipped, since the child needs no telling.
            RequestEnd();
            m_step = kStepChoose;
        }
        return;
    }
    if (m_childKind == kChildMapArea) {
        // A movie cuts in at once, while the other changes fade for half a second; StepEndChild
        // waits for that fade before the child is told to end.
        FadeOut(0, pending == kPendingMovie ? 0.0f : 0.5f);
        CancelPreparedBgm();
        StopBgmChannel(1, 0.5f);
        GetPadFocus().DisableFieldLayer();
        UiValueSet(kLeavingValue, 1);
    }
    m_step = kStepEndChild;
}

// Only asks the child to end. It may need more frames to finish, and StepChoose does the waiting.
void CInGameScene::StepEndChild(float)
{
    if (IsFading(0))
        return;
    if (g_sceneRequests.IsAnyPending() || IsEndRequested()) {
        if (m_child != nullptr)
            m_child->RequestEnd();
        m_step = kStepChoose;
    } else if (m_child != nullptr && m_child->IsDone()) {
        m_step = kStepChoose;
    }
}

void CInGameScene::StepChoose(float)
{
    if (m_child != nullptr && !m_child->IsDone())
        return;
    SceneRequests& requests = g_sceneRequests;
    // Noted only when a map area ends, so the value survives a quest, race or movie. Leaving map
    // 110 for a movie stores 110 here, and the movie's end requests 110 again.
    if (m_childKind == kChildMapArea)
        requests.returnMap = requests.currentMap;
    requests.currentMap = SceneRequests::kNone;

    StopAllSeVoices(0);
    SetSceneKind(CSceneKind::kNone);
    // Comes after the child is known to be done and its sound voices are stopped, and before the
    // next cast is loaded.
    DeleteChild();
    SeHoldClear();
    if (g_villageClock != nullptr)
        g_villageClock->SetIdleTimerEnabled(false);

    UiFlagSet(kLoadingFlag, IsEndRequested() ? 0 : 1);
    // Checked before the pending requests, so an end wins over any change asked for at the same
    // time. Only here is the cast released by kind; on the other paths the transition steps do it.
    if (IsEndRequested()) {
        ReleaseCastOf(m_childKind);
        m_step = kStepEnd;
        return;
    }
    const int32_t pending = FirstPendingRequest();
    if (pending != kPendingNone)
        FadeIn(0, 0.0f);
    // Example: a map area request (row 2) after a quest field (column 2) gives step 5,
    // StepQuestToMap, with no load, as that step swaps the casts itself. The same request with no
    // earlier child gives step 15 and loads the village cast first.
    const Choice choice = kChoices[pending][m_childKind];
    switch (choice.load) {
    case kLoadQuestCast:
        CastStep(s_hooks.loadQuestCast, &CSceneCast::LoadQuestCast);
        break;
    case kLoadRaceSounds:
        CastStep(s_hooks.loadRaceSounds, &CSceneCast::LoadRaceSounds);
        break;
    case kLoadVillageCast:
        CastStep(s_hooks.loadVillageCast, &CSceneCast::LoadVillageCast);
        break;
    default:
        break;
    }
    m_step = choice.step;
}

void CInGameScene::ReleaseCastOf(int32_t kind)
{
    switch (kind) {
    case kChildMapArea:
        CastStep(s_hooks.releaseVillageCast, &CSceneCast::ReleaseVillageCast);
        break;
    case kChildQuestField:
        CastStep(s_hooks.releaseQuestCast, &CSceneCast::ReleaseQuestCast);
        break;
    case kChildPigRace:
        CastStep(s_hooks.releaseRaceSounds, &CSceneCast::ReleaseRaceSounds);
        break;
    // A movie has no cast of its own to release; its end is only marked as played.
    case kChildMovie:
        g_sceneRequests.moviePlayed = 1;
        break;
    default:
        break;
    }
}

// Empties and unbinds each service before destroying it, and tolerates any that is already gone.
// BringUpVillageServices is the counterpart on the way back.
void CInGameScene::TearDownVillageServices()
{
    if (CVillagePickupSequence* pickup = GetVillagePickupSequence()) {
        pickup->Unbind();
        CVillagePickupSequence::Destroy();
    }
    if (GetRequestQueue() != nullptr) {
        CRequestQueue::ClearAll();
        CRequestQueue::Destroy();
    }
    // The player is made anew on the way back; whoever owned this one owns
    // that one.
    if (g_villageEventPlayer != nullptr) {
        g_villageEventPlayer->ClearLists();
        DestroyVillageEventPlayer();
    }
}

// Returns false before creating anything when there is no game data. The calling step then returns
// without changing m_step, so it is tried again on the next update.
bool CInGameScene::BringUpVillageServices()
{
    if (GetGameData() == nullptr)
        return false;
    if (g_villageEventPlayer == nullptr && CreateVillageEventPlayer() != nullptr)
        g_villageEventPlayer->Init();
    CRequestQueue::Create();
    CVillagePickupSequence::Create();
    if (g_villageEventPlayer != nullptr) {
        // Room for 32 is enough: 13 daily and 5 constant events make 18, or 5 alone in
        // multiplayer. Lists that grow past 32 together need a larger vector.
        CInlineFixedVector<int32_t, 32> events;
        if (!IsMultiplayerActive())
            for (int32_t number : kDailyVillageEvents)
                events.PushBack(number);
        for (int32_t number : kAlwaysVillageEvents)
            events.PushBack(number);
        // Events are loaded in ascending number, whatever the order of the two tables: 2050 comes
        // first, although it stands last in its own.
        std::sort(events.begin(), events.end());
        for (int32_t number : events)
            g_villageEventPlayer->Load(0, number);
        LoadExtraVillageEvents();
    }
    // The player is back in the village.
    if (CCatRoster* roster = CurrentCatRoster())
        if (CCatRecord* own = roster->FindById(0))
            own->SetMood(kPlayerBackMood);
    return true;
}

void CInGameScene::StepMapToQuest(float)
{
    TearDownVillageServices();
    if (CGameData* data = GetGameData())
        data->GetPartyRecord().GetBag().SetGauge(CPartyBag::kFullGauge);
    // The old cast is released before the new one is loaded, so the two are not held together.
    CastStep(s_hooks.releaseVillageCast, &CSceneCast::ReleaseVillageCast);
    CastStep(s_hooks.loadQuestCast, &CSceneCast::LoadQuestCast);
    m_step = kStepMakeQuest;
}

void CInGameScene::StepQuestToMap(float)
{
    if (!BringUpVillageServices())
        return;
    CastStep(s_hooks.releaseQuestCast, &CSceneCast::ReleaseQuestCast);
    CastStep(s_hooks.loadVillageCast, &CSceneCast::LoadVillageCast);
    // A celebration that the quest earned is held on the way back.
    if (GetGameData()->GetCelebrationRecord().FindTopPending() >= 0)
        g_gameFlowRequests.flowRequest = GameFlowRequests::kCelebration;
    m_step = kStepMakeMapArea;
}

void CInGameScene::StepMapToRace(float)
{
    TearDownVillageServices();
    if (CGameData* data = GetGameData())
        data->GetPartyRecord().GetBag().SetGauge(CPartyBag::kFullGauge);
    // The race changes the cats' status words; the village gets its own back.
    if (CCatRoster* roster = CurrentCatRoster())
        roster->SaveMoods();
    CastStep(s_hooks.releaseVillageCast, &CSceneCast::ReleaseVillageCast);
    CastStep(s_hooks.loadRaceSounds, &CSceneCast::LoadRaceSounds);
    m_step = kStepMakeRace;
}

void CInGameScene::StepRaceToMap(float)
{
    if (!BringUpVillageServices())
        return;
    // Runs after BringUpVillageServices, which sets the mood of record 0 to 200, so a restored
    // mood for that record replaces it.
    if (CCatRoster* roster = CurrentCatRoster())
        roster->RestoreMoods();
    CastStep(s_hooks.releaseRaceSounds, &CSceneCast::ReleaseRaceSounds);
    CastStep(s_hooks.loadVillageCast, &CSceneCast::LoadVillageCast);
    m_step = kStepMakeMapArea;
}

// Cast and village services stay as they are between two map areas; only the child is made anew.
void CInGameScene::StepMapToMap(float) { m_step = kStepMakeMapArea; }

void CInGameScene::StepQuestToQuest(float) { m_step = kStepMakeQuest; }

void CInGameScene::StepRaceToRace(float) { m_step = kStepMakeRace; }

// Leaves the cast and village services alone, which is why the step from a movie back to a map
// loads nothing.
void CInGameScene::StepToMovie(float)
{
    g_sceneRequests.moviePlayed = 0;
    m_step = kStepMakeMovie;
}

void CInGameScene::StepMovieToMap(float)
{
    g_sceneRequests.moviePlayed = 1;
    m_step = kStepMakeMapArea;
}

// Takes ownership of the child: the task manager only lists it, and DeleteChild removes and frees
// it. The kind is stored even for a null child, so that StepChoose can release the right cast when
// the end request gets there.
void CInGameScene::Adopt(CSequence* child, int32_t kind)
{
    m_childKind = kind;
    m_step = kStepWatchChild;
    if (child == nullptr) {
        // Nothing runs: end as if the child had ended by itself, which
        // releases the cast just loaded for it.
        RequestEnd();
        return;
    }
    m_child = child;
    if (g_taskManager != nullptr)
        g_taskManager->Add(child);
}

// Reads the stored quest's row, and uses the requested map number only if that row is not valid.
// The caller must have checked that game data exists.
CSequence* CInGameScene::MakeQuestScene(int32_t fallbackMap)
{
    if (s_hooks.makeQuestScene != nullptr)
        return s_hooks.makeQuestScene(fallbackMap);
    CQuestScene* scene = NewInHeap<CQuestScene>(kHeapGameResource);
    if (scene == nullptr)
        return nullptr;
    const CQuestRow row(static_cast<uint32_t>(GetGameData()->GetPartyRecord().GetStock().GetQuestId()));
    if (row.IsValid()) {
        // The field map and what goes with it follow the name id and the
        // board order.
        scene->m_mapNumber = row.GetRow().Read<int32_t>(8);
        scene->m_mapLayer = row.GetRow().Read<int32_t>(12);
        scene->m_arrangementNumber = row.GetRow().Read<int32_t>(16);
        scene->m_eventNumber = row.GetRow().Read<int32_t>(20);
    } else {
        scene->m_mapNumber = fallbackMap;
    }
    return scene;
}

CSequence* CInGameScene::MakePigRaceScene(int32_t returnMap)
{
    if (s_hooks.makePigRaceScene != nullptr)
        return s_hooks.makePigRaceScene(returnMap);
    CPigRaceScene* scene = NewInHeap<CPigRaceScene>(kHeapGameResource);
    if (scene != nullptr)
        scene->m_map = returnMap;
    return scene;
}

void CInGameScene::StepMakeQuest(float)
{
    // Without game data there is no quest to play: wait rather than make a
    // scene every frame.
    if (GetGameData() == nullptr)
        return;
    SetSceneKind(CSceneKind::kQuestField);
    SceneRequests& requests = g_sceneRequests;
    // The request is passed on before it is cleared. Left set, it would look like a new request to
    // StepWatchChild, which would end the fresh quest at once; the other make steps clear theirs
    // for the same reason.
    CSequence* child = MakeQuestScene(requests.questFieldRequest);
    GetGameData()->GetPartyRecord().GetBag().Reset();
    requests.questFieldRequest = SceneRequests::kNone;
    Adopt(child, kChildQuestField);
}

void CInGameScene::StepMakeRace(float)
{
    SetSceneKind(CSceneKind::kPigRace);
    SceneRequests& requests = g_sceneRequests;
    // The race is given the map last left, not the value of the race request, which only has to be
    // 0 or more to count.
    CSequence* child = MakePigRaceScene(requests.returnMap);
    requests.pigRaceRequest = SceneRequests::kNone;
    Adopt(child, kChildPigRace);
}

void CInGameScene::StepMakeMapArea(float)
{
    SetSceneKind(CSceneKind::kMapArea);
    SceneRequests& requests = g_sceneRequests;
    const int32_t map = requests.mapAreaRequest;
    const CPlayerProfile* player = GameDataPlayer();
    // The host's view of the scene change.
    char name[3 * CPlayerProfile::kNameSize + 1];
    HostText(name, sizeof(name), player != nullptr ? player->GetName() : "");
    std::printf("in-game scene: map area %d, parameter %d, cat \"%s\"\n", map, requests.mapAreaParameter, name);
    std::fflush(stdout);

    CSequence* child = nullptr;
    if (s_hooks.makeMapAreaScene != nullptr) {
        child = s_hooks.makeMapAreaScene(map, requests.entryPoint, requests.mapAreaParameter);
    } else if (CMapAreaScene* scene = NewInHeap<CMapAreaScene>(kHeapGameResource)) {
        scene->SetMapVariant(CurrentMapVariant());
        char path[256];
        // The number is padded to four digits: map 110 gives m0110.bnd.
        std::snprintf(path, sizeof(path), "\\model\\map\\m%04d.bnd", map);
        scene->SetMap(path, map);
        scene->SetEntryPoint(requests.entryPoint, requests.mapAreaParameter);
        child = scene;
    }
    // Kept for StepChoose, which copies it to returnMap when this map area ends.
    requests.currentMap = map;
    if (g_residentActivityList != nullptr) {
        // The list is emptied on every map change and filled again only for the square, so
        // applicants from an earlier visit do not carry over.
        g_residentActivityList->ClearApplicants();
        if (map == kApplicantMap)
            g_residentActivityList->FillApplicants();
    }
    requests.mapAreaRequest = SceneRequests::kNone;
    requests.mapAreaParameter = SceneRequests::kNone;
    Adopt(child, kChildMapArea);
}

void CInGameScene::StepMakeMovie(float)
{
    // StepChoose raised the loading flag on the way here; it is lowered before the movie starts
    // and the picture fades in.
    UiFlagSet(kLoadingFlag, 0);
    SceneRequests& requests = g_sceneRequests;
    CSequence* child = NewInHeap<CMovieTask>(kHeapGameResource, requests.movieRequest, uint8_t{1});
    FadeIn(0, 0.05f);
    requests.movieRequest = SceneRequests::kNone;
    Adopt(child, kChildMovie);
}

void CInGameScene::StepEnd(float)
{
    SetSceneKind(CSceneKind::kNone);
    // StepChoose has normally deleted the child already, and the call then does nothing.
    DeleteChild();
    StopAllSoundsAndWait();
    UnloadSeBank();
    // Moves past the last entry of the step table, so no step is left to run.
    m_step = static_cast<int8_t>(StepCount());
}
