#pragma once

#include <cstdint>

class CNoticeQueue;

// One queued notice: a message-bank text with its priority and display
// options, and the answer the message box gave it.
struct NoticeEntry
{
    uint8_t free;      // 1: the slot can be posted into
    uint8_t kind;      // closing sound for the box: 1 decide, 2 silent, else system sound 2
    uint8_t sound;     // 0: close silently whatever the kind
    uint8_t answered;  // 1 once an answer was recorded
    uint8_t closed;    // 1 once the last handle was released
    uint8_t icon;      // non-zero: the box shows its standby icon
    int32_t messageId;
    int32_t slot;      // message-file slot
    int32_t answer;    // 0 decide, 1 cancel
    int32_t priority;  // lower is more urgent; 5 or more is never shown
    int32_t references;
};

// A reference-counted hold on a posted notice. A value type: a copy adds a
// reference, assignment and destruction release the old one. Invalid when it
// holds no entry or once the queue is destroyed; every query of an invalid
// handle answers -1 and releasing it does nothing.
class CNoticeHandle
{
public:
    CNoticeHandle() = default;
    CNoticeHandle(const CNoticeHandle& other);
    CNoticeHandle& operator=(const CNoticeHandle& other);
    ~CNoticeHandle() { Release(); }

    // Holds nothing (no reference is released).
    void Init();
    // Holds entry (one more reference).
    void Attach(NoticeEntry* entry, CNoticeQueue* const* queue, int32_t index);
    // Takes the other's entry with one more reference when it is valid; an
    // invalid source leaves this handle as it was.
    void Assign(const CNoticeHandle& other);

    bool IsValid() const;
    // The answered byte (0 or 1), -1 when invalid.
    int32_t IsAnswered() const;
    // The recorded answer, -1 when invalid.
    int32_t GetResult() const;
    void AddRef();
    // Drops the reference; the last one frees and closes the entry. True
    // when the handle was valid; it is invalid afterwards.
    bool Release();
    int32_t GetIndex() const { return m_index; }

private:
    NoticeEntry* m_entry = nullptr;
    CNoticeQueue* const* m_queue = nullptr;
    int32_t m_index = -1;
};

// Serialises the game's message boxes: posters queue notices, the most
// urgent pending one is published in UI values 93..96 and shown through flag
// 7, and the box's answer (UI value 92) is recorded into it.
class CNoticeQueue
{
public:
    static constexpr int32_t kEntryCount = 8;
    static constexpr int32_t kNeverShown = 5;

    CNoticeQueue();

    // The singleton on the game-resource heap (g_noticeQueue). Nothing when
    // one exists.
    static void Create();
    // Releases the queue's own handles; every outstanding handle is invalid
    // afterwards.
    static void Destroy();

    // Posts and keeps a handle itself; the queue lets go once the notice is
    // answered with 0. Nothing when all eight own handles are in use or the
    // queue is full.
    void PostAndForget(int32_t messageId, int32_t slot, int32_t kind, int32_t priority, int32_t icon, int32_t sound);
    // Once a frame, before the overlay screens are made.
    void Update(bool messageBoxExists);

    // Into the first free entry that is not being shown; out holds it (any
    // entry out held before is released first). A full queue leaves out
    // invalid.
    void Post(CNoticeHandle& out, int32_t messageId, int32_t slot, int32_t kind, int32_t priority, int32_t icon,
              int32_t sound);
    bool IsBusy() const;
    // True when a post would find an entry.
    bool CanPost() const;
    int32_t GetCurrent() const { return m_current; }
    const NoticeEntry& EntryAt(int32_t index) const { return m_entries[index]; }

private:
    static bool IsPending(const NoticeEntry& entry) { return entry.free == 0 && entry.closed == 0; }

    NoticeEntry m_entries[kEntryCount];
    int32_t m_current = -1;
    CNoticeHandle m_ownHandles[kEntryCount];
};

extern CNoticeQueue* g_noticeQueue;

// Posts into queue (null leaves out invalid).
void NoticeQueuePost(CNoticeQueue* queue, CNoticeHandle& out, int32_t messageId, int32_t slot, int32_t kind,
                     int32_t priority, int32_t icon, int32_t sound);
// 1 while flag 7 is set or any notice is pending; 0 without a queue otherwise.
int32_t NoticeQueueIsBusy(const CNoticeQueue* queue);
