#pragma once

#include <cstdint>

struct CLoadSlot;

constexpr int32_t kLoadStatusLoaded = 1;
constexpr int32_t kLoadStatusFailed = 3;

// Told once how a request ended: kLoadStatusLoaded with the data in the
// slot's destination (which then belongs to the callback's owner), or
// kLoadStatusFailed when it failed and is not retried. Not called for a
// cancelled request. Callbacks live in the system heap; the loader deletes
// them when their request ends.
class CLoadCallback
{
public:
    virtual ~CLoadCallback() = default;
    virtual void OnLoaded(int32_t status, const CLoadSlot& slot) = 0;
};
