/*
 * Writes payload files and a manifest into a fresh temporary folder, has the binder builder turn
 * the manifest into one image in memory, and reads that image back through the pack reader. The
 * payloads have to be on disk before the build, because the manifest only names them. Faulty
 * manifests go through the same builder, and there only the failure and a fragment of its message
 * are checked.
 */
#include "binder/BinderWriter.h"
#include "fs/PackReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace stdfs = std::filesystem;

class BinderManifestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the trailing X characters in place, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/lumitara-binder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { stdfs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& text)
    {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return (m_dir / name).string();
    }

    stdfs::path m_dir;
};

TEST_F(BinderManifestTest, BuildsEntriesNestedBindersAndEmptyOnes)
{
    Write("a.txt", "alpha");
    Write("b.txt", "bravo!");
    Write("inner.manifest", "0 inner.txt a.txt\n");
    // Ids are out of order on purpose. A name of "-" leaves an entry unnamed, a file of "-" leaves
    // it without data, and "@" builds another manifest into the entry.
    const std::string manifest = Write("outer.manifest", "# resident binder\n"
                                                         "3 data\\b.txt b.txt   # after its file\n"
                                                         "1 data\\a.txt a.txt\n"
                                                         "\n"
                                                         "0x10 - a.txt\n"
                                                         "7 sub.bnd @inner.manifest\n"
                                                         "9 nothing -\n");
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(BuildBinderFromManifest(manifest, &image, &error)) << error;
    EXPECT_EQ(image.size() % 16, 0u);

    CPackReader reader;
    ASSERT_TRUE(reader.Attach(image.data(), static_cast<uint32_t>(image.size())));
    // Entries 1, 3, 7, 9 and 16; the comment line and the blank line add none.
    ASSERT_EQ(reader.GetEntryCount(), 5);
    EXPECT_STREQ(reader.GetEntryName(0), "data\\a.txt");  // sorted by id
    EXPECT_STREQ(reader.GetNameById(3), "data\\b.txt");
    EXPECT_EQ(reader.GetNameById(16), nullptr);
    EXPECT_EQ(reader.FindSizeByName("DATA\\B.TXT"), 6);
    // Entry 9 is counted above, yet a lookup of an entry without data gives -1.
    EXPECT_EQ(reader.FindById(9, nullptr), -1);
    CPackReader inner;
    PackEntry entry;
    ASSERT_GE(reader.FindById(7, &entry), 0);
    ASSERT_TRUE(inner.Attach(reader.EntryData(&entry), entry.dataSize));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inner.FindDataByName("inner.txt")), 5), "alpha");
}

TEST_F(BinderManifestTest, ErrorsNameTheLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1 a.txt\n", "outer.manifest:1: expected <id> <name> <file>"},
        {"\n70000 a a.txt\n", "outer.manifest:2: id '70000'"},
        {"x a a.txt\n", "id 'x'"},
        {"1 a missing.txt\n", "cannot read"},
        {"names maybe\n", "expected 'names on' or 'names off'"},
        {"1 self @outer.manifest\n", "nested too deeply"},
    };
    for (const Case& c : cases) {
        const std::string manifest = Write("outer.manifest", c.text);
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_FALSE(BuildBinderFromManifest(manifest, &image, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
