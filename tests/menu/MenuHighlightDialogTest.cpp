/*
 * Checks how a menu dialog moves its highlight when the focus changes between plates, each an
 * embedded dialog with a bar named "forcus" and, except in one, a text named "txt". The fixture
 * opens a small layout from source text, and the tests then move the focus and read bar
 * visibility, text colour and sound count.
 */
#include "menu/MenuHighlightDialog.h"

#include "MenuTestSupport.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "sound/SePlayer.h"

namespace {

using menutest::MenuTest;

// Three buttons: two with a full plate dialog, one whose plate lacks "txt".
constexpr const char* kSource = R"(dialog Village_menu rect=0,0,480,272
  item p1
    shape Dialog rect=0,0,100,20 dialog=Plate
    control Button id=1 group=1 down=2
  item p2
    shape Dialog rect=0,20,100,40 dialog=Plate
    control Button id=2 group=1 up=1 down=3
  item p3
    shape Dialog rect=0,40,100,60 dialog=Bare
    control Button id=3 group=1 up=2
dialog Plate rect=0,0,100,20
  item forcus
    shape Null rect=0,0,100,20
    control Static
  item txt
    shape Text rect=0,0,100,20 source=text text="x"
    control Static
dialog Bare rect=0,0,100,20
  item forcus
    shape Null rect=0,0,100,20
    control Static
)";

class MenuHighlightDialogTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterLayout("H", "H.drb", 1, kSource);
        g_menuManager->SelectSet("H");
        g_menuManager->OpenLayout("Village_menu", "Village_menu", 0);
        // Null if the layout did not open or has another class, so each test asserts on it before
        // use.
        dialog = dynamic_cast<CMenuHighlightDialog*>(g_menuManager->FindLayout("Village_menu"));
    }
    void TearDown() override
    {
        g_menuManager->CloseLayout("Village_menu", 1, true);
        MenuTest::TearDown();
    }
    CLayoutControl* Part(const char* plate, const char* name) const
    {
        // Nothing is checked on the way, so the plate must exist and embed a dialog; asking for
        // "txt" in p3 would give no usable part.
        return dialog->FindItem(plate)->GetChildDialog()->FindItem(name);
    }
    uint32_t TextColor(const char* plate) const
    {
        uint32_t color = 0;
        Part(plate, "txt")->GetShape()->GetColor(&color);
        return color;
    }
    bool Lit(const char* plate) const
    {
        return Part(plate, "forcus")->IsVisible() && TextColor(plate) == kMenuTextColors[1];
    }
    bool Dark(const char* plate) const
    {
        // Not the negation of Lit: a plate with its bar hidden but its text still in the lit
        // colour fails both checks.
        return !Part(plate, "forcus")->IsVisible() && TextColor(plate) == kMenuTextColors[0];
    }
    CMenuHighlightDialog* dialog = nullptr;
};

TEST_F(MenuHighlightDialogTest, FocusMoveDarkensTheOldPlateSoundsOnceAndLightsTheNew)
{
    ASSERT_NE(dialog, nullptr);
    // The move below can only darken p1 if the focus starts there.
    ASSERT_EQ(dialog->GetFocus(), dialog->FindItem("p1"));
    // Opening darkened every plate but the focused one.
    EXPECT_TRUE(Dark("p2"));

    const int32_t sounds = GetSePlayCount();
    ASSERT_TRUE(dialog->SetFocus(dialog->FindItem("p2")));
    EXPECT_TRUE(Dark("p1"));
    EXPECT_TRUE(Lit("p2"));
    // One sound for the whole move, not one for the plate left and another for the plate entered.
    EXPECT_EQ(GetSePlayCount(), sounds + 1);
    EXPECT_EQ(GetLastSeId(), 6);

    // The focused plate again: nothing, no sound.
    ASSERT_TRUE(dialog->SetFocus(dialog->FindItem("p2")));
    EXPECT_TRUE(Lit("p2"));
    EXPECT_EQ(GetSePlayCount(), sounds + 1);
}

TEST_F(MenuHighlightDialogTest, APlateWithoutTextIsNeverHighlighted)
{
    ASSERT_NE(dialog, nullptr);
    CLayoutControl* bar = Part("p3", "forcus");
    // The bar is set by hand to the opposite of what highlighting would do: hidden before p3 gains
    // the focus, visible before p3 loses it. If either change touched the plate, the bar would
    // flip and the check after it would fail.
    bar->SetVisible(false);
    ASSERT_TRUE(dialog->SetFocus(dialog->FindItem("p3")));
    EXPECT_FALSE(bar->IsVisible());
    bar->SetVisible(true);
    ASSERT_TRUE(dialog->SetFocus(dialog->FindItem("p2")));
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_TRUE(dialog->OnCommand(0x8004, 2, 0));
    EXPECT_FALSE(dialog->OnCommand(0x8005, -1, 0));
}

}  // namespace
