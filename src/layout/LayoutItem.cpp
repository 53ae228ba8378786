/*
 * Plays animations on one layout item and keeps its matrix, cached colour and dirty marks. The
 * animation table comes from the manager's item heap when an animation is first played and is
 * freed once no slot holds one, so its pointer can turn null after a call that changes slots.
 * Playing, clearing, stopping and resuming finish with UpdateItemAnimationFlags, which derives the
 * animating flag and reports a change through OnAnimatingChanged. AdvanceItemAnimations moves the
 * slot times on in seconds, and the evaluating methods turn them into frames without changing the
 * table.
 */
#include "layout/LayoutItem.h"

#include "foundation/memory/Heap.h"
#include "layout/LayoutAnimation.h"
#include "layout/LayoutManager.h"

namespace {

constexpr float kFramesPerSecond = 30.0f;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < CLayoutItem::kAnimationSlots; }

// Elements 0, 5, 10 and 15, the multiples of 5, form the diagonal.
void SetIdentity(LayoutMatrix& matrix)
{
    for (int32_t i = 0; i < 16; ++i)
        matrix.m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

}  // namespace

// m_transform is still null here from its initializer, so this Reset touches no matrix.
CLayoutItem::CLayoutItem() { CLayoutItem::Reset(); }

bool CLayoutItem::OnAnimatingChanged(bool)
{
    m_animationDirty = 1;
    return true;
}

void CLayoutItem::Reset()
{
    m_animations = nullptr;
    m_transformDirty = 1;
    m_colorDirty = 1;
    m_animationDirty = 0;
    m_rotated = 0;
    m_color = 0;
    if (m_transform != nullptr)
        SetIdentity(*m_transform);
}

void CLayoutItem::Release()
{
    CLayoutManager* manager = GetManager();
    if (m_transform != nullptr && manager != nullptr) {
        manager->ReleaseMatrix(m_transform);
        m_transform = nullptr;
    }
    if (m_animations != nullptr) {
        // This path does not go through UpdateItemAnimationFlags, so the end of animating is
        // reported here, before the table goes.
        if ((m_animations->flags & 1) != 0)
            OnAnimatingChanged(false);
        FreeAnimationTable();
    }
}

void CLayoutItem::AcquireTransform()
{
    CLayoutManager* manager = GetManager();
    if (manager == nullptr)
        return;
    // If the pool has no matrix to give, m_transform keeps its value. A pooled matrix may still
    // hold a former user's numbers, hence the identity.
    if (LayoutMatrix* matrix = manager->AcquireMatrix()) {
        m_transform = matrix;
        SetIdentity(*matrix);
    }
}

void CLayoutItem::FreeAnimationTable()
{
    CLayoutManager* manager = GetManager();
    if (manager != nullptr && manager->GetItemHeap() != nullptr)
        manager->GetItemHeap()->Free(m_animations);
    m_animations = nullptr;
}

// Replaces whatever the slot held, starts it at time seconds and clears an earlier stop. A null
// animation empties the slot; if no other slot is held, the closing call frees the table again.
bool CLayoutItem::PlayItemAnimation(const CLayoutAnimation* animation, int32_t slot, float time, float speed)
{
    if (!ValidSlot(slot))
        return false;
    if (m_animations == nullptr) {
        CLayoutManager* manager = GetManager();
        CHeap* heap = manager != nullptr ? manager->GetItemHeap() : nullptr;
        m_animations = heap != nullptr ? static_cast<AnimationTable*>(heap->Alloc(sizeof(AnimationTable))) : nullptr;
        if (m_animations == nullptr)
            return false;
        *m_animations = {};
        for (AnimationSlot& s : m_animations->slots)
            s = {nullptr, 1.0f, 0.0f};
    }
    m_animations->slots[slot] = {animation, speed, time};
    m_animations->stoppedMask &= static_cast<uint8_t>(~(1u << slot));
    // slotCount is one past the highest slot in use and bounds the loops. Playing slot 3 in a new
    // table makes it 4, and slots 0 to 2 are skipped for their null animation.
    if (m_animations->slotCount < slot + 1)
        m_animations->slotCount = static_cast<uint8_t>(slot + 1);
    return UpdateItemAnimationFlags();
}

void CLayoutItem::ClearItemAnimation(int32_t slot)
{
    if (m_animations == nullptr || !ValidSlot(slot))
        return;
    m_animations->slots[slot] = {nullptr, 1.0f, 0.0f};
    m_animations->stoppedMask &= static_cast<uint8_t>(~(1u << slot));
    // Shrinks slotCount to the highest slot still held: with slots 0 and 4 held, clearing 4 takes
    // it from 5 to 1. If none is left the count stays, and the call below frees the table.
    for (int32_t i = m_animations->slotCount - 1; i >= 0; --i)
        if (m_animations->slots[i].animation != nullptr) {
            m_animations->slotCount = static_cast<uint8_t>(i + 1);
            break;
        }
    UpdateItemAnimationFlags();
}

// A stopped slot keeps its animation and time, so it still shapes the evaluated result and can
// resume from the same point.
void CLayoutItem::StopItemAnimation(int32_t slot)
{
    if (m_animations == nullptr || !ValidSlot(slot))
        return;
    m_animations->stoppedMask |= static_cast<uint8_t>(1u << slot);
    UpdateItemAnimationFlags();
}

void CLayoutItem::ResumeItemAnimation(int32_t slot)
{
    if (m_animations == nullptr || !ValidSlot(slot))
        return;
    m_animations->stoppedMask &= static_cast<uint8_t>(~(1u << slot));
    UpdateItemAnimationFlags();
}

void CLayoutItem::SetItemAnimationFrame(float frame, int32_t slot)
{
    // Slot times are in seconds, so frame 45 is stored as 1.5. The stop mark is left alone, which
    // lets a stopped slot be posed at a frame.
    if (m_animations != nullptr && ValidSlot(slot))
        m_animations->slots[slot].time = frame / kFramesPerSecond;
}

const CLayoutAnimation* CLayoutItem::GetItemAnimation(int32_t slot) const
{
    return m_animations != nullptr && ValidSlot(slot) ? m_animations->slots[slot].animation : nullptr;
}

float CLayoutItem::GetItemAnimationTime(int32_t slot) const
{
    return m_animations != nullptr && ValidSlot(slot) ? m_animations->slots[slot].time : 0.0f;
}

bool CLayoutItem::IsItemAnimationStopped(int32_t slot) const
{
    return m_animations != nullptr && ValidSlot(slot) && (m_animations->stoppedMask & (1u << slot)) != 0;
}

bool CLayoutItem::IsAnimating() const { return m_animations != nullptr && (m_animations->flags & 1) != 0; }

bool CLayoutItem::IsDirty() const
{
    // An animating item counts as dirty even right after ClearDirty, because its values move with
    // time.
    return m_transformDirty != 0 || m_colorDirty != 0 || m_animationDirty != 0 || IsAnimating();
}

bool CLayoutItem::UpdateItemAnimationFlags()
{
    if (m_animations == nullptr)
        return false;
    const uint8_t before = m_animations->flags & 1;
    m_animations->flags &= static_cast<uint8_t>(~1u);
    bool holdsAny = false;
    for (int32_t i = 0; i < m_animations->slotCount; ++i) {
        if (m_animations->slots[i].animation == nullptr)
            continue;
        holdsAny = true;
        // One playing slot settles both answers, so the loop can end early. With slots 0 and 1
        // held and a stoppedMask of 1, slot 1 sets the flag.
        if ((m_animations->stoppedMask & (1u << i)) == 0) {
            m_animations->flags |= 1;
            break;
        }
    }
    const uint8_t after = m_animations->flags & 1;
    // The change is reported also when the last animation goes, so counts
    // kept by the owner (animating items of a dialog) stay balanced.
    bool result = true;
    if (after != before)
        result = OnAnimatingChanged(after != 0);
    if (!holdsAny)
        FreeAnimationTable();
    return result;
}

void CLayoutItem::AdvanceItemAnimations(float dt)
{
    if (m_animations == nullptr || (m_animations->flags & 1) == 0)
        return;
    // The table is tested on each pass because the notification inside UpdateItemAnimationFlags
    // runs virtual code that may drop it.
    for (int32_t i = 0; m_animations != nullptr && i < m_animations->slotCount; ++i) {
        AnimationSlot& slot = m_animations->slots[i];
        if (slot.animation == nullptr || (m_animations->stoppedMask & (1u << i)) != 0)
            continue;
        slot.time += dt * slot.speed;
        const float length = static_cast<float>(slot.animation->GetLength());
        // Reached with a negative speed, which plays backwards until the start and stops there.
        if (slot.time < 0) {
            slot.time = 0;
            m_animations->stoppedMask |= static_cast<uint8_t>(1u << i);
            UpdateItemAnimationFlags();
        } else if (slot.time * kFramesPerSecond > length) {
            // GetLength counts frames. With length 45, a time of 1.6 s is frame 48, past the end,
            // so the time goes back to 1.5 s and the slot stops, holding its last frame.
            slot.time = length / kFramesPerSecond;
            m_animations->stoppedMask |= static_cast<uint8_t>(1u << i);
            UpdateItemAnimationFlags();
        }
    }
}

CLayoutItem::Evaluation CLayoutItem::EvaluateItemAnimations(float (&rect)[4]) const
{
    Evaluation out;
    if (m_animations == nullptr)
        return out;
    // Slots apply in ascending order, stopped ones included at their held time. Offsets add up and
    // scales multiply, while the pivot is that of the last slot holding an animation.
    for (int32_t i = 0; i < m_animations->slotCount; ++i) {
        const AnimationSlot& slot = m_animations->slots[i];
        if (slot.animation == nullptr)
            continue;
        const float copy[4] = {rect[0], rect[1], rect[2], rect[3]};
        const CLayoutAnimation::Result r =
            slot.animation->Evaluate(slot.time * kFramesPerSecond, copy, out.scale, &out.color, &out.angle);
        out.offset[0] += r.offset[0];
        out.offset[1] += r.offset[1];
        out.scale[0] *= r.scale[0];
        out.scale[1] *= r.scale[1];
        // Even indexes are x edges and odd ones y, each scaled about the origin. The rect 10, 20,
        // 30, 40 with scale 2 and offset (5, 0) becomes 25, 40, 65, 80, which is the next slot's
        // input.
        for (int32_t c = 0; c < 4; ++c)
            rect[c] = rect[c] * r.scale[c % 2] + r.offset[c % 2];
        out.pivot = r.rotationAnchor;
    }
    return out;
}

void CLayoutItem::ApplyItemAnimationsToRect(float (&out)[4], const float (&in)[4]) const
{
    // The evaluation moves this copy, which is then dropped; just the combined scale and offset
    // count. For 10, 20, 30, 40 with scale 2 and offset (5, 0) the result is 15, 20, 55, 60.
    float copy[4] = {in[0], in[1], in[2], in[3]};
    const Evaluation e = EvaluateItemAnimations(copy);
    const float width = in[2] - in[0], height = in[3] - in[1];
    out[0] = in[0] + e.offset[0];
    out[1] = in[1] + e.offset[1];
    out[2] = in[0] + width * e.scale[0] + e.offset[0];
    out[3] = in[1] + height * e.scale[1] + e.offset[1];
}

// Each slot's result is the next slot's input, so slot order matters.
uint32_t CLayoutItem::EvaluateItemAnimationColor(uint32_t color, int32_t corner) const
{
    if (m_animations == nullptr)
        return color;
    for (int32_t i = 0; i < m_animations->slotCount; ++i) {
        const AnimationSlot& slot = m_animations->slots[i];
        if (slot.animation != nullptr)
            color = slot.animation->EvaluateCornerColor(color, corner, slot.time * kFramesPerSecond);
    }
    return color;
}

void CLayoutItem::EvaluateItemAnimationScale(float* x, float* y) const
{
    // Without a table x and y are not written, so the caller must set them beforehand.
    if (m_animations == nullptr)
        return;
    for (int32_t i = 0; i < m_animations->slotCount; ++i) {
        const AnimationSlot& slot = m_animations->slots[i];
        if (slot.animation != nullptr)
            slot.animation->EvaluateScale(slot.time * kFramesPerSecond, x, y);
    }
}

void CLayoutItem::MakeScaleTranslate(const float (&txyS)[4], LayoutMatrix& out)
{
    SetIdentity(out);
    out.m[0] = txyS[2];
    out.m[5] = txyS[3];
    out.m[12] = txyS[0];
    out.m[13] = txyS[1];
}

void CLayoutItem::RectCorners(int16_t (&corners)[4][2], const int16_t (&rect)[4], int32_t start)
{
    const int16_t points[4][2] = {{rect[0], rect[1]}, {rect[2], rect[1]}, {rect[2], rect[3]}, {rect[0], rect[3]}};
    for (int32_t i = 0; i < 4; ++i) {
        // The second modulo keeps the index in 0 to 3 for a negative start: with start -1 the
        // first corner gives -1 + 4 = 3.
        const int32_t at = ((start + i) % 4 + 4) % 4;
        corners[at][0] = points[i][0];
        corners[at][1] = points[i][1];
    }
}
