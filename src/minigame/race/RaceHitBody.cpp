/*
 * Tracks the hit bodies of racers and flagged course objects, and holds shots back until their
 * delay has run. A new set throws away the old bodies and shots, then makes a body for each
 * matching character and object while there is room. A body sits both in a plain array, which owns
 * it, and in a handle table, which turns its id back into a pointer. The update refreshes the
 * bodies before it fires the shots that are due.
 */
#include "minigame/race/RaceHitBody.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/combat/BulletManager.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "minigame/race/RaceCourseFrame.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/ModelDrawData.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceItemManager.h"
#include "multiplayer/NetSession.h"
#include "resource/ParamManager.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

#include <cmath>
#include <cstring>

CRaceHitBodyManager* g_raceHitBodyManager = nullptr;

namespace {

constexpr int32_t kCommonKey = 57;
constexpr uint16_t kNoBrainFlags = kStatusLocalPlayer | kStatusNetworkCopy | 0x1000;
// The race progress's shot lead as it is made.

CActor* PlayerActor(int32_t n)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->GetPlayerByNumber(n) : nullptr;
}

const CCharacterStatus* StatusOf(const CActor* actor)
{
    return actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
}

}  // namespace

float RaceShotLead() { return g_raceProgress != nullptr ? g_raceProgress->GetShotLead() : 0.0f; }

bool CRaceHitBodyManager::Create()
{
    if (g_raceHitBodyManager == nullptr)
        g_raceHitBodyManager = NewInHeap<CRaceHitBodyManager>(kHeapGameResource);
    return g_raceHitBodyManager != nullptr;
}

void CRaceHitBodyManager::Destroy()
{
    DeleteInHeap(g_raceHitBodyManager);
    g_raceHitBodyManager = nullptr;
}

CRaceHitBodyManager::CRaceHitBodyManager()
{
    m_handles.Create(kMaxBodies, GetHeap(kHeapGameResource), kHandleKind);
    CParamManager* params = GetParamManager();
    // Without the param manager the delay stays 0, and a queued shot goes off in the next Update.
    if (params != nullptr)
        m_shotDelay = params->GetRowView(kCommonKey, 0).F32(56);
}

CRaceHitBodyManager::~CRaceHitBodyManager() { DeleteBodies(); }

void CRaceHitBodyManager::DeleteBodies()
{
    for (int32_t i = 0; i < m_count; ++i) {
        // Out of the table before it is freed, so the table never holds a dead pointer.
        m_handles.Remove(m_bodies[i]);
        DeleteInHeap(m_bodies[i]);
        m_bodies[i] = nullptr;
    }
    m_count = 0;
}

void CRaceHitBodyManager::SetUpSet(const CMsbMap* map)
{
    if (map == nullptr)
        return;
    if (g_raceCourseFrame != nullptr)
        m_reach = g_raceCourseFrame->lateralHalfWidth;
    m_map = map;
    m_shotCount = 0;
    DeleteBodies();
    // Racers come first, so they take their places before course objects can fill the 128.
    if (const CCharacterManager* characters = CCharacterManager::Get()) {
        for (uint32_t i = 0; i < characters->GetSlotCount(); ++i) {
            const CActor* actor = characters->GetSlot(i);
            const CCharacterStatus* status = StatusOf(actor);
            if (status == nullptr || !status->HasFlags(kStatusPig))
                continue;
            const Vector4 at{status->position[0], status->position[1], status->position[2], 1.0f};
            AddBody(int32_t(actor->GetHandle()), CRaceHitObject::kRacerStrike, at);
        }
    }
    if (g_objectManager != nullptr) {
        for (int32_t i = 0; i < g_objectManager->GetSlotCount(); ++i) {
            const CMapObject* object = g_objectManager->GetAt(i);
            const float* p = object != nullptr ? object->GetPosition() : nullptr;
            if (p == nullptr || (object->GetFlags() & kCourseObjectFlag) == 0)
                continue;
            AddBody(object->GetObjectId(), CRaceHitObject::kTrap, Vector4{p[0], p[1], p[2], 1.0f});
        }
    }
}

int32_t CRaceHitBodyManager::AddBody(int32_t owner, int32_t kind, const Vector4& position)
{
    if (m_count >= kMaxBodies)
        return -1;
    CRaceHitBody* body = NewInHeap<CRaceHitBody>(kHeapGameResource);
    if (body == nullptr)
        return -1;
    // A failed Init skips the table, so a body freed here was not registered.
    if (!body->Init(owner, kind, position) || m_handles.Add(body) == kNoHandle) {
        DeleteInHeap(body);
        return -1;
    }
    m_bodies[m_count++] = body;
    return body->GetId();
}

// -1 is what AddBody returns on failure, so its result can be passed on untested and gives null.
CRaceHitBody* CRaceHitBodyManager::FindBody(int32_t id) const
{
    return id == -1 ? nullptr : m_handles.LookupAs<CRaceHitBody>(EntityHandle(id));
}

// Relies on the visible flag from the last UpdateBodies; a new body starts at 0 and is left out
// until then.
int32_t CRaceHitBodyManager::CollectObjectBodies(CRaceHitBody** out, int32_t capacity) const
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_count && n < capacity; ++i) {
        CRaceHitBody* body = m_bodies[i];
        if (body->GetKind() == CRaceHitObject::kTrap && body->IsActive() && body->visible != 0)
            out[n++] = body;
    }
    return n;
}

bool CRaceHitBodyManager::QueueShot(const RaceShotRequest& request)
{
    if (m_shotCount >= kMaxShots)
        return false;
    m_shots[m_shotCount] = request;
    m_shots[m_shotCount].timer = 0.0f;
    ++m_shotCount;
    return true;
}

// The timer is tested before dt is added. With a delay of 0.5 and a dt of 0.25, two calls bring it
// to 0.5 and the third fires.
void CRaceHitBodyManager::Update(float dt)
{
    if (g_raceCourseFrame != nullptr)
        UpdateBodies(dt);
    for (int32_t i = 0; i < m_shotCount;) {
        RaceShotRequest& shot = m_shots[i];
        if (shot.timer < m_shotDelay) {
            shot.timer += dt;
            ++i;
            continue;
        }
        // Copied because the shift below can overwrite the slot that shot refers to. The next shot
        // then sits at i, so i stays put and the queue keeps its order.
        const RaceShotRequest fired = shot;
        for (int32_t j = i + 1; j < m_shotCount; ++j)
            m_shots[j - 1] = m_shots[j];
        --m_shotCount;
        Fire(fired);
    }
}

void CRaceHitBodyManager::UpdateBodies(float dt)
{
    const CRaceCourseFrame& view = *g_raceCourseFrame;
    for (int32_t i = 0; i < m_count; ++i) {
        CRaceHitBody* body = m_bodies[i];
        if (!body->IsActive())
            continue;
        // Tested before object.Update, so the hit switch is already set when the object runs.
        body->visible = view.IsInsideWindow(body->GetPosition()) ? 1 : 0;
        // A course object touches racers while it is in the window.
        if (body->GetKind() == CRaceHitObject::kTrap)
            body->object.SetHitEnabled(body->visible != 0);
        body->object.Update(dt);
        // A racer's strike counts as visible wherever it is, which overrides the window test
        // above.
        if (body->GetKind() == CRaceHitObject::kRacerStrike) {
            body->visible = 1;
            continue;
        }
        if (!body->IsActive() || body->visible == 0 || g_raceAiBrainManager == nullptr)
            continue;
        // A course object right ahead of a computer racer.
        const Vector4& at = body->GetPosition();
        for (int32_t n = 0; n < 4; ++n) {
            const CCharacterStatus* racer = StatusOf(PlayerActor(n));
            if (racer == nullptr || racer->HasAnyFlag(kNoBrainFlags))
                continue;
            const float x = racer->position[0], z = racer->position[2];
            // With a reach of 3.5 the 1.5 limit is the tighter one: a racer at x 10 gets the event
            // for an object at 11.4, not at 11.6 or behind him. It is sent again on each update
            // while this holds.
            if (at.x > x && at.x <= x + m_reach && std::fabs(x - at.x) < 1.5f && std::fabs(z - at.z) < 1.3f)
                g_raceAiBrainManager->SendEvent(n, 7);
        }
    }
}

// The turns are combined z, x, y and the place goes into the fourth row. The target's own height
// is ignored: (10, 2, -1) with a lead of 3 gives (13, 6, -1).
Matrix44 CRaceHitBodyManager::ShotMatrix(const float orientation[3], const float target[3], float lead)
{
    Matrix44 m = Multiply(Multiply(AxisRotation(2, orientation[2]), AxisRotation(0, orientation[0])),
                          AxisRotation(1, orientation[1]));
    m(3, 0) = target[0] + lead;
    m(3, 1) = kShotHeight;
    m(3, 2) = target[2];
    m(3, 3) = 1.0f;
    return m;
}

// Both racers are looked up now, not when the shot was queued, so the bullet drops at the target's
// present place. If either is gone, nothing is sent or fired.
void CRaceHitBodyManager::Fire(const RaceShotRequest& request)
{
    const CActor* shooter = PlayerActor(request.shooter);
    const CCharacterStatus* from = StatusOf(shooter);
    const CCharacterStatus* to = StatusOf(PlayerActor(request.target));
    if (from == nullptr || to == nullptr)
        return;
    const Matrix44 matrix = ShotMatrix(from->rotation, to->position, RaceShotLead());
    if (IsMultiplayerActive()) {
        uint8_t message[16] = {};
        const float turn = 0.0f;
        const int32_t dummy = -1;
        std::memcpy(message, &turn, 4);
        std::memcpy(message + 4, &dummy, 4);
        std::memcpy(message + 8, &request.bulletId, 4);
        message[12] = request.bulletParameter;
        // Two bits each: target 2 and shooter 1 pack to 2 + 4 = 6.
        message[13] = uint8_t((request.target & 3) | (request.shooter & 3) << 2);
        RacePlayerSend(-1, kShotMessage, message, sizeof(message));
    }
    if (CBulletManager* bullets = GetBulletManager())
        FireBullet(bullets, request.bulletId, 0, matrix, int32_t(shooter->GetHandle()),
                   int8_t(request.bulletParameter));
}
