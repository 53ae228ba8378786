/*
 * Lays out a small folder, collects it into a file list cut into pieces, builds an archive from
 * the list and walks the header's piece records against the data size. The options go to both
 * steps, since collecting assigns ids and cuts pieces while building decides on compression.
 * Hand-made lists then check what the builder refuses.
 */
#include "discarchive/DiscArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace stdfs = std::filesystem;

uint32_t Word(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The top byte is cast before its shift because a uint8_t promotes to int, where a value of
    // 0x80 or more shifted by 24 would not fit.
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

void WriteFile(const stdfs::path& path, const std::vector<uint8_t>& bytes)
{
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(DiscArchiveTest, FolderBecomesSortedFilesWithIdsPiecesAndCompressionWhereItPays)
{
    char pattern[] = "/tmp/lumitara-archive-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const stdfs::path base = pattern;
    // A generator with a fixed seed gives the same hard-to-compress bytes on every run. Bits from
    // 16 up are taken because the low bits of such a generator repeat after short periods.
    std::vector<uint8_t> noise(5000);
    uint32_t state = 3;
    for (uint8_t& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    WriteFile(base / "b/big.bin", noise);
    WriteFile(base / "a.txt", std::vector<uint8_t>(3000, 'z'));
    stdfs::create_symlink("/etc/hostname", base / "link.txt");

    discarchive::Options options;
    options.pieceBytes = 2048;
    options.compress = true;
    options.firstId = 100;
    std::vector<discarchive::ArchiveFile> files;
    std::string error;
    ASSERT_TRUE(discarchive::CollectFolder(base.string(), options, &files, &error)) << error;
    ASSERT_EQ(files.size(), 2u);  // the link is not collected
    EXPECT_EQ(files[0].path, "a.txt");
    EXPECT_EQ(files[0].id, 100u);
    EXPECT_EQ(files[0].pieces.size(), 2u);  // 2048 + 952
    EXPECT_EQ(files[1].path, "b/big.bin");
    // 5000 bytes are cut into 2048 + 2048 + 904.
    EXPECT_EQ(files[1].pieces.size(), 3u);

    discarchive::Archive archive;
    ASSERT_TRUE(discarchive::Build(files, options, &archive, &error)) << error;
    ASSERT_EQ(Word(archive.header, 4), 528u);
    ASSERT_EQ(Word(archive.header, 8), 5u);
    // A 28-byte head and one 40-byte record for each of the 2 + 3 pieces, 228 bytes in all.
    ASSERT_EQ(archive.header.size(), 28u + 5 * 40);
    // a.txt compresses; the noise does not and stays plain. Pieces start on sectors.
    uint32_t expectedSector = 0;
    // Records 0 and 1 belong to id 100, the other three to 101. The word at +4 holds the start
    // sector shifted left by one, and the word at +12 the compressed size, or zero for a plain
    // piece, whose size is then taken from +8. Sizes round up to sectors: the 904-byte piece gives
    // (904 + 2047) / 2048 = 1.
    for (uint32_t i = 0; i < 5; ++i) {
        const size_t at = 28 + 40 * i;
        EXPECT_EQ(Word(archive.header, at), i < 2 ? 100u : 101u) << i;
        EXPECT_EQ(Word(archive.header, at + 4), expectedSector << 1) << i;
        const uint32_t stored = Word(archive.header, at + 12);
        EXPECT_EQ(stored != 0, i < 2) << i;
        const uint32_t bytes = stored != 0 ? stored : Word(archive.header, at + 8);
        expectedSector += (bytes + 2047) / 2048;
    }
    EXPECT_EQ(archive.data.size(), static_cast<size_t>(expectedSector) * 2048);

    // Two files of one name or one id are refused.
    std::vector<discarchive::ArchiveFile> clash = {{"x/A.bin", 1, {{1}}, false}, {"X/a.BIN", 2, {{2}}, false}};
    // The ids differ here, so the refusal can only come from the paths, which match when case is
    // ignored.
    EXPECT_FALSE(discarchive::Build(clash, {}, &archive, &error));
    // With the paths now distinct, the shared id is the one clash left.
    clash[1].path = "y.bin";
    clash[1].id = 1;
    EXPECT_FALSE(discarchive::Build(clash, {}, &archive, &error));
    EXPECT_FALSE(discarchive::Build({{"", 3, {{1}}, false}}, {}, &archive, &error));
    // Removing the tree deletes the symlink itself, not the file it points to.
    stdfs::remove_all(base);
}

}  // namespace
