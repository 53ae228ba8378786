#pragma once

#include "screens/village/ItemListMenu.h"

// Fills the five-stack gift box of shared play (pool 8) from the givable
// stacks of pool 2; the count entered for an item is its new total in the
// box. Closes only through cancel.
class CGiftItemListMenu : public CItemListMenu
{
public:
    static constexpr int32_t kKeyHelp = 2170, kCountKeyHelp = 2171;
    static constexpr int32_t kNoRoomMessage = 6042;
    static constexpr uint32_t kGiftOffset = 49;

protected:
    void BuildLists() override;
    int32_t GetTitleMessage() const override { return 3300; }
    void OnItemChosen() override {}
    // Writes the box's first five stacks into the member channel's gift box
    // and, while a gift is requested, sends it to the gift partner (local
    // type 22). Nothing outside shared play.
    void OnListClosed() override;
    bool ValidateCount(int32_t* count, int32_t* messageId) override;
    void ApplyCount(int32_t count) override;
    int32_t GetLeftHelpMessage() const override { return kKeyHelp; }
    int32_t GetLeftKeyMessage() const override { return kKeyHelp; }
    int32_t GetRightHelpMessage() const override { return kKeyHelp; }
    int32_t GetRightKeyMessage() const override { return kKeyHelp; }
    int32_t GetRightTitleMessage() const override { return 5313; }
    int32_t GetCountHelpMessage() const override { return kKeyHelp; }
    int32_t GetCountKeyMessage() const override { return kCountKeyHelp; }

private:
    // What the box holds of the item.
    static int32_t Boxed(int32_t item);
};
