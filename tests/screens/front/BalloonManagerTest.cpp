/*
 * Checks the balloons through their manager: opening, placing, resizing and closing them, against
 * small layouts written as text. The fixture registers those layouts, creates the manager and
 * hands it the fixture's own balloon screens. Tests then open balloons by button, step time with
 * Frame and look at the dialogs. Time advances in steps of 1/30 s, so the frame counts are chosen
 * to fall on one side or the other of the animation lengths.
 */
#include "screens/front/BalloonManager.h"

#include "ai/AiMemberSuggestions.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/MenuManager.h"
#include "menu/MenuTestSupport.h"

#include <cmath>
#include <string>

namespace {

// The item and dialog names are looked up by the code under test and by Item, so they must stay as
// spelled.
constexpr const char* kBalloonLayouts = R"(dialog Baloon_set rect=0,0,84,66
  item Baloon_L
    shape MonoRect rect=0,0,84,66 colour=#FF000000
    control Static
  item Icon_posi
    shape Sprite rect=26,17,58,49 uv=0,0,32,32 texture=0
    control Static
  item sikaku_button
    shape MonoRect rect=0,0,8,8 colour=#FFFFFFFF
    control Static
  item sankaku_button
    shape MonoRect rect=8,0,16,8 colour=#FFFFFFFF
    control Static
  item maru_button
    shape MonoRect rect=16,0,24,8 colour=#FFFFFFFF
    control Static
  item Baloon_Forcus
    shape MonoRect rect=0,0,84,66 colour=#FFFFFFFF
    control Static
  item Deco_1
    shape MonoRect rect=0,0,4,4 colour=#FFFFFFFF
    control Static
  item Deco_2
    shape MonoRect rect=80,0,84,4 colour=#FFFFFFFF
    control Static
  item Deco_3
    shape MonoRect rect=0,62,4,66 colour=#FFFFFFFF
    control Static
  item Deco_4
    shape MonoRect rect=80,62,84,66 colour=#FFFFFFFF
    control Static

dialog Baloon_S1 rect=0,0,30,30
  item bubble
    shape MonoRect rect=0,0,30,30 colour=#FF000000
    control Static

dialog Baloon_S2 rect=0,0,21,21
  item bubble
    shape MonoRect rect=0,0,21,21 colour=#FF000000
    control Static

dialog Baloon_S3 rect=0,0,12,12
  item bubble
    shape MonoRect rect=0,0,12,12 colour=#FF000000
    control Static
)";

class BalloonManagerTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A failed ASSERT inside the base SetUp only returns from that function, so it has to be
        // asked about here.
        if (HasFatalFailure())
            return;
        // The layout set is registered and selected before the manager is created and initialised.
        RegisterLayout("Quest", "Quest.drb", 2, Layouts());
        g_menuManager->SelectSet("Quest");
        CBalloonManager::Create();
        m_manager = CBalloonManager::Get();
        ASSERT_NE(m_manager, nullptr);
        m_manager->Init();
        for (int32_t i = 0; i < CBalloonManager::kCount; ++i)
            m_manager->Register(i, &m_balloons[i]);
    }
    // Virtual so that a derived fixture can swap the templates; SetUp calls it after construction,
    // when the override is in effect.
    virtual std::string Layouts() const { return kBalloonLayouts; }
    void TearDown() override
    {
        m_manager->CloseLayouts();
        // The manager was given pointers to m_balloons, so it goes before the fixture's members
        // are destroyed.
        CBalloonManager::Destroy();
        MenuTest::TearDown();
    }
    // All balloons advance first and are arranged once afterwards, so the arrangement works on
    // this frame's sizes.
    void Frame(int32_t frames = 1)
    {
        for (int32_t f = 0; f < frames; ++f) {
            for (CBalloonScreen& b : m_balloons)
                b.Update(1.0f / 30);
            m_manager->Arrange();
        }
    }
    // Finds a balloon by its button, which is unique among those in use. Tests keep the pointer,
    // because a freed balloon is no longer found here; null means that none is in use for the
    // button.
    CBalloonScreen* Of(int32_t button)
    {
        for (CBalloonScreen& b : m_balloons)
            if (b.IsInUse() && b.GetButton() == button)
                return &b;
        return nullptr;
    }
    static CLayoutControl* Item(CBalloonScreen* b, const char* name)
    {
        return b->GetDialog(CBalloonScreen::kMain)->FindItem(name);
    }

    CBalloonManager* m_manager = nullptr;
    CBalloonScreen m_balloons[CBalloonManager::kCount];
    const float m_at[3] = {0, 0, 0};
};

// Three balloons at most, one per button; the icon's cell, the button mark
// and the colour come from Open; a colour outside 0..2 is colour 0.
TEST_F(BalloonManagerTest, OpenSetsUpOneBalloonPerButton)
{
    EXPECT_EQ(GetAiBalloons(), m_manager) << "the AI opens its balloons here";
    const int32_t a = m_manager->Open(2, 9, m_at, 1, 0);
    ASSERT_NE(a, -1);
    // Refused although IsButtonShown is still false at this point, as checked below: a balloon
    // counts as taken from Open on, but as shown only after it has popped in.
    EXPECT_EQ(m_manager->Open(2, 9, m_at, 1, 0), -1) << "the button is shown";
    ASSERT_NE(m_manager->Open(0, 1, m_at, 7, 0), -1);
    ASSERT_NE(m_manager->Open(1, 1, m_at, 2, 0), -1);
    EXPECT_EQ(m_manager->Open(0, 1, m_at, 0, 0), -1) << "a fourth";
    EXPECT_EQ(m_manager->Open(3, 1, m_at, 0, 0), -1);

    CBalloonScreen* circle = Of(2);
    ASSERT_NE(circle, nullptr);
    int16_t texels[4];
    // Icon 9 uses the first 32-pixel cell of the second row. The right and bottom edges are
    // inclusive: 0 + 32 - 1 = 31 and 32 + 32 - 1 = 63.
    Item(circle, "Icon_posi")->GetShape()->GetTextureRect(texels);
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[1], 32);
    EXPECT_EQ(texels[2], 31);
    EXPECT_EQ(texels[3], 63);
    EXPECT_TRUE(Item(circle, "maru_button")->IsVisible());
    EXPECT_FALSE(Item(circle, "sikaku_button")->IsVisible());
    uint32_t colour = 0;
    Item(circle, "Baloon_L")->GetShape()->GetColor(&colour);
    EXPECT_EQ(colour, 0xffff8cffu);
    Item(Of(0), "Baloon_L")->GetShape()->GetColor(&colour);
    EXPECT_EQ(colour, 0xffffffffu);

    EXPECT_FALSE(m_manager->IsButtonShown(2));
    Frame(10);
    EXPECT_TRUE(m_manager->IsButtonShown(2)) << "popped in";
    EXPECT_TRUE(circle->GetDialog(CBalloonScreen::kSmall)->IsVisible());
    EXPECT_FALSE(Item(circle, "Baloon_Forcus")->IsVisible());
}

// Balloons of buttons 2 and 0 over one cat: button 0 ends on the left, both
// easing at most 10 pixels a frame until they touch; near the right edge
// the last stops with its right edge at 480.
TEST_F(BalloonManagerTest, BalloonsEaseApartInButtonOrderAndStayOnScreen)
{
    // Button 2 opens first, so ending up on the right cannot come from the order of opening.
    ASSERT_NE(m_manager->Open(2, 1, m_at, 0, 0), -1);
    ASSERT_NE(m_manager->Open(0, 1, m_at, 0, 0), -1);
    CBalloonScreen* circle = Of(2);
    CBalloonScreen* square = Of(0);
    const float cat[2] = {240, 150};
    circle->SetAnchor(cat);
    square->SetAnchor(cat);
    const float width = circle->GetWidth();
    ASSERT_GT(width, 0.0f);
    float lastCircle = circle->GetX(), lastSquare = square->GetX();
    for (int32_t f = 0; f < 60; ++f) {
        Frame();
        // The extra 1e-3 only absorbs float rounding.
        EXPECT_LE(std::fabs(circle->GetX() - lastCircle), 10.0f + 1e-3f) << f;
        EXPECT_LE(std::fabs(square->GetX() - lastSquare), 10.0f + 1e-3f) << f;
        lastCircle = circle->GetX();
        lastSquare = square->GetX();
    }
    EXPECT_LT(square->GetX(), circle->GetX());
    // GetX is the balloon's centre, so two balloons of equal width touch when their centres are
    // one width apart.
    EXPECT_NEAR(circle->GetX() - square->GetX(), width, 1e-3f) << "touching, not overlapping";

    const float edge[2] = {478, 150};
    circle->SetAnchor(edge);
    square->SetAnchor(edge);
    // The anchor is 2 pixels from the edge. The circle's centre must stop at 480 - width / 2 and
    // the square's one width further left, at 480 - 1.5 * width.
    Frame(60);
    EXPECT_NEAR(circle->GetX() + width / 2, 480.0f, 1e-3f);
    EXPECT_NEAR(square->GetX(), 480.0f - width * 1.5f, 1e-3f);
}

// Close with 1 flashes the focus decoration for 0.15 s, any other result
// drops and shrinks the balloon over 0.75 s; then each is free again.
TEST_F(BalloonManagerTest, ClosingFlashesOrDropsThenFrees)
{
    const int32_t taken = m_manager->Open(0, 1, m_at, 0, 0);
    const int32_t missed = m_manager->Open(1, 1, m_at, 0, 0);
    Frame(10);
    CBalloonScreen* flash = Of(0);
    CBalloonScreen* drop = Of(1);
    const float width = drop->GetWidth();
    const float y = drop->GetY();
    // -1 is what a refused Open returns, and Close has to accept it.
    m_manager->Close(-1, 0);
    m_manager->Close(taken, 1);
    m_manager->Close(missed, 0);
    // Two frames are 0.067 s, inside both the 0.15 s flash and the 0.75 s drop.
    Frame(2);
    EXPECT_TRUE(Item(flash, "Baloon_Forcus")->IsVisible());
    EXPECT_FALSE(drop->GetDialog(CBalloonScreen::kLarge)->IsVisible());
    EXPECT_LT(drop->GetWidth(), width);
    EXPECT_GT(drop->GetY(), y);
    EXPECT_FALSE(m_manager->AllFree());
    // 14 frames since closing, or 0.47 s: past the 0.4 s of the flashed balloon, short of the
    // dropped one's 0.75 s.
    Frame(12);
    EXPECT_FALSE(flash->IsInUse()) << "free after 0.4 s";
    EXPECT_TRUE(drop->IsInUse());
    EXPECT_FALSE(m_manager->AllFree());
    // 26 frames, or 0.87 s, which is past the drop as well.
    Frame(12);
    EXPECT_FALSE(drop->IsInUse());
    EXPECT_TRUE(m_manager->AllFree());
}

// A template of another size is the balloon's size at scale 1: the main
// dialog and the tails take min(size, 75) x 0.013 of their templates, and a
// dropped balloon shrinks to 0.4 of its template.
class SmallBalloonTest : public BalloonManagerTest
{
protected:
    std::string Layouts() const override
    {
        std::string source = kBalloonLayouts;
        // The search texts must match kBalloonLayouts exactly: if find fails, replace throws
        // std::out_of_range. Only the dialog rects change; the items inside keep their sizes.
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"Baloon_set rect=0,0,84,66", "Baloon_set rect=0,0,40,32"},
              {"Baloon_S1 rect=0,0,30,30", "Baloon_S1 rect=0,0,14,14"}})
            source.replace(source.find(from), from.size(), to);
        return source;
    }
    static void Size(const CLayoutDialog* dialog, float* w, float* h)
    {
        float r[4];
        dialog->GetRect(r);
        *w = r[2] - r[0];
        *h = r[3] - r[1];
    }
};

TEST_F(SmallBalloonTest, SizesFollowTheTemplate)
{
    const int32_t handle = m_manager->Open(0, 1, m_at, 0, 0);
    CBalloonScreen* balloon = Of(0);
    ASSERT_NE(balloon, nullptr);
    float w, h;
    // Size 100 is capped at 75, giving 75 * 0.013 = 0.975 and a main width of 40 * 0.975 = 39.
    // Sizes 50 and 25 give 0.65 and 0.325. No frame runs in between, so SetSize must take effect
    // at once.
    for (const auto& [size, scale] : {std::pair<int32_t, float>{100, 0.975f}, {50, 0.65f}, {25, 0.325f}}) {
        m_manager->SetSize(handle, size);
        Size(balloon->GetDialog(CBalloonScreen::kMain), &w, &h);
        EXPECT_NEAR(w, 40 * scale, 1e-3f) << size;
        EXPECT_NEAR(h, 32 * scale, 1e-3f) << size;
        Size(balloon->GetDialog(CBalloonScreen::kLarge), &w, &h);
        EXPECT_NEAR(w, 14 * scale, 1e-3f) << size;
        Size(balloon->GetDialog(CBalloonScreen::kMiddle), &w, &h);
        EXPECT_NEAR(w, 21 * scale, 1e-3f) << size << " (the middle tail's template is unchanged)";
    }
    m_manager->SetSize(handle, 100);
    Frame(10);
    m_manager->Close(handle, 0);
    // 18 frames are 0.6 s, so the balloon is still in use but already fully shrunk. The 0.4
    // applies to the template, not to the 0.975 it had before: 40 * 0.4 = 16 and 32 * 0.4 = 12.8.
    Frame(18);
    ASSERT_TRUE(balloon->IsInUse());
    Size(balloon->GetDialog(CBalloonScreen::kMain), &w, &h);
    EXPECT_NEAR(w, 16.0f, 1e-3f);
    EXPECT_NEAR(h, 12.8f, 1e-3f);
}

}  // namespace
