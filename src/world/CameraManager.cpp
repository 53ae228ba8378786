#include "world/CameraManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

CCameraManager* g_cameraManager = nullptr;

void CCameraManager::FlushDeletedCameras() { plat::TraceCall("CCameraManager::FlushDeletedCameras"); }

void CreateCameraManager()
{
    if (g_cameraManager == nullptr)
        g_cameraManager = NewInHeap<CCameraManager>(kHeapGameResource);
}

void DestroyCameraManager()
{
    DeleteInHeap(g_cameraManager);
    g_cameraManager = nullptr;
}
