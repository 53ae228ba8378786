/*
 * Supplies the list, the prices and the outcome of a choice to the shared shop screen. BuildList
 * turns each valid culture row into an entry whose flags come from its adopt state at that moment.
 * OnDecide answers from those flags, OnConfirm adopts, and OnClosed triggers the village event if
 * an adoption went through.
 */
#include "screens/village/CultureShopMenu.h"

#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "menu/MenuListText.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "village/CultureRules.h"

namespace {

constexpr int32_t kNameSlot = 8, kBriefSlot = 10;
constexpr int32_t kQuestion = 6008, kInEffectNotice = 6045;
// A culture without its name message.
constexpr char kUnnamed[] = "\x96\xbc\x8f\xcc\x96\xa2\x92\xe8";

}  // namespace

CEnhancingMenu::Look CCultureShopMenu::GetLook() const
{
    Look look{};
    look.title = 3520;
    look.panelTitle = 8220;
    look.label1 = 8222;
    look.label2 = 8223;
    look.unit = 8221;
    look.keyHelp = 4120;
    look.pageSize = 6;
    look.retriesOpen = 1;
    return look;
}

int32_t CCultureShopMenu::GetFunds() const
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCultureShockRecord().GetPoints() : 0;
}

void CCultureShopMenu::BuildList()
{
    m_count = 0;
    const int32_t rows = CCultureAdoption::GetCultureCount();
    for (int32_t i = 0; i < rows && m_count < kCapacity; ++i) {
        const CCultureRow row = CCultureAdoption::GetCultureAt(i);
        if (!row.IsValid())
            continue;
        const int32_t state = CCultureAdoption::GetAdoptState(row);
        Entry& entry = m_entries[m_count++];
        entry.id = row.GetId();
        const char* name = MenuMessage(kNameSlot, row.GetNameId());
        entry.name = name != nullptr ? name : kUnnamed;
        entry.brief = MenuMessage(kBriefSlot, row.GetNameId());
        entry.cost = row.GetValue2();
        // State 2 can be chosen, while 0 and 1 are greyed. State 1 thus gives choosable 0, greyed
        // 1 and inEffect 1.
        entry.choosable = state == 2 ? 1 : 0;
        entry.greyed = state == 0 || state == 1 ? 1 : 0;
        entry.inEffect = state == 1 ? 1 : 0;
        // Invalid rows are skipped, so entry and row numbers can differ: if row 0 is invalid,
        // entry 0 holds row 1. OnConfirm needs the row number.
        entry.rowIndex = i;
    }
}

bool CCultureShopMenu::OnDecide(int32_t index)
{
    const Entry& entry = m_entries[index];
    if (entry.inEffect != 0) {
        OpenNotice(kInEffectNotice);
        PlayMenuSeDecide();
        m_step = kStepNotice;
        return true;
    }
    // False tells StepList that nothing was opened, and it plays the refusal sound.
    if (entry.choosable == 0)
        return false;
    return AskAbout(entry.id, kQuestion, true);
}

void CCultureShopMenu::OnConfirm(int32_t index)
{
    // Adopt checks the state again and changes nothing when it is not 2.
    if (CCultureAdoption::Adopt(CCultureAdoption::GetCultureAt(m_entries[index].rowIndex)))
        m_adopted = 1;
    PlayMenuSeDecide();
}

void CCultureShopMenu::OnClosed()
{
    if (m_adopted != 0)
        GetTalkWorld().TriggerVillageEvent(kEventId);
}
