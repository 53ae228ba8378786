/*
 * Ties a fixed table of screen slots to UI flags and runs the screens made for them as tasks. Each
 * frame Update steps the notice queue, fills empty slots whose flag is up, runs the task list, and
 * looks for screens to remove only if a task was detached. A screen in m_screens is also in the
 * task list, so adding and removing must keep the two in step. The makers live in a static table
 * and must be registered before a slot can be filled.
 */
#include "menu/OverlayManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "menu/NoticeQueue.h"
#include "menu/UiSystem.h"

COverlayManager* g_overlayManager = nullptr;

namespace {

// Slot 7's flags are 85 and 86; the table holds 86.
constexpr int32_t kSlotFlags[COverlayManager::kSlotCount] = {0, 1,  2,  3,  4,  83, 84, 86, 87,
                                                             7, 82, 90, 91, 89, 80, 81, 8,  35};
constexpr int32_t kDetailsSecondFlag = 85;
constexpr int32_t kNoAdhocNoticeValue = 105;

// Held outside the manager, so registrations outlast Destroy and serve the next Create.
OverlayScreenMaker s_makers[COverlayManager::kSlotCount] = {};

bool SlotInRange(int32_t slot) { return slot >= 0 && slot < COverlayManager::kSlotCount; }

}  // namespace

COverlayManager::COverlayManager() : CTaskList(kTaskCapacity) { CNoticeQueue::Create(); }

// The screens must go in this body: RemoveNow needs the task list, and the base class that holds
// it is torn down right after.
COverlayManager::~COverlayManager()
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        DeleteScreen(slot);
    CNoticeQueue::Destroy();
}

void COverlayManager::Create()
{
    if (g_overlayManager == nullptr)
        g_overlayManager = NewInHeap<COverlayManager>(kHeapGameResource);
}

void COverlayManager::Destroy()
{
    DeleteInHeap(g_overlayManager);
    // Cleared only after the delete, so g_overlayManager still points here while the screens are
    // being destroyed.
    g_overlayManager = nullptr;
}

void COverlayManager::SetScreenMaker(int32_t slot, OverlayScreenMaker maker)
{
    if (SlotInRange(slot))
        s_makers[slot] = maker;
}

OverlayScreenMaker COverlayManager::GetScreenMaker(int32_t slot)
{
    return SlotInRange(slot) ? s_makers[slot] : nullptr;
}

int32_t COverlayManager::SlotFlag(int32_t slot) { return SlotInRange(slot) ? kSlotFlags[slot] : -1; }

CSequence* COverlayManager::GetScreen(int32_t slot) const { return SlotInRange(slot) ? m_screens[slot] : nullptr; }

bool COverlayManager::Update(float dt)
{
    // Slot 9 maps to flag 7, so a notice published in this step gets its box from CreateScreens in
    // the same frame.
    if (g_noticeQueue != nullptr)
        g_noticeQueue->Update(m_screens[kMessageBoxSlot] != nullptr);
    CreateScreens();
    const bool detached = CTaskList::Update(dt);
    if (detached)
        DeleteScreens();
    return detached;
}

bool COverlayManager::ShouldCreate(int32_t slot) const
{
    const int32_t flag = kSlotFlags[slot];
    switch (slot) {
    case kDetailsSlot:
        return UiFlagGet(flag) != 0 || UiFlagGet(kDetailsSecondFlag) != 0;
    // Just the value 1 opens this slot. A flag of 2 makes no screen, yet it keeps an open one,
    // because ShouldDelete waits for 0.
    case kGallerySlot:
        return UiFlagGet(flag) == 1;
    case kAdhocSlot:
        return UiFlagGet(flag) != 0 && UiValueGet(kNoAdhocNoticeValue) == 0;
    default:
        return UiFlagGet(flag) != 0;
    }
}

bool COverlayManager::ShouldDelete(int32_t slot) const
{
    const int32_t flag = kSlotFlags[slot];
    switch (slot) {
    case kVillageSlot:
        // A clear flag is not enough here: the screen must also be done, else it stays until a
        // later frame that detaches a task. The slot must be filled, which DeleteScreens checks
        // first.
        return UiFlagGet(flag) == 0 && m_screens[slot]->IsDone();
    case kDetailsSlot:
        return UiFlagGet(flag) == 0 && UiFlagGet(kDetailsSecondFlag) == 0;
    default:
        return UiFlagGet(flag) == 0;
    }
}

void COverlayManager::CreateScreens()
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (m_screens[slot] != nullptr || s_makers[slot] == nullptr || !ShouldCreate(slot))
            continue;
        int32_t argument = 0;
        // Flag 86 wins: with 85 and 86 both set the argument is 0, and with 85 alone it is 1.
        if (slot == kDetailsSlot)
            argument = UiFlagGet(kSlotFlags[kDetailsSlot]) != 0 ? 0 : 1;
        else if (slot == kTradeSlot)
            argument = 1;
        CSequence* screen = s_makers[slot](argument);
        if (screen == nullptr)
            continue;
        // A screen the list cannot take is dropped; the next frame tries again.
        if (!Add(screen)) {
            DeleteInHeap(screen);
            continue;
        }
        m_screens[slot] = screen;
        if (slot == kSystemSlot)
            m_systemHost = dynamic_cast<CFileErrorHost*>(screen);
    }
}

void COverlayManager::DeleteScreens()
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (m_screens[slot] == nullptr || !ShouldDelete(slot))
            continue;
        DeleteScreen(slot);
        UiFlagSet(kSlotFlags[slot], 0);
        if (slot == kDetailsSlot)
            UiFlagSet(kDetailsSecondFlag, 0);
    }
}

void COverlayManager::DeleteScreen(int32_t slot)
{
    CSequence* screen = m_screens[slot];
    if (screen == nullptr)
        return;
    // Unlinked before the delete, so the list and the slot never keep a pointer to a freed screen.
    RemoveNow(screen);
    if (slot == kSystemSlot)
        m_systemHost = nullptr;
    m_screens[slot] = nullptr;
    DeleteInHeap(screen);
}

int32_t COverlayManager::PollFileError() { return m_systemHost != nullptr ? m_systemHost->PollFileError() : 0; }

void COverlayManager::HoldFileErrors(int32_t level)
{
    if (m_systemHost != nullptr)
        m_systemHost->HoldFileErrors(level);
}

int32_t COverlayManager::IsFileErrorShown() { return m_systemHost != nullptr ? m_systemHost->IsFileErrorShown() : 0; }
