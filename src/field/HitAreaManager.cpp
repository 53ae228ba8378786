#include "field/HitAreaManager.h"

#include "platform/host/CallTrace.h"

int32_t CHitAreaManager::Create(int32_t, const HitAreaDesc&)
{
    plat::TraceCall("CHitAreaManager::Create");
    return -1;
}

void CHitAreaManager::Release(int32_t handle)
{
    plat::TraceCall("CHitAreaManager::Release");
    if (CHitArea* area = Find(handle))
        area->alive = 0;
}

CHitArea* CHitAreaManager::Find(int32_t) { return nullptr; }
