/*
 * Runs the village news as a state machine that Update steps once per call. StartMorning and
 * StartImported pick the first state and request the news map. Next then takes one cat from the
 * rings, and that cat passes through a scene state and kNewsTalk before Next runs again. Once
 * nothing is left, Close or CloseImported fades back in and releases the clock hold. The rings
 * fill through the roster hooks set by Create and through the push methods.
 */
#include "field/VillageNewsPresenter.h"

#include "app/flow/SceneRequests.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/FadeSet.h"
#include "resource/CharacterRow.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"

CVillageNewsPresenter* g_villageNewsPresenter = nullptr;

namespace {

constexpr int32_t kOpeningSound = 904;
constexpr int32_t kNewsTalkSound = 18;
constexpr int32_t kVolume = 127;

}  // namespace

void CVillageNewsPresenter::Ring::Push(int32_t id)
{
    // With 64 entries the tail has wrapped round to the head, so a write here would replace the
    // oldest id still waiting.
    if (m_count >= kRingCapacity)
        return;
    m_ids[m_tail] = id;
    m_tail = (m_tail + 1) % kRingCapacity;
    ++m_count;
}

// The slot keeps its old id and Front does not check for an empty ring, so callers test IsEmpty
// before using either.
void CVillageNewsPresenter::Ring::Pop()
{
    if (m_count == 0)
        return;
    m_head = (m_head + 1) % kRingCapacity;
    --m_count;
}

CVillageNewsPresenter::~CVillageNewsPresenter()
{
    Reset();
    // Reset clears only the rings and the state, so the hold has to be given back separately.
    m_clockHold.Release();
}

void CVillageNewsPresenter::Create()
{
    if (g_villageNewsPresenter == nullptr)
        g_villageNewsPresenter = NewInHeap<CVillageNewsPresenter>(kHeapGameResource);
    // The day change's arrived cats reach the morning news.
    if (g_villageNewsPresenter != nullptr) {
        // The hooks capture nothing and look up the global at each call, so they depend on no
        // particular instance.
        CCatRoster::SetArrivalHook([](int32_t id) {
            if (g_villageNewsPresenter != nullptr)
                g_villageNewsPresenter->PushArrival(id);
        });
        CCatRoster::SetImportedArrivalHook([](int32_t id) {
            if (g_villageNewsPresenter != nullptr)
                g_villageNewsPresenter->PushImportedArrival(id);
        });
    }
}

void CVillageNewsPresenter::Destroy()
{
    // The hooks go before the instance, so that no arrival is pushed into a presenter being
    // deleted.
    CCatRoster::SetArrivalHook(nullptr);
    CCatRoster::SetImportedArrivalHook(nullptr);
    DeleteInHeap(g_villageNewsPresenter);
    g_villageNewsPresenter = nullptr;
}

void CVillageNewsPresenter::Reset()
{
    m_arrivals.Clear();
    m_importedArrivals.Clear();
    m_jobChanges.Clear();
    m_state = kIdle;
}

void CVillageNewsPresenter::StartMorning()
{
    // kBlack only adds to the timer, so a second morning would cut the black short without this.
    m_timer = 0.0f;
    m_state = kOpening;
    SetPhaseDay();
    m_startOfDayPending = 0;
    CFieldInteraction::ResetDayEndAsk();
    if (g_villageClock != nullptr)
        g_villageClock->SetIdleTimerEnabled(false);
    g_sceneRequests.mapAreaRequest = kNewsMap;
    g_sceneRequests.mapAreaParameter = kNewsEntry;
    m_started = 1;
}

void CVillageNewsPresenter::StartImported()
{
    m_timer = 0.0f;
    // Starting here skips the opening sound and the black wait.
    m_state = kChooseNext;
    g_sceneRequests.mapAreaRequest = kNewsMap;
    g_sceneRequests.mapAreaParameter = kNewsEntry;
    m_started = 1;
    m_importedMode = 1;
}

void CVillageNewsPresenter::StartDayRoute(int32_t daysSince)
{
    // The state is left alone on this route, so no news follows from it.
    if (daysSince != 0 && daysSince != 1)
        return;
    SetPhaseDay();
    m_startOfDayPending = 0;
    CFieldInteraction::ResetDayEndAsk();
    if (g_villageClock != nullptr)
        g_villageClock->SetIdleTimerEnabled(false);
    g_sceneRequests.mapAreaRequest = kDayRouteMap;
    g_sceneRequests.mapAreaParameter = daysSince == 0 ? kDayRouteEntry0 : kDayRouteEntry1;
}

void CVillageNewsPresenter::Update(float dt)
{
    CTalkWorld& world = GetTalkWorld();
    switch (m_state) {
    case kOpening:
        FadeOut(0, 0.0f);
        PlaySe(kOpeningSound, kVolume);
        m_clockHold.Acquire();
        m_state = kBlack;
        break;
    case kBlack:
        m_timer += dt;
        // With steps of 0.5 seconds the timer reads 0.5, 1.0, 1.5 and 2.0, so the fourth update
        // leaves the black.
        if (m_timer > kBlackTime) {
            FadeIn(0, 0.0f);
            FadeOut(1, 0.0f);
            Next();
        }
        break;
    case kChooseNext:
        Next();
        break;
    case kArrivalScene:
    case kJobScene:
        if (world.IsSceneHolderFree()) {
            FadeIn(1, 0.0f);
            FadeOut(2, 0.0f);
            if (g_talkManager != nullptr) {
                // The state still tells which kind of news this is, so it may change only after
                // the talk id is chosen.
                g_talkManager->StartTalk(m_state == kArrivalScene ? kArrivalTalk : kJobChangeTalk, 0, -1);
                PlaySe(kNewsTalkSound, kVolume);
                m_state = kNewsTalk;
            }
        }
        break;
    case kNewsTalk:
        // Without a talk manager the talk counts as over, so the news cannot stall here.
        if (g_talkManager == nullptr || !g_talkManager->IsBusy()) {
            FadeIn(2, 0.0f);
            FadeOut(1, 0.0f);
            Next();
        }
        break;
    case kClosing:
        if (world.IsSceneHolderFree()) {
            PlayBgmNow(kClosingMusic, kVolume);
            m_state = kIdle;
        }
        break;
    default:
        break;
    }
}

void CVillageNewsPresenter::Next()
{
    if (m_importedMode != 0) {
        if (!m_importedArrivals.IsEmpty()) {
            PresentArrival(m_importedArrivals);
            m_playedImported = 1;
        } else {
            // Cleared before closing, so that the next morning takes its news from all three
            // rings.
            m_importedMode = 0;
            CloseImported();
        }
        return;
    }
    // The order is checked afresh for each cat: two arrivals and one job change give three rounds,
    // the job change last, and the fourth call closes.
    if (!m_arrivals.IsEmpty())
        PresentArrival(m_arrivals);
    else if (!m_importedArrivals.IsEmpty())
        PresentArrival(m_importedArrivals);
    else if (!m_jobChanges.IsEmpty())
        PresentJobChange();
    else
        Close();
}

void CVillageNewsPresenter::PresentArrival(Ring& ring)
{
    const int32_t id = ring.Front();
    ring.Pop();
    m_state = kArrivalScene;
    // An id without a valid row gets no scene, but the state has already moved on, so its talk
    // still follows.
    if (id != -1 && CCharacterRow(static_cast<uint32_t>(id)).IsValid())
        GetTalkWorld().RequestNewsScene(false, id);
    m_currentId = id;
}

void CVillageNewsPresenter::PresentJobChange()
{
    const int32_t id = m_jobChanges.Front();
    m_jobChanges.Pop();
    m_state = kJobScene;
    const CCatRoster* roster = CurrentCatRoster();
    if (roster != nullptr && roster->FindByIdConst(id) != nullptr)
        GetTalkWorld().RequestNewsScene(true, id);
    m_currentId = id;
}

void CVillageNewsPresenter::Close()
{
    FadeIn(1, 0.0f);
    FadeIn(0, 0.5f);
    ServeBreakfast();
    m_state = kClosing;
    m_currentId = -1;
    m_clockHold.Release();
}

void CVillageNewsPresenter::ServeBreakfast()
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    // Event numbers are group x 100,000 + number.
    const int32_t event = data->GetBreakfastRecord().Serve();
    // Event 300012 splits into group 3 and number 12; a negative result starts nothing.
    if (event >= 0)
        GetTalkWorld().StartBreakfastEvent(event / 100000, event % 100000);
}

void CVillageNewsPresenter::CloseImported()
{
    FadeIn(1, 0.0f);
    FadeIn(0, 0.5f);
    m_currentId = -1;
    // The music restarts only if at least one imported cat was presented.
    if (m_playedImported != 0)
        PlayBgmNow(kClosingMusic, kVolume);
    m_state = kIdle;
    m_clockHold.Release();
}
