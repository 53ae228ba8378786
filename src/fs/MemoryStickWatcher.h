#pragma once

#include <cstdint>

// Knows whether a memory stick is inserted: probes it at start, then follows
// the platform's insert and remove notices (delivered on the game thread in
// the waits that run callbacks). Lives in the system heap, owned by the file
// manager.
class CMemoryStickWatcher
{
public:
    CMemoryStickWatcher() = default;
    CMemoryStickWatcher(const CMemoryStickWatcher&) = delete;
    CMemoryStickWatcher& operator=(const CMemoryStickWatcher&) = delete;
    // Stop.
    virtual ~CMemoryStickWatcher();

    // Stop, create and register the notice callback, probe the stick. False
    // (no callback, inserted 0) when the callback cannot be created or
    // registered.
    bool Start();
    void Stop();
    bool IsInserted() const { return m_inserted != 0; }
    // Raised on every notice, so a screen can tell that the stick changed
    // while it was open.
    uint32_t GetChangeCount() const { return m_changes; }
    // Per-frame step: nothing to do.
    void Update() {}

    // The platform callback: 1 inserted, 2 removed. Returns 0.
    static int32_t OnNotice(int32_t count, uint32_t event, void* watcher);

private:
    int32_t m_callbackId = 0;
    uint32_t m_changes = 0;
    uint8_t m_inserted = 0;
};
