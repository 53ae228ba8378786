/*
 * Checks how text shapes store their strings and what they pass to a text writer when drawn. The
 * fixture switches the manager to the engine's own dialogs and controls, opens dialog D from a
 * shared source and reaches each shape through its item. For drawing, a shape asks the counting
 * context for a writer and gets the fixture's recording one, whose fields the tests then read. The
 * message test runs a second manager on the same heap and has to clean it up itself.
 */
#include "layout/LayoutTextShape.h"

#include "LayoutTestSupport.h"
#include "RecordingDrawContext.h"
#include "graphics/TextWriterBase.h"

namespace {

using namespace layouttest;

// A writer that logs what a text shape hands it.
class CRecordingWriter : public CTextWriterBase
{
public:
    int32_t Begin(int32_t, float, float, float) override { return 1; }
    int32_t End() override { return 1; }
    void Draw(const float (&rect)[4], const char* text, float) override
    {
        drawn.push_back(text);
        for (int32_t i = 0; i < 4; ++i)
            drawRect[i] = rect[i];
    }
    void SetColor(uint32_t c) override { color = c; }
    void SetAlignment(int32_t code) override { alignment = code; }
    void SetBlendMode(int32_t mode) override { blend = mode; }
    void Measure(float (&)[2], const char*) override {}
    void SetLineSpacing(int32_t n) override { lineSpacing = n; }
    void SetClipRect(const float (&rect)[4]) override
    {
        for (int32_t i = 0; i < 4; ++i)
            clip[i] = rect[i];
        ++clips;
    }
    void ClearClipRect() override { --clips; }
    void SetTextParam(int32_t) override {}
    void SetCharSpacing(int32_t n) override { spacing = n; }
    void SetShadow(bool on) override { shadow = on; }
    void SetShadowColor(uint32_t c) override { shadowColor = c; }
    void SetShadowShape(int32_t, int32_t, int32_t) override {}

    std::vector<std::string> drawn;
    float drawRect[4] = {};
    float clip[4] = {};
    // Goes up on SetClipRect and down on ClearClipRect, so 0 after a draw means that the calls
    // were paired.
    int32_t clips = 0;
    uint32_t color = 0;
    // Starting at -1 tells a value that the shape set to 0 from one it never set.
    int32_t alignment = -1, blend = -1, lineSpacing = -1, spacing = 0;
    bool shadow = false;
    uint32_t shadowColor = 0;
};

// Logs the style of each BeginText, so an empty log proves that a shape never asked for a writer.
class CCountingContext : public CRecordingDrawContext
{
public:
    CTextWriterBase* BeginText(int32_t style, float a, float b, float c) override
    {
        styles.push_back(style);
        return CRecordingDrawContext::BeginText(style, a, b, c);
    }
    std::vector<int32_t> styles;
};

class CMessageManager : public CTestManager
{
public:
    using CTestManager::CTestManager;
    // Builds a text from the two numbers, so 4 and 1002 give "4:1002". The pointer leads into the
    // message member and its text changes with the next call, so a caller that wants to keep it
    // must copy it.
    const char* GetMessageText(int32_t file, int32_t id) override
    {
        message = std::to_string(file) + ":" + std::to_string(id);
        return message.c_str();
    }
    std::string message;
};

class LayoutTextShapeTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Must be set before Open registers a set, because NewLayout reads it when the set object
        // is made. The casts to the engine's shape classes in these tests depend on it.
        manager->plainSets = true;
        layer.writer = &writer;
    }
    // Returns what FindLayout finds, which may be null if the source did not build, so callers
    // assert on it first.
    CLayoutDialog* Open(const std::string& source)
    {
        Register("Set", source);
        manager->OpenLayout("D", "D", 0);
        return manager->FindLayout("D");
    }
    // Gives null both for a missing item and for an item without a shape. The cast is unchecked,
    // so the item must hold a text shape.
    static CLayoutTextShape* Text(CLayoutDialog* d, const char* item)
    {
        CLayoutControl* c = d->FindItem(item);
        return c != nullptr ? static_cast<CLayoutTextShape*>(c->GetShape()) : nullptr;
    }

    CRecordingWriter writer;
    CCountingContext layer;
};

constexpr const char* kTexts = R"(dialog D
  item fixed
    shape Text rect=0,0,100,20 source=text text="Hello" font=1 align=centre blend=0
    control Static
  item empty
    shape Text source=text text=""
    control Static
  item buffer
    shape Text source=buffer capacity=20
    control Static
  item small
    shape Text source=buffer capacity=0
    control Static
  item big
    shape Text source=buffer capacity=1024
    control Static
  item huge
    shape Text source=buffer capacity=1025
    control Static
  item scroll
    shape ScrollText rect=0,0,100,20 source=text text="Scrolled" scroll=4,2,4,2,7,8 style=3,5 shadow=1,2,#40000000,1,1
    control Static
  item message
    shape Text source=message message=4,1002
    control Static
)";

TEST_F(LayoutTextShapeTest, BuffersRoundUpTheirCapacityAndCutLongTexts)
{
    CLayoutDialog* d = Open(kTexts);
    ASSERT_NE(d, nullptr);
    auto* buffer = static_cast<CLayoutBufferTextShape*>(Text(d, "buffer"));
    ASSERT_NE(buffer, nullptr);
    // The requested 20 is rounded up to 32, which leaves room for 31 characters and the
    // terminator. The 40 characters set next are therefore cut to 31, and SetText still reports
    // success.
    EXPECT_EQ(buffer->GetCapacity(), 32);
    EXPECT_TRUE(d->FindItem("buffer")->SetText(std::string(40, 'x').c_str()));
    EXPECT_EQ(std::string(buffer->GetText()), std::string(31, 'x'));
    // A capacity of 0 still gives 16, and 1024 is kept as it is. One more, 1025, is refused, and
    // Text finds no shape for that item.
    EXPECT_EQ(static_cast<CLayoutBufferTextShape*>(Text(d, "small"))->GetCapacity(), 16);
    EXPECT_EQ(static_cast<CLayoutBufferTextShape*>(Text(d, "big"))->GetCapacity(), 1024);
    EXPECT_EQ(Text(d, "huge"), nullptr);
    // Fixed strings and messages refuse SetText.
    EXPECT_FALSE(d->FindItem("fixed")->SetText("no"));
    EXPECT_STREQ(Text(d, "fixed")->GetText(), "Hello");
    EXPECT_EQ(Text(d, "fixed")->GetScrollParamA(), 0);
    // The last two numbers of scroll=4,2,4,2,7,8 come back as the scroll parameters, and the first
    // number of style=3,5 as the character spacing.
    EXPECT_EQ(Text(d, "scroll")->GetScrollParamA(), 7);
    EXPECT_EQ(Text(d, "scroll")->GetScrollParamB(), 8);
    EXPECT_EQ(Text(d, "scroll")->GetCharSpacing(), 3);
}

// The dialog's formatting setter: printf-style into 256 bytes, then the
// item's own SetText (which cuts to its buffer); a missing item is refused.
TEST_F(LayoutTextShapeTest, SetTextFFormatsIntoTheNamedItem)
{
    CLayoutDialog* d = Open(kTexts);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->SetTextF("big", "%d/%02d %s", 3, 7, "left"));
    EXPECT_STREQ(Text(d, "big")->GetText(), "3/07 left");
    // "big" has room for 1024 bytes, so the cut from 300 to 255 characters comes from the
    // formatting step and not from the shape's buffer.
    EXPECT_TRUE(d->SetTextF("big", "%s", std::string(300, 'y').c_str()));
    EXPECT_EQ(std::string(Text(d, "big")->GetText()), std::string(255, 'y'));
    EXPECT_TRUE(d->SetTextF("buffer", "%d", 123456789));
    EXPECT_STREQ(Text(d, "buffer")->GetText(), "123456789");
    EXPECT_FALSE(d->SetTextF("absent", "%d", 1));
}

TEST_F(LayoutTextShapeTest, DrawingHandsTheWriterRectangleColourAndClip)
{
    CLayoutDialog* d = Open(kTexts);
    ASSERT_NE(d, nullptr);
    // Scales x and y by 2 and moves by (10, 5). The scale is there to show that text ignores it:
    // 0,0,100,20 arrives as 10,5,110,25 and not as 10,5,210,45.
    const float moved[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 10, 5, 0, 1};
    layer.SetMatrix(moved);
    Text(d, "empty")->Draw(d->FindItem("empty"), &layer);
    EXPECT_TRUE(layer.styles.empty());  // no BeginText for an empty text

    Text(d, "fixed")->Draw(d->FindItem("fixed"), &layer);
    ASSERT_EQ(writer.drawn.size(), 1u);
    EXPECT_EQ(layer.styles, std::vector<int32_t>{1});  // font 1 is style 1
    EXPECT_EQ(writer.alignment, 10);
    EXPECT_EQ(writer.blend, 1);  // blend 0 draws as 1
    EXPECT_EQ(writer.lineSpacing, 0);
    // Moved by the translation only: no scale.
    EXPECT_EQ(std::vector<float>(writer.drawRect, writer.drawRect + 4), (std::vector<float>{10, 5, 110, 25}));

    Text(d, "scroll")->Draw(d->FindItem("scroll"), &layer);
    EXPECT_EQ(std::vector<float>(writer.clip, writer.clip + 4), (std::vector<float>{10, 5, 110, 25}));
    // The clip is the whole moved rectangle, while the text is inset by the first four scroll
    // numbers: 10 + 4, 5 + 2, 110 - 4 and 25 - 2.
    EXPECT_EQ(std::vector<float>(writer.drawRect, writer.drawRect + 4), (std::vector<float>{14, 7, 106, 23}));
    EXPECT_EQ(writer.clips, 0);  // cleared again
    EXPECT_EQ(writer.spacing, 3);
    EXPECT_EQ(writer.lineSpacing, 5);
    EXPECT_TRUE(writer.shadow);
    EXPECT_EQ(writer.shadowColor, 0x40000000u);  // the stored word, not byte-reversed
}

TEST_F(LayoutTextShapeTest, MessagesAreCopiedAndFontsWithoutRegistryMeasureNothing)
{
    // A separate manager is needed for its GetMessageText. The fixture's TearDown knows only its
    // own manager, so this one is closed, released and deleted at the end of the test; otherwise
    // the heap comparison would fail.
    auto* messages = NewInHeap<CMessageManager>(heap, heap);
    messages->Init(nullptr);
    messages->plainSets = true;
    messages->files["M.drb"] = Image(kTexts);
    ASSERT_EQ(messages->RegisterSet("M", "M.drb", nullptr), 1);
    messages->OpenLayout("D", "D", 0);
    CLayoutDialog* d = messages->FindLayout("D");
    ASSERT_NE(d, nullptr);
    CLayoutTextShape* message = Text(d, "message");
    messages->message = "changed";  // the shape holds its own copy
    EXPECT_STREQ(message->GetText(), "4:1002");
    // The member now reads "changed", so getting "4:1002" again shows that the reload still has
    // both message numbers.
    EXPECT_TRUE(message->ReloadText(messages));
    EXPECT_STREQ(message->GetText(), "4:1002");
    EXPECT_EQ(message->GetFontSize(), 17.0f);  // no registry
    // The -1 values are markers: MeasureText must leave both outputs untouched when there is no
    // font.
    float w = -1, h = -1;
    message->MeasureText("abc", &w, &h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    messages->CloseLayout("D", 0, true);
    messages->PurgeClosedLayouts();
    ASSERT_EQ(messages->ReleaseSet("M", true), 1);
    DeleteInHeap(messages);
}

}  // namespace
