#pragma once

#include "graphics/RenderManager.h"
#include "sfx/SfxRecord.h"
#include "sfx/SfxTransform.h"

#include <cstdint>

class CSfxElement;
class CSfxInstance;
class CSfxPlayer;

// The start parameters of a new element: where its creator puts it, the
// value the creator hands down (1.0 by default), which record it is made of
// and the direction an emitter sends it in.
struct SfxSpawnContext
{
    Vector4 rotation = kSfxIdentityRotation;
    Vector4 position{0, 0, 0, 1};
    float inheritedFactor = 1.0f;
    int32_t effectId = 0;
    int32_t recordIndex = 0;
    Vector4 direction{0, 0, 1, 0};
};

constexpr int16_t kSfxFlagStop = 0x02;
constexpr int16_t kSfxFlagSoftStop = 0x04;

// What every element of one effect reaches: it lives inside the effect's
// instance. The holder count is kept wider than a byte so that many holding
// particle systems cannot wrap it.
struct SfxEffectContext
{
    CSfxPlayer* player = nullptr;
    CSfxInstance* root = nullptr;
    int16_t effectId = 0;
    float alpha = 1.0f;
    float scale = 1.0f;
    float speed = 1.0f;
    int32_t holderCount = 0;
    int16_t flags = 0;
};

// The render item an element queues in a render bucket: drawing it renders
// the element.
class CSfxElementRenderItem final : public CRenderItem
{
public:
    explicit CSfxElementRenderItem(CSfxElement* owner) : m_owner(owner) {}
    void Draw(const uintptr_t* arguments) override;
    CSfxElement* GetOwner() const { return m_owner; }

private:
    CSfxElement* m_owner;
};

// The base of the effect instance and of every element kind: a transform
// that may follow a transform parent, a place in a tree (first child, next
// sibling), a life cycle (waiting for its start delay, running, ended) with
// an age and a life in frames of the effect's speed, and the walks that
// step, draw and destroy a tree. The reference count is the number of
// elements that follow this one; the instance's also counts every element of
// the effect that is alive. An element is deleted only once it has ended and
// nothing refers to it. Made in the effect heap (SfxCreateElement).
class CSfxElement : public CSfxTransform
{
public:
    enum State : int32_t { kStateWaiting = 0, kStateRunning = 1, kStateEnded = 2 };
    // End reasons: life over, parent ended, set-up refused, position not a
    // number (0); the effect was stopped (1).
    static constexpr int32_t kEndExpired = 0;
    static constexpr int32_t kEndStopped = 1;

    CSfxElement();
    ~CSfxElement() override = default;
    CSfxElement(const CSfxElement&) = delete;
    CSfxElement& operator=(const CSfxElement&) = delete;

    // The kinds' operations. Base: Init refreshes the world transform and
    // answers true; Release, Update and Render do nothing; UpdatePreroll
    // calls Update; BuildChildren makes the record's children; End sets the
    // ended state; HandleMessage takes nothing; Submit queues nothing.
    virtual bool Init(const SfxSpawnContext& context);
    virtual void Release() {}
    virtual void Update(float /*step*/) {}
    virtual void UpdatePreroll(float step) { Update(step); }
    virtual void BuildChildren();
    virtual void End(int32_t reason);
    virtual bool HandleMessage(int32_t /*message*/) { return false; }
    virtual bool Submit() { return true; }
    virtual void Render() {}

    // Binds a freshly made element to its record, effect and transform
    // parent (none for the instance), runs its Init (a refusal or a position
    // that is not a number ends it) and starts it when it has no delay.
    static void Attach(CSfxElement* element, const SfxSpawnContext& context, SfxEffectContext* effect,
                       CSfxElement* parent);
    // Start delay over: running, then the children.
    void Start();
    // One step of frames x frames of the element alone (scaled by the effect
    // speed): loop, refresh, delay, parent, stop and life.
    void Step(float frames);
    void StepPreroll(float frames);
    // The steps of the element's children, their children and so on;
    // elements made in this frame are visited but not stepped; ended ones
    // that nothing follows are deleted.
    void StepTree(float frames);
    void StepTreePreroll(float frames);
    // Whole-frame pre-roll steps of the element and its tree.
    void PreRoll(float frames);
    // Queues the children (each after its own children, later siblings
    // first), then the element itself, for drawing: elements still waiting
    // and effects asked to stop are not queued.
    void DrawTree();
    // Release, drop the transform parent and, unless this is the instance,
    // the instance's reference.
    void Detach();
    // Detaches and deletes every child below, then detaches the element
    // (the caller deletes it).
    void DestroyTree();
    void SetParent(CSfxElement* parent);
    void DropParent();
    // life < 0: unlimited; otherwise life plus U(0, range) when range is not
    // 0, and at least 1 frame.
    void SetLife(float life, float randomRange);
    // The kinds' placement: attached under a parent the element keeps
    // position and rotation relative to it and follows it; otherwise it takes
    // where its parent's transform puts it now and stays there.
    void PlaceFromContext(const Vector4& position, const Vector4& rotation, bool attach, bool endWithParent);
    // Out of the current view by the effect manager's culling mode.
    bool IsOutOfView() const;
    // A new element of the effect's record through the player, null when
    // the effect holds its most elements or none can be made.
    CSfxElement* MakeElement(int32_t recordIndex) const;

    int32_t GetState() const { return m_state; }
    float GetAge() const { return m_age; }
    float GetLife() const { return m_life; }
    float GetStartDelay() const { return m_startDelay; }
    void SetStartDelay(float frames) { m_startDelay = frames; }
    void SetLoop(float period, bool enabled)
    {
        m_loopPeriod = period;
        m_loopEnabled = enabled ? 1 : 0;
    }
    float GetLoopPeriod() const { return m_loopPeriod; }
    bool IsLoopEnabled() const { return m_loopEnabled != 0; }
    bool EndsWithParent() const { return (m_flags & 1) != 0; }
    int32_t GetRecordIndex() const { return m_recordIndex; }
    const SfxRecord& GetRecord() const { return m_record; }
    float GetInheritedFactor() const { return m_inheritedFactor; }
    SfxEffectContext* GetContext() const { return m_context; }
    CSfxElement* GetTransformParent() const { return m_parent; }
    CSfxElement* GetFirstChild() const { return m_firstChild; }
    CSfxElement* GetNextSibling() const { return m_nextSibling; }
    void SetFirstChild(CSfxElement* child) { m_firstChild = child; }
    void SetNextSibling(CSfxElement* sibling) { m_nextSibling = sibling; }
    int32_t GetReferenceCount() const { return m_refCount; }
    int32_t GetCreationFrame() const { return m_creationFrame; }
    int32_t GetSerial() const { return m_serial; }
    CSfxElementRenderItem* GetRenderItem() { return &m_renderItem; }
    bool IsRoot() const;

protected:
    // The record of index in this element's effect.
    SfxRecord RecordAt(int32_t index) const;

private:
    void StepWith(float frames, bool preroll);
    void StepChildren(float frames, bool preroll);
    void RefreshTransform();
    static void DrawChain(CSfxElement* first);
    static void DestroyChain(CSfxElement* first);
    int32_t ClockFrame() const;

    CSfxElementRenderItem m_renderItem{this};
    int32_t m_refCount = 0;
    int32_t m_serial;
    int32_t m_creationFrame = -1;
    int32_t m_state = kStateWaiting;
    float m_life = -1.0f;
    float m_age = 0.0f;
    float m_startDelay = 0.0f;
    float m_loopPeriod = -1.0f;
    uint8_t m_loopEnabled = 0;
    int32_t m_flags = 0;
    int32_t m_recordIndex = 0;
    float m_inheritedFactor = 1.0f;
    SfxEffectContext* m_context = nullptr;
    CSfxElement* m_parent = nullptr;
    CSfxElement* m_nextSibling = nullptr;
    CSfxElement* m_firstChild = nullptr;
    SfxRecord m_record;
};

// The most references an instance takes, about one per live element and one
// per top-level element: past it no element of the effect is made, so a
// runaway effect cannot take the whole effect heap.
constexpr int32_t kSfxMaxInstanceReferences = 2048;
