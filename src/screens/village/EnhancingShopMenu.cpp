/*
 * Sends a shop entry into the question step and reads the held money; UI value 32 is set before
 * OpenQuestion, so the message tags can use it.
 */
#include "screens/village/EnhancingShopMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"

bool CEnhancingShopMenu::AskAbout(int32_t id, int32_t question, bool expandTags)
{
    UiValueSet(32, id);
    OpenQuestion(question, expandTags);
    PlayMenuSeDecide();
    m_step = kStepQuestion;
    return true;
}

int32_t CEnhancingShopMenu::GetMoney()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetItemStorage().GetMoney() : 0;
}
