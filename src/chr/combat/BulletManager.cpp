#include "chr/combat/BulletManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

namespace {

CBulletManager* s_bulletManager = nullptr;

}  // namespace

bool CBulletManager::Create()
{
    plat::TraceCall("CBulletManager::Create");
    if (s_bulletManager == nullptr)
        s_bulletManager = NewInHeap<CBulletManager>(kHeapGameResource);
    return s_bulletManager != nullptr;
}

void CBulletManager::Destroy()
{
    if (s_bulletManager == nullptr)
        return;
    plat::TraceCall("CBulletManager::Destroy");
    DeleteInHeap(s_bulletManager);
    s_bulletManager = nullptr;
}

void CBulletManager::Init()
{
    plat::TraceCall("CBulletManager::Init");
    m_free = kBulletCount;
}

void CBulletManager::Clear()
{
    plat::TraceCall("CBulletManager::Clear");
    m_free = 0;
}

void CBulletManager::Update(float) {}

CBulletManager* GetBulletManager() { return s_bulletManager; }

int32_t FireBullet(CBulletManager*, int32_t, int32_t, const Matrix44&, int32_t, uint8_t)
{
    plat::TraceCall("FireBullet");
    return -1;
}
