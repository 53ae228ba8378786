#include "screens/village/BoardMenuRequest.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "menu/UiSystem.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

namespace {

// The player's held-by-script bit stops the field interaction while the
// board plays.
void HoldPlayer(bool on)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* player = manager != nullptr ? manager->GetLocalPlayer() : nullptr;
    const CActorRef* ref = player != nullptr ? player->GetRef() : nullptr;
    CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status == nullptr)
        return;
    status->flags =
        static_cast<uint16_t>(on ? (status->flags | kStatusHeldByScript) : (status->flags & ~kStatusHeldByScript));
}

CMapObject* Board()
{
    return g_objectManager != nullptr ? g_objectManager->FindById(CBoardMenuRequest::kBoardObject) : nullptr;
}

}  // namespace

void CBoardMenuRequest::Update(float)
{
    switch (GetStep()) {
    case 0:
        if (CMapObject* board = Board())
            board->PlayMotion(kBoardMotion, false);
        HoldPlayer(true);
        Start(1);
        break;
    case 1: {
        const CMapObject* board = Board();
        if (board == nullptr) {
            HoldPlayer(false);
            Cancel();
            break;
        }
        if (!board->IsMotionFinished())
            break;
        UiFlagSet(kBoardFlag, 1);
        UiValueSet(kBoardValue, 0);
        SetStep(4);
        break;
    }
    case 4:
        HoldPlayer(false);
        Cancel();
        SetStep(5);
        break;
    default:
        break;
    }
}

CBoardMenuRequest* CreateBoardMenuRequest()
{
    CBoardMenuRequest* request = NewInHeap<CBoardMenuRequest>(kHeapGameResource);
    if (request == nullptr)
        return nullptr;
    return CRequest::Submit(request) == 1 ? request : nullptr;
}
