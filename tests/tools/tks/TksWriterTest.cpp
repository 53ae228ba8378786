/*
 * Follows a talk script from source text through ParseSource to a Script, through Write to a
 * binary image, and on to Compress. The first test checks the image word by word; the others check
 * what Write and ParseSource refuse. Write can also be handed a Script built in code, so it has to
 * check order, ranges and sizes itself instead of relying on the parser.
 */
#include "tks/TksWriter.h"

#include <gtest/gtest.h>

namespace {

uint32_t Le32(const std::vector<uint8_t>& image, size_t at)
{
    // The top byte is widened to uint32_t first: as a plain int, a byte of 128 or more shifted by
    // 24 would not fit. The -5 read below has 0xFF there.
    return image[at] | (image[at + 1] << 8) | (image[at + 2] << 16) | (uint32_t{image[at + 3]} << 24);
}

TEST(TksWriterTest, WritesHeaderHeadAndSubRecordsInOrder)
{
    tks::Script script;
    ASSERT_TRUE(tks::ParseSource("file 701\n"
                                 "entry 10 next 20 emotion 3  # first page\n"
                                 "action 70000001\n"
                                 "extra -5\n"
                                 "choice 11 20 -1\n"
                                 "entry 20\n",
                                 &script, nullptr));
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(tks::Write(script, &image, &error)) << error;
    // A 20-byte header; entry 10 with its 16-byte head, action (8), extra (8) and choice (16);
    // then entry 20, a bare head. The total is 84.
    ASSERT_EQ(image.size(), 20u + 16 + 8 + 8 + 16 + 16);
    EXPECT_EQ(Le32(image, 4), 20u);
    EXPECT_EQ(Le32(image, 12), 701u);
    EXPECT_EQ(Le32(image, 16), 2u);
    // The low half of the word is the kind and the high half the size of the whole entry,
    // sub-records included: 16 + 8 + 8 + 16 = 48.
    EXPECT_EQ(Le32(image, 20), 0x00300001u);  // kind 1, entry size 48
    EXPECT_EQ(Le32(image, 24), 20u);
    EXPECT_EQ(Le32(image, 28), 10u);
    EXPECT_EQ(Le32(image, 32), 3u);
    EXPECT_EQ(Le32(image, 36), 2u);
    EXPECT_EQ(Le32(image, 40), 70000001u);
    EXPECT_EQ(Le32(image, 44), 3u);
    EXPECT_EQ(static_cast<int32_t>(Le32(image, 48)), -5);
    EXPECT_EQ(Le32(image, 52), 0x00010004u);  // kind 4, one row
    EXPECT_EQ(Le32(image, 56), 11u);
    // The second entry starts at 20 + 48 = 68. It has no sub-records, so its size is 16.
    EXPECT_EQ(Le32(image, 68), 0x00100001u);
    EXPECT_EQ(static_cast<int32_t>(Le32(image, 72)), -1);  // next defaults to the end

    std::vector<uint8_t> packed;
    ASSERT_TRUE(tks::Compress(image, &packed));
    EXPECT_EQ(packed[0], 0x78);
}

TEST(TksWriterTest, RefusesWhatTheReaderCannotServe)
{
    // Sets just the ids, so a script from here is refused for its ids or its length unless the
    // test adds choices.
    auto entries = [](std::vector<int32_t> ids) {
        tks::Script script;
        script.talkFile = 701;
        for (int32_t id : ids) {
            tks::Entry entry;
            entry.id = id;
            script.entries.push_back(entry);
        }
        return script;
    };
    tks::Script sixChoices = entries({1});
    sixChoices.entries[0].choices.resize(6);
    tks::Script fiveChoices = entries({1});
    fiveChoices.entries[0].choices.resize(5);
    std::vector<int32_t> many;
    for (int32_t id = 0; id < 3198; ++id)
        many.push_back(id);
    std::vector<int32_t> tooMany = many;
    // Continues the ascending ids, so the extra entry breaks no rule but the size limit.
    tooMany.push_back(3198);

    const struct
    {
        const char* name;
        tks::Script script;
        bool accepted;
    } cases[] = {
        {"sorted", entries({0, 5, 99999}), true},
        {"unsorted", entries({5, 3}), false},
        {"repeated", entries({5, 5}), false},
        {"above 99999", entries({100000}), false},
        {"negative", entries({-1}), false},
        {"five choices", fiveChoices, true},
        {"six choices", sixChoices, false},
        {"20 + 3198 x 16 bytes", entries(many), true},
        {"20 + 3199 x 16 bytes", entries(tooMany), false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_EQ(tks::Write(c.script, &image, &error), c.accepted) << c.name << ": " << error;
        // The error text must be set exactly when the script is refused.
        EXPECT_EQ(error.empty(), c.accepted) << c.name;
    }
}

TEST(TksWriterTest, SourceErrorsNameTheirLine)
{
    const struct
    {
        const char* source;
        const char* error;
    } cases[] = {
        {"entry 1\n", "no file line"},
        {"file 701\naction 3\n", "2: action before any entry"},
        {"file 701\nchoice 1 2 3\n", "2: choice before any entry"},
        {"file 701\nentry 1 after 2\n", "2: unknown entry field 'after'"},
        {"file 701\nentry x\n", "2: bad number 'x'"},
        {"file 701\n\nchoose 1\n", "3: expected file, entry, action, extra or choice"},
        {"file 701\nentry 1\nchoice 1 2\n", "3: expected file, entry, action, extra or choice"},
    };
    for (const auto& c : cases) {
        tks::Script script;
        std::string error;
        EXPECT_FALSE(tks::ParseSource(c.source, &script, &error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

}  // namespace
