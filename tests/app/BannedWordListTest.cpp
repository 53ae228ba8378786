/*
 * Checks which names a banned word list lets through, given the words in the message bank's
 * forbidden word slot. Each test fills that slot first, or leaves it empty, and then constructs
 * the list and asks it about names.
 */
#include "app/BannedWordList.h"

#include "fmg/FmgWriter.h"
#include "resource/MessageBank.h"
#include "resource/ResourceTestSupport.h"

#include <string>
#include <vector>

namespace {

class BannedWordListTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        CMessageBank::Create();
        ASSERT_NE(GetMessageBank(), nullptr);
    }
    void TearDown() override
    {
        CMessageBank::Destroy();
        ResourceTest::TearDown();
    }
    // Builds a message image from the words and attaches it to the slot. Call it before
    // constructing the list under test.
    void LoadWords(const std::vector<std::string>& words)
    {
        std::string error;
        ASSERT_TRUE(fmg::WriteGroups({{0, words}}, &m_image, &error)) << error;
        ASSERT_TRUE(GetMessageBank()->Attach(GetHeap(kHeapGameResource), CMessageBank::kForbiddenWordSlot,
                                             m_image.data(), uint32_t(m_image.size())));
    }

    std::vector<uint8_t> m_image;
};

TEST_F(BannedWordListTest, WithoutTheSlotEveryNameIsAllowed)
{
    CBannedWordList list;
    EXPECT_EQ(list.GetWordCount(), 0u);
    EXPECT_TRUE(list.IsNameAllowed("anything"));
    EXPECT_TRUE(list.IsNameAllowed(""));
}

TEST_F(BannedWordListTest, NamesHoldingAWordAreRefused)
{
    // The second word is four bytes long; its first two bytes alone are an allowed name.
    LoadWords({"bad", "\x82\xA0\x82\xA2"});
    CBannedWordList list;
    EXPECT_EQ(list.GetWordCount(), 2u);
    struct Case
    {
        const char* name;
        bool allowed;
    };
    const std::string late = std::string(29, 'x') + "bad";  // starts at 29, ends past byte 31
    // Here the word fills bytes 28 to 30 and is found. In the name above it fills bytes 29 to 31
    // and is missed.
    const std::string early = std::string(28, 'x') + "bad";
    for (const Case& c : {Case{"bad", false}, Case{"a bad cat", false}, Case{"ba", true}, Case{"Bad", true},
                          Case{"\x82\xA0\x82\xA2", false}, Case{"\x82\xA0", true}, Case{late.c_str(), true},
                          Case{early.c_str(), false}})
        EXPECT_EQ(list.IsNameAllowed(c.name), c.allowed) << c.name;
}

TEST_F(BannedWordListTest, AnEmptyWordRefusesEveryName)
{
    // An empty string is contained in any string, even an empty name, so the word "zzz" plays no
    // part here.
    LoadWords({"zzz", ""});
    CBannedWordList list;
    EXPECT_FALSE(list.IsNameAllowed("Komio"));
    EXPECT_FALSE(list.IsNameAllowed(""));
}

TEST_F(BannedWordListTest, WordsPastTheCapacityAreDropped)
{
    std::vector<std::string> words(300, "w");
    // At index 299 this word lies past the capacity, so a name equal to it is allowed.
    words.back() = "last";
    for (size_t i = 0; i < words.size() - 1; ++i)
        words[i] = "w" + std::to_string(i) + "#";
    // The closing # keeps short words from matching longer names: a plain "w25" would be found in
    // "w255", but "w25#" is not in "w255#". The last check thus proves that word 255 itself was
    // kept.
    LoadWords(words);
    CBannedWordList list;
    EXPECT_EQ(list.GetWordCount(), CBannedWordList::kCapacity);
    EXPECT_TRUE(list.IsNameAllowed("last"));
    EXPECT_FALSE(list.IsNameAllowed("w255#"));
}

}  // namespace
