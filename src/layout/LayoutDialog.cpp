/*
 * Runs one dialog of a layout: its items, keyboard-style focus, schedules and drawing. Build fills
 * the item list, the focus groups and the schedule references from a template record; Update then
 * moves item animations and schedule slots forward, and Draw maps design coordinates to the screen
 * rectangle, with cached matrices or by fitting each item on its own. The dialog owns its items,
 * its own shape and the slot table, which lives in the manager's item heap only while some slot
 * holds a schedule. The order of m_items is both the drawing order and the search order.
 */
#include "layout/LayoutDialog.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "layout/Layout.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutSchedule.h"
#include "layout/LayoutShape.h"
#include "layout/LayoutDialogShapes.h"
#include "layout/LayoutTransform.h"
#include "graphics/DrawContext2D.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Slot times are in seconds while schedules count in frames; this factor converts between them.
constexpr float kFramesPerSecond = 30.0f;
constexpr uint8_t kSlotStopped = 1, kSlotBlocking = 2, kSlotLooping = 4;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < CLayoutDialog::kScheduleSlots; }

// Most frames one step runs: a step passing more (over two minutes of
// schedule, only reachable through extreme speeds from a file) runs the last
// ones.
constexpr int32_t kMaxFramesPerStep = 4096;

// The frame of a slot time, saturating far outside any schedule (NaN as 0).
int32_t FrameOf(float time)
{
    // The small addition keeps a time that rounding left just below a frame from falling back to
    // the one before: 2.99 becomes 3.015 and gives 3. Truncation goes towards zero, so a time
    // slightly below 0 still counts as frame 0.
    const float frame = std::trunc(time * kFramesPerSecond + 0.025f);
    if (!(frame == frame))
        return 0;
    // Converting a float outside the int32_t range is undefined, so the value is limited before
    // the cast.
    constexpr float kLimit = 1073741824.0f;  // 2^30
    return frame > kLimit ? (1 << 30) : (frame < -kLimit ? -(1 << 30) : static_cast<int32_t>(frame));
}

}  // namespace

CLayoutDialog::CLayoutDialog(int32_t templateIndex)
    : m_items(GetHeap(kHeapSystem)), m_heap(GetHeap(kHeapSystem)), m_templateIndex(templateIndex),
      m_focusGroups(GetHeap(kHeapSystem))
{
    CLayoutDialog::Reset();
}

CLayoutDialog::~CLayoutDialog()
{
    // The manager is told first, while the dialog still has its name and its items.
    if (m_manager != nullptr)
        m_manager->OnDialogDestroyed(this);
    CLayoutDialog::Release();
    m_focusGroups.Release();
    m_items.Release();
}

// Puts the fields back to their starting values. The own shape and the slot table are only
// forgotten here, not freed, so Release has to free them before it calls this.
void CLayoutDialog::Reset()
{
    m_template = nullptr;
    m_ownShape = nullptr;
    m_items.Release();
    m_focusGroups.Clear();
    m_focus = nullptr;
    // A unit square rather than an empty one, so a width or height used as a divisor is 1 until
    // real rectangles arrive.
    const float unit[4] = {0, 0, 1, 1};
    for (int32_t i = 0; i < 4; ++i)
        m_screenRect[i] = m_designRect[i] = unit[i];
    m_visible = 1;
    m_openVariant = -1;
    m_alpha = 255;
    m_embeddingItem = nullptr;
    m_maskCount = 0;
    m_itemsNeedUpdates = 0;
    m_animatingItems = 0;
    m_schedules = nullptr;
    m_scheduleSlotCount = 0;
    for (ScheduleReference& r : m_references)
        r = {};
    CLayoutItem::Reset();
}

void CLayoutDialog::DeleteItems()
{
    // The list holds plain pointers, so each control is deleted by hand before the list lets go of
    // them.
    for (CLayoutControl* item : m_items)
        DeleteInHeap(item);
    m_items.Release();
}

void CLayoutDialog::Release()
{
    CLayoutItem::Release();
    DeleteInHeap(m_ownShape);
    m_ownShape = nullptr;
    DeleteItems();
    // The slot table goes back to the same heap from which Table() took it, so this has to happen
    // while m_manager is still valid.
    if (m_schedules != nullptr && m_manager != nullptr && m_manager->GetItemHeap() != nullptr)
        m_manager->GetItemHeap()->Free(m_schedules);
    m_schedules = nullptr;
    CLayoutDialog::Reset();
}

void CLayoutDialog::BringToFront()
{
    if (m_manager != nullptr)
        m_manager->BringLayoutToFront(m_name);
}

void CLayoutDialog::SendToBack()
{
    if (m_manager != nullptr)
        m_manager->SendLayoutToBack(m_name);
}

bool CLayoutDialog::Build(const char* instanceName, const uint8_t* templateRecord, CLayout* set,
                          CLayoutManager* manager)
{
    m_manager = manager;
    m_template = templateRecord;
    const CDrbFile& file = set->GetFile();
    m_ownShape = set->CreateShape(file.Ref(templateRecord, drb::kDlgShape, DrbChunk::Shap), this, manager);
    // The record holds the rectangle as four signed 16-bit little-endian values. Both rectangles
    // start out equal, so the dialog is drawn at its design size and place until SetRect changes
    // one of them.
    for (int32_t i = 0; i < 4; ++i)
        m_designRect[i] = m_screenRect[i] = static_cast<int16_t>(LoadLe16(templateRecord + drb::kDlgRect + 2 * i));
    m_fitDrawing = 0;
    std::strncpy(m_name, instanceName != nullptr ? instanceName : "", kNameCapacity - 1);
    // std::strncpy writes no terminator when the name fills the space, so the last byte is set by
    // hand.
    m_name[kNameCapacity - 1] = 0;
    m_schedules = nullptr;
    AcquireTransform();

    const int32_t count = static_cast<int32_t>(LoadLe32(templateRecord + drb::kDlgItemCount));
    if (count > 0) {
        m_items.Reserve(static_cast<uint32_t>(count));
        const uint8_t* first = file.Ref(templateRecord, drb::kDlgItems, DrbChunk::Dlgo);
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* record = first + i * drb::kDlgoSize;
            CLayoutControl* item = set->CreateControl(record);
            // A record that yields no control is passed over. The list can therefore be shorter
            // than the record's count, and an item's index need not equal its record's position.
            if (item == nullptr)
                continue;
            // Until AddItem succeeds the list does not own the control, so a failure in either
            // step deletes it here.
            if (!item->Build(record, set, this) || !AddItem(item))
                DeleteInHeap(item);
        }
    }
    // Update visits the items only if some shape asked for it here or an item animation is
    // running, which spares static dialogs the loop.
    m_itemsNeedUpdates = 0;
    for (CLayoutControl* item : m_items)
        if (item->GetShape() != nullptr && item->GetShape()->NeedsUpdate())
            m_itemsNeedUpdates = 1;
    m_maskCount = 0;

    // The first item of a group with a positive id becomes the one the group remembers. Later
    // items of the same group find the entry present and leave it alone.
    for (CLayoutControl* item : m_items)
        if (item->GetGroup() >= 1 && item->GetId() >= 1 && m_focusGroups.Find(item->GetGroup()) == nullptr)
            m_focusGroups.Insert(item->GetGroup(), item->GetId());
    if (m_focusGroups.Size() >= 2) {
        // Each group's remembered item is tried in turn, so the focus ends on the last one that
        // accepts it. SetFocus changes at most the value of an existing entry, so the map keeps
        // its shape during the loop.
        for (const auto& pair : m_focusGroups)
            if (pair.value > 0)
                SetFocusById(pair.value);
    } else if (m_focus == nullptr) {
        // With fewer than two groups, the first focusable item with a positive id gets the focus.
        for (CLayoutControl* item : m_items)
            if (item->GetId() > 0 && SetFocus(item))
                break;
    }

    for (int32_t i = 0; i < kScheduleReferences; ++i) {
        // The low 15 bits are the schedule index and the top bit asks for reverse play: 0x8003
        // means schedule 3, played backwards.
        const uint16_t ref = LoadLe16(templateRecord + drb::kDlgSchedules + 2 * i);
        m_references[i] = {set->GetSchedule(ref & 0x7FFF), static_cast<uint8_t>(ref >> 15)};
    }
    // Without a schedule of its own, reference 1 becomes reference 0 played backwards.
    if (m_references[1].schedule == nullptr)
        m_references[1] = {m_references[0].schedule, 1};
    return true;
}

bool CLayoutDialog::SetFocus(CLayoutControl* item)
{
    // Null is accepted and clears the focus, while the items remembered by the groups stay as they
    // are. An item of another dialog is refused.
    if (item != nullptr && (item->GetDialog() != this || !item->IsFocusable()))
        return false;
    if (item == m_focus)
        return true;
    m_focus = item;
    if (item != nullptr)
        RememberGroupFocus(item->GetGroup(), item->GetId());
    return true;
}

bool CLayoutDialog::SetFocusById(int32_t id)
{
    // The number is tried as an item id first and as a group key second. If no item has id 7 but
    // group 7 remembers item 12, item 12 gets the focus. An item that is found but refuses the
    // focus does not lead on to the group.
    CLayoutControl* item = FindItemById(id);
    if (item == nullptr) {
        if (const auto* pair = m_focusGroups.Find(id))
            item = FindItemById(pair->value);
    }
    return item != nullptr && SetFocus(item);
}

void CLayoutDialog::RememberGroupFocus(int32_t group, int32_t itemId)
{
    // Updates known groups only; new entries are made in Build.
    if (auto* pair = m_focusGroups.Find(group))
        pair->value = itemId;
}

int32_t CLayoutDialog::GetGroupFocus(int32_t group) const
{
    const auto* pair = m_focusGroups.Find(group);
    return pair != nullptr ? pair->value : 0;
}

// Offers a command until someone takes it: the dialog itself, the focused item, the remembered
// item of each other group, then the items without a group in list order. Only OnCommand receives
// extra.
bool CLayoutDialog::DispatchCommand(int32_t command, int32_t value, int32_t extra)
{
    if (OnCommand(command, value, extra))
        return true;
    if (m_focus != nullptr && m_focus->HandleCommand(command, value))
        return true;
    for (const auto& pair : m_focusGroups) {
        // The focused item's group has had its turn through m_focus, so it is not asked again
        // through its remembered item.
        if (pair.value <= 0 || (m_focus != nullptr && pair.key == m_focus->GetGroup()))
            continue;
        CLayoutControl* item = FindItemById(pair.value);
        if (item != nullptr && item->HandleCommand(command, value))
            return true;
    }
    for (CLayoutControl* item : m_items)
        if (item != m_focus && item->GetGroup() <= 0 && item->HandleCommand(command, value))
            return true;
    return false;
}

void CLayoutDialog::Update(float dt)
{
    if (HasAnimationTable())
        AdvanceItemAnimations(dt);
    // The count is read afresh on each pass, so the loop does not run past the end if an item's
    // Update shortens the list.
    if (m_itemsNeedUpdates != 0 || m_animatingItems != 0)
        for (uint32_t i = 0; i < m_items.Count(); ++i)
            m_items[i]->Update(dt);
    // Bit 1 of the table flags says that at least one slot is running. If a frame run by one slot
    // leads to the table being freed, m_scheduleSlotCount drops to 0 and the loop ends.
    if (m_schedules != nullptr && (m_schedules->flags & 1) != 0)
        for (int32_t i = 0; i < m_scheduleSlotCount; ++i)
            AdvanceSchedule(i, dt);
}

bool CLayoutDialog::PlayReference(int32_t reference, bool invert, int32_t slot)
{
    if (reference < 0 || reference >= kScheduleReferences || !ValidSlot(slot))
        return false;
    const ScheduleReference& ref = m_references[reference];
    if (ref.schedule == nullptr)
        return false;
    // The two reversals cancel out: a reference marked as reversed and played with invert runs
    // forwards.
    if ((ref.reversed != 0) != invert)
        PlayScheduleReversed(ref.schedule, slot, 0, 1.0f);
    else
        PlaySchedule(ref.schedule, slot, 0, 1.0f);
    return true;
}

bool CLayoutDialog::PlayPrimaryAnimation(int32_t slot)
{
    if (m_openVariant == -1)
        return PlayReference(0, false, slot);
    return PlayReference(m_openVariant, true, slot);
}

bool CLayoutDialog::PlayOpenAnimation(int32_t variant, int32_t slot)
{
    // The variant is kept because PlayPrimaryAnimation chooses by it later. A negative one plays
    // reference 1.
    m_openVariant = variant;
    if (variant < 0)
        return PlayReference(1, false, slot);
    return PlayVariantAnimation(variant, slot);
}

bool CLayoutDialog::PlayVariantAnimation(int32_t variant, int32_t slot)
{
    if (variant < 0 || variant > 2)
        return false;
    // Variants 0 to 2 are references 2 to 4, behind the two general ones.
    return PlayReference(variant + 2, false, slot);
}

CLayoutSchedule* CLayoutDialog::GetScheduleReference(int32_t i, bool* reversed) const
{
    // On a bad index the caller's reversed flag is left untouched.
    if (i < 0 || i >= kScheduleReferences)
        return nullptr;
    if (reversed != nullptr)
        *reversed = m_references[i].reversed != 0;
    return m_references[i].schedule;
}

void CLayoutDialog::SetRect(const float (&rect)[4])
{
    for (int32_t i = 0; i < 4; ++i)
        m_screenRect[i] = rect[i];
    // The cached matrix depends on this rectangle, and ComputeDialogTransform rebuilds it only
    // when marked dirty.
    MarkTransformDirty();
}

void CLayoutDialog::MoveTo(float x, float y)
{
    // Keeps the size: {10, 20, 110, 70} moved to (0, 0) becomes {0, 0, 100, 50}.
    const float rect[4] = {x, y, x + m_screenRect[2] - m_screenRect[0], y + m_screenRect[3] - m_screenRect[1]};
    SetRect(rect);
}

void CLayoutDialog::GetRect(float (&rect)[4]) const
{
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = m_screenRect[i];
}

void CLayoutDialog::GetDesignRect(float (&rect)[4]) const
{
    // Inside an embedding item the design rectangle starts at (0, 0), matching GetItemLocalRect,
    // which takes the design corner off the item rectangles.
    if (m_embeddingItem != nullptr) {
        rect[0] = rect[1] = 0;
        rect[2] = m_designRect[2] - m_designRect[0];
        rect[3] = m_designRect[3] - m_designRect[1];
        return;
    }
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = m_designRect[i];
}

void CLayoutDialog::SetDesignRect(const float (&rect)[4])
{
    for (int32_t i = 0; i < 4; ++i)
        m_designRect[i] = rect[i];
}

uint8_t CLayoutDialog::SetVisible(uint8_t visible)
{
    // The former value is returned so that a caller can put it back.
    const uint8_t before = m_visible;
    m_visible = visible;
    return before;
}

void CLayoutDialog::SetAlpha(uint8_t alpha)
{
    m_alpha = alpha;
    MarkColorDirty();
}

CLayoutControl* CLayoutDialog::FindItem(const char* name) const
{
    const int32_t index = FindItemIndex(name);
    return index >= 0 ? m_items[static_cast<uint32_t>(index)] : nullptr;
}

bool CLayoutDialog::SetTextF(const char* itemName, const char* format, ...)
{
    CLayoutControl* item = FindItem(itemName);
    if (item == nullptr || format == nullptr)
        return false;
    // Longer text is cut to 255 characters plus the terminator. The buffer lives only for the
    // length of the call.
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    item->SetText(text);
    return true;
}

int32_t CLayoutDialog::FindItemIndex(const char* name) const
{
    if (name == nullptr)
        return -1;
    // With duplicate names the first item in list order is found.
    for (uint32_t i = 0; i < m_items.Count(); ++i)
        if (m_items[i] != nullptr && std::strcmp(m_items[i]->GetName(), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

CLayoutControl* CLayoutDialog::FindItemById(int32_t id) const
{
    // -1 finds nothing, even if an item carries that id.
    if (id == -1)
        return nullptr;
    for (uint32_t i = 0; i < m_items.Count(); ++i)
        if (m_items[i]->GetId() == id)
            return m_items[i];
    return nullptr;
}

CLayoutControl* CLayoutDialog::GetItem(int32_t index) const
{
    return index >= 0 && static_cast<uint32_t>(index) < m_items.Count() ? m_items[static_cast<uint32_t>(index)]
                                                                        : nullptr;
}

bool CLayoutDialog::AddItem(CLayoutControl* item) { return item != nullptr && m_items.Append(item); }

bool CLayoutDialog::InsertItemAfter(CLayoutControl* existing, CLayoutControl* item)
{
    if (item == nullptr)
        return false;
    // If existing is not in the list, the item goes to the end instead of being refused.
    const int32_t at = m_items.Find(existing);
    if (at < 0)
        return m_items.Append(item);
    return m_items.Insert(static_cast<uint32_t>(at) + 1, item);
}

void CLayoutDialog::MoveItemToEnd(CLayoutControl* item)
{
    const int32_t at = m_items.Find(item);
    if (at < 0)
        return;
    // The last item is drawn last, so it ends up on top of the others.
    m_items.RemoveAt(static_cast<uint32_t>(at));
    m_items.Append(item);
}

void CLayoutDialog::MoveItemToStart(CLayoutControl* item)
{
    const int32_t at = m_items.Find(item);
    if (at < 0)
        return;
    // While m_maskCount is above 0, PrepareMasks looks for masks in the first places of the list,
    // so an item brought here from behind them pushes one out of that range.
    m_items.RemoveAt(static_cast<uint32_t>(at));
    m_items.Insert(0, item);
}

// Takes the item off the list without deleting it. DeleteItems no longer reaches it, so its
// deletion passes to the caller.
void CLayoutDialog::RemoveItem(CLayoutControl* item)
{
    const int32_t at = m_items.Find(item);
    if (at >= 0)
        m_items.RemoveAt(static_cast<uint32_t>(at));
}

// Creates the slot table on first use. It returns null without a manager, an item heap or enough
// memory, so callers have to check before they touch a slot.
CLayoutDialog::ScheduleTable* CLayoutDialog::Table()
{
    if (m_schedules != nullptr)
        return m_schedules;
    CHeap* heap = m_manager != nullptr ? m_manager->GetItemHeap() : nullptr;
    m_schedules = heap != nullptr ? static_cast<ScheduleTable*>(heap->Alloc(sizeof(ScheduleTable))) : nullptr;
    if (m_schedules == nullptr)
        return nullptr;
    m_schedules->flags = 0;
    for (ScheduleSlot& s : m_schedules->slots)
        s = {0, nullptr, 0.0f, 1.0f};
    m_scheduleSlotCount = 0;
    return m_schedules;
}

bool CLayoutDialog::PlaySchedule(CLayoutSchedule* schedule, int32_t slot, float time, float speed)
{
    if (!ValidSlot(slot) || Table() == nullptr)
        return false;
    // Overwriting the whole slot also clears its stopped and blocking bits. A null schedule
    // empties the slot, and UpdateScheduleFlags below may then free the table.
    m_schedules->slots[slot] = {0, schedule, time, speed};
    // The count is one past the highest slot used, so playing slot 3 alone makes the loops visit
    // slots 0 to 3.
    if (m_scheduleSlotCount < slot + 1)
        m_scheduleSlotCount = slot + 1;
    // The starting frame runs at once because AdvanceSchedule begins with the frame after it. The
    // direction and the size of the speed are passed separately.
    if (schedule != nullptr)
        schedule->RunFrame(this, FrameOf(time), speed < 0, slot, std::fabs(speed));
    // Recomputed after the frame has run, so whatever that frame changed in the slots is counted.
    UpdateScheduleFlags();
    return true;
}

bool CLayoutDialog::PlayScheduleReversed(CLayoutSchedule* schedule, int32_t slot, float time, float speed)
{
    // Reverse play starts at the mirrored time with a negative speed. A schedule of 60 frames with
    // time 0.5 starts at 2.0 - 0.5 = 1.5 seconds, frame 45, and counts down.
    const float length = schedule != nullptr ? static_cast<float>(schedule->GetLength()) : 0.0f;
    return PlaySchedule(schedule, slot, length / kFramesPerSecond - time, -speed);
}

void CLayoutDialog::StopSlot(int32_t slot)
{
    // Expects an existing table and a valid slot, which the callers check. The schedule pointer
    // stays in place, so the slot's time can still be read and the table is not freed.
    ScheduleSlot& s = m_schedules->slots[slot];
    s.flags = static_cast<uint8_t>((s.flags | kSlotStopped) & ~kSlotBlocking);
    UpdateScheduleFlags();
}

void CLayoutDialog::StopSchedule(int32_t slot)
{
    if (m_schedules != nullptr && ValidSlot(slot))
        StopSlot(slot);
}

void CLayoutDialog::SeekSchedule(float frame, int32_t slot)
{
    // Only the time is set and no frame runs: the next step starts from the frame beside this one.
    if (m_schedules != nullptr && ValidSlot(slot))
        m_schedules->slots[slot].time = frame / kFramesPerSecond;
}

bool CLayoutDialog::IsAnimPlaying(int32_t slot) const
{
    if (m_schedules == nullptr)
        return false;
    // Slot -1 asks whether any slot is running.
    if (slot == -1)
        return (m_schedules->flags & 1) != 0;
    if (!ValidSlot(slot))
        return false;
    const ScheduleSlot& s = m_schedules->slots[slot];
    return s.schedule != nullptr && (s.flags & kSlotStopped) == 0;
}

float CLayoutDialog::GetScheduleTime(int32_t slot) const
{
    return m_schedules != nullptr && ValidSlot(slot) ? m_schedules->slots[slot].time : 0.0f;
}

bool CLayoutDialog::IsBlockingSchedulePlaying() const
{
    return m_schedules != nullptr && (m_schedules->flags & 2) != 0;
}

void CLayoutDialog::UpdateScheduleFlags()
{
    if (m_schedules == nullptr)
        return;
    // Bit 1 means that some slot is running and bit 2 that a running slot is blocking. Both are
    // built anew from the slots.
    m_schedules->flags &= static_cast<uint8_t>(~3u);
    bool holdsAny = false;
    for (int32_t i = 0; i < m_scheduleSlotCount; ++i) {
        const ScheduleSlot& s = m_schedules->slots[i];
        if (s.schedule == nullptr)
            continue;
        holdsAny = true;
        // With bit 2 set, bit 1 is set too, so the remaining slots cannot change anything.
        if ((m_schedules->flags & 2) != 0)
            continue;
        if ((s.flags & kSlotStopped) == 0) {
            m_schedules->flags |= 1;
            if ((s.flags & kSlotBlocking) != 0)
                m_schedules->flags |= 2;
        }
    }
    (void)kSlotLooping;
    // Once no slot holds a schedule the table is freed, so a reference to a slot must not be used
    // after calling this function.
    if (!holdsAny) {
        if (m_manager != nullptr && m_manager->GetItemHeap() != nullptr)
            m_manager->GetItemHeap()->Free(m_schedules);
        m_schedules = nullptr;
        m_scheduleSlotCount = 0;
    }
}

void CLayoutDialog::AdvanceSchedule(int32_t slot, float dt)
{
    if (m_schedules == nullptr || !ValidSlot(slot))
        return;
    ScheduleSlot& s = m_schedules->slots[slot];
    CLayoutSchedule* schedule = s.schedule;
    if (schedule == nullptr || (s.flags & kSlotStopped) != 0)
        return;
    // Frames are counted before and after the time moves. From 1.0 seconds with dt 0.1 and speed
    // 1, frame 30 becomes 33, and 31, 32 and 33 run. If the frame stays the same, neither loop
    // runs.
    const int32_t previous = FrameOf(s.time);
    s.time += dt * s.speed;
    const int32_t current = FrameOf(s.time);
    // Copied before any frame runs, because s may refer to a freed table afterwards.
    const float speed = std::fabs(s.speed);
    if (current < previous) {
        if (current < 0 && !schedule->HasLoopingKey()) {
            StopSlot(slot);
            return;
        }
        // Once for every frame passed: the frame already run is not run again.
        const int32_t first =
            int64_t{previous} - current > kMaxFramesPerStep ? current + kMaxFramesPerStep : previous - 1;
        for (int32_t frame = first; frame >= current; --frame) {
            schedule->RunFrame(this, frame, true, slot, speed);
            // A frame can start another schedule in this slot or cause the table to be freed. The
            // rest of the step would then belong to something no longer playing, so it ends here.
            if (m_schedules == nullptr || m_schedules->slots[slot].schedule != schedule)
                return;
        }
    } else {
        if (current > schedule->GetLength() && !schedule->HasLoopingKey()) {
            StopSlot(slot);
            return;
        }
        // FrameOf limits frames to ±2^30, so their difference can reach 2^31, one more than
        // int32_t holds; hence the 64-bit subtraction.
        const int32_t first =
            int64_t{current} - previous > kMaxFramesPerStep ? current - kMaxFramesPerStep : previous + 1;
        for (int32_t frame = first; frame <= current; ++frame) {
            schedule->RunFrame(this, frame, false, slot, speed);
            if (m_schedules == nullptr || m_schedules->slots[slot].schedule != schedule)
                return;
        }
    }
}

CLayoutItem* CLayoutDialog::GetParentItem() const
{
    // The embedding item comes before the host item when both are set.
    return m_embeddingItem != nullptr ? static_cast<CLayoutItem*>(m_embeddingItem) : m_hostItem;
}

void CLayoutDialog::ComputeDesignMapping(const float (&design)[4], float (&mapping)[4], uint32_t* color) const
{
    const float sx = layout::Ratio(m_screenRect[2] - m_screenRect[0], design[2] - design[0]);
    const float sy = layout::Ratio(m_screenRect[3] - m_screenRect[1], design[3] - design[1]);
    // The mapping is {shift x, shift y, scale x, scale y}. A design span of 50 to 150 shown at 200
    // to 400 has scale 2 and shift 200 - 100 = 100, so 50 lands on 200 and 150 on 400.
    mapping[0] = m_screenRect[0] - design[0] * sx;
    mapping[1] = m_screenRect[1] - design[1] * sy;
    mapping[2] = sx;
    mapping[3] = sy;
    // The alpha fills the top byte over white, so multiplying by it fades a colour without tinting
    // it.
    uint32_t c = uint32_t{m_alpha} << 24 | 0x00FFFFFFu;
    if (HasAnimationTable()) {
        float rect[4] = {m_screenRect[0], m_screenRect[1], m_screenRect[2], m_screenRect[3]};
        // Four numbers can hold only shift and scale, so just those parts of the animation enter
        // here; ComputeDialogTransform builds a full matrix instead.
        const Evaluation e = EvaluateItemAnimations(rect);
        mapping[0] += e.offset[0];
        mapping[1] += e.offset[1];
        mapping[2] *= e.scale[0];
        mapping[3] *= e.scale[1];
        c = layout::MultiplyColors(c, e.color);
    }
    if (color != nullptr)
        *color = c;
}

bool CLayoutDialog::ComputeDialogTransform()
{
    LayoutMatrix* transform = GetTransform();
    if (transform == nullptr)
        return false;
    // A clean cache is good as it stands; false is returned only when there is no matrix to fill.
    if (!IsDirty())
        return true;
    const float sx = layout::Ratio(m_screenRect[2] - m_screenRect[0], m_designRect[2] - m_designRect[0]);
    const float sy = layout::Ratio(m_screenRect[3] - m_screenRect[1], m_designRect[3] - m_designRect[1]);
    LayoutMatrix design;
    layout::Identity(design);
    layout::PostScale(design, sx, sy);
    layout::PostTranslate(design, m_screenRect[0] - m_designRect[0] * sx, m_screenRect[1] - m_designRect[1] * sy);
    float rect[4] = {m_screenRect[0], m_screenRect[1], m_screenRect[2], m_screenRect[3]};
    const Evaluation e = EvaluateItemAnimations(rect);
    const float screen[4] = {m_screenRect[0], m_screenRect[1], m_screenRect[2], m_screenRect[3]};
    LayoutMatrix animation;
    bool rotated = false;
    layout::AnimationMatrix(animation, rotated, screen, e);
    // The inner step stands first: design to screen, then the animation. DrawMatrix follows the
    // same order with item, dialog and layer.
    layout::Multiply(*transform, design, animation);
    StoreCache(layout::MultiplyColors(uint32_t{m_alpha} << 24 | 0x00FFFFFFu, e.color), rotated);
    return true;
}

void CLayoutDialog::GetItemLocalRect(const CLayoutControl* item, float (&rect)[4]) const
{
    item->GetRect(rect);
    // In an embedded dialog, coordinates count from the design corner: with that corner at (100,
    // 50), an item at (120, 60) is at (20, 10).
    if (m_embeddingItem != nullptr) {
        rect[0] -= m_designRect[0];
        rect[2] -= m_designRect[0];
        rect[1] -= m_designRect[1];
        rect[3] -= m_designRect[1];
    }
}

bool CLayoutDialog::ComputeItemTransform(CLayoutControl* item)
{
    LayoutMatrix* transform = item->GetTransform();
    if (transform == nullptr)
        return false;
    if (!item->IsDirty())
        return true;
    float rect[4];
    GetItemLocalRect(item, rect);
    // Keeps the rectangle as it was before the evaluation, since the matrix is built from the
    // item's unanimated place.
    const float local[4] = {rect[0], rect[1], rect[2], rect[3]};
    const Evaluation e = item->EvaluateItemAnimations(rect);
    bool rotated = false;
    layout::AnimationMatrix(*transform, rotated, local, e);
    item->StoreCache(e.color, rotated);
    return true;
}

int32_t CLayoutDialog::PrepareMasks(int32_t (&targets)[kMaxMasks])
{
    int32_t count = m_maskCount;
    if (count > kMaxMasks)
        count = kMaxMasks;
    // Every mask must be a real list entry, because the code below indexes m_items with i.
    if (count > GetItemCount())
        count = GetItemCount();
    if (count <= 0)
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        // targets[i] becomes the list index of the item that mask i clips, or -1 if the shape is
        // no mask or its target name is not found.
        CLayoutShape* shape = m_items[static_cast<uint32_t>(i)]->GetShape();
        targets[i] = shape != nullptr && shape->IsMask()
                         ? FindItemIndex(static_cast<CLayoutMaskShape*>(shape)->GetTargetName())
                         : -1;
    }
    // Selection sort by target, −1 last, moving the mask items with them.
    const auto key = [](int32_t t) { return t < 0 ? INT32_MAX : t; };
    // DrawItem compares the running item index with one pending target at a time, so the targets
    // have to rise. {9, -1, 5} becomes {5, 9, -1}, with the mask items swapped in step.
    for (int32_t i = 0; i < count; ++i) {
        int32_t best = i;
        for (int32_t j = i + 1; j < count; ++j)
            if (key(targets[j]) < key(targets[best]))
                best = j;
        if (best != i) {
            std::swap(targets[i], targets[best]);
            std::swap(m_items[static_cast<uint32_t>(i)], m_items[static_cast<uint32_t>(best)]);
        }
    }
    // One mask per target: a repeat takes the last mask that still targets.
    for (int32_t i = 1; i < count; ++i) {
        if (targets[i] < 0 || targets[i] != targets[i - 1])
            continue;
        int32_t last = count - 1;
        while (last > i && targets[last] < 0)
            --last;
        std::swap(m_items[static_cast<uint32_t>(i)], m_items[static_cast<uint32_t>(last)]);
        targets[i] = last > i ? targets[last] : -1;
        targets[last] = -1;
    }
    return count;
}

void CLayoutDialog::DrawItem(CLayoutControl* item, int32_t index, CDrawContext2D* layer, int32_t& nextMask,
                             const int32_t (&targets)[kMaxMasks], int32_t maskCount)
{
    if (nextMask < maskCount && targets[nextMask] == index) {
        // Only shapes whose IsMask is true received a target of 0 or more, and items and targets
        // are swapped together, so the cast holds.
        auto* mask = static_cast<CLayoutMaskShape*>(m_items[static_cast<uint32_t>(nextMask)]->GetShape());
        // The clip encloses just this one item and ends before the next is drawn.
        mask->BeginClip(layer);
        item->Draw(layer);
        mask->EndClip(layer);
        ++nextMask;
        return;
    }
    item->Draw(layer);
}

void CLayoutDialog::Draw(CDrawContext2D* layer)
{
    if (layer == nullptr || m_visible == 0)
        return;
    if (m_fitDrawing != 0)
        DrawFit(layer);
    else
        DrawMatrix(layer);
}

void CLayoutDialog::DrawMatrix(CDrawContext2D* layer)
{
    if (!ComputeDialogTransform())
        return;
    // The layer's matrix, colour and flag are saved here and put back at the end, so the caller
    // finds the layer as it was. The early return above comes before any change.
    float saved[16];
    std::memcpy(saved, layer->GetMatrixConst(), sizeof(saved));
    LayoutMatrix outer;
    std::memcpy(outer.m, saved, sizeof(saved));
    uint32_t color = 0;
    layer->GetColor(&color);
    const int32_t flag = layer->GetMatrixDirty();
    const LayoutMatrix& design = *GetTransform();
    const uint32_t dialogColor = layout::MultiplyColors(color, GetCachedColor());
    // The flag is carried inwards: it becomes 1 if the layer had it set or the dialog is rotated,
    // and a rotated item sets it for itself below.
    const int32_t dialogFlag = flag != 0 || GetCachedRotated() ? 1 : 0;
    LayoutMatrix dl;
    layout::Multiply(dl, design, outer);
    // Drawn before the items, so the dialog's own shape lies behind them.
    if (m_ownShape != nullptr) {
        layer->SetColor(dialogColor);
        layer->SetMatrixEx(dl.m, dialogFlag);
        m_ownShape->Draw(this, layer);
    }
    int32_t targets[kMaxMasks];
    const int32_t maskCount = PrepareMasks(targets);
    int32_t nextMask = 0;
    for (uint32_t i = 0; i < m_items.Count(); ++i) {
        CLayoutControl* item = m_items[i];
        if (!item->IsVisible() || !ComputeItemTransform(item))
            continue;
        LayoutMatrix m;
        layout::Multiply(m, *item->GetTransform(), dl);
        layer->SetMatrixEx(m.m, dialogFlag != 0 || item->GetCachedRotated() ? 1 : 0);
        layer->SetColor(layout::MultiplyColors(dialogColor, item->GetCachedColor()));
        DrawItem(item, static_cast<int32_t>(i), layer, nextMask, targets, maskCount);
    }
    layer->SetColor(color);
    layer->SetMatrixEx(saved, flag);
}

void CLayoutDialog::FitEdgeSizes(float (&edges)[4]) const
{
    edges[0] = edges[1] = edges[2] = edges[3] = 0;
    const int32_t design[4] = {static_cast<int32_t>(m_designRect[0]), static_cast<int32_t>(m_designRect[1]),
                               static_cast<int32_t>(m_designRect[2]), static_cast<int32_t>(m_designRect[3])};
    // For each side of the design rectangle, finds the animated size of an item touching it. An
    // item from 0 to 100 at the left edge with scale 0.5 gives edges[0] = 50. Positions are
    // compared as whole numbers, the last touching item in the list wins, and a side without one
    // stays 0.
    for (uint32_t i = 0; i < m_items.Count(); ++i) {
        const CLayoutControl* item = m_items[i];
        float r[4];
        item->GetRect(r);
        const int32_t ri[4] = {static_cast<int32_t>(r[0]), static_cast<int32_t>(r[1]), static_cast<int32_t>(r[2]),
                               static_cast<int32_t>(r[3])};
        // A scale of 1 stands if the evaluation writes nothing.
        float ax = 1, ay = 1;
        item->EvaluateItemAnimationScale(&ax, &ay);
        const float width = static_cast<float>(ri[2] - ri[0]), height = static_cast<float>(ri[3] - ri[1]);
        // Sizes in FitRectToParent's order: left, top, right, bottom.
        if (ri[0] == design[0])
            edges[0] = ax * width;
        if (ri[2] == design[2])
            edges[2] = ax * width;
        if (ri[1] == design[1])
            edges[1] = ay * height;
        if (ri[3] == design[3])
            edges[3] = ay * height;
    }
}

bool CLayoutDialog::FitTarget(CLayoutControl* item, const float (&edges)[4], int32_t (&target)[4]) const
{
    const auto whole = [](const float(&f)[4], int32_t(&i)[4]) {
        for (int32_t k = 0; k < 4; ++k)
            i[k] = static_cast<int32_t>(f[k]);
    };
    float r[4];
    item->GetRect(r);
    int32_t screen[4], design[4], rect[4];
    whole(m_screenRect, screen);
    whole(m_designRect, design);
    whole(r, rect);
    FitRectToParent(target, screen, design, rect, edges);
    // False for an empty target or an empty item rectangle. DrawFit relies on the latter, as it
    // divides by the item's whole-number width and height.
    return target[0] != target[2] && target[1] != target[3] && rect[0] != rect[2] && rect[1] != rect[3];
}

void CLayoutDialog::DrawFit(CDrawContext2D* layer)
{
    float saved[16];
    std::memcpy(saved, layer->GetMatrixConst(), sizeof(saved));
    LayoutMatrix outer;
    std::memcpy(outer.m, saved, sizeof(saved));
    uint32_t color = 0;
    layer->GetColor(&color);
    const int32_t flag = layer->GetMatrixDirty();
    float mapping[4];
    uint32_t mappingColor = 0;
    // The dialog's own shape uses the plain mapping, while each item below gets a scale and shift
    // from its own fitted rectangle.
    ComputeDesignMapping(m_designRect, mapping, &mappingColor);
    const uint32_t dialogColor = layout::MultiplyColors(color, mappingColor);
    if (m_ownShape != nullptr) {
        LayoutMatrix st, m;
        MakeScaleTranslate(mapping, st);
        layout::Multiply(m, st, outer);
        layer->SetColor(dialogColor);
        layer->SetMatrixEx(m.m, flag);
        m_ownShape->Draw(this, layer);
    }
    float edges[4];
    FitEdgeSizes(edges);
    int32_t targets[kMaxMasks];
    const int32_t maskCount = PrepareMasks(targets);
    int32_t nextMask = 0;
    for (uint32_t i = 0; i < m_items.Count(); ++i) {
        CLayoutControl* item = m_items[i];
        int32_t t[4];
        if (!item->IsVisible() || !FitTarget(item, edges, t))
            continue;
        float r[4];
        item->GetRect(r);
        const float ix0 = static_cast<float>(static_cast<int32_t>(r[0]));
        const float iy0 = static_cast<float>(static_cast<int32_t>(r[1]));
        const float iw = static_cast<float>(static_cast<int32_t>(r[2]) - static_cast<int32_t>(r[0]));
        const float ih = static_cast<float>(static_cast<int32_t>(r[3]) - static_cast<int32_t>(r[1]));
        const float kx = static_cast<float>(t[2] - t[0]) / iw, ky = static_cast<float>(t[3] - t[1]) / ih;
        // The shift makes the item's corner land on the target's corner. An item from 10 to 60
        // fitted to 100 to 200 has scale 2 and shift 100 - 20 = 80, so 10 goes to 100 and 60 to
        // 200.
        const float txyS[4] = {static_cast<float>(t[0]) - ix0 * kx, static_cast<float>(t[1]) - iy0 * ky, kx, ky};
        LayoutMatrix st, m;
        MakeScaleTranslate(txyS, st);
        layout::Multiply(m, st, outer);
        float er[4];
        item->GetRect(er);
        // Only the colour of the evaluation is used here; the animated scale has its effect
        // through FitEdgeSizes.
        const Evaluation e = item->EvaluateItemAnimations(er);
        layer->SetColor(layout::MultiplyColors(dialogColor, e.color));
        layer->SetMatrixEx(m.m, flag);
        DrawItem(item, static_cast<int32_t>(i), layer, nextMask, targets, maskCount);
    }
    layer->SetColor(color);
    layer->SetMatrixEx(saved, flag);
}

void CLayoutDialog::TransformToScreen(float (&rect)[4])
{
    // The rectangle to be transformed counts from the dialog's corner, so the design rectangle is
    // moved to start at 0 as well.
    const float relative[4] = {0, 0, m_designRect[2] - m_designRect[0], m_designRect[3] - m_designRect[1]};
    float mapping[4];
    ComputeDesignMapping(relative, mapping, nullptr);
    if (m_embeddingItem == nullptr) {
        mapping[0] -= m_designRect[0];
        mapping[1] -= m_designRect[1];
    } else {
        // Taking the screen corner off again leaves a result relative to this dialog, which the
        // embedding item then carries further outwards.
        mapping[0] -= m_screenRect[0];
        mapping[1] -= m_screenRect[1];
    }
    LayoutMatrix m;
    MakeScaleTranslate(mapping, m);
    layout::TransformRect(m, rect);
    if (m_embeddingItem != nullptr)
        m_embeddingItem->TransformToScreen(rect);
}

void CLayoutDialog::TransformItemToDialog(CLayoutControl* item, float (&rect)[4]) const
{
    if (m_fitDrawing == 0) {
        float local[4];
        GetItemLocalRect(item, local);
        // The given rectangle counts from the item's corner, so the animation is applied to it
        // first and the item's position in the dialog is added afterwards.
        const float given[4] = {rect[0], rect[1], rect[2], rect[3]};
        float evaluated[4] = {rect[0], rect[1], rect[2], rect[3]};
        const Evaluation e = item->EvaluateItemAnimations(evaluated);
        LayoutMatrix m;
        bool rotated = false;
        layout::AnimationMatrix(m, rotated, given, e);
        layout::PostTranslate(m, local[0], local[1]);
        layout::TransformRect(m, rect);
        return;
    }
    float edges[4];
    FitEdgeSizes(edges);
    int32_t t[4];
    // An item with nothing to show leaves the rectangle unchanged.
    if (!FitTarget(item, edges, t))
        return;
    float r[4];
    item->GetRect(r);
    const float screenW = m_screenRect[2] - m_screenRect[0], screenH = m_screenRect[3] - m_screenRect[1];
    const float designW = m_designRect[2] - m_designRect[0], designH = m_designRect[3] - m_designRect[1];
    // The fitted size is expressed in design units again, because TransformToScreen applies the
    // screen scale later. An item 50 wide fitted to 100 on a screen width of 200, with a design
    // width of 100, gives 0.5 · 2 = 1.
    const float kx = layout::Ratio(static_cast<float>(t[2] - t[0]), screenW) * layout::Ratio(designW, r[2] - r[0]);
    const float ky = layout::Ratio(static_cast<float>(t[3] - t[1]), screenH) * layout::Ratio(designH, r[3] - r[1]);
    const float txyS[4] = {(static_cast<float>(t[0]) - m_screenRect[0]) * layout::Ratio(designW, screenW),
                           (static_cast<float>(t[1]) - m_screenRect[1]) * layout::Ratio(designH, screenH), kx, ky};
    LayoutMatrix m;
    MakeScaleTranslate(txyS, m);
    layout::TransformRect(m, rect);
}

bool CLayoutDialog::CountEmbeddedDialogs(int32_t n)
{
    // Comparing with the places left avoids the overflow that adding a large n could cause. With 3
    // places left, 4 is refused and the count stays as it was.
    if (n < 0 || n > kMaxEmbeddedDialogs - m_embeddedDialogs)
        return false;
    m_embeddedDialogs += n;
    return true;
}
