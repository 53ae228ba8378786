// The village HUD screens over the sample disc's layouts ("System" and
// "Village", written from data/disc/menu/Drb by the layout writer) and key
// guide messages: each finds every part it looks up and draws.
#include "field/TalkManager.h"
#include "fmg/FmgWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/VillageData.h"
#include "graphics/TextWriterBase.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "layout/RecordingDrawContext.h"
#include "menu/KeyGuideCodes.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "screens/front/BalloonWindow.h"
#include "screens/village/ActionKeyGuide.h"
#include "screens/village/TimeGauge.h"
#include "screens/village/VillageInfoWindow.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 30;

std::string DiscPath(const std::string& name) { return std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/" + name; }

// As the stream's state is not checked, a missing file comes back as an empty string.
std::string ReadSource(const std::string& name)
{
    std::ifstream in(DiscPath(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test source is UTF-8 while the layout and message texts are compared as Shift-JIS bytes, so
// expected strings pass through here. A failed conversion is reported with the converter's own
// message, and the test goes on.
std::string Sjis(const char* utf8)
{
    std::string sjis;
    std::string error;
    EXPECT_TRUE(fmg::Utf8ToSjis(utf8, &sjis, &error)) << error;
    return sjis;
}

// Keeps the strings text shapes hand it.
class CTextRecorder : public CTextWriterBase
{
public:
    // The recorder answers 1 to Begin and End and ignores styling; the tests look only at which
    // strings arrive.
    int32_t Begin(int32_t, float, float, float) override { return 1; }
    int32_t End() override { return 1; }
    // Stores a copy of the string, so the record stays valid when the shape's text changes later.
    // The text must not be null, as a std::string is built from it.
    void Draw(const float (&)[4], const char* text, float) override { drawn.push_back(text); }
    void SetColor(uint32_t) override {}
    void SetAlignment(int32_t) override {}
    void SetBlendMode(int32_t) override {}
    // Leaves the size array as the caller filled it, so no text gets a width from this writer.
    void Measure(float (&)[2], const char*) override {}
    void SetLineSpacing(int32_t) override {}
    void SetClipRect(const float (&)[4]) override {}
    void ClearClipRect() override {}
    void SetTextParam(int32_t) override {}
    void SetCharSpacing(int32_t) override {}
    void SetShadow(bool) override {}
    void SetShadowColor(uint32_t) override {}
    void SetShadowShape(int32_t, int32_t, int32_t) override {}

    // Matches a whole drawn string, not a part of one: a guide line holding several labels is
    // found only by its full text.
    bool Drew(const std::string& text) const { return std::find(drawn.begin(), drawn.end(), text) != drawn.end(); }

    // Kept in drawing order, which the key guide test compares exactly.
    std::vector<std::string> drawn;
};

struct Rect
{
    float l, t, r, b;
};

// A missing part gives an all-zero rectangle. Tests that compare two parts therefore check first
// that the parts exist, or two missing ones would seem to touch.
Rect RectOf(const CLayoutControl* item)
{
    float rect[4] = {};
    if (item != nullptr)
        item->GetRect(rect);
    return {rect[0], rect[1], rect[2], rect[3]};
}

const char* TextOf(const CLayoutControl* item)
{
    const CLayoutShape* shape = item != nullptr ? item->GetShape() : nullptr;
    const char* text = shape != nullptr ? shape->GetDisplayText() : nullptr;
    return text != nullptr ? text : "";
}

class HudLayoutTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so its failure has
        // to be checked before the layouts are registered.
        if (HasFatalFailure())
            return;
        RegisterLayout("System", "System.drb", 0, ReadSource("menu/Drb/System.drb.txt"));
        RegisterLayout("Village", "Village.drb", 1, ReadSource("menu/Drb/Village.drb.txt"));
        // Slots 3 and 0 receive the disc's real message texts, so the expected strings in the
        // tests are the ones in the disc's sources.
        LoadDiscMessages(3, "KeyGuide");
        LoadDiscMessages(0, "MenuTitle");
    }
    void TearDown() override
    {
        // Tasks go first, while the talk manager and the base fixture's services still exist.
        for (CSequence* task : m_tasks) {
            task->OnRemove();
            DeleteInHeap(task);
        }
        // Only the tests that need talks create the manager, so it may be null here.
        if (g_talkManager != nullptr)
            CTalkManager::Destroy();
        menutest::MenuTest::TearDown();
    }

    // Builds a message file from the disc's text source, writes it to the host directory and loads
    // it through the message bank under its host0 path. It returns void because ASSERT_TRUE needs
    // that; a failure ends this function but not its caller.
    void LoadDiscMessages(int32_t slot, const char* name)
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(fmg::BuildFromSourceFile(DiscPath(std::string("msg/") + name + ".txt"), false, &image, &error))
            << error;
        WriteHostFile(std::string(name) + ".fmg", image);
        ASSERT_TRUE(GetMessageBank()->Load(GetHeap(kHeapGameResource), slot,
                                           ("host0:/" + std::string(name) + ".fmg").c_str(), false, false));
    }

    template <typename T, typename... Args>
    T* Add(Args... args)
    {
        // The test stands in for whatever would normally run the task: OnAdd is called here,
        // Update by the test, OnRemove and deletion by TearDown. The fixture owns the returned
        // pointer, so a test must not delete it.
        T* task = NewInHeap<T>(kHeapGameResource, args...);
        task->OnAdd();
        m_tasks.push_back(task);
        return task;
    }

    // Draws every open layout into a recording context.
    void Draw()
    {
        // Resetting the context drops the last frame's primitives but also its writer, so the
        // writer is attached again afterwards. Each call thus records one frame alone, and an
        // empty list means that nothing was drawn this time.
        m_context = {};
        m_writer.drawn.clear();
        m_context.writer = &m_writer;
        g_menuManager->DrawLayouts(&m_context);
    }
    // The screen rectangles of the sprites drawn.
    std::vector<Rect> Sprites() const
    {
        // Moves two opposite corners through the primitive's transform. That describes the whole
        // sprite as long as it is only moved or scaled; a rotated one would need all four corners.
        std::vector<Rect> rects;
        for (const auto& p : m_context.primitives) {
            if (p.op != "Sprite")
                continue;
            float x0 = p.rect[0], y0 = p.rect[1], x1 = p.rect[2], y1 = p.rect[3];
            layouttest::CRecordingDrawContext::Apply(p, x0, y0);
            layouttest::CRecordingDrawContext::Apply(p, x1, y1);
            rects.push_back({x0, y0, x1, y1});
        }
        return rects;
    }
    // One line a primitive: kind, screen rectangle, texels and colour.
    std::string PrimitiveList() const
    {
        // Writes the primitives in drawing order, so comparing the text also checks what lies on
        // top of what. %g prints whole coordinates without decimals, which keeps the expected text
        // short.
        std::string out;
        char line[128];
        for (const auto& p : m_context.primitives) {
            float x0 = p.rect[0], y0 = p.rect[1], x1 = p.rect[2], y1 = p.rect[3];
            layouttest::CRecordingDrawContext::Apply(p, x0, y0);
            layouttest::CRecordingDrawContext::Apply(p, x1, y1);
            std::snprintf(line, sizeof(line), "%s %g,%g,%g,%g", p.op.c_str(), double{x0}, double{y0}, double{x1},
                          double{y1});
            out += line;
            if (p.op == "Sprite") {
                std::snprintf(line, sizeof(line), " uv %d,%d,%d,%d", p.texels[0], p.texels[1], p.texels[2],
                              p.texels[3]);
                out += line;
            }
            // Only the first corner's colour is listed, so a gradient would show as its first
            // colour.
            std::snprintf(line, sizeof(line), " #%08X\n", p.colors[0]);
            out += line;
        }
        return out;
    }
    // Compares floats exactly, which works because the expected edges are whole pixels or come
    // from the same layout rectangles.
    bool DrewSpriteAt(float l, float t, float r, float b) const
    {
        for (const Rect& s : Sprites()) {
            if (s.l == l && s.t == t && s.r == r && s.b == b)
                return true;
        }
        return false;
    }

    // Owned by the fixture and released in the order they were added.
    std::vector<CSequence*> m_tasks;
    layouttest::CRecordingDrawContext m_context;
    // The context keeps a pointer to this member after Draw, so the recorder has to live as long
    // as the fixture.
    CTextRecorder m_writer;
};

TEST_F(HudLayoutTest, TheKeyGuideFindsItsPartsAndSizesItsFrameToTheText)
{
    CActionKeyGuide* guide = Add<CActionKeyGuide>();
    // The layout opens in the first update, so its parts can be looked up only after it.
    guide->Update(kDt);
    ASSERT_NE(g_menuManager->FindLayout(CActionKeyGuide::kLayoutName), nullptr);
    CLayoutDialog* frame = LayoutFindSubDialog(CActionKeyGuide::kLayoutName, "Action_Key_Guide");
    CLayoutDialog* key = LayoutFindSubDialog(CActionKeyGuide::kLayoutName, "Key_name");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(key, nullptr);
    for (const char* name : {"txt", "window_L", "window_R", "window_C"})
        EXPECT_NE(DialogFindItem(frame, name), nullptr) << name;
    for (const char* name : {"name", "piece1", "piece2", "piece3", "piece4", "piece5", "piece8"})
        EXPECT_NE(DialogFindItem(key, name), nullptr) << name;
    // With no code set for any button the guide stays hidden, although its layout is open.
    guide->Update(kDt);
    EXPECT_FALSE(guide->IsShown()) << "no code set";

    // length is the text's size in Shift-JIS bytes: "話す" is two characters of two bytes, so 4. The
    // third case adds 8 + 1 + 10 + 1 + 4 for its three labels and two spaces, which makes 24.
    struct Case
    {
        int32_t circle, square, triangle;
        const char* text;
        int32_t length;
    };
    // The labels appear in the order square, triangle, circle, whichever setter is called first.
    // The circle's label carries no sign, since the key plate shows it. Code 12345 has no message
    // and gets the fallback text.
    const Case cases[] = {
        {0, 0, 1, "△メニュー", 10},
        {1, 0, 0, "話す", 4},
        {1, 1, 1, "□植える △メニュー 話す", 24},
        {12345, 0, 0, "移動先メッセージがありません", 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the codes of the case before.
        ActionKeyGuideReset();
        ActionKeyGuideSet59(c.circle);
        ActionKeyGuideSet60(c.square);
        ActionKeyGuideSet61(c.triangle);
        guide->Update(kDt);
        EXPECT_TRUE(guide->IsShown());
        EXPECT_EQ(TextOf(DialogFindItem(frame, "txt")), Sjis(c.text));
        EXPECT_EQ(TextOf(DialogFindItem(key, "name")), Sjis("○"));
        // Without a font the key name measures 0: the frame's minimum is 12.
        const Rect middle = RectOf(DialogFindItem(frame, "window_C"));
        EXPECT_FLOAT_EQ(middle.r - middle.l, static_cast<float>(CActionKeyGuide::FrameWidth(c.length, 12)));
        EXPECT_FLOAT_EQ((middle.l + middle.r) * 0.5f, 340.0f) << "widened about its centre";
        // The caps must follow the middle's edges when it widens; otherwise gaps or overlaps would
        // show in the frame.
        EXPECT_FLOAT_EQ(RectOf(DialogFindItem(frame, "window_L")).r, middle.l);
        EXPECT_FLOAT_EQ(RectOf(DialogFindItem(frame, "window_R")).l, middle.r);
        // With a key name of width 0 the plate's left and right pieces meet in the middle.
        EXPECT_FLOAT_EQ(RectOf(DialogFindItem(key, "piece1")).r, RectOf(DialogFindItem(key, "piece8")).l);
        EXPECT_FLOAT_EQ(RectOf(DialogFindItem(key, "piece5")).l, RectOf(DialogFindItem(key, "piece3")).r);
        Draw();
        EXPECT_TRUE(m_writer.Drew(Sjis(c.text)));
        EXPECT_TRUE(m_writer.Drew(Sjis("○")));
        // The frame's three sprites, on the guide's line (y 238 to 262).
        EXPECT_TRUE(DrewSpriteAt(middle.l, 238, middle.r, 262));
        EXPECT_TRUE(DrewSpriteAt(middle.l - 12, 238, middle.l, 262));
        EXPECT_TRUE(DrewSpriteAt(middle.r, 238, middle.r + 12, 262));
    }

    // The guide of message 9920 alone, as the layer is asked to draw it: the
    // frame's caps and middle, then the key plate's six pieces (its middle
    // pieces 0 wide without a font to measure the key's name).
    ActionKeyGuideReset();
    ActionKeyGuideSet61(1);
    guide->Update(kDt);
    Draw();
    // The middle sprite stretches 8 texels over 128 pixels while the caps keep their 12 texels at
    // 12 pixels, so the ends look the same at any text length. 276 to 404 is centred on 340.
    EXPECT_EQ(PrimitiveList(), "Sprite 264,238,276,262 uv 0,0,12,24 #FFFFFFFF\n"
                               "Sprite 276,238,404,262 uv 12,0,20,24 #FFFFFFFF\n"
                               "Sprite 404,238,416,262 uv 20,0,32,24 #FFFFFFFF\n"
                               "Fill 334,220,340,230 #FFC8E6F0\n"
                               "Fill 340,220,340,230 #FFC8E6F0\n"
                               "Fill 340,220,346,230 #FFC8E6F0\n"
                               "Fill 334,230,340,240 #FFC8E6F0\n"
                               "Fill 340,230,340,240 #FFC8E6F0\n"
                               "Fill 340,230,346,240 #FFC8E6F0\n");
    EXPECT_EQ(m_writer.drawn, (std::vector<std::string>{Sjis("△メニュー"), Sjis("○")}));

    // A village menu holding the pad hides the guide.
    UiFlagSet(kKeyGuideFlag, 0);
    guide->Update(kDt);
    EXPECT_FALSE(guide->IsShown());
    Draw();
    EXPECT_TRUE(m_writer.drawn.empty());
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(HudLayoutTest, TheTimeGaugeFindsItsDialAndPlacesItsPanel)
{
    CTimeGauge* gauge = Add<CTimeGauge>();
    // Both layouts are looked up after this first update, which opens them.
    gauge->Update(kDt);
    CLayoutDialog* dial = g_menuManager->FindLayout(CTimeGauge::kDialLayout);
    ASSERT_NE(dial, nullptr);
    // The icon is checked twice under one name: as an item that can be hidden, and as the dialog
    // inside it that blinks.
    EXPECT_NE(DialogFindItem(dial, "stop_time_Icon"), nullptr);
    EXPECT_NE(DialogFindSubDialog(dial, "stop_time_Icon"), nullptr) << "the icon's blinking dialog";
    CLayoutDialog* face = DialogFindSubDialog(dial, "time_gage_2");
    ASSERT_NE(face, nullptr);
    EXPECT_NE(DialogFindItem(face, "time_gage_gray"), nullptr);
    const CLayoutControl* hand = DialogFindItem(face, "time_gage_hari");
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->GetShape(), nullptr);
    EXPECT_EQ(hand->GetShape()->GetChildCount(), 1) << "the hand turns as an embedded dialog";
    // The panel sits where "Village_FE2" has its "FE_2", which is closed again.
    CLayoutDialog* panel = g_menuManager->FindLayout("FE_2");
    ASSERT_NE(panel, nullptr);
    float rect[4];
    panel->GetRect(rect);
    EXPECT_FLOAT_EQ(rect[0], 320.0f);
    EXPECT_FLOAT_EQ(rect[1], 76.0f);
    EXPECT_EQ(g_menuManager->FindLayout(CTimeGauge::kPlacementLayout), nullptr);
    for (const char* name : {"day_num", "day", "plate", "num_0", "num_1", "num_2", "num_3"})
        EXPECT_NE(DialogFindItem(panel, name), nullptr) << name;
    EXPECT_FALSE(gauge->IsPanelShown());
    Draw();
    EXPECT_TRUE(Sprites().empty()) << "dial and panel hidden until the HUD is on";

    // HUD on, the dial forced on (flag 19, no shared play), the panel asked for.
    UiFlagSet(18, 1);
    UiFlagSet(19, 1);
    UiValueSet(18, 1);
    gauge->Update(kDt);
    EXPECT_TRUE(gauge->IsDialShown());
    EXPECT_TRUE(gauge->IsPanelShown());
    // Holds only because this test creates its game data further down; creating it earlier would
    // change what the panel reads.
    EXPECT_STREQ(TextOf(DialogFindItem(panel, "num_1")), "0") << "no game data: no money";
    Draw();
    EXPECT_TRUE(DrewSpriteAt(408, 6, 472, 70)) << "the dial's face";
    EXPECT_TRUE(m_writer.Drew(Sjis("日目")));
    EXPECT_TRUE(m_writer.Drew(Sjis("お金")));

    // Value 18 back to 0 hides the panel; the dial stays.
    UiValueSet(18, 0);
    gauge->Update(kDt);
    EXPECT_FALSE(gauge->IsPanelShown());
    Draw();
    EXPECT_TRUE(DrewSpriteAt(408, 6, 472, 70));
    EXPECT_FALSE(m_writer.Drew(Sjis("お金")));

    // While an event holds the village's time still, dial and stop icon hide.
    GameDataTestParams params;
    // The parameters come before the game data, whose BootInit runs on them, and are destroyed
    // after it.
    params.Create();
    ASSERT_NE(CreateGameData(), nullptr);
    ASSERT_TRUE(GetGameData()->BootInit());
    // Flag 19 is still set, so this shows that a time stop outweighs forcing the dial on.
    GetGameData()->GetCurrentVillage()->SetTimeStop(true);
    gauge->Update(kDt);
    EXPECT_FALSE(gauge->IsDialShown());
    EXPECT_FALSE(DialogFindItem(dial, "stop_time_Icon")->IsVisible());
    Draw();
    EXPECT_FALSE(DrewSpriteAt(408, 6, 472, 70));
    GetGameData()->GetCurrentVillage()->SetTimeStop(false);
    gauge->Update(kDt);
    EXPECT_TRUE(gauge->IsDialShown());
    // The fixture doesn't release game data, so the test does. The gauge is removed later, in
    // TearDown, when the data is already gone.
    GetGameData()->Shutdown();
    DestroyGameData();
    params.Destroy();
}

TEST_F(HudLayoutTest, TheTalkBalloonFindsItsPiecesAndLaysOutOneLine)
{
    // The manager exists before the balloon's first update and is destroyed by TearDown after the
    // balloon.
    CTalkManager::Create();
    ASSERT_NE(g_talkManager, nullptr);
    CBalloonWindow* balloon = Add<CBalloonWindow>(9, 10, "Talk01");
    // One update with the flag down, so that opening is seen as the answer to the flag and not to
    // the task's creation.
    balloon->Update(kDt);
    UiFlagSet(9, 1);
    balloon->Update(kDt);
    ASSERT_TRUE(balloon->IsOpen());
    CLayoutDialog* d = g_menuManager->FindLayout("Talk01");
    ASSERT_NE(d, nullptr);
    const char* names[] = {"window_TL",   "window_TR",   "window_BL",    "window_BR",  "window_center",
                           "window_tail", "window_LC1",  "window_LC2",   "window_LC3", "window_LC4",
                           "window_RC1",  "window_RC2",  "window_RC3",   "window_RC4", "txt",
                           "nameplate_L", "nameplate_R", "nameplate_R1", "name_txt1",  "name_txt2",
                           "name_txt3",   "name_txt1s",  "name_txt2s",   "name_txt3s", "lumitara_icon"};
    for (const char* name : names)
        EXPECT_NE(d->FindItem(name), nullptr) << name;
    // The top and bottom edges are four items each under one name. FindItem returns a single item,
    // so these are counted by walking the whole dialog.
    int32_t top = 0, bottom = 0;
    for (int32_t i = 0; i < d->GetItemCount(); ++i) {
        const std::string name = d->GetItem(i)->GetName();
        top += name == "window_TC" ? 1 : 0;
        bottom += name == "window_BC" ? 1 : 0;
    }
    EXPECT_EQ(top, 4);
    EXPECT_EQ(bottom, 4);

    // No talk: an empty text is one line, so no side row shows, the bottom
    // corners move up to the first row and the bottom edge onto the middle's
    // top; the tail follows with its gap (4 pixels over the edge).
    EXPECT_EQ(balloon->GetEdgeRows(), 0);
    const Rect first = RectOf(d->FindItem("window_LC1"));
    EXPECT_FLOAT_EQ(RectOf(d->FindItem("window_BL")).t, first.t);
    EXPECT_FLOAT_EQ(RectOf(d->FindItem("window_BR")).t, first.t);
    const Rect edge = RectOf(d->FindItem("window_BC"));
    EXPECT_FLOAT_EQ(edge.t, RectOf(d->FindItem("window_center")).t);
    // The tail starts 4 pixels above the edge's bottom, so it overlaps the edge and no seam shows
    // between them.
    EXPECT_FLOAT_EQ(RectOf(d->FindItem("window_tail")).t, edge.b - 4);
    // Nobody on the screen: column 0, the tail mirrored.
    EXPECT_EQ(balloon->GetGrid().GetColumn(), 0);
    EXPECT_TRUE(balloon->IsTailMirrored());
    Draw();
    // The corner ends at y 44, exactly where the first side row would begin, so the next check
    // looks directly below it.
    EXPECT_TRUE(DrewSpriteAt(8, 20, 16, 44)) << "the top-left corner";
    EXPECT_FALSE(DrewSpriteAt(8, 44, 16, 78)) << "the first side row is hidden";

    // The balloon closes and drops its layout within one update, unlike the information window
    // below.
    UiFlagSet(9, 0);
    balloon->Update(kDt);
    EXPECT_FALSE(balloon->IsOpen());
    EXPECT_EQ(g_menuManager->FindLayout("Talk01"), nullptr);
}

TEST_F(HudLayoutTest, TheInformationWindowOpensWhileTheTalkAsksAndClosesAFrameLater)
{
    CTalkManager::Create();
    ASSERT_NE(g_talkManager, nullptr);
    CVillageInfoWindow* window = Add<CVillageInfoWindow>();
    window->Update(kDt);
    // The flag stands in for a talk asking for the window; no talk is running here.
    UiFlagSet(14, 1);
    window->Update(kDt);
    EXPECT_TRUE(window->IsShowing());
    ASSERT_NE(g_menuManager->FindLayout(CInfoWindow::kLayoutName), nullptr);
    // A further update with the flag still up comes before the drawing.
    window->Update(kDt);
    Draw();
    EXPECT_FALSE(m_context.primitives.empty()) << "the window's frame draws";
    UiFlagSet(14, 0);
    window->Update(kDt);
    // Showing and being open end at different times: the window reports itself hidden at once, but
    // its layout goes only in the next update. Code that looks for the layout in between still
    // finds it.
    EXPECT_FALSE(window->IsShowing());
    EXPECT_NE(g_menuManager->FindLayout(CInfoWindow::kLayoutName), nullptr) << "kept for one frame";
    window->Update(kDt);
    EXPECT_EQ(g_menuManager->FindLayout(CInfoWindow::kLayoutName), nullptr);
}

}  // namespace
