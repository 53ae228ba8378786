#include "screens/front/BalloonManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

namespace {

CBalloonManager* s_balloons = nullptr;

}  // namespace

void CBalloonManager::Create()
{
    plat::TraceCall("CBalloonManager::Create");
    if (s_balloons == nullptr)
        s_balloons = NewInHeap<CBalloonManager>(kHeapGameResource);
}

void CBalloonManager::Destroy()
{
    if (s_balloons == nullptr)
        return;
    plat::TraceCall("CBalloonManager::Destroy");
    DeleteInHeap(s_balloons);
    s_balloons = nullptr;
}

CBalloonManager* CBalloonManager::Get() { return s_balloons; }

void CBalloonManager::CloseAll() { plat::TraceCall("CBalloonManager::CloseAll"); }
