#pragma once

#include "foundation/memory/FixedVector.h"
#include "graphics/AnimatedObject.h"
#include "sfx/SfxHandle.h"

#include <cstdint>

class CMapObject;
class CMapObjectAction;
class CMotionController;
class CMotionLibrary;

// Sounds, effects and hit areas attached to a map object or one of its
// model's dummies. Each lives only while events touch its slot again before
// the next Update: an Update finds every untouched slot and stops it.
class CMapObjectAttachments
{
public:
    static constexpr int32_t kHitAreaSlots = 4;
    static constexpr int32_t kSoundSlots = 4;
    // Slot 4 is shared by effect events and the highlight: the last to play
    // it owns it.
    static constexpr int32_t kEffectSlots = 5;

    explicit CMapObjectAttachments(CMapObject* owner);
    CMapObjectAttachments(const CMapObjectAttachments&) = delete;
    CMapObjectAttachments& operator=(const CMapObjectAttachments&) = delete;
    // Stops every sound still playing and every effect.
    virtual ~CMapObjectAttachments();

    bool AttachHitArea(int32_t slot, int32_t rowId, int32_t dummy, uint8_t extra);
    bool PlaySound(int32_t slot, int32_t soundId);
    bool PlayEffect(int32_t slot, int32_t effectId, int32_t dummy);
    void TouchHitArea(int32_t slot);
    void TouchSound(int32_t slot);
    void TouchEffect(int32_t slot);
    bool IsEffectAlive(int32_t slot) const;
    void StopAllEffects();
    void StopAllSounds();
    // Releases every hit area the object still holds.
    void ReleaseAllHitAreas();
    void Update();

    int32_t GetHitAreaHandle(int32_t slot) const;
    int32_t GetSoundHandle(int32_t slot) const;
    SfxHandle GetEffectHandle(int32_t slot) const;
    bool IsSoundActive(int32_t slot) const;
    bool IsEffectActive(int32_t slot) const;

private:
    struct HitAreaSlot
    {
        int32_t handle = -1;
        int32_t rowId = -1;
        int32_t dummy = -1;
        uint8_t active = 0;
        uint8_t touched = 0;
    };
    struct SoundSlot
    {
        int32_t handle = 0xFFFFFF;
        int32_t id = -1;
        uint8_t active = 0;
        uint8_t touched = 0;
    };
    struct EffectSlot
    {
        SfxHandle handle = kSfxHandleEmpty;
        int32_t id = -1;
        int32_t dummy = -1;
        uint8_t active = 0;
        uint8_t touched = 0;
    };

    Vector4 Position() const;
    // Identity at the object's position for dummy < 0; false when the dummy
    // does not exist.
    bool PlaceMatrix(int32_t dummy, Matrix44* out) const;
    uint32_t DrawMask() const;

    HitAreaSlot m_hitAreas[kHitAreaSlots];
    SoundSlot m_sounds[kSoundSlots];
    EffectSlot m_effects[kEffectSlots];
    int32_t m_ownerHandle;
    CMapObject* m_owner;
};

// Message pairs that animation events leave for the field-item code.
class CMapObjectEventQueue
{
public:
    static constexpr uint32_t kCapacity = 12;
    struct Pair
    {
        int32_t first;
        int32_t second;
    };

    CMapObjectEventQueue() { m_pairs.Attach(m_storage, kCapacity); }
    void Push(int32_t first, int32_t second);
    void Clear();
    int32_t GetCount() const { return static_cast<int32_t>(m_pairs.Count()); }
    int32_t GetFirst(int32_t i) const;
    int32_t GetSecond(int32_t i) const;
    bool IsChanged() const { return m_changed != 0; }

private:
    uint8_t m_changed = 0;
    CFixedVector<Pair> m_pairs;
    Pair m_storage[kCapacity] = {};
};

// The TAE events of the object's current motion, dispatched by type.
class CMapObjectEventHandler final : public CAnimatedObject
{
public:
    static constexpr int32_t kHitArea = 1;
    static constexpr int32_t kEffect = 96;
    static constexpr int32_t kSound = 128;
    static constexpr int32_t kCamera = 180;
    static constexpr int32_t kHighlight = 181;
    static constexpr int32_t kMessage = 195;

    CMapObjectEventHandler(CMotionController* controller, CMapObjectAction* action)
        : CAnimatedObject(controller), m_action(action)
    {
    }
    void OnEvent(const AnimEventInfo& info) override;
    int32_t GetMotionId() const { return m_motionId; }
    void SetMotionId(int32_t id) { m_motionId = id; }

private:
    CMapObjectAction* m_action;
    int32_t m_motionId = -1;
};

// Open / pass / close of an object whose parameter row has the door flag.
class CMapObjectDoor
{
public:
    static constexpr int32_t kOpenMotion = 7450;
    static constexpr int32_t kOpenLoopMotion = 7451;
    static constexpr int32_t kCloseMotion = 7452;
    static constexpr float kCloseTime = 0.6f;

    CMapObjectDoor() = default;
    CMapObjectDoor(const CMapObjectDoor&) = delete;
    CMapObjectDoor& operator=(const CMapObjectDoor&) = delete;
    virtual ~CMapObjectDoor() = default;

    void Attach(CMapObject* owner);
    void Detach();
    void Open();
    bool Close();
    void BeginPass();
    void EndPass();
    void Update(float dt);

    int16_t GetState() const { return m_state; }
    int16_t GetPhase() const { return m_phase; }

private:
    CMapObject* m_owner = nullptr;
    int16_t m_state = 0;
    int16_t m_phase = 0;
    float m_timer = 0;
};

// Removes an object's tilt and keeps its heading, by weight w (1: fully).
void LevelMapObject(CMapObject* object, float weight);

// A requested highlight effect (effect 4440 at dummy 56, effect slot 4).
class CMapObjectHighlight
{
public:
    static constexpr int32_t kEffect = 4440;
    static constexpr int32_t kDummy = 56;
    static constexpr int32_t kSlot = 4;

    void Init(CMapObjectAction* action)
    {
        m_action = action;
        m_state = 1;
        m_flags = 0;
    }
    void Request(bool on);
    void Set(bool on);
    bool Show();
    void Update();
    void Reset();
    int16_t GetState() const { return m_state; }
    int16_t GetFlags() const { return m_flags; }

private:
    int16_t m_state = 0;
    int16_t m_flags = 0;
    CMapObjectAction* m_action = nullptr;
};

// The part of a map object that turns its animation events and the
// characters around it into sounds, effects, hit areas, camera requests and
// messages.
class CMapObjectAction
{
public:
    CMapObjectAction() = default;
    CMapObjectAction(const CMapObjectAction&) = delete;
    CMapObjectAction& operator=(const CMapObjectAction&) = delete;
    ~CMapObjectAction() { Teardown(); }

    // False when a piece cannot be had (the object then has none).
    bool Init(CMapObject* object, CMotionController* controller);
    // Stops and releases everything attached, hit areas included.
    void Teardown();
    void Update(float dt);
    bool BindMotionEvents(const CMotionLibrary* library, int32_t motionId);
    void UnbindMotionEvents();

    CMapObject* GetOwner() const { return m_owner; }
    CMapObjectAttachments* GetAttachments() const { return m_attachments; }
    CMapObjectEventHandler* GetHandler() const { return m_handler; }
    CMapObjectEventQueue* GetQueue() const { return m_queue; }
    CMapObjectDoor* GetDoor() const { return m_door; }
    CMapObjectHighlight& GetHighlight() { return m_highlight; }

private:
    CMapObject* m_owner = nullptr;
    CMapObjectAttachments* m_attachments = nullptr;
    CMapObjectEventHandler* m_handler = nullptr;
    CMapObjectEventQueue* m_queue = nullptr;
    CMapObjectDoor* m_door = nullptr;
    CMapObjectHighlight m_highlight;
};
