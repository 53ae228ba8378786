#pragma once

#include "screens/village/EnhancingPanel.h"

#include <cstdint>

// A shop of the enhancing family that asks before it adopts or buys.
class CEnhancingShopMenu : public CEnhancingMenu
{
public:
    explicit CEnhancingShopMenu(int32_t flag) : CEnhancingMenu(flag) {}

protected:
    // The entry's id goes to UI value 32 for the question's tags, the
    // question opens and the screen waits for its answer. True, as
    // OnDecide answers for an opened question.
    bool AskAbout(int32_t id, int32_t question, bool expandTags);
    // The money in the item storage, for the shops that sell for money; 0
    // without game data.
    static int32_t GetMoney();
};
