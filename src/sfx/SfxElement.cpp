/*
 * Runs a tree of effect elements built from records. Attach initialises an element and, unless it
 * is delayed, starts it, which builds and attaches its children in turn. An element is stepped
 * before its descendants, and ended ones are deleted once nothing refers to them. Each element
 * below the root holds one reference on its parent and one on the root, so a direct child of the
 * root counts twice there; Detach gives both back.
 */
#include "sfx/SfxElement.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/RandomGenerator.h"
#include "graphics/GraphicsSystem.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxServices.h"

#include <cmath>

namespace {

int32_t s_serial = 0;

// The camera kind whose elements are tested with a wide view box.
constexpr int32_t kWideBoxCameraKind = 5;
// Half extents: the tested box is 1 unit wide as a rule and 21 for the wide camera kind.
constexpr float kBoxHalf = 0.5f;
constexpr float kWideBoxHalf = 10.5f;

}  // namespace

void CSfxElementRenderItem::Draw(const uintptr_t*) { m_owner->Render(); }

CSfxElement::CSfxElement() : m_serial(++s_serial) {}

bool CSfxElement::IsRoot() const { return m_context != nullptr && m_context->root == this; }

int32_t CSfxElement::ClockFrame() const
{
    const CSfxPlayer* player = m_context != nullptr ? m_context->player : nullptr;
    // The clock is cut to whole frames, so 12.2 and 12.7 count as the same frame.
    return player != nullptr ? static_cast<int32_t>(player->GetClock()) : 0;
}

SfxRecord CSfxElement::RecordAt(int32_t index) const
{
    const CSfxPlayer* player = m_context != nullptr ? m_context->player : nullptr;
    if (player == nullptr || index < 0)
        return SfxRecord();
    return player->GetRecord(m_context->effectId, index);
}

CSfxElement* CSfxElement::MakeElement(int32_t recordIndex) const
{
    // Every attached element adds to the root's count, so this limit caps the size of the whole
    // instance, not of one parent.
    if (m_context == nullptr || m_context->player == nullptr || m_context->root == nullptr ||
        m_context->root->GetReferenceCount() >= kSfxMaxInstanceReferences)
        return nullptr;
    return m_context->player->CreateElement(m_context->effectId, recordIndex);
}

void CSfxElement::RefreshTransform()
{
    // Reads the parent's world transform as it stands, so the parent has to be refreshed first;
    // stepping parents before children ensures that.
    if (m_parent != nullptr)
        UpdateFromParent(m_parent->GetWorldPosition(), m_parent->GetWorldRotation(), m_parent->HasChanged());
    else
        UpdateLocal();
}

bool CSfxElement::Init(const SfxSpawnContext&)
{
    RefreshTransform();
    return true;
}

void CSfxElement::End(int32_t) { m_state = kStateEnded; }

void CSfxElement::Attach(CSfxElement* element, const SfxSpawnContext& context, SfxEffectContext* effect,
                         CSfxElement* parent)
{
    if (element == nullptr || effect == nullptr)
        return;
    element->m_recordIndex = context.recordIndex;
    // The context comes before the clock, root and record lookups below, which all read it. The
    // effect's root pointer must already be set when the root itself is attached, or it would be
    // handled as a child.
    element->m_context = effect;
    element->m_inheritedFactor = context.inheritedFactor;
    element->m_creationFrame = element->ClockFrame();
    if (!element->IsRoot()) {
        if (effect->root != nullptr)
            ++effect->root->m_refCount;
        element->SetParent(parent);
    }
    element->m_record = element->RecordAt(element->m_recordIndex);
    // A failed Init only marks the element as ended; a child is then removed by a later
    // StepChildren.
    if (!element->Init(context))
        element->End(kEndExpired);
    // A NaN position would carry over into the transforms of children, so the element ends before
    // it can build them.
    const Vector4& p = element->GetWorldPosition();
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z) || std::isnan(p.w))
        element->End(kEndExpired);
    if (element->m_state != kStateEnded && element->m_startDelay <= 0.0f)
        element->Start();
}

void CSfxElement::Start()
{
    // Below zero means started. Left at 0, the next step would enter the delay branch of StepWith
    // again and build the children twice.
    m_startDelay = -1.0f;
    m_state = kStateRunning;
    BuildChildren();
}

void CSfxElement::BuildChildren()
{
    CSfxElement* made = nullptr;
    SfxRecord r = RecordAt(m_record.GetFirstChild());
    while (r.IsValid()) {
        const int32_t own = r.GetOwnIndex();
        if (CSfxElement* child = MakeElement(own)) {
            // Each new child goes in front of the one before: records A, B, C give the chain C, B,
            // A, followed by any earlier children. DrawChain walks it backwards, so these are
            // queued in record order.
            child->m_nextSibling = made != nullptr ? made : m_firstChild;
            SfxSpawnContext context;
            context.inheritedFactor = m_inheritedFactor;
            context.effectId = m_context->effectId;
            context.recordIndex = own;
            Attach(child, context, m_context, this);
            made = child;
        }
        // A record whose element could not be made is passed over, and its siblings are still
        // tried.
        r = RecordAt(r.GetNextSibling());
    }
    if (made != nullptr)
        m_firstChild = made;
}

void CSfxElement::StepWith(float frames, bool preroll)
{
    const float s = frames * (m_context != nullptr ? m_context->speed : 1.0f);
    // The age restarts at 0 and any excess is dropped: period 30 and age 30.5 give 0, not 0.5.
    // Since this precedes the life test, a life longer than the period is not reached while
    // looping.
    if (m_loopEnabled != 0 && m_loopPeriod > 0.0f && m_age > m_loopPeriod)
        m_age = 0.0f;
    RefreshTransform();
    if (m_startDelay >= 0.0f) {
        m_startDelay -= s;
        if (m_startDelay <= 0.0f && m_state != kStateEnded)
            Start();
        // The step that ends the delay does not update yet. With a delay of 2 and steps of 1, the
        // second step starts the element and the third is its first update.
        return;
    }
    // Bit 0 is set by PlaceFromContext for elements that must not outlive their parent.
    if (m_parent != nullptr && m_parent->m_state == kStateEnded && (m_flags & 1) != 0)
        End(kEndExpired);
    if (m_state != kStateRunning)
        return;
    if (m_context != nullptr && (m_context->flags & kSfxFlagStop) != 0) {
        End(kEndStopped);
        return;
    }
    // A negative life never expires. With life 3 and steps of 1, updates run at ages 0, 1 and 2,
    // and the fourth step ends the element.
    if (m_life < 0.0f || m_age < m_life) {
        if (preroll)
            UpdatePreroll(s);
        else
            Update(s);
        m_age += s;
    } else {
        End(kEndExpired);
    }
}

void CSfxElement::Step(float frames) { StepWith(frames, false); }

void CSfxElement::StepPreroll(float frames) { StepWith(frames, true); }

// Siblings are walked in a loop, only first children recursively: an
// emitter's live children make chains hundreds long.
void CSfxElement::StepChildren(float frames, bool preroll)
{
    const int32_t frame = ClockFrame();
    CSfxElement* previous = nullptr;
    CSfxElement* c = m_firstChild;
    while (c != nullptr) {
        // Read now, because c may be deleted below.
        CSfxElement* next = c->m_nextSibling;
        if (c->m_state != kStateEnded) {
            // In normal stepping an element made in the current clock frame waits until the clock
            // moves on; pre-roll skips that test, so new elements advance at once.
            if (preroll)
                c->StepPreroll(frames);
            else if (c->m_creationFrame != frame)
                c->Step(frames);
            c->StepChildren(frames, preroll);
            previous = c;
        } else {
            // Children of an ended element go on running. Their references keep it in the chain
            // until the last one is gone.
            c->StepChildren(frames, preroll);
            if (c->m_refCount == 0) {
                if (previous != nullptr)
                    previous->m_nextSibling = next;
                else
                    m_firstChild = next;
                c->m_nextSibling = nullptr;
                // Gives back the references on parent and root before the memory goes, or those
                // counts would never fall to zero.
                c->Detach();
                DeleteInHeap(c);
            } else {
                previous = c;
            }
        }
        c = next;
    }
}

void CSfxElement::StepTree(float frames) { StepChildren(frames, false); }

void CSfxElement::StepTreePreroll(float frames) { StepChildren(frames, true); }

void CSfxElement::PreRoll(float frames)
{
    // Rounds to whole steps, with an exact half going down: 2.6 runs three steps, 2.5 runs two.
    while (frames > 0.5f) {
        StepPreroll(1.0f);
        StepTreePreroll(1.0f);
        frames -= 1.0f;
    }
}

void CSfxElement::DrawChain(CSfxElement* first)
{
    if (first == nullptr)
        return;
    // The descendants of the whole chain are queued before any element of the chain itself.
    for (CSfxElement* c = first; c != nullptr; c = c->m_nextSibling)
        DrawChain(c->m_firstChild);
    // Later siblings are queued first: the chain is reversed for the walk
    // and put back after it.
    CSfxElement* reversed = nullptr;
    for (CSfxElement* c = first; c != nullptr;) {
        CSfxElement* next = c->m_nextSibling;
        c->m_nextSibling = reversed;
        reversed = c;
        c = next;
    }
    CSfxElement* restored = nullptr;
    for (CSfxElement* c = reversed; c != nullptr;) {
        CSfxElement* next = c->m_nextSibling;
        // Elements still waiting out their delay are not drawn; started ones hold -1 here.
        if (c->m_startDelay <= 0.0f && (c->m_context == nullptr || (c->m_context->flags & kSfxFlagStop) == 0))
            c->Submit();
        c->m_nextSibling = restored;
        restored = c;
        c = next;
    }
}

void CSfxElement::DrawTree()
{
    DrawChain(m_firstChild);
    if (m_startDelay <= 0.0f && (m_context == nullptr || (m_context->flags & kSfxFlagStop) == 0))
        Submit();
}

void CSfxElement::Detach()
{
    Release();
    DropParent();
    if (!IsRoot() && m_context != nullptr && m_context->root != nullptr)
        --m_context->root->m_refCount;
}

void CSfxElement::DestroyChain(CSfxElement* first)
{
    for (CSfxElement* c = first; c != nullptr;) {
        CSfxElement* next = c->m_nextSibling;
        // Children go first, because their Detach lowers the reference count of c, which must
        // still exist.
        DestroyChain(c->m_firstChild);
        c->m_firstChild = nullptr;
        c->m_nextSibling = nullptr;
        c->Detach();
        DeleteInHeap(c);
        c = next;
    }
}

void CSfxElement::DestroyTree()
{
    DestroyChain(m_firstChild);
    m_firstChild = nullptr;
    // Siblings are destroyed as well. The element itself is only detached, and its memory stays
    // with the caller.
    DestroyChain(m_nextSibling);
    m_nextSibling = nullptr;
    Detach();
}

void CSfxElement::SetParent(CSfxElement* parent)
{
    if (parent == m_parent)
        return;
    DropParent();
    if (parent != nullptr) {
        m_parent = parent;
        ++parent->m_refCount;
    }
}

void CSfxElement::DropParent()
{
    if (m_parent == nullptr)
        return;
    --m_parent->m_refCount;
    m_parent = nullptr;
}

void CSfxElement::SetLife(float life, float randomRange)
{
    if (life < 0.0f) {
        m_life = -1.0f;
        return;
    }
    // The random part only lengthens a positive range: life 10 with range 5 gives 10 to 15.
    if (randomRange != 0.0f)
        life += GetRandomGenerator(kRandomEffects).NextFloatInRange(0.0f, randomRange);
    // A life of 0 would end the element before its first update, so it becomes one frame.
    m_life = life > 0.0f ? life : 1.0f;
}

void CSfxElement::PlaceFromContext(const Vector4& position, const Vector4& rotation, bool attach, bool endWithParent)
{
    if (attach && m_parent != nullptr) {
        SetLocalPosition(Vector4{position.x, position.y, position.z, 1.0f});
        SetLocalRotation(rotation);
        RefreshTransform();
    } else {
        // Takes the world placement of this moment as the local one and then stops following. The
        // refresh and the copy have to come before the link is cut, or the parent's placement
        // would be lost.
        RefreshTransform();
        const Vector4 world = GetWorldPosition();
        SetLocalPosition(Vector4{world.x, world.y, world.z, 1.0f});
        SetLocalRotation(GetWorldRotation());
        SetFollowParent(false);
    }
    m_flags = endWithParent ? (m_flags | 1) : (m_flags & ~1);
}

bool CSfxElement::IsOutOfView() const
{
    const CSfxManager* manager = GetSfxManager();
    const CSfxServices& services = GetSfxServices();
    const float half = services.GetActiveCameraKind() == kWideBoxCameraKind ? kWideBoxHalf : kBoxHalf;
    const Vector4& w = GetWorldPosition();
    if (manager != nullptr && manager->GetCullMode() == 0) {
        // Without a stage nothing can be out of its view.
        if (!services.HasStage())
            return false;
        // Out of view only when both the left and right ends, half a box from the centre, are
        // outside.
        return !services.IsInStageView(Vector4{w.x - half, w.y, w.z, 1.0f}) &&
               !services.IsInStageView(Vector4{w.x + half, w.y, w.z, 1.0f});
    }
    // Without a camera or manager there is nothing to test against, so the element counts as
    // visible.
    if (g_graphicsSystem.GetCurrentCamera() == nullptr || manager == nullptr)
        return false;
    Matrix44 world = SfxMatrixOfRotation(GetWorldRotation());
    // Row 3 holds the translation, so the box is centred on the element and turned with it.
    world(3, 0) = w.x;
    world(3, 1) = w.y;
    world(3, 2) = w.z;
    return manager->GetFrustum().TestBox(world, Vector4{-half, -half, -half, 1.0f}, Vector4{half, half, half, 1.0f}) ==
           0;
}
