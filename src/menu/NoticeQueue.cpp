/*
 * Queues notices and shows them one at a time through the message box. Post fills a free entry and
 * attaches a counting handle to it; Update picks the pending entry with the lowest priority
 * number, writes it to the UI values and raises flag 7. While the flag is up, Update copies the
 * box's answer into the entry. Releasing the last handle closes the entry, and the next Update
 * then lowers the flag. Queue and box meet only in these values, the flag and the message pad
 * layer.
 */
#include "menu/NoticeQueue.h"

#include "foundation/memory/HeapAlloc.h"
#include "menu/MenuPad.h"
#include "menu/UiSystem.h"

#include <cstring>

CNoticeQueue* g_noticeQueue = nullptr;

namespace {

constexpr int32_t kMessageBoxFlag = 7;
constexpr int32_t kAnswerValue = 92, kKindValue = 93, kIdValue = 94, kSlotValue = 95, kIconValue = 96;
constexpr uint8_t kSilentKind = 2;

}  // namespace

CNoticeHandle::CNoticeHandle(const CNoticeHandle& other) { Assign(other); }

CNoticeHandle& CNoticeHandle::operator=(const CNoticeHandle& other)
{
    if (this == &other)
        return *this;
    // The other's reference is taken before the own is dropped, so a handle
    // assigned a copy of its own notice never frees it in between.
    CNoticeHandle taken(other);
    Release();
    Assign(taken);
    return *this;
}

void CNoticeHandle::Init()
{
    m_entry = nullptr;
    m_queue = nullptr;
    m_index = -1;
}

void CNoticeHandle::Attach(NoticeEntry* entry, CNoticeQueue* const* queue, int32_t index)
{
    m_entry = entry;
    m_queue = queue;
    m_index = index;
    AddRef();
}

// An invalid source changes nothing. A reference already held is not dropped here, so the caller
// must release it first or it stays counted.
void CNoticeHandle::Assign(const CNoticeHandle& other)
{
    if (!other.IsValid())
        return;
    m_entry = other.m_entry;
    m_queue = other.m_queue;
    m_index = other.m_index;
    AddRef();
}

// m_queue points at the global queue pointer, not at the queue. Once that pointer is null, handles
// that outlive the queue turn invalid and no longer touch their entry.
bool CNoticeHandle::IsValid() const { return m_entry != nullptr && m_queue != nullptr && *m_queue != nullptr; }

int32_t CNoticeHandle::IsAnswered() const { return IsValid() ? m_entry->answered : -1; }

int32_t CNoticeHandle::GetResult() const { return IsValid() ? m_entry->answer : -1; }

void CNoticeHandle::AddRef()
{
    if (IsValid())
        ++m_entry->references;
}

bool CNoticeHandle::Release()
{
    // The entry may have gone with the queue, so the pointer is dropped without following it.
    if (!IsValid()) {
        m_entry = nullptr;
        return false;
    }
    // The two flags serve different readers: free lets Post reuse the entry, closed tells Update
    // to take the notice off the screen.
    if (--m_entry->references < 1) {
        m_entry->free = 1;
        m_entry->closed = 1;
    }
    m_entry = nullptr;
    return true;
}

CNoticeQueue::CNoticeQueue()
{
    for (NoticeEntry& entry : m_entries) {
        std::memset(&entry, 0, sizeof(entry));
        entry.free = 1;
        entry.closed = 1;
    }
}

void CNoticeQueue::Create()
{
    if (g_noticeQueue == nullptr)
        g_noticeQueue = NewInHeap<CNoticeQueue>(kHeapGameResource);
}

void CNoticeQueue::Destroy()
{
    // The own handles release while the singleton still stands.
    DeleteInHeap(g_noticeQueue);
    g_noticeQueue = nullptr;
}

void CNoticeQueue::Post(CNoticeHandle& out, int32_t messageId, int32_t slot, int32_t kind, int32_t priority,
                        int32_t icon, int32_t sound)
{
    // Releasing first can free the entry this handle held, making it available to the search
    // below. If no entry is found, the handle stays invalid, which is how a caller sees that
    // nothing was posted.
    out.Release();
    out.Init();
    for (int32_t i = 0; i < kEntryCount; ++i) {
        NoticeEntry& entry = m_entries[i];
        // The current entry can already be free while its box is still up. Reusing it would wipe
        // the closed flag that Update needs to lower the box.
        if (entry.free == 0 || i == m_current)
            continue;
        std::memset(&entry, 0, sizeof(entry));
        entry.messageId = messageId;
        entry.slot = slot;
        // Kind, icon and sound keep only their low 8 bits, so 256 is stored as 0.
        entry.kind = static_cast<uint8_t>(kind);
        entry.priority = priority;
        entry.icon = static_cast<uint8_t>(icon);
        entry.sound = static_cast<uint8_t>(sound);
        menupad::EnableLayer(menupad::kMessageLayer);
        out.Attach(&entry, &g_noticeQueue, i);
        return;
    }
}

void CNoticeQueue::PostAndForget(int32_t messageId, int32_t slot, int32_t kind, int32_t priority, int32_t icon,
                                 int32_t sound)
{
    // An invalid own handle is a free place. With none left nothing is posted, and if Post finds
    // no entry, Assign leaves the place free.
    for (CNoticeHandle& own : m_ownHandles) {
        if (own.IsValid())
            continue;
        CNoticeHandle posted;
        Post(posted, messageId, slot, kind, priority, icon, sound);
        own.Assign(posted);
        return;
    }
}

bool CNoticeQueue::CanPost() const
{
    for (int32_t i = 0; i < kEntryCount; ++i) {
        // This is the same test Post uses, so true means a Post made now finds an entry.
        if (m_entries[i].free != 0 && i != m_current)
            return true;
    }
    return false;
}

bool CNoticeQueue::IsBusy() const
{
    if (UiFlagGet(kMessageBoxFlag) != 0)
        return true;
    for (const NoticeEntry& entry : m_entries) {
        if (IsPending(entry))
            return true;
    }
    return false;
}

void CNoticeQueue::Update(bool messageBoxExists)
{
    for (CNoticeHandle& own : m_ownHandles) {
        // Only answer 0 drops the queue's reference. After a 1 the notice stays up, and a later 0
        // still counts because the answer is copied again on each Update. Doing this first lets
        // the closed entry come down in the same call.
        if (own.IsValid() && own.IsAnswered() == 1 && own.GetResult() == 0)
            own.Release();
    }

    // Waiting for the old box to be gone lets its destructor reset UI value 92 before the next
    // notice is shown.
    if (UiFlagGet(kMessageBoxFlag) == 0 && !messageBoxExists) {
        int32_t best = -1;
        for (int32_t i = 0; i < kEntryCount; ++i) {
            const NoticeEntry& entry = m_entries[i];
            // The strict comparison gives ties to the lower index: priorities 5, 2, 2 pick entry
            // 1.
            if (IsPending(entry) && entry.priority < kNeverShown &&
                (best < 0 || entry.priority < m_entries[best].priority))
                best = i;
        }
        if (best >= 0)
            m_current = best;
        if (m_current < 0) {
            menupad::DisableLayer(menupad::kMessageLayer);
        } else {
            const NoticeEntry& entry = m_entries[m_current];
            UiValueSet(kSlotValue, entry.slot);
            UiValueSet(kIdValue, entry.messageId);
            UiValueSet(kKindValue, entry.kind);
            // A notice without sound overrides its kind with 2, which makes the box close
            // silently.
            if (entry.sound == 0)
                UiValueSet(kKindValue, kSilentKind);
            UiValueSet(kIconValue, entry.icon);
            // The flag goes up last, when all the values that describe the notice are in place.
            UiFlagSet(kMessageBoxFlag, 1);
        }
    }

    if (UiFlagGet(kMessageBoxFlag) != 0 && m_current >= 0) {
        NoticeEntry& shown = m_entries[m_current];
        const int32_t shownPriority = shown.priority;
        // Starting from the shown priority means only a strictly lower number displaces the
        // notice; an equal one waits.
        int32_t mostUrgent = shownPriority;
        for (const NoticeEntry& entry : m_entries) {
            if (IsPending(entry) && entry.priority < mostUrgent)
                mostUrgent = entry.priority;
        }
        if (mostUrgent == shownPriority) {
            const int32_t answer = UiValueGet(kAnswerValue);
            if (answer != -1) {
                shown.answer = answer;
                shown.answered = 1;
            }
            // The last release sets closed, not the answer, so an answered notice stays up until
            // its holders let go.
            if (shown.closed != 0) {
                UiFlagSet(kMessageBoxFlag, 0);
                m_current = -1;
            }
        } else {
            // A more urgent notice waits: the shown one goes back to pending.
            UiFlagSet(kMessageBoxFlag, 0);
            m_current = -1;
        }
    }
}

void NoticeQueuePost(CNoticeQueue* queue, CNoticeHandle& out, int32_t messageId, int32_t slot, int32_t kind,
                     int32_t priority, int32_t icon, int32_t sound)
{
    // The handle is cleared even without a queue, so the caller is not left holding an earlier
    // notice.
    if (queue == nullptr) {
        out.Release();
        out.Init();
        return;
    }
    queue->Post(out, messageId, slot, kind, priority, icon, sound);
}

int32_t NoticeQueueIsBusy(const CNoticeQueue* queue) { return queue != nullptr && queue->IsBusy() ? 1 : 0; }
