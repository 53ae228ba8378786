/*
 * Initialises the application record, updates it until an update returns false, then finalises it.
 */
#include "app/GameThreadEntry.h"

#include "app/GameApp.h"
#include "platform/kernel/Thread.h"

void CGameThreadEntry::Run(void*)
{
    GameAppInitialize(g_gameApp);
    plat::ChangeThreadPriority(0, 40);
    while (GameAppUpdate(g_gameApp)) {
    }
    GameAppFinalize(g_gameApp);
}
