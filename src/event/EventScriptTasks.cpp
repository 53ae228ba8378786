/*
 * Runs the village scripts' longer actions as step machines on the request queue. A Queue function
 * allocates a task, Update advances m_step a little per call, and End marks the task for removal
 * and parks it in a step that does nothing. Characters, map and managers are looked up again
 * whenever needed, so a task copes with their going away between updates. The tasks meet the rest
 * of the game through the talk manager, fade 0, the player's held flag and the quest-field
 * request.
 */
#include "event/EventScriptTasks.h"

#include "app/flow/SceneRequests.h"
#include "event/EventPlayer.h"
#include "event/EventWorld.h"
#include "field/FieldAreaState.h"
#include "field/TalkManager.h"
#include "field/VillageNewsPresenter.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/FadeSet.h"
#include "sound/SePlayer.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/SceneHolder.h"

#include <cmath>

namespace {

constexpr int32_t kVolume = 127;
constexpr int32_t kNoPlace = 999998;
constexpr int32_t kLastPlacement = 999999;

// Destroys a task nobody took.
template <typename Task>
bool Add(Task* task)
{
    // Null is accepted so that callers can pass the result of NewInHeap straight in.
    if (task == nullptr)
        return false;
    CRequestQueue* queue = GetRequestQueue();
    // A result of 0 leaves the task with this function; destroying it also takes it back out of
    // the live-request count.
    if (queue == nullptr || queue->Add(task) == 0) {
        DeleteInHeap(task);
        return false;
    }
    return true;
}

// Called afresh in each step instead of keeping the pointer, so a cat that despawns in between
// gives null and not a stale reference.
CActorRef* CatRef(int32_t catId)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr || catId < 0)
        return nullptr;
    const CActor* actor = manager->Resolve(static_cast<EntityHandle>(manager->FindHandleByCharacterId(catId)));
    return actor != nullptr ? actor->GetRef() : nullptr;
}

const CMsbMap* VillageEventMap()
{
    // The cast below is unchecked: the event player's current map has to be a CMapStudioMap.
    if (g_villageEventPlayer == nullptr)
        return nullptr;
    const auto* holder = static_cast<const CMapStudioMap*>(g_villageEventPlayer->GetCurrentMap());
    return holder != nullptr ? holder->GetMsbMap() : nullptr;
}

// A missing manager counts as not idle, so code that has passed this test may use g_talkManager
// directly.
bool TalkIdle() { return g_talkManager != nullptr && !g_talkManager->IsBusy(); }

// The manager leaves a switched-off cat and one beyond its update distance
// alone, so their motion never moves on: nothing to wait for.
bool MotionAdvances(const CActorRef& cat)
{
    const CCharacterStatus* status = cat.GetStatus();
    return status != nullptr && cat.IsActive() && status->updateClass != 3;
}

}  // namespace

CCountedTask::CCountedTask() { ++LiveRequestCount(); }

CCountedTask::~CCountedTask()
{
    // Keeps the counter from going below zero should it have been cleared while this task lived.
    if (LiveRequestCount() > 0)
        --LiveRequestCount();
}

void CCountedTask::End(int32_t finalStep)
{
    // The task is still written to after this call, so MarkRemoved must only mark it and not
    // destroy it.
    if (CRequestQueue* queue = GetRequestQueue())
        queue->MarkRemoved(this);
    m_step = finalStep;
}

CEmoteTalkTask::CEmoteTalkTask(const Args& args, int32_t sceneId, int32_t sceneArg)
    : m_soundId(args.soundId), m_wait(args.wait), m_emotion(args.emotion), m_fadeIn(args.fadeIn), m_talkId(args.talkId),
      m_partnerId(args.partnerId), m_extra(args.extra), m_sceneId(sceneId), m_sceneArg(sceneArg)
{
    // Without a scene the black-out comes first.
    m_step = sceneId < 0 ? 2 : 0;
}

void CEmoteTalkTask::Update(float dt)
{
    switch (m_step) {
    // Without a scene holder nothing is requested, and step 1 lets the task through on the next
    // update.
    case 0:
        if (CSceneHolder* holder = GetSceneHolder())
            holder->RequestScene(m_sceneId, 0, m_sceneArg, 1.0f, 0.5f);
        m_step = 1;
        break;
    case 1: {
        const CSceneHolder* holder = GetSceneHolder();
        // Both tests are needed: a scene may still be waiting its turn while the holder is not
        // busy, or be changing with none waiting.
        if (holder == nullptr || (holder->GetNextScene() == -1 && !holder->IsBusy()))
            m_step = 2;
        break;
    }
    case 2: {
        CActorRef* player = EventPlayerRef();
        // With no player there is nobody to emote or talk; fade 0 is opened at once so the task
        // does not end on a black screen.
        if (player == nullptr) {
            FadeIn(0, 0.0f);
            End(6);
            break;
        }
        player->SetEmotion(m_emotion);
        // Under the village news the screen is already staged: talk at once.
        if (g_villageNewsPresenter != nullptr && g_villageNewsPresenter->HasStarted()) {
            // The step is set before the nested call, which therefore runs step 4 in this same
            // update and cannot come back here.
            m_step = 4;
            Update(0.0f);
            break;
        }
        FadeOut(0, 0.0f);
        PlaySe(m_soundId, kVolume);
        m_step = 3;
        break;
    }
    case 3:
        m_timer += dt;
        // Strictly greater: with a wait of 0.5 and updates of 0.2 the timer reads 0.2, 0.4, 0.6,
        // and the fade-in starts on the third.
        if (m_timer > m_wait) {
            FadeIn(0, m_fadeIn);
            m_step = 4;
        }
        break;
    case 4:
        // Repeats until the fade has ended and a talk manager exists, so the dialogue never opens
        // over a moving fade.
        if (!IsFading(0) && g_talkManager != nullptr) {
            g_talkManager->StartTalkWithPartner(m_talkId, m_partnerId, 0, 0);
            m_step = 5;
        }
        break;
    case 5:
        if (TalkIdle())
            End(6);
        break;
    default:
        break;
    }
}

// The place is copied in, so the task needs no map once it is made.
CPlaceCatTask::CPlaceCatTask(int32_t catId, const Place& place, bool emoteFirst, bool hide)
    : m_catId(catId), m_radius(place.radius), m_position{place.position[0], place.position[1], place.position[2]},
      m_rotation{place.rotation[0], place.rotation[1], place.rotation[2]}, m_emoteFirst(emoteFirst ? 1 : 0),
      m_hide(hide ? 1 : 0), m_placeFound(place.found ? 1 : 0)
{
}

void CPlaceCatTask::PlaceCat()
{
    CActorRef* cat = CatRef(m_catId);
    if (cat == nullptr)
        return;
    // Without a place the cat stays where it is, but hiding and the radius below still apply; the
    // radius is then the default 0.
    if (m_placeFound != 0) {
        // Only the turn about the vertical axis is used, in radians. Heading 0 leaves the axes
        // unturned; at a quarter turn row 2 has x near 1 and z near 0, so the cat's z axis points
        // along x. Row 3 is the position.
        const float heading = m_rotation[1];
        Matrix44 m;
        m(0, 0) = std::cos(heading);
        m(0, 2) = -std::sin(heading);
        m(2, 0) = std::sin(heading);
        m(2, 2) = std::cos(heading);
        m(3, 0) = m_position[0];
        m(3, 1) = m_position[1];
        m(3, 2) = m_position[2];
        cat->SetPositionAndHeading(m);
        // Whatever held or carried the cat lets it go where it now stands.
        cat->ReleaseHoldAndCarry();
    }
    if (m_hide != 0)
        cat->SetActive(false);
    if (CCharacterStatus* status = cat->GetStatus())
        status->interactionRadius = m_radius;
}

void CPlaceCatTask::Update(float)
{
    switch (m_step) {
    case 0: {
        CActorRef* cat = CatRef(m_catId);
        // Nothing to move for a cat that is not spawned; its roster record was already changed by
        // QueuePlaceCatTask.
        if (cat == nullptr) {
            End(2);
            break;
        }
        if (m_emoteFirst == 0) {
            PlaceCat();
            End(2);
            break;
        }
        // An emote that did not start, or a cat the manager does not
        // update, would hold the player for ever: place it now.
        if (!cat->SetEmotion(kArrivalEmotion) || !MotionAdvances(*cat)) {
            PlaceCat();
            End(2);
            break;
        }
        CCharacterStatus* player = EventPlayerStatus();
        // The flag is taken only if nobody else has set it, and m_heldPlayer remembers that, so
        // step 1 never clears another script's hold.
        if (player != nullptr && (player->flags & kStatusHeldByScript) == 0) {
            player->flags = static_cast<uint16_t>(player->flags | kStatusHeldByScript);
            m_heldPlayer = 1;
        }
        m_step = 1;
        break;
    }
    case 1: {
        const CActorRef* cat = CatRef(m_catId);
        // A cat that vanished or is no longer updated also ends the wait, so the player is let go
        // in those cases too.
        if (cat != nullptr && MotionAdvances(*cat) && !cat->IsMotionFinished())
            break;
        PlaceCat();
        if (m_heldPlayer != 0) {
            if (CCharacterStatus* player = EventPlayerStatus())
                player->flags = static_cast<uint16_t>(player->flags & ~kStatusHeldByScript);
            m_heldPlayer = 0;
        }
        End(2);
        break;
    }
    default:
        break;
    }
}

// Step 0 opens the dialogue, 1 reads the first menu, 2 the quest menu, 4 and 5 play the closing
// talks and hand over the quest. Steps 3, 6 and 7 are the ways out without one.
void CQuestOfferTask::Update(float)
{
    const auto talk = [](int32_t id) {
        if (g_talkManager != nullptr)
            g_talkManager->StartTalkWithPartner(id, kPartner, 0, 0);
    };
    const CVillageData* village = GetGameData() != nullptr ? GetGameData()->GetCurrentVillage() : nullptr;
    // No village, no value or a value of 0 all count as not progressed, which offers the shorter
    // choice of quests.
    const int32_t* value0 = village != nullptr ? village->GetProgress().GetFlags().ValueAt(0) : nullptr;
    const bool progressed = value0 != nullptr && *value0 > 0;
    if (m_step == 0) {
        talk(4800);
        m_step = 1;
        return;
    }
    // Every later step waits for the running talk to end, so the choice read below belongs to a
    // finished talk. Step 8 is the end.
    if (m_step >= 8 || !TalkIdle())
        return;
    const int32_t choice = g_talkManager->GetChoiceResult();
    switch (m_step) {
    case 1:
        // A choice the dialogue does not list (a cancelled talk) ends it:
        // waiting for another would keep the desk for ever.
        if (choice == 0) {
            talk(progressed ? 4836 : 4806);
            m_step = 2;
        } else if (choice == 1) {
            m_step = 6;
        } else if (choice == 2) {
            m_step = 7;
        } else {
            End(8);
        }
        break;
    case 2:
        // Choice 1 depends on progress: with it, quest 9986 is taken; without it, choice 1 leaves
        // through step 3 just like choice 2.
        if (choice == 0 || (choice == 1 && progressed)) {
            m_questId = choice == 0 ? 9985 : 9986;
            talk(4852);
            m_step = 4;
        } else if (choice == 1 || choice == 2) {
            m_step = 3;
        } else {
            End(8);
        }
        break;
    case 4:
        talk(village != nullptr && village->GetProgress().GetFlags().Test(31) ? 4815 : 4822);
        m_step = 5;
        break;
    case 5:
        // Written only after the last talk has closed; no other path touches the request.
        g_sceneRequests.questFieldRequest = m_questId;
        End(8);
        break;
    default:  // 3, 6, 7
        End(8);
        break;
    }
}

bool QueueEmoteTalkTask(const CEmoteTalkTask::Args& args, int32_t sceneId, int32_t sceneArg, bool withScene)
{
    // Without a scene the id becomes -1, which makes the constructor start at step 2.
    return Add(NewInHeap<CEmoteTalkTask>(kHeapGameResource, args, withScene ? sceneId : -1, withScene ? sceneArg : -1));
}

CPlaceCatTask::Place FindPlacement(int32_t placement)
{
    CPlaceCatTask::Place place;
    const CMsbMap* map = VillageEventMap();
    if (map == nullptr)
        return place;
    const MsbPartEntry part = map->FindType6PartById(placement);
    if (!part)
        return place;
    const Vector4 position = part.GetPosition();
    const Vector4 rotation = part.GetRotation();
    place.position[0] = position.x;
    place.position[1] = position.y;
    place.position[2] = position.z;
    place.rotation[0] = rotation.x;
    place.rotation[1] = rotation.y;
    place.rotation[2] = rotation.z;
    // The type data begins with the id; the size value follows it.
    place.radius = part.GetTypeDataF32(4);
    place.found = true;
    return place;
}

bool QueuePlaceCatTask(int32_t catId, int32_t placement, bool emoteFirst, bool hide)
{
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* record = roster != nullptr ? roster->FindById(catId) : nullptr;
    if (record == nullptr)
        return false;
    // Tested first because 999998 also lies in the valid range and would otherwise be stored as
    // job 999. An ordinary placement carries its job in the thousands: 12034 gives job 12 with
    // target 12034.
    if (placement == kNoPlace)
        record->SetLocation(-1, kNoPlace, false);
    else if (placement >= 0 && placement <= kLastPlacement)
        record->SetLocation(placement / 1000, placement, true);
    else
        return false;
    // The record keeps its new location even when the task is refused, so false does not mean that
    // nothing changed.
    return Add(NewInHeap<CPlaceCatTask>(kHeapGameResource, catId, FindPlacement(placement), emoteFirst, hide));
}

bool QueueQuestOfferTask() { return Add(NewInHeap<CQuestOfferTask>(kHeapGameResource)); }
