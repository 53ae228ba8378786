/*
 * Runs COskInput frame by frame over the platform's keyboard dialog. A request first covers the
 * screen with a fade, then lends the volatile memory to the dialog, and takes it back when the
 * dialog has ended. The text is then checked against the banned words: a good one ends the
 * request, a banned one posts a notice and, once that is answered, opens the keyboard again.
 * Waiting is done by polling with a limit on the frames, so a request that hangs fails the test
 * instead of blocking it.
 */
#include "app/OskInput.h"

#include "fmg/FmgWriter.h"
#include "foundation/memory/VolatileMemLock.h"
#include "foundation/text/TextConverter.h"
#include "graphics/FadeSet.h"
#include "resource/MessageBank.h"
#include "menu/MenuTestSupport.h"
#include "textconv/TextTables.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// Full-width "bad" in Shift-JIS: the banned word of these tests.
constexpr const char* kBannedSjis = "\x82\x82\x82\x81\x82\x84";

// The keyboard over the platform's dialog, the fades, the notice queue (its
// box answered through UI value 92) and a banned-word file.
class OskInputTest : public menutest::MenuTest
{
protected:
    // Built once for the suite and kept in static vectors, which each SetUp hands to the
    // converter.
    static void SetUpTestSuite() { ASSERT_TRUE(BuildTextTables(s_jis2ucs, s_ucs2jis)); }

    void SetUp() override
    {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        plat::OskReset();
        // -1 means the notice box has no answer yet; a test writes 0 to answer it.
        UiValueSet(92, -1);
        ASSERT_TRUE(GetTextConverter().SetTables(s_jis2ucs.data(), uint32_t(s_jis2ucs.size()), s_ucs2jis.data(),
                                                 uint32_t(s_ucs2jis.size()), true));
        ASSERT_NE(CreateFadeSet(), nullptr);
        std::string error;
        // The word file is built in memory as one group starting at id 0. Its bytes sit in a
        // fixture member, and TearDown unloads the slot while they still exist.
        ASSERT_TRUE(fmg::WriteGroups({{0, {kBannedSjis}}}, &m_words, &error)) << error;
        ASSERT_TRUE(GetMessageBank()->Attach(GetHeap(kHeapGameResource), CMessageBank::kForbiddenWordSlot,
                                             m_words.data(), uint32_t(m_words.size())));
        // The keyboard comes last, after the fades, the text tables and the banned words, and is
        // the first to go in TearDown.
        CreateOskInput();
        ASSERT_NE(g_oskInput, nullptr);
    }
    void TearDown() override
    {
        DestroyOskInput();
        GetMessageBank()->Unload(CMessageBank::kForbiddenWordSlot);
        DestroyFadeSet();
        GetTextConverter().ReleaseTables();
        plat::OskReset();
        MenuTest::TearDown();
    }

    void Frame()
    {
        // The fades move before the keyboard updates, so the keyboard sees the cover as it stands
        // in this frame.
        MenuTest::Frame(kFrame);
        GetFadeSet()->Update(kFrame);
        g_oskInput->Update();
    }
    // The message id of the notice on show, -1 when none.
    static int32_t ShownNotice()
    {
        const int32_t current = g_noticeQueue->GetCurrent();
        return current >= 0 ? g_noticeQueue->EntryAt(current).messageId : -1;
    }
    // Frames until the platform's dialog shows (false after 30).
    bool UntilVisible()
    {
        for (int i = 0; i < 30; ++i) {
            Frame();
            // Both conditions must hold in the same frame: the dialog is up and the memory is lent
            // to it.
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
    // Feeds the dialog the same script events that drive it from outside: the text first, then the
    // button that closes it. With accept false the dialog is cancelled after the typing.
    static void Type(std::string_view utf8, bool accept = true)
    {
        const std::vector<std::string_view> args{utf8};
        plat::OskHandleScriptEvent("osktype", args);
        plat::OskHandleScriptEvent(accept ? "oskaccept" : "oskcancel", {});
    }

    static inline std::vector<uint8_t> s_jis2ucs, s_ucs2jis;
    std::vector<uint8_t> m_words;
    uint8_t* m_volatileAddress = nullptr;
};

TEST_F(OskInputTest, ANameIsTypedWithTheScreenCoveredAndTheMemoryLent)
{
    COskInput& osk = *g_oskInput;
    // Taken before the dialog starts, so that the check build can try to write there once the
    // memory is lent.
    m_volatileAddress = GetVolatileMemoryLock().GetAddress();
    ASSERT_NE(m_volatileAddress, nullptr);
    EXPECT_EQ(osk.Open(5, "Name", 8, 0, "\x82\xa0"), 1);
    EXPECT_EQ(osk.GetTag(), 5);
    EXPECT_EQ(osk.RequestStart(), 1);
    EXPECT_EQ(osk.RequestStart(), 0);  // running
    Frame();
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());  // the screen is not covered yet
    ASSERT_TRUE(UntilVisible());
    EXPECT_TRUE(IsFadeCovered(COskInput::kFadeLayer));
    const plat::OskData& data = osk.GetDataRecord();
    // Eight characters and the terminating zero.
    EXPECT_EQ(data.outputLength, 9);
    EXPECT_EQ(data.outputLimit, 8);
    EXPECT_EQ(data.inputType, plat::kOskInputFullWidth);
    ASSERT_NE(data.initialText, nullptr);
    // The initial text is given in Shift-JIS and reaches the dialog as UTF-16: the bytes 82 A0
    // become U+3042.
    EXPECT_EQ(data.initialText[0], u'\u3042');
    EXPECT_EQ(data.description[0], u'N');
    EXPECT_EQ(osk.GetParamBlock().size, 64u);
#ifdef LUMITARA_SANITIZE
    // Lent memory is out of reach while the dialog runs (check build).
    {
        // This style runs the statement in a freshly started child process, so the crash does not
        // take this test with it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // volatile keeps the compiler from dropping a store whose result is never read.
        volatile uint8_t* lent = m_volatileAddress;
        EXPECT_DEATH(lent[64] = 1, "");
    }
#endif
    // The small-file cache lives in the lent memory: it refuses cleanly.
    const uint8_t bytes[4] = {1, 2, 3, 4};
    const uint8_t* found = nullptr;
    EXPECT_FALSE(GetFileCache()->Add("host0:/a.bin", bytes, 4));
    EXPECT_EQ(GetFileCache()->FindFile("host0:/a.bin", &found), 0);

    // Typing adds to the initial text, and the narrow letters come back full-width, as the input
    // type demands.
    Type("Komio");
    ASSERT_TRUE(UntilStopped());
    EXPECT_TRUE(osk.IsDone());
    EXPECT_TRUE(osk.IsChanged());
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());
    // The dialog has given the memory back, but the lock on it is still held; only the lending has
    // ended.
    EXPECT_TRUE(GetVolatileMemoryLock().IsHeld());
    char name[17];
    // Filled with a non-zero byte so that the zeros checked below must have been written by
    // GetText. Six characters of two bytes take 12 bytes, and the other 5 of the 17 must be zero.
    std::memset(name, 0x55, sizeof(name));
    EXPECT_EQ(osk.GetText(name, sizeof(name)), 1);
    EXPECT_TRUE(osk.HasText());
    // あＫｏｍｉｏ in Shift-JIS, then zeros to the end.
    EXPECT_EQ(std::string(name), "\x82\xa0\x82\x6a\x82\x8f\x82\x8d\x82\x89\x82\x8f");
    for (size_t i = 12; i < sizeof(name); ++i)
        EXPECT_EQ(name[i], 0) << i;
    // A null buffer or a size of zero is refused with 0.
    EXPECT_EQ(osk.GetText(nullptr, 17), 0);
    EXPECT_EQ(osk.GetText(name, 0), 0);
    osk.Close();
}

TEST_F(OskInputTest, OnlySpacesLeaveHasTextClear)
{
    COskInput& osk = *g_oskInput;
    osk.Open(5, "Name", 8, 0, nullptr);
    // No initial text stays a null pointer, both after Open and while the dialog shows.
    EXPECT_EQ(osk.GetDataRecord().initialText, nullptr);
    osk.RequestStart();
    ASSERT_TRUE(UntilVisible());
    EXPECT_EQ(osk.GetDataRecord().initialText, nullptr);
    Type("  ");  // two ideographic spaces
    ASSERT_TRUE(UntilStopped());
    char name[17];
    osk.GetText(name, sizeof(name));
    EXPECT_FALSE(osk.HasText());
    // The spaces are still handed out as typed, 81 40 each; only HasText treats them as nothing.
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
    // The test takes the platform's keyboard itself, so the start that COskInput tries once the
    // screen is covered is refused.
    ASSERT_EQ(plat::OskInitStart(&params), 0);

    COskInput& osk = *g_oskInput;
    osk.Open(5, "Name", 8, 0, nullptr);
    osk.RequestStart();
    for (int i = 0; i < 30 && !osk.IsDone(); ++i)
        Frame();
    EXPECT_TRUE(osk.IsDone());
    EXPECT_FALSE(osk.IsRunning());
    // The refusal must not leave the memory lent, or its other users would stay locked out.
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());
    // No second Open is needed for that.
    EXPECT_EQ(osk.RequestStart(), 1);  // may be asked again
}

TEST_F(OskInputTest, ABannedNameBringsTheNoticeOnceTheScreenIsClearAndTheKeyboardAgain)
{
    COskInput& osk = *g_oskInput;
    osk.Open(5, "Name", 8, 0, nullptr);
    osk.RequestStart();
    ASSERT_TRUE(UntilVisible());
    // The banned word stands in the middle, so the check looks inside the text and not just at the
    // whole of it. It matches the full-width word because the typed letters are full-width too.
    Type("a bad cat");
    for (int i = 0; i < 5 && GetVolatileMemoryLock().IsLentToUtility(); ++i)
        Frame();  // quit, shutting down, finished: refused
    EXPECT_TRUE(osk.IsRunning());
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());
    EXPECT_FALSE(osk.GetNotice().IsValid());
    for (int i = 0; i < 30 && !osk.GetNotice().IsValid(); ++i) {
        EXPECT_FALSE(IsFadeClear(COskInput::kFadeLayer));  // posted once the screen is clear
        Frame();
    }
    ASSERT_TRUE(osk.GetNotice().IsValid());
    // The notice has been posted; one more frame lets the queue put it on show.
    Frame();
    ASSERT_EQ(ShownNotice(), 6002);
    const NoticeEntry& entry = g_noticeQueue->EntryAt(g_noticeQueue->GetCurrent());
    EXPECT_EQ(entry.slot, 5);
    EXPECT_EQ(entry.kind, 1);
    EXPECT_EQ(entry.priority, 2);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(osk.IsRunning());  // waits for the answer

    // An answer sends the request back to the covered screen and the dialog, and the old notice
    // handle is dropped.
    UiValueSet(92, 0);
    ASSERT_TRUE(UntilVisible());  // the keyboard again, over a covered screen
    EXPECT_FALSE(osk.GetNotice().IsValid());
    // Back to no answer, so that the value does not stand as a reply any longer.
    UiValueSet(92, -1);
    Type("ok");
    ASSERT_TRUE(UntilStopped());
    EXPECT_TRUE(osk.IsDone());
}

TEST_F(OskInputTest, ACancelledBannedInitialTextIsRefusedToo)
{
    COskInput& osk = *g_oskInput;
    osk.Open(5, "Name", 8, 0, kBannedSjis);
    osk.RequestStart();
    ASSERT_TRUE(UntilVisible());
    // Nothing is typed and the dialog is cancelled, so the text left is the banned initial one.
    // The check runs on it all the same: the result stays cancelled, yet the request goes on and
    // posts the notice.
    Type("", false);
    for (int i = 0; i < 30 && !osk.GetNotice().IsValid(); ++i)
        Frame();
    EXPECT_TRUE(osk.GetNotice().IsValid());
    EXPECT_EQ(osk.GetResult(), plat::kOskResultCancelled);
    EXPECT_TRUE(osk.IsRunning());
}

}  // namespace
