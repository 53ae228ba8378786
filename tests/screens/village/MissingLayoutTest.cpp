/*
 * Opens nine village screens one after another with their layout set released and runs each for
 * five frames. One loop serves them all, driven by a table that gives each screen's flag, its
 * factory and whether it keeps retrying. Before every pass the shared UI values are set to known
 * marks, so that a stray write by any screen shows up.
 */
#include "screens/village/CultureShopMenu.h"
#include "screens/village/FacilityShopMenu.h"
#include "screens/village/FriendshipGaugeMenu.h"
#include "screens/village/ItemShopMenu.h"
#include "screens/village/KitchenMenu.h"
#include "screens/village/MewlinShopMenu.h"
#include "screens/village/PointShopMenu.h"
#include "screens/village/PresentMenu.h"
#include "screens/village/VillageWarehouseMenu.h"

#include "ShopTestSupport.h"

#include "menu/UiSystem.h"

#include <functional>

namespace {

// The village screens opened while the "Village" set is gone: the shops
// keep trying their open step with their flag held, the item grids, the
// warehouse and the gauge give up and close; none touches the money or the
// stacks, and the present writes no choice.
class MissingLayoutTest : public shoptest::ShopTest
{
protected:
    // Money and items are set after the boot because they live in the booted game data. The layout
    // set is released last, so only the screens under test meet its absence.
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        AddItem(200);
        Boot();
        Storage().SetMoney(777);
        Give(200, 5);
        g_menuManager->ReleaseSet("Village", true);
    }
};

// One row of the table; retries says whether the flag should still be up after the frames.
struct Screen
{
    const char* name;
    int32_t flag;
    std::function<CSequence*()> make;
    bool retries;
};

// Returns a factory instead of a menu, so each screen is constructed only in its own pass, after
// its flag and values are set.
template <typename Menu>
std::function<CSequence*()> Make()
{
    return [] { return static_cast<CSequence*>(NewInHeap<Menu>(kHeapGameResource)); };
}

TEST_F(MissingLayoutTest, ShopsRetryTheirOpeningAndTheOthersCloseLeavingTheVillageAlone)
{
    const Screen screens[] = {
        {"facility shop", CFacilityShopMenu::kFlag, Make<CFacilityShopMenu>(), true},
        {"culture shop", CCultureShopMenu::kFlag, Make<CCultureShopMenu>(), true},
        {"item shop", CItemShopMenu::kFlag, Make<CItemShopMenu>(), true},
        {"kitchen", CKitchenMenu::kFlag, Make<CKitchenMenu>(), true},
        {"cat shop", CMewlinShopMenu::kFlag, Make<CMewlinShopMenu>(), true},
        {"point shop", CPointShopMenu::kFlag, Make<CPointShopMenu>(), false},
        {"present", CPresentMenu::kFlag, Make<CPresentMenu>(), false},
        {"warehouse", CWarehouseMenu::kFlag, Make<CVillageWarehouseMenu>(), false},
        {"friendship gauge", CFriendshipGaugeMenu::kFlag, Make<CFriendshipGaugeMenu>(), false},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        UiValueSet(41, -1);
        // 1234 must survive every pass; a choice written by the present screen would replace it.
        UiValueSet(42, 1234);
        UiValueSet(CFriendshipGaugeMenu::kFromValue, 40);
        UiValueSet(CFriendshipGaugeMenu::kToValue, 120);
        // Starts at 9 so that the 0 expected from the warehouse proves a write.
        UiFlagSet(CWarehouseMenu::kResultFlag, 9);
        UiFlagSet(screen.flag, 1);
        m_menu = screen.make();
        for (int32_t frame = 0; frame < 5; ++frame)
            Press(0);
        EXPECT_EQ(UiFlagGet(screen.flag), screen.retries ? 1 : 0);
        EXPECT_EQ(Storage().GetMoney(), 777);
        EXPECT_EQ(Held(200), 5u);
        EXPECT_EQ(UiValueGet(42), 1234);
        if (screen.flag == CWarehouseMenu::kFlag) {
            EXPECT_EQ(UiFlagGet(CWarehouseMenu::kResultFlag), 0);
        }
        // The menu is removed and freed by hand to make room for the next one, and the pointer is
        // cleared so that it does not refer to freed memory.
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
        // The retrying shops leave their flag at 1, so it is lowered here before the next pass.
        UiFlagSet(screen.flag, 0);
    }
}

}  // namespace
