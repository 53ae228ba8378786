/*
 * Moves items between the box and the warehouse on a private copy of the item storage. Opening
 * fills the copy, both lists are filled from it, and a transfer changes nothing else. The game's
 * storage receives the result when the base screen reports a normal close; an abandoned opening
 * leaves it as it was. A transfer ends by rebuilding the lists, because the panels take their
 * contents from the copy only in BuildLists.
 */
#include "screens/village/VillageWarehouseMenu.h"

#include "field/TalkChoices.h"
#include "gamedata/GameData.h"
#include "menu/MenuItemPanel.h"

#include <algorithm>

namespace {

CItemStorage* GameStorage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetItemStorage() : nullptr;
}

uint32_t PoolOf(int32_t list) { return list == 0 ? kItemPoolBox : kItemPoolWarehouse; }

}  // namespace

CVillageWarehouseMenu::CVillageWarehouseMenu()
{
    // The copy's moves are no gains of the player's.
    m_copy.DisableCounting();
}

// The base calls this before BuildLists, so the first fill already sees the copied pools.
void CVillageWarehouseMenu::OnOpenHook()
{
    if (const CItemStorage* storage = GameStorage())
        m_copy.CopyPools(*storage, kCopiedPools);
}

void CVillageWarehouseMenu::BuildLists()
{
    if (CMenuItemPanel* left = GetList(0))
        left->Fill(m_copy, kItemPoolBox, false);
    if (CMenuItemPanel* right = GetList(1))
        right->Fill(m_copy, kItemPoolWarehouse, false);
}

// The write-back uses the same pool mask as the opening copy, so pools that were never copied in
// are not overwritten.
void CVillageWarehouseMenu::OnWarehouseClosed()
{
    if (CItemStorage* storage = GameStorage())
        storage->CopyPools(m_copy, kCopiedPools);
    PlayBoardMotion12();
}

void CVillageWarehouseMenu::OnWarehouseAbandoned() { PlayBoardMotion12(); }

// Trims the count to the room on the other side: asking for 10 with room for 4 leaves 4 and
// succeeds, while room for 0 fails. The message is chosen before the item check, so both failing
// returns have one. A negative count is raised to 0 first, since converting it to unsigned would
// make it huge.
bool CVillageWarehouseMenu::ValidateCount(int32_t* count, int32_t* messageId)
{
    const int32_t item = CursorItem();
    const bool left = GetActiveList() == 0;
    *messageId = left ? kNoRoomRight : kNoRoomLeft;
    if (item < 0)
        return false;
    const uint32_t room = m_copy.CountRoom(CItemId(item), PoolOf(1 - GetActiveList()));
    *count = static_cast<int32_t>(std::min<uint32_t>(static_cast<uint32_t>(std::max(*count, 0)), room));
    return *count > 0;
}

void CVillageWarehouseMenu::ApplyCount(int32_t count)
{
    const int32_t item = CursorItem();
    if (item < 0 || count <= 0)
        return;
    const CItemId id(item);
    const uint32_t from = PoolOf(GetActiveList()), to = PoolOf(1 - GetActiveList());
    const uint32_t n = static_cast<uint32_t>(count);
    // The add runs only once the remove has succeeded. If the add is refused, the items go back to
    // the pool they came from.
    if (ItemStorageRemove(m_copy, id, n, from) && !ItemStorageAdd(m_copy, id, n, to, false))
        ItemStorageAdd(m_copy, id, n, from, false);
    RebuildKeepingPositions();
}

// The move mode moves whole stacks. Each one must fit whole where it goes
// (an exchange counting both stacks out first); otherwise nothing moves and
// the message names the full side.
void CVillageWarehouseMenu::MoveMarkedStacks()
{
    const int32_t leftItem = CursorItem(0), rightItem = CursorItem(1);
    // An empty cell counts as a stack of 0, which turns the exchange into a one-way move: with 5
    // on the left and nothing on the right, only the left removal and the warehouse room check
    // matter.
    const int32_t leftCount = leftItem >= 0 ? std::max(CursorCount(0), 0) : 0;
    const int32_t rightCount = rightItem >= 0 ? std::max(CursorCount(1), 0) : 0;
    if (leftCount == 0 && rightCount == 0)
        return;
    const CItemId leftId(leftItem), rightId(rightItem);
    const uint32_t leftN = static_cast<uint32_t>(leftCount), rightN = static_cast<uint32_t>(rightCount);
    bool removedLeft = false, removedRight = false;
    if (leftN > 0)
        removedLeft = ItemStorageRemove(m_copy, leftId, leftN, kItemPoolBox);
    if (rightN > 0)
        removedRight = ItemStorageRemove(m_copy, rightId, rightN, kItemPoolWarehouse);
    const bool rightFits = leftN == 0 || m_copy.HasRoom(leftId, leftN, kItemPoolWarehouse);
    const bool leftFits = rightN == 0 || m_copy.HasRoom(rightId, rightN, kItemPoolBox);
    if ((leftN > 0 && !removedLeft) || (rightN > 0 && !removedRight) || !rightFits || !leftFits) {
        // Back where they were taken from: the room they left is theirs.
        if (removedLeft)
            ItemStorageAdd(m_copy, leftId, leftN, kItemPoolBox, false);
        if (removedRight)
            ItemStorageAdd(m_copy, rightId, rightN, kItemPoolWarehouse, false);
        RebuildKeepingPositions();
        // ShowMessage changes the step, which is how the base's main step learns that the move was
        // refused.
        ShowMessage(rightFits ? kNoRoomLeft : kNoRoomRight);
        return;
    }
    if (rightN > 0)
        ItemStorageAdd(m_copy, rightId, rightN, kItemPoolBox, false);
    if (leftN > 0)
        ItemStorageAdd(m_copy, leftId, leftN, kItemPoolWarehouse, false);
    RebuildKeepingPositions();
}
