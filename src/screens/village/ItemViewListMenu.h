#pragma once

#include "screens/village/ItemListMenu.h"

// Looks at the stacks of the pools UI value 57 names: decide does nothing,
// cancel closes with result 0.
class CItemViewListMenu : public CItemListMenu
{
public:
    static constexpr int32_t kPoolValue = 57;
    static constexpr int32_t kKeyHelp = 2100;

protected:
    void BuildLists() override;
    int32_t GetTitleMessage() const override { return 1400; }
    void OnItemChosen() override {}
    void OnListClosed() override {}
    bool IsSingleList() const override { return true; }
    bool SkipsCountEntry() const override { return true; }
    int32_t GetLeftHelpMessage() const override { return kKeyHelp; }
    int32_t GetLeftKeyMessage() const override { return kKeyHelp; }
    int32_t GetRightHelpMessage() const override { return kKeyHelp; }
    int32_t GetRightKeyMessage() const override { return kKeyHelp; }
};
