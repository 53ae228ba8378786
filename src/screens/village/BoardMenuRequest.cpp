/*
 * Plays the board's motion with the player held, then raises the UI flag for the board screen. The
 * steps run 0, 1, 4, 5: start the motion, wait for its end, let the player go, then stay idle.
 * Each way out of the request after step 0 releases the player, which any new exit must do too.
 */
#include "screens/village/BoardMenuRequest.h"

#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "menu/UiSystem.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

namespace {

// The player's held-by-script bit stops the field interaction while the
// board plays.
void HoldPlayer(bool on) { GetTalkWorld().SetPlayerHeld(on); }

CMapObject* Board()
{
    return g_objectManager != nullptr ? g_objectManager->FindById(CBoardMenuRequest::kBoardObject) : nullptr;
}

}  // namespace

void CBoardMenuRequest::Update(float)
{
    switch (GetStep()) {
    case 0:
        // A missing board is not handled here; step 1 finds it missing on its own and releases the
        // player.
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
        // Step 5 has no case, so a further update changes nothing.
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
    // The pointer is handed out only if the queue accepted the request.
    return CRequest::Submit(request) == 1 ? request : nullptr;
}
