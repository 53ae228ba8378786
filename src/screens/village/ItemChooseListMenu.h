#pragma once

#include "screens/village/ItemListMenu.h"

// Chooses one item of pool 2 for its caller: decide on an item writes its
// number to UI value 55 and closes with result 1; cancel writes -1.
class CItemChooseListMenu : public CItemListMenu
{
public:
    static constexpr int32_t kChoiceValue = 55;
    static constexpr int32_t kKeyHelp = 2180;

protected:
    void BuildLists() override;
    int32_t GetTitleMessage() const override { return 1400; }
    void OnItemChosen() override;
    void OnListClosed() override;
    bool IsSingleList() const override { return true; }
    bool SkipsCountEntry() const override { return true; }
    bool ChoosesOnDecide() const override { return true; }
    int32_t GetLeftHelpMessage() const override { return kKeyHelp; }
    int32_t GetLeftKeyMessage() const override { return kKeyHelp; }
    int32_t GetRightHelpMessage() const override { return kKeyHelp; }
    int32_t GetRightKeyMessage() const override { return kKeyHelp; }
};
