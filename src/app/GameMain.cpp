#include "app/GameMain.h"

#include "app/GameThreadEntry.h"
#include "foundation/thread/Thread.h"
#include "platform/host/ParentModule.h"
#include "platform/kernel/Thread.h"

namespace game {

int main()
{
    plat::GetParentModuleShared().mainThreadId = plat::GetThreadId();
    CGameThreadEntry entry;
    {
        CThread thread(&entry, 16, 0x20000, nullptr, nullptr);
        thread.Start();
        // Leaving the scope joins the thread; its body runs the game for ever.
    }
    return 0;
}

}  // namespace game
