#pragma once

#include "gamedata/items/ItemStack.h"
#include "menu/MenuItemList.h"

#include <cstdint>

class CItemStorage;

// The item grid of the item menus and the warehouse: the non-empty stacks
// of chosen pools in the order of their ItemParam sort key, an icon and
// heart mark per cell ("item_00", "heart_mark" in each row's dialog) and a
// "SELECT_FRAME". Two panels can be linked side by side: a move over the
// top or bottom edge parks the cursor, hides the frame and reports the
// panel away so that the screen hands the cursor to the other panel.
class CMenuItemPanel : public CMenuItemList
{
public:
    static constexpr int32_t kMaxStacks = 1000;
    // More stacks than this show the page arrows and keys.
    static constexpr int32_t kArrowsAbove = 50;
    static constexpr uint32_t kSortKeyOffset = 128, kUsableOffset = 49;

    ~CMenuItemPanel() override { m_count = 0; }

    void OnOpen() override;
    // The select frame follows the focused cell.
    bool SetFocus(CLayoutControl* item) override;
    void OnDecide(int32_t entry, int32_t indexOnPage) override;
    void OnFocusMoved(int32_t entry, int32_t oldEntry) override;
    void OnPageShown(int32_t, int32_t) override {}
    void OnRowsLaidOut(bool animate) override;
    bool PlayMoveSound() override { return false; }

    // The non-empty stacks of the pools (usable only: those whose item row
    // has a usable byte), at most 1000, sorted by key keeping storage order
    // among equal keys; stacks whose item has no row sort last.
    void Fill(CItemStorage& storage, uint32_t poolFlags, bool usableOnly);
    void Clear();
    int32_t GetCount() const { return m_count; }
    // -1 outside 0 .. count - 1.
    int32_t GetItemId(int32_t n) const;
    int32_t GetStackCount(int32_t n) const;
    int32_t GetFocusedItemId() const { return GetItemId(GetCursor()); }
    int32_t GetFocusedStackCount() const { return GetStackCount(GetCursor()); }
    int32_t GetDecided() const { return m_decided; }

    // Where the cursor stands, kept over a refill: restoring clamps onto the
    // refilled list, a shrunk one putting the cursor on its new last entry.
    struct Position
    {
        int32_t page = 0;
        int32_t slot = 0;
    };
    Position GetPosition() const { return {GetPage(), GetIndexOnPage()}; }
    void RestorePosition(Position kept);
    // Runs refill between keeping and restoring the positions of a screen's
    // two linked panels (either may be null).
    template <typename Refill>
    static void RefillKeepingPositions(CMenuItemPanel* const (&lists)[2], Refill refill)
    {
        Position kept[2];
        for (int32_t n = 0; n < 2; ++n)
            if (lists[n] != nullptr)
                kept[n] = lists[n]->GetPosition();
        refill();
        for (int32_t n = 0; n < 2; ++n)
            if (lists[n] != nullptr)
                lists[n]->RestorePosition(kept[n]);
    }
    void SetDecided(int32_t entry) { m_decided = entry; }

    void ShowFrame();
    void HideFrame();
    // All zeros without a frame.
    void GetFrameRect(float (&rect)[4]) const;
    CLayoutControl* GetFrame() const { return m_frame; }
    // 0 first mark, 1 second, 2 first and the frame's animation, 3 none.
    void SetSelectMark(int32_t mode);
    void SetLinked(bool linked) { m_linked = linked ? 1 : 0; }
    bool IsAway() const { return m_away != 0; }
    void ClearAway() { m_away = 0; }
    // "txt" of dialog := general message id; nothing for a negative id.
    static void SetNameText(CLayoutDialog* dialog, int32_t messageId);

private:
    bool CrossedVertically(int32_t entry, int32_t oldEntry) const;

    CItemStack m_stacks[kMaxStacks];
    int32_t m_count = 0;
    int32_t m_decided = -1;
    CLayoutControl* m_frame = nullptr;
    uint8_t m_linked = 0;
    uint8_t m_away = 0;
    int32_t m_lowSlot = 0;
    int32_t m_highSlot = 0;
};

// A stack of pool 2 as the shop and present lists take it.
struct CShopItemRecord
{
    int32_t storageIndex = 0;
    int32_t itemId = 0;
    int32_t colorIndex = 0;  // row word at +20
    int32_t iconIndex = 0;   // row word at +16
    uint8_t heart = 0;       // row byte at +63 is 1
    int32_t sortKey = 0;     // row word at +128
};

// Fixed room for the records of pool 2.
struct CShopItemRecordList
{
    static constexpr int32_t kCapacity = 600;
    CShopItemRecord records[kCapacity];
    int32_t count = 0;
};

// The stacks of the game data's pool 2 with a sorted ItemParam row, in
// storage order: every one with include all, else those whose row has a
// price (+44 not -1).
void BuildShopItemRecords(CShopItemRecordList& list, bool includeAll);
// Those whose row may be given (+48 not 0).
void BuildPresentItemRecords(CShopItemRecordList& list);
