#include "resource/ResourceManagers.h"

#include "platform/host/CallTrace.h"

void CreateResourceManagers()
{
    plat::TraceCall("CreateResourceManagers");
}

void DestroyResourceManagers()
{
    plat::TraceCall("DestroyResourceManagers");
}
