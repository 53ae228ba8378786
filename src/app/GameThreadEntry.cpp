#include "app/GameThreadEntry.h"

#include "app/GameApp.h"
#include "platform/kernel/Thread.h"

void CGameThreadEntry::Run(void*)
{
    m_entered.store(true);
    m_entered.notify_all();

    GameAppInitialize(g_gameApp);
    plat::ChangeThreadPriority(0, 40);
    while (GameAppUpdate(g_gameApp))
    {
    }
    GameAppFinalize(g_gameApp);
}

void CGameThreadEntry::WaitUntilEntered()
{
    m_entered.wait(false);
}
