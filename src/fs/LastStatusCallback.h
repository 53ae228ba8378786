#pragma once

#include "fs/LoadCallback.h"

#include <cstdint>

// Stores how a request ended into a device's last-status field, so that a
// synchronous read can wait for it.
class CLastStatusCallback : public CLoadCallback
{
public:
    explicit CLastStatusCallback(int32_t* status) : m_status(status) {}
    void OnLoaded(int32_t status, const CLoadSlot& /*slot*/) override { *m_status = status; }

private:
    int32_t* m_status;
};
