#include "layout/LayoutDialog.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "layout/Layout.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutSchedule.h"
#include "layout/LayoutShape.h"

#include <cmath>
#include <cstring>

namespace {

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
    const float frame = std::trunc(time * kFramesPerSecond + 0.025f);
    if (!(frame == frame))
        return 0;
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
    if (m_manager != nullptr)
        m_manager->OnDialogDestroyed(this);
    CLayoutDialog::Release();
    m_focusGroups.Release();
    m_items.Release();
}

void CLayoutDialog::Reset()
{
    m_template = nullptr;
    m_ownShape = nullptr;
    m_items.Release();
    m_focusGroups.Clear();
    m_focus = nullptr;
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
    for (int32_t i = 0; i < 4; ++i)
        m_designRect[i] = m_screenRect[i] = static_cast<int16_t>(LoadLe16(templateRecord + drb::kDlgRect + 2 * i));
    m_fitDrawing = 0;
    std::strncpy(m_name, instanceName != nullptr ? instanceName : "", kNameCapacity - 1);
    m_name[kNameCapacity - 1] = 0;
    m_userFlag = false;
    m_schedules = nullptr;
    AcquireTransform();

    const int32_t count = static_cast<int32_t>(LoadLe32(templateRecord + drb::kDlgItemCount));
    if (count > 0) {
        m_items.Reserve(static_cast<uint32_t>(count));
        const uint8_t* first = file.Ref(templateRecord, drb::kDlgItems, DrbChunk::Dlgo);
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* record = first + i * drb::kDlgoSize;
            CLayoutControl* item = set->CreateControl(record);
            if (item == nullptr)
                continue;
            if (!item->Build(record, set, this) || !AddItem(item))
                DeleteInHeap(item);
        }
    }
    m_itemsNeedUpdates = 0;
    for (CLayoutControl* item : m_items)
        if (item->GetShape() != nullptr && item->GetShape()->NeedsUpdate())
            m_itemsNeedUpdates = 1;
    m_maskCount = 0;

    for (CLayoutControl* item : m_items)
        if (item->GetGroup() >= 1 && item->GetId() >= 1 && m_focusGroups.Find(item->GetGroup()) == nullptr)
            m_focusGroups.Insert(item->GetGroup(), item->GetId());
    if (m_focusGroups.Size() >= 2) {
        for (const auto& pair : m_focusGroups)
            if (pair.value > 0)
                SetFocusById(pair.value);
    } else if (m_focus == nullptr) {
        for (CLayoutControl* item : m_items)
            if (item->GetId() > 0 && SetFocus(item))
                break;
    }

    for (int32_t i = 0; i < kScheduleReferences; ++i) {
        const uint16_t ref = LoadLe16(templateRecord + drb::kDlgSchedules + 2 * i);
        m_references[i] = {set->GetSchedule(ref & 0x7FFF), static_cast<uint8_t>(ref >> 15)};
    }
    if (m_references[1].schedule == nullptr)
        m_references[1] = {m_references[0].schedule, 1};
    return true;
}

bool CLayoutDialog::SetFocus(CLayoutControl* item)
{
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
    CLayoutControl* item = FindItemById(id);
    if (item == nullptr) {
        if (const auto* pair = m_focusGroups.Find(id))
            item = FindItemById(pair->value);
    }
    return item != nullptr && SetFocus(item);
}

void CLayoutDialog::RememberGroupFocus(int32_t group, int32_t itemId)
{
    if (auto* pair = m_focusGroups.Find(group))
        pair->value = itemId;
}

int32_t CLayoutDialog::GetGroupFocus(int32_t group) const
{
    const auto* pair = m_focusGroups.Find(group);
    return pair != nullptr ? pair->value : 0;
}

bool CLayoutDialog::DispatchCommand(int32_t command, int32_t value, int32_t extra)
{
    if (OnCommand(command, value, extra))
        return true;
    if (m_focus != nullptr && m_focus->HandleCommand(command, value))
        return true;
    for (const auto& pair : m_focusGroups) {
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
    if (m_itemsNeedUpdates != 0 || m_animatingItems != 0)
        for (uint32_t i = 0; i < m_items.Count(); ++i)
            m_items[i]->Update(dt);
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
    m_openVariant = variant;
    if (variant < 0)
        return PlayReference(1, false, slot);
    return PlayVariantAnimation(variant, slot);
}

bool CLayoutDialog::PlayVariantAnimation(int32_t variant, int32_t slot)
{
    if (variant < 0 || variant > 2)
        return false;
    return PlayReference(variant + 2, false, slot);
}

CLayoutSchedule* CLayoutDialog::GetScheduleReference(int32_t i, bool* reversed) const
{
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
    MarkTransformDirty();
}

void CLayoutDialog::MoveTo(float x, float y)
{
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

int32_t CLayoutDialog::FindItemIndex(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (uint32_t i = 0; i < m_items.Count(); ++i)
        if (m_items[i] != nullptr && std::strcmp(m_items[i]->GetName(), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

CLayoutControl* CLayoutDialog::FindItemById(int32_t id) const
{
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
    m_items.RemoveAt(static_cast<uint32_t>(at));
    m_items.Append(item);
}

void CLayoutDialog::MoveItemToStart(CLayoutControl* item)
{
    const int32_t at = m_items.Find(item);
    if (at < 0)
        return;
    m_items.RemoveAt(static_cast<uint32_t>(at));
    m_items.Insert(0, item);
}

void CLayoutDialog::RemoveItem(CLayoutControl* item)
{
    const int32_t at = m_items.Find(item);
    if (at >= 0)
        m_items.RemoveAt(static_cast<uint32_t>(at));
}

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
    m_schedules->slots[slot] = {0, schedule, time, speed};
    if (m_scheduleSlotCount < slot + 1)
        m_scheduleSlotCount = slot + 1;
    if (schedule != nullptr)
        schedule->RunFrame(this, FrameOf(time), speed < 0, slot, std::fabs(speed));
    UpdateScheduleFlags();
    return true;
}

bool CLayoutDialog::PlayScheduleReversed(CLayoutSchedule* schedule, int32_t slot, float time, float speed)
{
    const float length = schedule != nullptr ? static_cast<float>(schedule->GetLength()) : 0.0f;
    return PlaySchedule(schedule, slot, length / kFramesPerSecond - time, -speed);
}

void CLayoutDialog::StopSlot(int32_t slot)
{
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
    if (m_schedules != nullptr && ValidSlot(slot))
        m_schedules->slots[slot].time = frame / kFramesPerSecond;
}

bool CLayoutDialog::IsAnimPlaying(int32_t slot) const
{
    if (m_schedules == nullptr)
        return false;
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
    m_schedules->flags &= static_cast<uint8_t>(~3u);
    bool holdsAny = false;
    for (int32_t i = 0; i < m_scheduleSlotCount; ++i) {
        const ScheduleSlot& s = m_schedules->slots[i];
        if (s.schedule == nullptr)
            continue;
        holdsAny = true;
        if ((m_schedules->flags & 2) != 0)
            continue;
        if ((s.flags & kSlotStopped) == 0) {
            m_schedules->flags |= 1;
            if ((s.flags & kSlotBlocking) != 0)
                m_schedules->flags |= 2;
        }
    }
    (void)kSlotLooping;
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
    const int32_t previous = FrameOf(s.time);
    s.time += dt * s.speed;
    const int32_t current = FrameOf(s.time);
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
            if (m_schedules == nullptr || m_schedules->slots[slot].schedule != schedule)
                return;
        }
    } else {
        if (current > schedule->GetLength() && !schedule->HasLoopingKey()) {
            StopSlot(slot);
            return;
        }
        const int32_t first =
            int64_t{current} - previous > kMaxFramesPerStep ? current - kMaxFramesPerStep : previous + 1;
        for (int32_t frame = first; frame <= current; ++frame) {
            schedule->RunFrame(this, frame, false, slot, speed);
            if (m_schedules == nullptr || m_schedules->slots[slot].schedule != schedule)
                return;
        }
    }
}
