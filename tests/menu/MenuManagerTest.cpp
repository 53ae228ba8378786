/*
 * Checks how the menu manager fills numbered slots from host files, builds named sets from the
 * loaded files and opens dialogs out of the selected set. The fixture writes two layout files and
 * one binder before each test. A test then loads a slot by its full path, registers a set by the
 * bare file name, and watches reference counts and lookups in the resource managers. The order
 * matters: a layout file must be loaded before a set can be registered from it, and the set
 * selected before its dialogs are opened.
 */
#include "menu/MenuManager.h"

#include "MenuTestSupport.h"
#include "binder/BinderWriter.h"
#include "image/ImageWriters.h"
#include "layout/Layout.h"
#include "menu/MenuLayout.h"
#include "menu/MenuWoodFrame.h"
#include "resource/LayoutFileManager.h"
#include "resource/TextureListManager.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"

namespace {

using menutest::Layout;
using menutest::MenuTest;

// The layout lists two textures but the fixture's binder holds only frame.gim, so texture 0 can be
// bound and texture 1 cannot. The dialogs after Main have no items: they are here for their names.
constexpr const char* kTwoTextures = R"(texture frame frame.gim
texture missing missing.gim
dialog Main rect=0,0,100,100
  item a
    shape Sprite rect=0,0,8,8 uv=0,0,8,8 texture=frame
    control Static
dialog Dialog_1b rect=0,0,10,10
dialog Cursor_x rect=0,0,10,10
dialog Warehouse rect=0,0,10,10
)";

// Builds an 8 by 8 picture in one colour, 64 texels. A failed write is reported with EXPECT
// because ASSERT returns without a value and would not compile in a function that returns one.
std::vector<uint8_t> Gim()
{
    image::RgbaImage picture;
    picture.width = picture.height = 8;
    picture.texels.assign(64, 0xFF00FF00u);
    std::vector<uint8_t> gim;
    EXPECT_TRUE(image::WriteGim({{picture, 3, 1, 3}}, &gim, nullptr));
    return gim;
}

class MenuManagerTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        WriteHostFile("menu/Staffroll.drb", Layout(kTwoTextures));
        WriteHostFile("menu/Other.drb", Layout("dialog Other rect=0,0,1,1\n"));
        CBinderWriter binder;
        binder.AddEntry(0, "frame.gim", Gim());
        WriteHostFile("menu/Staffroll.bnd", binder.Build());
    }
};

TEST_F(MenuManagerTest, SlotsRefuseOutsideTheRangeAndKeepTheFirstResource)
{
    // The files named here exist, so the 0 comes from the slot index and not from a failed read.
    EXPECT_EQ(g_menuManager->LoadDrbSlot(8, "host0:/menu/Staffroll.drb"), 0);
    EXPECT_EQ(g_menuManager->LoadDrbSlot(-1, "host0:/menu/Staffroll.drb"), 0);
    EXPECT_EQ(g_menuManager->LoadTextureSlot(8, "host0:/menu/Staffroll.bnd", -1, 0), 0);
    // The second load into slot 0 names a different file. An unchanged pointer therefore shows
    // that a filled slot keeps what it has.
    ASSERT_EQ(g_menuManager->LoadDrbSlot(0, "host0:/menu/Other.drb"), 1);
    CLayoutFileResource* first = g_menuManager->GetDrbSlot(0);
    EXPECT_EQ(g_menuManager->LoadDrbSlot(0, "host0:/menu/Staffroll.drb"), 0);
    EXPECT_EQ(g_menuManager->GetDrbSlot(0), first);
}

TEST_F(MenuManagerTest, OneFileInTwoSlotsIsOneResourceWithTwoReferences)
{
    ASSERT_EQ(g_menuManager->LoadDrbSlot(4, "host0:/menu/Staffroll.drb"), 1);
    ASSERT_EQ(g_menuManager->LoadDrbSlot(5, "host0:/menu/Staffroll.drb"), 1);
    EXPECT_EQ(g_menuManager->GetDrbSlot(4), g_menuManager->GetDrbSlot(5));
    // Each slot holds one reference to the shared resource: 2 with slots 4 and 5 filled, 1 once
    // slot 5 is unloaded.
    EXPECT_EQ(g_menuManager->GetDrbSlot(4)->GetRefCount(), 2);
    g_menuManager->UnloadDrbSlot(5);
    EXPECT_EQ(g_menuManager->GetDrbSlot(4)->GetRefCount(), 1);
}

TEST_F(MenuManagerTest, AnUnreadableFileLeavesTheSlotEmpty)
{
    EXPECT_EQ(g_menuManager->LoadDrbSlot(2, "host0:/menu/Nowhere.drb"), 0);
    EXPECT_EQ(g_menuManager->GetDrbSlot(2), nullptr);
    // The failed load must leave no entry under the file's name either, not just an empty slot.
    EXPECT_EQ(g_layoutFileManager->Find("Nowhere.drb"), nullptr);
}

TEST_F(MenuManagerTest, ASetNeedsItsPreloadedFile)
{
    // Staffroll.drb is on the host already, yet registering fails: the set is made from a loaded
    // resource and does not read the file itself.
    EXPECT_EQ(g_menuManager->RegisterSet("Staffroll", "Staffroll.drb", nullptr), 0);
    EXPECT_EQ(g_menuManager->GetSetCount(), 0u);
    ASSERT_EQ(g_menuManager->LoadDrbSlot(4, "host0:/menu/Staffroll.drb"), 1);
    EXPECT_EQ(g_menuManager->RegisterSet("Staffroll", "Staffroll.drb", nullptr), 1);
    // The set holds its own reference: the slot may go first.
    EXPECT_EQ(g_menuManager->GetDrbSlot(4)->GetRefCount(), 2);
    // The pointer is taken before the slot is unloaded. It stays valid afterwards through the
    // set's reference, and releasing the set then drops the count from 1 to 0 and removes the
    // file.
    CLayoutFileResource* file = g_menuManager->GetDrbSlot(4);
    g_menuManager->UnloadDrbSlot(4);
    EXPECT_EQ(file->GetRefCount(), 1);
    EXPECT_EQ(g_menuManager->ReleaseSet("Staffroll", true), 1);
    EXPECT_EQ(g_layoutFileManager->Find("Staffroll.drb"), nullptr);
}

TEST_F(MenuManagerTest, APartialBinderBindsWhatItFinds)
{
    ASSERT_EQ(g_menuManager->LoadDrbSlot(4, "host0:/menu/Staffroll.drb"), 1);
    ASSERT_EQ(g_menuManager->LoadTextureSlot(4, "host0:/menu/Staffroll.bnd", -1, 0), 1);
    ASSERT_EQ(g_menuManager->RegisterSet("Staffroll", "Staffroll.drb", "Staffroll.bnd"), 1);
    CLayout* set = g_menuManager->FindSet("Staffroll");
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->GetTexture(0), nullptr);
    EXPECT_EQ(set->GetTexture(1), nullptr);
    EXPECT_STREQ(set->GetBinderPath(), "Staffroll.bnd");  // bound: at least one texture was found
    // No binder of this name was loaded, so nothing can be bound and the call reports false.
    EXPECT_EQ(g_menuManager->BindSetTextures(set, "Nothing.bnd"), false);
}

TEST_F(MenuManagerTest, DialogNamesPickTheirWidgets)
{
    ASSERT_EQ(g_menuManager->LoadDrbSlot(4, "host0:/menu/Staffroll.drb"), 1);
    ASSERT_EQ(g_menuManager->RegisterSet("Staffroll", "Staffroll.drb", nullptr), 1);
    g_menuManager->SelectSet("Staffroll");
    for (const char* name : {"Dialog_1b", "Cursor_x", "Warehouse", "Main"})
        g_menuManager->OpenLayout(name, name, 0);
    EXPECT_NE(dynamic_cast<CMenuWoodFrame*>(g_menuManager->FindLayout("Dialog_1b")), nullptr);
    for (const char* name : {"Cursor_x", "Warehouse", "Main"}) {
        CLayoutDialog* dialog = g_menuManager->FindLayout(name);
        // A dynamic_cast of null gives null, so without this check a dialog that failed to open
        // would pass the wood frame test below.
        ASSERT_NE(dialog, nullptr) << name;
        EXPECT_EQ(dynamic_cast<CMenuWoodFrame*>(dialog), nullptr) << name;
        EXPECT_NE(dynamic_cast<CLayoutMenuDialog*>(dialog), nullptr) << name;
    }
}

TEST_F(MenuManagerTest, DestroyingTheManagerReleasesEverySlot)
{
    ASSERT_EQ(g_menuManager->LoadDrbSlot(4, "host0:/menu/Staffroll.drb"), 1);
    ASSERT_EQ(g_menuManager->LoadTextureSlot(4, "host0:/menu/Staffroll.bnd", -1, 0), 1);
    // The layout and texture list managers outlive the menu manager, so they can still be asked
    // whether its slots gave up their references.
    CUiSystem::DestroyMenuSystems();
    EXPECT_EQ(g_layoutFileManager->Find("Staffroll.drb"), nullptr);
    EXPECT_EQ(g_textureListManager->Find("Staffroll"), nullptr);
    CUiSystem::CreateMenuSystems();
}

}  // namespace
