/*
 * Checks which dialog class the menu factory makes for a template name, and that model controls
 * call the installed drawer while visible. The first test asks the factory directly through Made
 * and compares runtime types; for some names the answer also depends on UI values set just before
 * the call. The second opens a real layout and counts drawer calls over two draws, so it must
 * install the drawer before drawing and remove it afterwards.
 */
#include "menu/MenuLayout.h"

#include "MenuTestSupport.h"
#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutModelControl.h"
#include "menu/Menu2DLayer.h"
#include "menu/MenuDownloadList.h"
#include "menu/MenuGalleryGrid.h"
#include "menu/MenuHighlightDialog.h"
#include "menu/MenuImportCatList.h"
#include "menu/MenuItemPanel.h"
#include "menu/MenuItemTrade.h"
#include "menu/MenuMultiplayMenu.h"
#include "menu/MenuMusicList.h"
#include "menu/MenuPagedList.h"
#include "menu/MenuPartyMembers.h"
#include "menu/MenuRoomList.h"
#include "menu/MenuValueBox.h"
#include "menu/MenuWoodFrame.h"

#include <string>
#include <typeinfo>

namespace {

using menutest::MenuTest;

class MenuWidgetRegistryTest : public MenuTest
{
protected:
    // The dialog the menu layouts' factory makes for name, deleted again;
    // its class.
    static const std::type_info& Made(const char* name)
    {
        // The factory is given the game resource heap and the live registry, and is built anew for
        // each call, so a UI value changed between two calls can change the class that comes back.
        CMenuLayoutDialogFactory factory(GetHeap(kHeapGameResource), g_menuManager->GetWidgetRegistry());
        CLayoutDialog* dialog = factory.Create(name, 3);
        EXPECT_NE(dialog, nullptr) << name;
        // No dialog has the type void, so a failed creation also fails the caller's comparison
        // instead of dereferencing null.
        if (dialog == nullptr)
            return typeid(void);
        EXPECT_EQ(dialog->GetTemplateIndex(), 3);
        // Applied to the object, typeid gives its runtime class, so it must be read before the
        // deletion. The type_info itself lives until the program ends, which is why the reference
        // can be returned.
        const std::type_info& type = typeid(*dialog);
        DeleteInHeap(dialog);
        return type;
    }
};

TEST_F(MenuWidgetRegistryTest, EachNameGivesItsWidgetAndEveryOtherAPlainMenuDialog)
{
    struct Row
    {
        const char* name;
        const std::type_info& type;
    };
    // Names match in full and by case: "List" gives the paged list, but "list" gives the plain
    // dialog. Item_L3 is plain here because value 109 is not set yet.
    const Row rows[] = {
        {"List", typeid(CMenuPagedList)},
        {"Motion_Expression_MenuSet", typeid(CMenuPagedList)},
        {"Item_menu_L_set", typeid(CMenuItemPanel)},
        {"Item_menu_R1_2", typeid(CMenuItemPanel)},
        {"Warehouse_L", typeid(CMenuItemPanel)},
        {"Warehouse_R", typeid(CMenuItemPanel)},
        {"Item_Number", typeid(CMenuValueBox)},
        {"Dialog_1b", typeid(CMenuWoodFrame)},
        {"Layout_Multiplay", typeid(CMenuMultiplayMenu)},
        {"Multi_Play_Menu", typeid(CMenuRoomList)},
        {"Multi_Play_Menu_Details", typeid(CMenuPartyMembers)},
        {"ItemTrademenu", typeid(CMenuItemTrade)},
        {"sabri_Kemi_select", typeid(CMenuImportCatList)},
        // Not exact matches, the cursor prefix, and names whose widget
        // comes later.
        {"Warehouse", typeid(CLayoutMenuDialog)},
        {"Cursor_x", typeid(CLayoutMenuDialog)},
        {"list", typeid(CLayoutMenuDialog)},
        {"Village_menu", typeid(CMenuHighlightDialog)},
        {"Layout_Option", typeid(CMenuHighlightDialog)},
        {"Item_L3", typeid(CLayoutMenuDialog)},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(Made(row.name) == row.type) << row.name;
    // The gallery grid or the download list by UI value 106; the music
    // list only while value 109 is set.
    UiValueSet(106, 0);
    EXPECT_TRUE(Made("Download_contents_menu_L") == typeid(CMenuGalleryGrid));
    UiValueSet(106, 1);
    EXPECT_TRUE(Made("Download_contents_menu_L") == typeid(CMenuDownloadList));
    UiValueSet(109, 1);
    EXPECT_TRUE(Made("Item_L3") == typeid(CMenuMusicList));
    // Cleared again so the music list condition does not stay on after this check.
    UiValueSet(109, 0);
    // The total catches a registration added or removed under a name that the rows do not list, so
    // it has to change along with the registry.
    EXPECT_EQ(g_menuManager->GetWidgetRegistry()->Get()->Count(), 18u);
}

// The drawer lambda captures nothing and counts through this variable, which the test sets to zero
// before its first draw.
int32_t g_drawn = 0;

TEST_F(MenuWidgetRegistryTest, ModelControlsDrawTheModelViewsWhereTheyStandUnlessHidden)
{
    RegisterLayout("Scene", "Scene.drb", 3, R"(dialog Scene rect=0,0,480,272
  item back
    shape MonoRect rect=0,0,480,272 colour=#FF000000
    control Static
  item models
    shape Null rect=0,0,100,100
    control Model
  item front
    shape MonoRect rect=0,0,10,10 colour=#FFFFFFFF
    control Static
  item more_models
    shape Null rect=100,0,200,100
    control Model
)");
    g_menuManager->SelectSet("Scene");
    g_menuManager->OpenLayout("Scene", "Scene", 0);
    CLayoutDialog* scene = g_menuManager->FindLayout("Scene");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(dynamic_cast<CLayoutModelControl*>(scene->FindItem("models")), nullptr);
    // The control kind in the layout text decides the class: an item declared Static must not come
    // out as a model control.
    EXPECT_EQ(dynamic_cast<CLayoutModelControl*>(scene->FindItem("front")), nullptr);

    g_drawn = 0;
    SetMenuModelDrawer([] { ++g_drawn; });
    scene->Draw(g_uiSystem->GetLayer());
    EXPECT_EQ(g_drawn, 2);
    // Both model controls are hidden, so the second draw adds nothing and the count stays at the 2
    // from the first.
    scene->FindItem("models")->SetVisible(false);
    scene->FindItem("more_models")->SetVisible(false);
    scene->Draw(g_uiSystem->GetLayer());
    EXPECT_EQ(g_drawn, 2);
    // Removes the drawer so that later draws in the same process do not run this test's counter.
    SetMenuModelDrawer(nullptr);
}

}  // namespace
