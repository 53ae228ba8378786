/*
 * Builds one small disc image with xorriso, then damages copies of it byte by byte and checks that
 * opening each is refused with the right reason. The suite makes the image once; each test gets a
 * fresh copy and the places of the records it will change. Small readers of the ISO 9660 layout
 * find those places, independently of the code under test. The refusal check also limits the time
 * taken and, in sanitizer builds, the largest allocation, because damaged sizes and loops could
 * otherwise cost a great deal of both. Without xorriso the tests are skipped.
 */
#include "platform/umd/Disc.h"
#include "platform/umd/Umd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#if defined(LUMITARA_SANITIZE)
// Declared by hand because just this one function of the sanitizer runtime is used. It returns 0
// when the hooks could not be installed.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

namespace stdfs = std::filesystem;

// The sector size of an ISO 9660 disc. Directory records do not cross from one such block into the
// next.
constexpr size_t kSector = 2048;
// The first 16 sectors are left to the system, so the primary volume descriptor starts at byte
// 32768.
constexpr size_t kPrimary = 16 * kSector;

// The largest single allocation while watching (sanitizer builds only, where
// the allocator reports each one).
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largestAllocation{0};

#if defined(LUMITARA_SANITIZE)
// Runs inside the allocator, possibly on several threads, so it must not allocate and works on
// atomics alone.
void NoteAllocation(const volatile void*, size_t size)
{
    if (!g_watching.load(std::memory_order_relaxed))
        return;
    size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
    // Raises the maximum without a lock. A failed exchange reloads seen with the value another
    // thread stored, and the loop ends as soon as that is no smaller than size.
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

// The installer takes a pair of hooks; frees are of no interest here.
void NoteFree(const volatile void*) {}
#endif

// Tells whether allocations can be watched at all; where it returns false, the caller leaves out
// the size check. The static makes the installation happen once, however many refusals are tested.
bool WatchAllocations()
{
#if defined(LUMITARA_SANITIZE)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
    return installed;
#else
    return false;
#endif
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    // Each byte is widened before it is shifted, since a byte of 0x80 or more shifted by 24 as a
    // signed int would reach the sign bit. The index is not checked, so at + 3 must lie inside the
    // image.
    return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
           (uint32_t{bytes[at + 3]} << 24);
}

// A both-endian 32-bit field: little-endian then big-endian.
void PutBoth32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    // Writes both halves in one pass, so that a reader sees the same damage whichever half it
    // uses. 0x800 becomes 00 08 00 00 followed by 00 00 08 00.
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        bytes[at + 7 - i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The root directory's record sits inside the descriptor at offset 156, and a record keeps its
// start sector at offset 2.
uint32_t RootSector(const std::vector<uint8_t>& image) { return Le32(image, kPrimary + 156 + 2); }

// Byte offsets of the records of the directory at sector, block by block.
std::vector<size_t> Records(const std::vector<uint8_t>& image, uint32_t sector)
{
    std::vector<size_t> offsets;
    const size_t first = static_cast<size_t>(sector) * kSector;
    // Offset 10 of a record is the length of its data in bytes, and the first record of a
    // directory describes the directory itself. The length is rounded up to whole blocks.
    const size_t blocks = (Le32(image, first + 10) + kSector - 1) / kSector;  // from its "." record
    for (size_t block = 0; block < blocks; ++block) {
        size_t at = first + block * kSector;
        const size_t end = at + kSector;
        // The first byte of a record is its length. A zero there means that the rest of the block
        // is padding, and the walk goes on with the next block.
        while (at < end && image[at] != 0) {
            offsets.push_back(at);
            at += image[at];
        }
    }
    return offsets;
}

// Byte offset of the record named name (as stored, without ";1") in the directory at sector.
size_t FindRecord(const std::vector<uint8_t>& image, uint32_t sector, const std::string& name)
{
    for (size_t at : Records(image, sector)) {
        // The name's length is at offset 32 and the name itself starts at 33.
        std::string stored(reinterpret_cast<const char*>(&image[at + 33]), image[at + 32]);
        if (stored == name || stored == name + ";1")
            return at;
    }
    ADD_FAILURE() << "no record " << name << " at sector " << sector;
    // After the failure is noted the caller still gets an offset, 0, and carries on with it.
    return 0;
}

uint32_t ExtentOf(const std::vector<uint8_t>& image, size_t record) { return Le32(image, record + 2); }

// A small ISO 9660 image made by xorriso (ISO 9660 names only, so the primary
// tree is the one read): PSP_GAME/PARAM.SFO and PSP_GAME/USRDIR with enough
// files that its directory takes two blocks. Each test damages a copy.
class DiscImageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Each early return leaves s_good empty, which SetUp takes as the sign to skip.
        if (std::system("command -v xorriso >/dev/null 2>&1") != 0)
            return;
        char pattern[] = "/tmp/lumitara-iso-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        s_base = pattern;
        const stdfs::path disc = s_base / "disc";
        stdfs::create_directories(disc / "PSP_GAME/USRDIR/font");
        std::ofstream(disc / "PSP_GAME/PARAM.SFO") << "param";
        std::ofstream(disc / "PSP_GAME/USRDIR/font/JIS2UCS.BIN") << "font";
        // A record for FILE100.BIN;1 takes 33 + 13 = 46 bytes, and a block holds at most 44 of
        // those, so 60 files push the directory into a second block.
        for (int i = 0; i < 60; ++i)
            std::ofstream(disc / "PSP_GAME/USRDIR" / ("FILE" + std::to_string(100 + i) + ".BIN")) << i;
        const stdfs::path image = s_base / "good.iso";
        const std::string command =
            "xorriso -as mkisofs -quiet -o '" + image.string() + "' '" + disc.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        std::ifstream in(image, std::ios::binary);
        s_good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void TearDownTestSuite()
    {
        if (!s_base.empty())
            stdfs::remove_all(s_base);
        s_good.clear();
    }

    void SetUp() override
    {
        if (s_good.empty())
            GTEST_SKIP() << "xorriso is not installed: no ISO 9660 image to damage";
        // The offsets are taken from the undamaged copy and hold as long as a test overwrites
        // bytes without inserting or removing any in front of them.
        m_image = s_good;
        m_root = RootSector(m_image);
        m_game = FindRecord(m_image, m_root, "PSP_GAME");
        m_usrdir = FindRecord(m_image, ExtentOf(m_image, m_game), "USRDIR");
    }

    void TearDown() override { plat::UmdReset(); }

    // Opens the damaged copy; expects a refusal whose reason holds reason,
    // quickly and without a large allocation.
    void ExpectRefused(const std::string& reason)
    {
        const std::string path = (s_base / "damaged.iso").string();
        {
            // The inner block closes the stream, so the whole image is on disk before it is opened
            // for reading.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(m_image.data()), static_cast<std::streamsize>(m_image.size()));
        }
        const bool watched = WatchAllocations();
        g_largestAllocation = 0;
        g_watching = true;
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        std::unique_ptr<plat::umd::Disc> disc = plat::umd::OpenDiscImage(path, &error);
        const auto took = std::chrono::steady_clock::now() - start;
        // Watching ends before the checks, whose messages allocate memory of their own.
        g_watching = false;
        EXPECT_EQ(disc, nullptr);
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // A reader that trusts the records spends minutes and gigabytes on these.
        EXPECT_LT(took, std::chrono::seconds(5));
        if (watched) {
            // The limit is 1 MiB, far below what the damaged size fields ask for.
            EXPECT_LT(g_largestAllocation.load(), size_t{1} << 20);
        }
        // Mounting by path must refuse the same image as opening it directly does.
        EXPECT_FALSE(plat::UmdMountDisc(path));
    }

    static inline stdfs::path s_base;
    static inline std::vector<uint8_t> s_good;
    std::vector<uint8_t> m_image;
    // A sector number, unlike the two fields below, which are byte offsets into m_image.
    uint32_t m_root = 0;
    size_t m_game = 0;    // the PSP_GAME record in the root
    size_t m_usrdir = 0;  // the USRDIR record in PSP_GAME
};

TEST_F(DiscImageTest, TheUndamagedImageOpens)
{
    std::string error;
    std::unique_ptr<plat::umd::Disc> disc = plat::umd::OpenDiscImage((s_base / "good.iso").string(), &error);
    ASSERT_NE(disc, nullptr) << error;
    plat::umd::DiscEntry entry;
    EXPECT_TRUE(disc->Find("PSP_GAME/USRDIR/FILE159.BIN", &entry));
    EXPECT_TRUE(disc->Find("psp_game/usrdir/font/jis2ucs.bin", &entry));
    std::string bytes(entry.size, '\0');
    EXPECT_EQ(disc->ReadFile(entry, 0, bytes.data(), static_cast<uint32_t>(bytes.size())), 4);
    // 2048 / 46 is 44, so more records than that prove that USRDIR reaches a second block.
    EXPECT_EQ(bytes, "font");
    // The damage below lands where the tests mean it to.
    EXPECT_GT(Records(m_image, ExtentOf(m_image, m_usrdir)).size(), 2048u / 46);
}

TEST_F(DiscImageTest, DirectoryStatingAHugeSizeIsRefused)
{
    PutBoth32(m_image, m_game + 10, 0xE6000000u);  // 3.6 GB
    ExpectRefused("directory PSP_GAME at sector " + std::to_string(ExtentOf(m_image, m_game)) +
                  " (3858759680 bytes) runs past the end of the volume");
}

TEST_F(DiscImageTest, NameRunningPastTheEndOfItsBlockIsRefused)
{
    // USRDIR is cut to its first block, whose last record now fills the block
    // and claims a name longer than what is left of it: a reader that trusts
    // the name length copies from beyond the block.
    const uint32_t usrdir = ExtentOf(m_image, m_usrdir);
    // Shortens the directory as its parent states it. The "." record inside still gives the old
    // length, so Records walks both blocks and the loop below has to pick the last record of the
    // first.
    PutBoth32(m_image, m_usrdir + 10, static_cast<uint32_t>(kSector));
    const size_t blockEnd = (static_cast<size_t>(usrdir) + 1) * kSector;
    size_t last = 0;
    for (size_t at : Records(m_image, usrdir))
        if (at < blockEnd)
            last = at;
    ASSERT_LE(blockEnd - last, 255u);
    // A record's length is a single byte, which is why the gap was checked against 255. The record
    // now ends exactly with its block, so the name is the one thing out of bounds.
    m_image[last] = static_cast<uint8_t>(blockEnd - last);
    m_image[last + 32] = 255;
    // Offset 33 + 13 is the end of a name like FILE100.BIN;1. The bytes after it are filled so
    // that the longer name does not run into zeros.
    std::fill(m_image.begin() + static_cast<std::ptrdiff_t>(last + 33 + 13), m_image.begin() + blockEnd, 'X');
    ExpectRefused("of sector " + std::to_string(usrdir) + " has a name running past the record");
}

TEST_F(DiscImageTest, RecordRunningPastTheEndOfItsBlockIsRefused)
{
    const uint32_t usrdir = ExtentOf(m_image, m_usrdir);
    const size_t blockEnd = (static_cast<size_t>(usrdir) + 1) * kSector;
    size_t last = 0;
    for (size_t at : Records(m_image, usrdir))
        if (at < blockEnd)
            last = at;
    // Here the record's own length is wrong and its name is left alone, so the block check must
    // catch it before the name is looked at.
    m_image[last] = 255;
    ExpectRefused("runs past the end of its block");
}

TEST_F(DiscImageTest, DirectoryListingItselfOrAFolderAboveItIsRefused)
{
    const uint32_t game = ExtentOf(m_image, m_game);
    const size_t param = FindRecord(m_image, game, "PARAM.SFO");
    for (uint32_t target : {game, m_root}) {
        SCOPED_TRACE(target == game ? "itself" : "the root");
        m_image = s_good;
        // Both entries of PSP_GAME now lead back to PSP_GAME or the root: a
        // walk that follows them doubles its paths at every level.
        for (size_t record : {param, m_usrdir}) {
            PutBoth32(m_image, record + 2, target);
            PutBoth32(m_image, record + 10, static_cast<uint32_t>(kSector));
            // Bit 0x02 in the flags at offset 25 marks a directory. PARAM.SFO is a file, and
            // without the bit its new target would not be walked.
            m_image[record + 25] |= 0x02;
        }
        ExpectRefused("directory PSP_GAME/PARAM.SFO at sector " + std::to_string(target) +
                      " was read already: the tree loops back on itself");
    }
}

TEST_F(DiscImageTest, FileOutsideTheVolumeIsRefused)
{
    const size_t param = FindRecord(m_image, ExtentOf(m_image, m_game), "PARAM.SFO");
    // The sector number is close to the largest signed 32-bit value, so turning it into a byte
    // offset needs 64 bits.
    PutBoth32(m_image, param + 2, 0x7FFFFFF0u);
    ExpectRefused("file PSP_GAME/PARAM.SFO (5 bytes at sector 2147483632) runs past the end of the volume");
}

TEST_F(DiscImageTest, FileInPiecesIsOneFileOnlyWhenItsPiecesFollowEachOther)
{
    // PARAM.SFO stored as two records: a flagged first piece of one sector,
    // then the rest (5 bytes) at secondSector.
    const uint32_t game = ExtentOf(m_image, m_game);
    const size_t param = FindRecord(m_image, game, "PARAM.SFO");
    const uint32_t first = ExtentOf(m_image, param);
    const size_t length = m_image[param];
    const size_t blockEnd = (static_cast<size_t>(game) + 1) * kSector;
    auto split = [&](uint32_t secondSector, bool secondFlagged) {
        m_image = s_good;
        // The block must end in enough padding for one more record. The same number of bytes is
        // removed there and inserted at the front, so everything after this block keeps its
        // sector.
        ASSERT_TRUE(std::all_of(m_image.begin() + static_cast<std::ptrdiff_t>(blockEnd - length),
                                m_image.begin() + static_cast<std::ptrdiff_t>(blockEnd),
                                [](uint8_t b) { return b == 0; }));
        std::vector<uint8_t> record(m_image.begin() + static_cast<std::ptrdiff_t>(param),
                                    m_image.begin() + static_cast<std::ptrdiff_t>(param + length));
        m_image.erase(m_image.begin() + static_cast<std::ptrdiff_t>(blockEnd - length),
                      m_image.begin() + static_cast<std::ptrdiff_t>(blockEnd));
        m_image.insert(m_image.begin() + static_cast<std::ptrdiff_t>(param), record.begin(), record.end());
        // The first copy becomes the leading piece: exactly one sector long, with bit 0x80 saying
        // that more follows. The second copy right behind it keeps the file's 5 bytes and gets the
        // sector to be tested.
        PutBoth32(m_image, param + 10, static_cast<uint32_t>(kSector));
        m_image[param + 25] |= 0x80;
        PutBoth32(m_image, param + length + 2, secondSector);
        if (secondFlagged)
            m_image[param + length + 25] |= 0x80;
    };

    // The first piece fills one sector, so first + 1 continues it and the two count as one file of
    // 2048 + 5 = 2053 bytes. With first + 2 a gap of one sector lies between them.
    split(first + 1, false);
    const std::string path = (s_base / "pieces.iso").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(m_image.data()), static_cast<std::streamsize>(m_image.size()));
    }
    std::string error;
    std::unique_ptr<plat::umd::Disc> disc = plat::umd::OpenDiscImage(path, &error);
    ASSERT_NE(disc, nullptr) << error;
    plat::umd::DiscEntry entry;
    ASSERT_TRUE(disc->Find("PSP_GAME/PARAM.SFO", &entry));
    EXPECT_EQ(entry.startSector, first);
    EXPECT_EQ(entry.size, kSector + 5);

    split(first + 2, false);
    ExpectRefused("file PSP_GAME/PARAM.SFO is stored in pieces that do not follow each other");
    // The second record promises a further piece as well, but the record after it belongs to
    // another file.
    split(first + 1, true);
    ExpectRefused("directory PSP_GAME: a file in pieces has no last piece");
}

TEST_F(DiscImageTest, TruncatedImageIsRefused)
{
    const std::vector<uint8_t> whole = m_image;
    // The first two cuts keep the descriptor whole, so its stated sector count no longer fits the
    // file. The third ends 100 bytes into the descriptor, which then cannot be read as one.
    const std::pair<size_t, const char*> cuts[] = {
        {whole.size() / 2, "the primary volume descriptor states more sectors than the file holds"},
        {kPrimary + kSector, "the primary volume descriptor states more sectors than the file holds"},
        {kPrimary + 100, "not an ISO 9660 image"},
    };
    for (const auto& [bytes, reason] : cuts) {
        SCOPED_TRACE(bytes);
        m_image.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(bytes));
        ExpectRefused(reason);
    }
}

TEST_F(DiscImageTest, PrimaryDescriptorFieldsAreCheckedBeforeUse)
{
    const std::vector<uint8_t> good = m_image;
    const uint32_t volumeSectors = Le32(good, kPrimary + 80);
    // Each case damages one field of a good descriptor. The volume must reach past sector 16,
    // where the descriptor itself lies, so 3 sectors are too few. A root starting at volumeSectors
    // is one past the last valid sector. A length of 0xFFFFFFFF would wrap to 0 sectors if it were
    // rounded up in 32 bits, and so must not slip through.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] {
             m_image[kPrimary + 128] = 0x00; /* 512-byte blocks */
             m_image[kPrimary + 129] = 0x02;
         },
         "has logical blocks other than 2048 bytes"},
        {[&] { PutBoth32(m_image, kPrimary + 80, 3); }, "states a volume ending before its own descriptor"},
        {[&] { m_image[kPrimary + 156] = 0; }, "has a damaged root directory record"},
        {[&] { m_image[kPrimary + 156 + 25] = 0; }, "has a damaged root directory record"},
        {[&] { PutBoth32(m_image, kPrimary + 156 + 2, volumeSectors); }, "runs past the end of the volume"},
        {[&] { PutBoth32(m_image, kPrimary + 156 + 10, 0xFFFFFFFFu); }, "runs past the end of the volume"},
    };
    for (const auto& [damage, reason] : cases) {
        SCOPED_TRACE(reason);
        // The lambdas change m_image itself, so it is restored before each one and the damage does
        // not add up.
        m_image = good;
        damage();
        ExpectRefused(reason);
    }
}

}  // namespace
