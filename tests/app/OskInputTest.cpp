#include "app/OskInput.h"

#include "fmg/FmgWriter.h"
#include "foundation/memory/VolatileMemLock.h"
#include "foundation/text/TextConverter.h"
#include "graphics/FadeSet.h"
#include "resource/MessageBank.h"
#include "resource/ResourceTestSupport.h"
#include "textconv/TextTables.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// Full-width "bad" in Shift-JIS: the banned word of these tests.
constexpr const char* kBannedSjis = "\x82\x82\x82\x81\x82\x84";

struct NoticeLog
{
    int32_t posts = 0;
    int32_t slot = 0, message = 0, kind = 0, priority = 0;
    bool answered = false;
    int32_t releases = 0;
} s_notices;

// The keyboard over the platform's dialog, the fades and a banned-word file.
class OskInputTest : public restest::ResourceTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(BuildTextTables(s_jis2ucs, s_ucs2jis)); }

    void SetUp() override
    {
        ResourceTest::SetUp();
        plat::OskReset();
        s_notices = NoticeLog{};
        SetOskNoticeHooks({[](int32_t slot, int32_t message, int32_t kind, int32_t priority) {
                               ++s_notices.posts;
                               s_notices.slot = slot;
                               s_notices.message = message;
                               s_notices.kind = kind;
                               s_notices.priority = priority;
                               return 7;
                           },
                           [](int32_t handle, int32_t* answer) {
                               *answer = 0;
                               return handle == 7 && s_notices.answered;
                           },
                           [](int32_t) { ++s_notices.releases; }});
        ASSERT_TRUE(GetTextConverter().SetTables(s_jis2ucs.data(), uint32_t(s_jis2ucs.size()), s_ucs2jis.data(),
                                                 uint32_t(s_ucs2jis.size()), true));
        ASSERT_NE(CreateFadeSet(), nullptr);
        CMessageBank::Create();
        std::string error;
        ASSERT_TRUE(fmg::WriteGroups({{0, {kBannedSjis}}}, &m_words, &error)) << error;
        ASSERT_TRUE(GetMessageBank()->Attach(GetHeap(kHeapGameResource), CMessageBank::kForbiddenWordSlot,
                                             m_words.data(), uint32_t(m_words.size())));
        CreateOskInput();
        ASSERT_NE(g_oskInput, nullptr);
    }
    void TearDown() override
    {
        DestroyOskInput();
        CMessageBank::Destroy();
        DestroyFadeSet();
        GetTextConverter().ReleaseTables();
        SetOskNoticeHooks({});
        plat::OskReset();
        ResourceTest::TearDown();
    }

    void Frame()
    {
        GetFadeSet()->Update(kFrame);
        g_oskInput->Update();
    }
    // Frames until the platform's dialog shows (false after 30).
    bool UntilVisible()
    {
        for (int i = 0; i < 30; ++i) {
            Frame();
            if (GetVolatileMemoryLock().IsLentToUtility() && plat::OskGetStatus() == plat::kOskStatusVisible)
                return true;
        }
        return false;
    }
    bool UntilStopped()
    {
        for (int i = 0; i < 30 && g_oskInput->IsRunning(); ++i)
            Frame();
        return !g_oskInput->IsRunning();
    }
    static void Type(std::string_view utf8, bool accept = true)
    {
        const std::vector<std::string_view> args{utf8};
        plat::OskHandleScriptEvent("osktype", args);
        plat::OskHandleScriptEvent(accept ? "oskaccept" : "oskcancel", {});
    }

    static inline std::vector<uint8_t> s_jis2ucs, s_ucs2jis;
    std::vector<uint8_t> m_words;
};

TEST_F(OskInputTest, ANameIsTypedWithTheScreenCoveredAndTheMemoryLent)
{
    COskInput& osk = *g_oskInput;
    EXPECT_EQ(osk.Open(5, "Name", 8, 0, "\x82\xa0"), 1);
    EXPECT_EQ(osk.GetTag(), 5);
    EXPECT_EQ(osk.RequestStart(), 1);
    EXPECT_EQ(osk.RequestStart(), 0);  // running
    Frame();
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());  // the screen is not covered yet
    ASSERT_TRUE(UntilVisible());
    EXPECT_TRUE(IsFadeCovered(COskInput::kFadeLayer));
    const plat::OskData& data = osk.GetDataRecord();
    EXPECT_EQ(data.outputLength, 9);
    EXPECT_EQ(data.outputLimit, 8);
    EXPECT_EQ(data.inputType, plat::kOskInputFullWidth);
    ASSERT_NE(data.initialText, nullptr);
    EXPECT_EQ(data.initialText[0], u'\u3042');
    EXPECT_EQ(data.description[0], u'N');
    EXPECT_EQ(osk.GetParamBlock().size, 64u);

    Type("Komio");
    ASSERT_TRUE(UntilStopped());
    EXPECT_TRUE(osk.IsDone());
    EXPECT_TRUE(osk.IsChanged());
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());
    EXPECT_TRUE(GetVolatileMemoryLock().IsHeld());
    char name[17];
    std::memset(name, 0x55, sizeof(name));
    EXPECT_EQ(osk.GetText(name, sizeof(name)), 1);
    EXPECT_TRUE(osk.HasText());
    // あＫｏｍｉｏ in Shift-JIS, then zeros to the end.
    EXPECT_EQ(std::string(name), "\x82\xa0\x82\x6a\x82\x8f\x82\x8d\x82\x89\x82\x8f");
    for (size_t i = 12; i < sizeof(name); ++i)
        EXPECT_EQ(name[i], 0) << i;
    EXPECT_EQ(osk.GetText(nullptr, 17), 0);
    EXPECT_EQ(osk.GetText(name, 0), 0);
    osk.Close();
}

TEST_F(OskInputTest, OnlySpacesLeaveHasTextClear)
{
    COskInput& osk = *g_oskInput;
    osk.Open(5, "Name", 8, 0, nullptr);
    EXPECT_EQ(osk.GetDataRecord().initialText, nullptr);
    osk.RequestStart();
    ASSERT_TRUE(UntilVisible());
    EXPECT_EQ(osk.GetDataRecord().initialText, nullptr);
    Type("  ");  // two ideographic spaces
    ASSERT_TRUE(UntilStopped());
    char name[17];
    osk.GetText(name, sizeof(name));
    EXPECT_FALSE(osk.HasText());
    EXPECT_EQ(std::string(name), "\x81\x40\x81\x40");
}

TEST_F(OskInputTest, ARefusedStartEndsTheRequestAtOnce)
{
    // Another dialog holds the platform's keyboard.
    char16_t other[4] = {};
    plat::OskData data;
    data.output = other;
    data.outputLength = 4;
    plat::OskParams params;
    params.dataCount = 1;
    params.data = &data;
    ASSERT_EQ(plat::OskInitStart(&params), 0);

    COskInput& osk = *g_oskInput;
    osk.Open(5, "Name", 8, 0, nullptr);
    osk.RequestStart();
    for (int i = 0; i < 30 && !osk.IsDone(); ++i)
        Frame();
    EXPECT_TRUE(osk.IsDone());
    EXPECT_FALSE(osk.IsRunning());
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());
    EXPECT_EQ(osk.RequestStart(), 1);  // may be asked again
}

TEST_F(OskInputTest, ABannedNameBringsTheNoticeOnceTheScreenIsClearAndTheKeyboardAgain)
{
    COskInput& osk = *g_oskInput;
    osk.Open(5, "Name", 8, 0, nullptr);
    osk.RequestStart();
    ASSERT_TRUE(UntilVisible());
    Type("a bad cat");
    for (int i = 0; i < 5 && GetVolatileMemoryLock().IsLentToUtility(); ++i)
        Frame();  // quit, shutting down, finished: refused
    EXPECT_TRUE(osk.IsRunning());
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());
    EXPECT_EQ(s_notices.posts, 0);
    for (int i = 0; i < 30 && s_notices.posts == 0; ++i) {
        Frame();
    }
    ASSERT_EQ(s_notices.posts, 1);
    EXPECT_TRUE(IsFadeClear(COskInput::kFadeLayer));
    EXPECT_EQ(s_notices.slot, 5);
    EXPECT_EQ(s_notices.message, 6002);
    EXPECT_EQ(s_notices.kind, 1);
    EXPECT_EQ(s_notices.priority, 2);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(s_notices.posts, 1);  // waits for the answer
    EXPECT_TRUE(osk.IsRunning());

    s_notices.answered = true;
    ASSERT_TRUE(UntilVisible());  // the keyboard again, over a covered screen
    EXPECT_EQ(s_notices.releases, 1);
    Type("ok");
    ASSERT_TRUE(UntilStopped());
    EXPECT_TRUE(osk.IsDone());
    EXPECT_EQ(s_notices.posts, 1);
}

TEST_F(OskInputTest, ACancelledBannedInitialTextIsRefusedToo)
{
    COskInput& osk = *g_oskInput;
    osk.Open(5, "Name", 8, 0, kBannedSjis);
    osk.RequestStart();
    ASSERT_TRUE(UntilVisible());
    Type("", false);
    for (int i = 0; i < 30 && s_notices.posts == 0; ++i)
        Frame();
    EXPECT_EQ(s_notices.posts, 1);
    EXPECT_EQ(osk.GetResult(), plat::kOskResultCancelled);
    EXPECT_TRUE(osk.IsRunning());
}

}  // namespace
