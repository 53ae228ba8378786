#include "save/DataInstall.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "save/SaveDataManager.h"

namespace {

CDataInstallScreen* g_install = nullptr;

}  // namespace

CDataInstallScreen* CreateDataInstall()
{
    if (g_install == nullptr)
        g_install = NewInHeap<CDataInstallScreen>(kHeapGameResource);
    return g_install;
}

void DestroyDataInstall()
{
    DeleteInHeap(g_install);
    g_install = nullptr;
}

CDataInstallScreen* GetDataInstall() { return g_install; }

bool StartDataInstall()
{
    if (CSaveDataManager::GetHooks().postNotice != nullptr)
        CSaveDataManager::GetHooks().postNotice(5, CDataInstallScreen::kRefusedNotice);
    return false;
}

void UpdateDataInstall() {}
