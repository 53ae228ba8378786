#include "fs/FileSync.h"

namespace {

CDeviceSetup g_deviceSetup;
void (*g_loadingKeepAlive)() = nullptr;
void (*g_framePacing)(bool) = nullptr;

}  // namespace

CDeviceSetup& GetDeviceSetup() { return g_deviceSetup; }

void ServiceFiles() {}

bool IsLoadingMode() { return g_deviceSetup.loading != 0; }

void SetLoadingModeHooks(void (*keepAlive)(), void (*framePacing)(bool loading))
{
    g_loadingKeepAlive = keepAlive;
    g_framePacing = framePacing;
}

void SetLoadingMode(bool on)
{
    if (g_framePacing != nullptr)
        g_framePacing(on);
    g_deviceSetup.loading = on ? 1 : 0;
    g_deviceSetup.umdWait = on ? 1 : 0;
}
