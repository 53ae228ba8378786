/*
 * Turns the events of an object's motion into sounds, effects, hit areas, camera requests and
 * queued messages, and runs its door and highlight. OnEvent reads each event's parameter block and
 * starts or touches a slot in the attachments. Each attachments Update then keeps the slots
 * touched since the last one, ends the others and clears the touches, so a slot survives only if
 * something touches it between two sweeps. The door and the highlight are small state machines
 * that act through the owner and the attachments. Init has to succeed before these parts are used,
 * and Teardown releases them.
 */
#include "world/MapObjectAction.h"

#include "world/HitAreaManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/GameModel.h"
#include "graphics/MotionLibrary.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ParamRowView.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sound/SePlayer.h"
#include "world/CameraManager.h"
#include "world/HitBody.h"
#include "world/MapObject.h"
#include "world/WorldServices.h"

#include <cmath>

namespace {

constexpr int32_t kFullVolume = 127;
constexpr int32_t kDamageTable = 8;
constexpr int32_t kHitAreaKind = 2;

// Asked anew for each sound, so a changed scene range applies from the next sound on.
float SceneRange() { return WorldSceneSeRange(false); }

// The hit-area flags a damage row asks for. Row byte 3 values other than 0,
// 1 and 2 name no target: the area gets no target flag.
uint32_t HitAreaFlags(const CParamRowView& row)
{
    uint32_t flags = 0;
    switch (row.U8(3)) {
    case 0:
        flags = 0x01;
        break;
    case 1:
        flags = 0x02;
        break;
    case 2:
        // Includes both single-target bits above. With a nonzero word at offset 24 the result is
        // 0x1F, which still fits the uint8_t field it is stored in.
        flags = 0x0F;
        break;
    default:
        break;
    }
    if (row.S32(24) != 0)
        flags |= 0x10;
    return flags;
}

}  // namespace

// The owner's handle is read once here and passed on to each hit area, so the object must already
// have its handle when the action is initialised.
CMapObjectAttachments::CMapObjectAttachments(CMapObject* owner)
    : m_ownerHandle(owner != nullptr ? static_cast<int32_t>(owner->GetHandle()) : -1), m_owner(owner)
{
}

// Hit areas are not given back here; Teardown releases them before it deletes the attachments.
CMapObjectAttachments::~CMapObjectAttachments()
{
    StopAllSounds();
    StopAllEffects();
}

// Without an owner or a model this falls back to the world origin, so callers get a usable point
// in every case. The w of the model's translation is ignored and set to 1.
Vector4 CMapObjectAttachments::Position() const
{
    const float* p = m_owner != nullptr ? m_owner->GetPosition() : nullptr;
    return p != nullptr ? Vector4{p[0], p[1], p[2], 1.0f} : Vector4{0, 0, 0, 1};
}

bool CMapObjectAttachments::PlaceMatrix(int32_t dummy, Matrix44* out) const
{
    *out = Matrix44{};
    if (dummy < 0) {
        const Vector4 p = Position();
        (*out)(3, 0) = p.x;
        (*out)(3, 1) = p.y;
        (*out)(3, 2) = p.z;
        return true;
    }
    CGameModel* model = m_owner != nullptr ? m_owner->GetModel() : nullptr;
    // A failed lookup puts the output back to identity, since some callers ignore the result and
    // still use the matrix.
    if (model == nullptr || model->GetDummyWorldMatrix(dummy, out) == 0) {
        *out = Matrix44{};
        return false;
    }
    return true;
}

uint32_t CMapObjectAttachments::DrawMask() const
{
    // Without an owner all mask bits are set, so no layer is excluded.
    return m_owner != nullptr ? static_cast<uint32_t>(m_owner->GetLayerMask()) : 0xFFFFFFFFu;
}

bool CMapObjectAttachments::AttachHitArea(int32_t slot, int32_t rowId, int32_t dummy, uint8_t extra)
{
    if (slot < 0 || slot >= kHitAreaSlots)
        return false;
    HitAreaSlot& s = m_hitAreas[slot];
    // Repeating the same row and dummy only renews the area. A different extra value is not
    // compared, so it has no effect until the slot is filled anew.
    if (s.active != 0 && s.rowId == rowId && s.dummy == dummy) {
        s.touched = 1;
        return true;
    }
    // Tests the handle and not active: Update clears active when an area ends but leaves the
    // handle in the slot, and it is given back here. The release comes before the checks below, so
    // a failed attach leaves the slot empty.
    if (s.handle != -1)
        CHitAreaManager::Release(s.handle);
    s = HitAreaSlot{};
    Matrix44 place;
    if (!PlaceMatrix(dummy, &place))
        return false;
    // Must precede the cast below, which would turn -1 into row 0xFFFFFFFF.
    if (rowId < 0)
        return false;
    const CParamRowView row = LookUpParamRow(kDamageTable, static_cast<uint32_t>(rowId));
    if (!row)
        return false;
    CHitAreaDesc desc;
    desc.position = {place(3, 0), place(3, 1), place(3, 2), 1.0f};
    desc.ownerHandle = m_ownerHandle;
    desc.rowId = rowId;
    desc.hitKind = kHitAreaKind;
    desc.targetFlags = uint8_t(HitAreaFlags(row));
    desc.anonymous = extra;
    const int32_t handle = CHitAreaManager::Create(kDamageTable, desc);
    if (handle == -1)
        return false;
    s.handle = handle;
    s.rowId = rowId;
    s.dummy = dummy;
    s.active = 1;
    s.touched = 1;
    return true;
}

bool CMapObjectAttachments::PlaySound(int32_t slot, int32_t soundId)
{
    if (slot >= kSoundSlots)
        return false;
    const Vector4 position = Position();
    // A negative slot plays the sound once without tracking it: nothing here can touch or stop it
    // later, and the result is true whether or not it started.
    if (slot < 0) {
        PlaySe3d(soundId, kFullVolume, position, SceneRange());
        return true;
    }
    SoundSlot& s = m_sounds[slot];
    // The same sound in an active slot keeps playing and is only touched; another id replaces it.
    // The position is fixed at the start, as Update moves hit areas and effects but not sounds.
    if (s.active == 0 || s.id != soundId) {
        StopSe(s.handle, 0);
        s = SoundSlot{};
        const int32_t handle = PlaySe3d(soundId, kFullVolume, position, SceneRange());
        if (handle == kSeNoHandle)
            return false;
        s.handle = handle;
        s.id = soundId;
        s.active = 1;
    }
    s.touched = 1;
    return true;
}

bool CMapObjectAttachments::PlayEffect(int32_t slot, int32_t effectId, int32_t dummy)
{
    if (slot >= kEffectSlots)
        return false;
    Matrix44 matrix;
    PlaceMatrix(dummy, &matrix);
    CSfxManager* sfx = GetSfxManager();
    // A negative slot spawns an untracked effect. It gets its draw mask once, does not follow the
    // object, and the call reports true even without an effect manager.
    if (slot < 0) {
        if (sfx != nullptr) {
            const SfxHandle handle = sfx->SpawnAtMatrix(effectId, matrix);
            CSfxHandle bound(kSfxHandleEmpty, nullptr);
            sfx->BindHandle(&bound, handle);
            if (bound.Lock()) {
                bound.SetDrawMask(DrawMask());
                bound.Unlock();
            }
        }
        return true;
    }
    EffectSlot& s = m_effects[slot];
    if (s.active != 0 && s.id == effectId && s.dummy == dummy) {
        s.touched = 1;
        return true;
    }
    // As with hit areas, an inactive slot can still hold a handle, so the handle decides whether
    // there is something to stop.
    if (s.handle != kSfxHandleEmpty && sfx != nullptr)
        sfx->Stop(s.handle);
    s = EffectSlot{};
    const SfxHandle handle = sfx != nullptr ? sfx->SpawnAtMatrixFlagged(effectId, matrix) : kSfxHandleEmpty;
    // Also covers a missing manager, which yields the empty handle above; past this point sfx is
    // not null.
    if (handle == kSfxHandleEmpty)
        return false;
    CSfxHandle bound(kSfxHandleEmpty, nullptr);
    sfx->BindHandle(&bound, handle);
    if (bound.Lock()) {
        bound.SetOverlayRun(1);
        bound.SetDrawMask(DrawMask());
        bound.Unlock();
    }
    s.handle = handle;
    s.id = effectId;
    s.dummy = dummy;
    s.active = 1;
    s.touched = 1;
    return true;
}

// Touching renews an active slot and never starts one. If the start failed or a sweep has ended
// the slot, the touch is dropped until a new start event; sounds and effects work alike.
void CMapObjectAttachments::TouchHitArea(int32_t slot)
{
    if (slot >= 0 && slot < kHitAreaSlots && m_hitAreas[slot].active != 0)
        m_hitAreas[slot].touched = 1;
}

void CMapObjectAttachments::TouchSound(int32_t slot)
{
    if (slot >= 0 && slot < kSoundSlots && m_sounds[slot].active != 0)
        m_sounds[slot].touched = 1;
}

void CMapObjectAttachments::TouchEffect(int32_t slot)
{
    if (slot >= 0 && slot < kEffectSlots && m_effects[slot].active != 0)
        m_effects[slot].touched = 1;
}

// Asks the effect player itself, because an effect may end on its own while its slot stays active
// until the next Update. The handle tells which of the two players holds it.
bool CMapObjectAttachments::IsEffectAlive(int32_t slot) const
{
    if (slot < 0 || slot >= kEffectSlots || m_effects[slot].active == 0)
        return false;
    CSfxManager* sfx = GetSfxManager();
    if (sfx == nullptr)
        return false;
    const SfxHandle handle = m_effects[slot].handle;
    CSfxPlayer* player = sfx->GetPlayer(SfxHandleIsPlayerB(handle) ? 1 : 0);
    return player != nullptr && player->IsAlive(handle);
}

void CMapObjectAttachments::StopAllEffects()
{
    CSfxManager* sfx = GetSfxManager();
    for (EffectSlot& s : m_effects) {
        // Slots that are already inactive are included, since they can keep a handle.
        if (s.handle != kSfxHandleEmpty && sfx != nullptr)
            sfx->Stop(s.handle);
        s = EffectSlot{};
    }
}

void CMapObjectAttachments::StopAllSounds()
{
    for (SoundSlot& s : m_sounds) {
        if (IsSePlaying(s.handle))
            StopSe(s.handle, 0);
        s = SoundSlot{};
    }
}

void CMapObjectAttachments::ReleaseAllHitAreas()
{
    for (HitAreaSlot& s : m_hitAreas) {
        if (s.handle != -1)
            CHitAreaManager::Release(s.handle);
        s = HitAreaSlot{};
    }
}

void CMapObjectAttachments::Update()
{
    for (HitAreaSlot& s : m_hitAreas) {
        if (s.active != 0) {
            // Each slot is assumed ended and set active again only if its area still lives and was
            // touched. Example: an attach leaves active 1 and touched 1; the first Update keeps
            // the area and clears touched; a second Update with no touch between them ends it.
            s.active = 0;
            if (CHitArea* area = CHitAreaManager::Find(s.handle); area != nullptr && area->alive != 0) {
                if (s.touched != 0) {
                    s.active = 1;
                    Matrix44 place;
                    PlaceMatrix(s.dummy, &place);
                    area->MoveTo(place);
                } else {
                    // Ends the area but keeps its handle in the slot, to be released on the next
                    // attach or by ReleaseAllHitAreas.
                    area->alive = 0;
                }
            }
        }
        s.touched = 0;
    }
    for (SoundSlot& s : m_sounds) {
        if (s.active != 0) {
            s.active = 0;
            if (IsSePlaying(s.handle)) {
                if (s.touched != 0)
                    s.active = 1;
                else
                    StopSe(s.handle, 0);
            }
        }
        s.touched = 0;
    }
    CSfxManager* sfx = GetSfxManager();
    for (EffectSlot& s : m_effects) {
        if (s.active != 0) {
            s.active = 0;
            if (sfx != nullptr) {
                CSfxHandle bound(kSfxHandleEmpty, nullptr);
                sfx->BindHandle(&bound, s.handle);
                // An effect that has finished by itself just leaves its slot inactive, touched or
                // not.
                if (bound.IsAlive()) {
                    if (s.touched != 0) {
                        s.active = 1;
                        Matrix44 place;
                        PlaceMatrix(s.dummy, &place);
                        // The matrix and mask are written only under the lock. If it cannot be
                        // taken, the effect keeps its old place for this update and the slot stays
                        // active.
                        if (bound.Lock()) {
                            bound.SetMatrix(place);
                            bound.SetDrawMask(DrawMask());
                            bound.Unlock();
                        }
                    } else {
                        bound.Stop();
                    }
                }
            }
        }
        s.touched = 0;
    }
}

int32_t CMapObjectAttachments::GetHitAreaHandle(int32_t slot) const
{
    return slot >= 0 && slot < kHitAreaSlots ? m_hitAreas[slot].handle : -1;
}

// The handle can outlast the sound, as a sweep does not clear it; use IsSoundActive to learn
// whether the slot is in use.
int32_t CMapObjectAttachments::GetSoundHandle(int32_t slot) const
{
    return slot >= 0 && slot < kSoundSlots ? m_sounds[slot].handle : kSeNoHandle;
}

SfxHandle CMapObjectAttachments::GetEffectHandle(int32_t slot) const
{
    return slot >= 0 && slot < kEffectSlots ? m_effects[slot].handle : kSfxHandleEmpty;
}

bool CMapObjectAttachments::IsSoundActive(int32_t slot) const
{
    return slot >= 0 && slot < kSoundSlots && m_sounds[slot].active != 0;
}

bool CMapObjectAttachments::IsEffectActive(int32_t slot) const
{
    return slot >= 0 && slot < kEffectSlots && m_effects[slot].active != 0;
}

void CMapObjectEventQueue::Push(int32_t first, int32_t second)
{
    // With 12 pairs waiting, further ones are dropped silently and the oldest stay. The reader has
    // to call Clear to make room, which also resets the changed mark.
    if (m_pairs.Count() >= kCapacity)
        return;
    m_changed = 1;
    m_pairs.PushBack(Pair{first, second});
}

void CMapObjectEventQueue::Clear()
{
    m_changed = 0;
    m_pairs.Clear();
}

// A stored value may itself be -1, so loop up to GetCount instead of stopping at -1.
int32_t CMapObjectEventQueue::GetFirst(int32_t i) const
{
    return i >= 0 && i < GetCount() ? m_pairs[static_cast<uint32_t>(i)].first : -1;
}

int32_t CMapObjectEventQueue::GetSecond(int32_t i) const
{
    return i >= 0 && i < GetCount() ? m_pairs[static_cast<uint32_t>(i)].second : -1;
}

void CMapObjectEventHandler::OnEvent(const AnimEventInfo& info)
{
    if (info.params == nullptr || m_action == nullptr)
        return;
    CMapObjectAttachments* attachments = m_action->GetAttachments();
    // Parameter blocks carry no size: a block shorter than its type reads is
    // skipped.
    const auto word = [&](uint32_t i) { return static_cast<int32_t>(LoadLe32(info.params + 4 * i)); };
    const auto holds = [&](uint32_t bytes) { return info.paramBytes >= bytes; };
    switch (info.type) {
    case kHitArea:
        // Three 32-bit words and the single byte at offset 12 make 13 bytes.
        if (!holds(13) || attachments == nullptr)
            return;
        if (info.began != 0)
            attachments->AttachHitArea(word(0), word(1), word(2), info.params[12]);
        else
            attachments->TouchHitArea(word(0));
        return;
    case kEffect:
        if (!holds(12) || attachments == nullptr)
            return;
        // The beginning of an event starts the slot; later calls for the same event only keep it
        // alive. Effects with a negative slot are untracked, so there is nothing to touch.
        if (info.began != 0)
            attachments->PlayEffect(word(0), word(1), word(2));
        else if (word(0) >= 0)
            attachments->TouchEffect(word(0));
        return;
    case kSound:
        // Word 1 is not used, but the sound id is word 2, so all 12 bytes are needed.
        if (!holds(12) || attachments == nullptr)
            return;
        if (info.began != 0)
            attachments->PlaySound(word(0), word(2));
        else if (word(0) >= 0)
            attachments->TouchSound(word(0));
        return;
    case kCamera: {
        if (!holds(8) || g_cameraManager == nullptr)
            return;
        const int32_t row = word(0);
        // A zero second word renews the hold on every call; otherwise the camera plays once, when
        // the event begins. The anchor below is refreshed in both cases and takes only the
        // object's x.
        if (word(1) == 0)
            g_cameraManager->HoldRambleCamera(row);
        else if (info.began != 0)
            g_cameraManager->PlayRambleCameraOnce(row);
        const float* position = m_action->GetOwner() != nullptr ? m_action->GetOwner()->GetPosition() : nullptr;
        g_cameraManager->SetRambleCameraAnchor(position != nullptr ? position[0] : 0.0f);
        return;
    }
    case kHighlight:
        if (!holds(4) || info.began == 0)
            return;
        // Switching off leaves flag 1 set, so after one on request a later on event is skipped
        // until Set(false), Init or Reset clears the flag.
        if (word(0) == 0)
            m_action->GetHighlight().Request(false);
        else if ((m_action->GetHighlight().GetFlags() & 1) == 0)
            m_action->GetHighlight().Request(true);
        return;
    case kMessage:
        if (!holds(8) || info.began == 0 || m_action->GetQueue() == nullptr)
            return;
        // The words are swapped: a block holding 5 then 9 is queued as first 9, second 5.
        m_action->GetQueue()->Push(word(1), word(0));
        return;
    default:
        return;
    }
}

void CMapObjectDoor::Attach(CMapObject* owner)
{
    m_owner = owner;
    m_state = 0;
    m_phase = 0;
    m_timer = 0;
}

void CMapObjectDoor::Detach() { Attach(nullptr); }

// State and phase run separately. State is 0 at rest, 1 opened, 2 being passed and 3 passed but
// not yet settled; phase is 1 while the open motion plays, 2 while the close motion plays, else 0.
void CMapObjectDoor::Open()
{
    m_state = 1;
    m_phase = 1;
    m_timer = 0;
    if (m_owner != nullptr) {
        m_owner->SetRootMotion(false);
        m_owner->PlayMotion(kOpenMotion, false);
    }
}

// Only the phase changes, so a pass in progress goes on. The phase is entered even if the motion
// could not be played; the result just tells the caller.
bool CMapObjectDoor::Close()
{
    if (m_owner == nullptr)
        return false;
    const bool played = m_owner->PlayMotion(kCloseMotion, false);
    m_phase = 2;
    m_timer = 0;
    m_owner->SetRootMotion(true);
    return played;
}

void CMapObjectDoor::BeginPass()
{
    // Ignored during a pass and while settling, so a new pass has to wait until Update has brought
    // state 3 back to 0.
    if (m_state != 0 && m_state != 1)
        return;
    m_state = 2;
    if (m_owner != nullptr)
        m_owner->SetSolid(false);
}

void CMapObjectDoor::EndPass()
{
    m_state = 3;
    if (m_owner != nullptr)
        m_owner->SetSolid(true);
}

void CMapObjectDoor::Update(float dt)
{
    if (m_owner == nullptr)
        return;
    if (m_state == 3) {
        const CObjectHitBody* capsule = m_owner->GetCapsule();
        // After a pass the object is set upright only once its capsule has stopped moving
        // vertically.
        if (capsule == nullptr || capsule->verticalSpeed == 0.0f) {
            m_state = 0;
            LevelMapObject(m_owner, 1.0f);
        }
    }
    if (m_phase == 1) {
        if (m_owner->IsMotionFinished()) {
            m_phase = 0;
            m_owner->SetRootMotion(false);
            m_owner->PlayMotion(kOpenLoopMotion, true);
        }
    } else if (m_phase == 2) {
        const float left = kCloseTime - m_timer;
        // Dividing by the time left spreads the levelling evenly over 0.6 s. With dt 0.1 the
        // weights are 1/6, 1/5, 1/4 and so on up to 1, and each step removes a sixth of the
        // starting tilt. Once no time is left the weight is 1, which avoids dividing by zero.
        LevelMapObject(m_owner, left > 0.0f ? dt / left : 1.0f);
        m_timer += dt;
        // The motion's end closes the phase, not the timer; a motion longer than 0.6 s is levelled
        // fully on each further update.
        if (m_owner->IsMotionFinished()) {
            m_phase = 0;
            m_owner->SetRootMotion(false);
        }
    }
}

void LevelMapObject(CMapObject* object, float weight)
{
    CGameModel* model = object != nullptr ? object->GetModel() : nullptr;
    if (model == nullptr)
        return;
    Matrix44& m = model->GetWorldMatrix();
    constexpr float kPi = 3.14159265358979f;
    // The heading comes from the x and z parts of the object's z axis; its y part, the tilt, is
    // ignored.
    float heading = std::atan2(m(2, 0), m(2, 2));
    if (heading > kPi)
        heading -= 2.0f * kPi;
    else if (heading < -kPi)
        heading += 2.0f * kPi;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    // The rotation about y by the heading: its z axis is (sin, 0, cos).
    const float r[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    const float keep = 1.0f - weight;
    // Only the 3x3 part is blended, so the position stays. A weight of 1 or more, as when dt
    // exceeds the time left, takes the upright rotation as it is, which also drops any scale.
    // Smaller weights mix element by element: 0.8 at weight 0.25 against a target of 1 becomes
    // 0.85.
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t col = 0; col < 3; ++col)
            m(row, col) = keep > 0.0f ? r[row][col] * weight + m(row, col) * keep : r[row][col];
    // The matrix was written through a reference, so the object has to be told of the change.
    object->MarkMatrixChanged();
}

// Only records the wish: state 1 is off, 2 wanted, 3 shown. Show starts the effect, and switching
// off works by ending the touches in Update, after which a sweep of the attachments stops it.
void CMapObjectHighlight::Request(bool on)
{
    if (on) {
        m_state = 2;
        m_flags = static_cast<int16_t>(m_flags | 1);
    } else {
        m_state = 1;
    }
}

// Unlike Request, this overwrites the flags and so forgets earlier requests.
void CMapObjectHighlight::Set(bool on)
{
    m_state = on ? 2 : 1;
    m_flags = on ? 1 : 0;
}

bool CMapObjectHighlight::Show()
{
    if (m_state != 2 || m_action == nullptr || m_action->GetAttachments() == nullptr)
        return false;
    // If the effect cannot start, the state stays 2 and Show can be tried again.
    if (!m_action->GetAttachments()->PlayEffect(kSlot, kEffect, kDummy))
        return false;
    m_state = 3;
    m_flags = static_cast<int16_t>(m_flags | 2);
    return true;
}

void CMapObjectHighlight::Update()
{
    if (m_state == 3 && m_action != nullptr && m_action->GetAttachments() != nullptr &&
        m_action->GetAttachments()->IsEffectAlive(kSlot))
        m_action->GetAttachments()->TouchEffect(kSlot);
}

void CMapObjectHighlight::Reset()
{
    m_state = 0;
    m_action = nullptr;
    m_flags = 0;
}

// A null controller is allowed: there is then no event handler, but attachments, queue and door
// still work. After a failure the parts already made stay until Teardown, which the destructor
// also runs.
bool CMapObjectAction::Init(CMapObject* object, CMotionController* controller)
{
    m_owner = object;
    if (controller != nullptr) {
        m_handler = NewInHeap<CMapObjectEventHandler>(kHeapGameResource, controller, this);
        if (m_handler == nullptr)
            return false;
    }
    m_attachments = NewInHeap<CMapObjectAttachments>(kHeapGameResource, object);
    m_queue = NewInHeap<CMapObjectEventQueue>(kHeapGameResource);
    if (m_attachments == nullptr || m_queue == nullptr)
        return false;
    m_highlight.Init(this);
    if (object != nullptr && (object->GetFlags() & CMapObject::kHasDoor) != 0) {
        m_door = NewInHeap<CMapObjectDoor>(kHeapGameResource);
        if (m_door == nullptr)
            return false;
        m_door->Attach(object);
    }
    return true;
}

void CMapObjectAction::Teardown()
{
    // Drops the highlight's pointer to this action first, so it cannot reach the attachments
    // deleted below.
    m_highlight.Reset();
    if (m_attachments != nullptr) {
        // Hit areas would outlive their owner's handle: give them back too.
        m_attachments->ReleaseAllHitAreas();
        DeleteInHeap(m_attachments);
        m_attachments = nullptr;
    }
    DeleteInHeap(m_handler);
    m_handler = nullptr;
    DeleteInHeap(m_queue);
    m_queue = nullptr;
    if (m_door != nullptr) {
        m_door->Detach();
        DeleteInHeap(m_door);
        m_door = nullptr;
    }
}

void CMapObjectAction::Update(float dt)
{
    // The highlight touches its slot just before the sweep that checks it. Motion events are
    // handled after the sweep, so their touches count for the next one.
    m_highlight.Update();
    if (m_attachments != nullptr)
        m_attachments->Update();
    if (m_handler != nullptr)
        m_handler->UpdateEvents();
    if (m_door != nullptr)
        m_door->Update(dt);
}

bool CMapObjectAction::BindMotionEvents(const CMotionLibrary* library, int32_t motionId)
{
    if (m_handler == nullptr || library == nullptr)
        return false;
    const TaeEventList events = library->FindTaeEntry(motionId);
    if (!events.IsValid()) {
        // A motion without events must not keep the previous motion's list running. A null
        // library, by contrast, returns above and leaves the current list bound.
        UnbindMotionEvents();
        return false;
    }
    m_handler->SetEventList(events);
    m_handler->SetMotionId(motionId);
    return true;
}

void CMapObjectAction::UnbindMotionEvents()
{
    if (m_handler == nullptr)
        return;
    m_handler->SetEventList(TaeEventList{});
    m_handler->SetMotionId(-1);
}
