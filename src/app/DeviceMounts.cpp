#include "app/DeviceMounts.h"

#include "fs/DeviceSetup.h"
#include "platform/host/CallTrace.h"

void MountDevices(CDeviceSetup&)
{
    plat::TraceCall("MountDevices");
}
