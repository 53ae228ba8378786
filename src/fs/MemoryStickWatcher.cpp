/*
 * Tracks a memory stick through a registered platform callback and one probing open. The callback
 * holds a raw pointer to the watcher, so Stop must unregister it before the object goes away,
 * which the destructor ensures.
 */
#include "fs/MemoryStickWatcher.h"

#include "platform/io/FileIo.h"
#include "platform/kernel/Callback.h"

CMemoryStickWatcher::~CMemoryStickWatcher() { Stop(); }

bool CMemoryStickWatcher::Start()
{
    Stop();
    int32_t id = plat::CreateCallback("MemoryStickCallback", OnNotice, this);
    if (id <= 0)
        return false;
    if (plat::IoDevctl("fatms0:", plat::kIoDevctlMsRegister, &id, sizeof(id), nullptr, 0) < 0) {
        plat::DeleteCallback(id);
        return false;
    }
    m_callbackId = id;
    int32_t probe = plat::IoOpen("msstor0p1:/", 3, 0);
    m_inserted = probe >= 0 ? 1 : 0;
    if (probe >= 0)
        plat::IoClose(probe);
    return true;
}

void CMemoryStickWatcher::Stop()
{
    // Lets Stop run before any Start, or twice in a row. The change count is kept.
    if (m_callbackId > 0) {
        int32_t id = m_callbackId;
        plat::IoDevctl("fatms0:", plat::kIoDevctlMsUnregister, &id, sizeof(id), nullptr, 0);
        plat::DeleteCallback(id);
    }
    m_callbackId = 0;
    m_inserted = 0;
}

int32_t CMemoryStickWatcher::OnNotice(int32_t /*count*/, uint32_t event, void* watcher)
{
    CMemoryStickWatcher* self = static_cast<CMemoryStickWatcher*>(watcher);
    ++self->m_changes;
    // Other events raise the change count but leave the inserted state alone.
    if (event == 1)
        self->m_inserted = 1;
    else if (event == 2)
        self->m_inserted = 0;
    return 0;
}
