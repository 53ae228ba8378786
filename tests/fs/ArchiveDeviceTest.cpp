/*
 * Builds a small archive in memory, writes it to host folders standing for the host, the disc and
 * the memory stick, and checks what CArchiveDevice makes of it. The fixture's SetUp builds
 * m_archive, OpenAt writes it out and adds an opened device under "game:", and Load and LoadPart
 * read back through that prefix. Tests that need a damaged or different archive change m_archive
 * before it is written. A device added to the file manager is left to it, while one that was not
 * added is deleted by the code that made it.
 */
#include "FsTestSupport.h"

#include "discarchive/DiscArchive.h"
#include "fs/ArchiveDevice.h"
#include "fs/LoadSlot.h"
#include "foundation/util/LittleEndian.h"
#include "fs/DeviceKeys.h"
#include "platform/host/ParentModule.h"
#include "fs/IndexedHeapBuffer.h"
#include "fs/UmdWatcher.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/InstallKey.h"
#include "platform/umd/Umd.h"

#include <cstring>

namespace {

using fstest::FileSystemTest;
namespace stdfs = std::filesystem;

// The device is given this path while WriteInstalled fills the host folder below, so the two
// constants have to change together.
constexpr const char* kInstalledPath = "ms0:/PSP/SAVEDATA/QVRT17302DATAINSTALL/LUMITARA.DBN";
constexpr const char* kInstalledFolder = "stick/PSP/SAVEDATA/QVRT17302DATAINSTALL";

// Repeats a seven-character phrase, so the bytes deflate to a much shorter piece. The index i % 7
// stops at 6, which keeps the string's terminating zero out.
std::vector<uint8_t> Compressible(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>("catnap "[i % 7]);
    return bytes;
}

// An archive on "host0:" (or on a disc folder) of four files: a plain one, one
// of three pieces, a compressed one and one deep in the tree.
class ArchiveDeviceTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        m_plain = Pattern(3000, 7);
        // The first two pieces fill two and three 2048-byte sectors exactly, so the later pieces
        // begin at file offsets 4096 and 10240.
        m_pieces = {Pattern(4096, 1), Pattern(6144, 2), Pattern(100, 3)};
        m_compressed = Compressible(20000);
        // 6149 bytes are three full sectors and five bytes in a fourth, so a read that dropped the
        // tail would show in the comparison.
        m_deep = Pattern(2048 * 3 + 5, 4);
        // The entry numbers in the tests follow from this list, one entry per piece in order of
        // id: 0 for plain.bin, 1 to 3 for three.bnd, 4 for packed.bin and 5 for Deep.dat. Adding a
        // file or a piece shifts the numbers that the tests expect.
        std::vector<discarchive::ArchiveFile> files = {
            {"Param/plain.bin", 10, {m_plain}, false},
            {"model/three.bnd", 20, m_pieces, false},
            {"font/packed.bin", 30, {m_compressed}, true},
            {"a/b/c/Deep.dat", 40, {m_deep}, false},
        };
        std::string error;
        ASSERT_TRUE(discarchive::Build(files, {}, &m_archive, &error)) << error;
        // The record holds a pointer and not the bytes, so m_keyBytes is a member that lives as
        // long as m_key and may be filled after this line.
        m_key.data = m_keyBytes;
        m_key.length = 16;
        std::memcpy(m_keyBytes, plat::kSampleInstallKey, 16);
    }

    // The drive's state belongs to the platform layer and not to the fixture, so it is reset here
    // and a mounted disc does not carry over into the next test.
    void TearDown() override
    {
        FileSystemTest::TearDown();
        plat::UmdReset();
    }

    // Writes the archive under folder (relative to the test's base) and opens
    // a device on it through the given device prefix.
    CArchiveDevice* OpenAt(const std::string& folder, const std::string& prefix, bool install = false)
    {
        std::string error;
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // cannot stand in a function that returns a pointer.
        EXPECT_TRUE(discarchive::WriteArchive(m_archive, (m_base / folder).string(), &error)) << error;
        if (install)
            WriteInstalled(plat::kSampleInstallKey);
        CArchiveDevice* device = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
        std::string bhd = prefix + "/LUMITARA.BHD", bnd = prefix + "/LUMITARA.BND", fat = prefix + "/LUMITARA.FAT";
        // A device that does not open is deleted here and reported as null, so callers have
        // nothing to free. One that opens goes to AddDevice, and tests then use the pointer
        // without deleting it.
        if (!device->Open(bhd.c_str(), bnd.c_str(), kInstalledPath, fat.c_str())) {
            DeleteInHeap(device);
            return nullptr;
        }
        device->SetInstallKey(&m_key);
        GetFileManager().AddDevice(device, 0);
        return device;
    }

    // Writes the installed copy into the memory stick's folder. A null replaceData keeps the
    // archive's own bytes; otherwise the data is swapped in a local copy, so m_archive stays as it
    // was. The 16 in the parameter is not enforced by the language, which passes a plain pointer.
    // A failed ASSERT leaves this function but not the calling test.
    void WriteInstalled(const uint8_t key[16], const std::vector<uint8_t>* replaceData = nullptr)
    {
        discarchive::Archive copy = m_archive;
        if (replaceData != nullptr)
            copy.data = *replaceData;
        std::string error;
        ASSERT_TRUE(discarchive::WriteInstalledCopy(copy, key, (m_base / kInstalledFolder).string(), &error)) << error;
    }

    // Reads a whole file through the file manager. An empty vector stands for a failed load and
    // for a load of no bytes alike, so a test that expects empty does not tell them apart.
    static std::vector<uint8_t> Load(const char* path)
    {
        CIndexedHeapBuffer buffer(kHeapGameResource);
        int32_t got = GetFileManager().LoadFile(buffer, path);
        if (got <= 0 || buffer.GetData() == nullptr)
            return {};
        const uint8_t* data = static_cast<const uint8_t*>(buffer.GetData());
        return std::vector<uint8_t>(data, data + got);
    }

    // Reads up to size bytes from offset into a buffer allocated beforehand. The result is as long
    // as the count reported, so asking for 10000 bytes at the start of a 6144-byte piece gives
    // 6144.
    static std::vector<uint8_t> LoadPart(const char* path, int32_t offset, int32_t size)
    {
        CIndexedHeapBuffer buffer(kHeapGameResource);
        if (buffer.Allocate(static_cast<uint32_t>(size)) == nullptr)
            return {};
        int32_t got = GetFileManager().LoadFilePart(buffer, path, offset, size, -1);
        if (got <= 0)
            return {};
        const uint8_t* data = static_cast<const uint8_t*>(buffer.GetData());
        return std::vector<uint8_t>(data, data + got);
    }

    discarchive::Archive m_archive;
    std::vector<uint8_t> m_plain, m_compressed, m_deep;
    std::vector<std::vector<uint8_t>> m_pieces;
    uint8_t m_keyBytes[16] = {};
    KeyRecord m_key;
};

TEST_F(ArchiveDeviceTest, NamesIdsAndIndexesResolveToTheFilesFirstEntry)
{
    CArchiveDevice* device = OpenAt("host", "host0:");
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->EntryCount(), 6);
    struct Case
    {
        const char* path;
        int32_t first;
        int32_t pieces;
    };
    // Names match without case, with either slash and without the leading one. An index given for
    // a later piece leads back to the file's first entry: index 3 is the third piece of three.bnd,
    // so the answer is entry 1 with 3 pieces.
    const Case found[] = {
        {"/Param/plain.bin", 0, 1},
        {"/model/three.bnd", 1, 3},
        {"\\MODEL\\THREE.BND", 1, 3},
        {"font/packed.bin", 4, 1},
        {"/a/b/c/deep.DAT", 5, 1},
        {"id:20", 1, 3},
        {"ID:40", 5, 1},
        {"index:3", 1, 3},
        {"Index:0", 0, 1},
    };
    for (const Case& c : found) {
        int32_t first = -1, pieces = -1;
        EXPECT_TRUE(device->Lookup(c.path, &first, &pieces)) << c.path;
        EXPECT_EQ(first, c.first) << c.path;
        EXPECT_EQ(pieces, c.pieces) << c.path;
    }
    // Near misses: ids on both sides of 10, a prefix without digits, digits followed by a letter,
    // indexes one past the end and below zero, a folder, a name without its extension, a path that
    // goes on past a file, one that starts below the root, and the empty string.
    const char* missing[] = {"id:9",
                             "id:11",
                             "id:",
                             "id:20x",
                             "index:6",
                             "index:-1",
                             "/model",
                             "/model/three",
                             "/Param/plain.bin/x",
                             "/b/c/Deep.dat",
                             ""};
    for (const char* path : missing) {
        int32_t first = -1, pieces = -1;
        EXPECT_FALSE(device->Lookup(path, &first, &pieces)) << path;
    }
    // A failed read of any piece is named by its file's path.
    CLoadSlot slot;
    CString256 name;
    for (const auto& [index, path] : {std::pair{0, "game:/Param/plain.bin"}, std::pair{3, "game:/model/three.bnd"},
                                      std::pair{5, "game:/a/b/c/Deep.dat"}}) {
        // An archive request carries its entry index in the seed. Index 3 is the last of pieces 1
        // to 3 and still gives the path of three.bnd, while 6 is one past the table and gives no
        // name.
        slot.request.seed = index;
        ASSERT_TRUE(device->NameRequest(slot, name)) << index;
        EXPECT_STREQ(name.Data(), path);
    }
    slot.request.seed = 6;
    EXPECT_FALSE(device->NameRequest(slot, name));
    EXPECT_STREQ(device->GetOpenFault(), "");
    EXPECT_TRUE(GetFileManager().FileExists("game:\\a\\b\\c\\Deep.dat"));
    EXPECT_FALSE(GetFileManager().FileExists("game:/a/b/Deep.dat"));
    // The ".." takes back the "b" before it, which leaves a/b/c/Deep.dat.
    EXPECT_EQ(GetFileManager().GetFileSize("game:/a/b/../b/c/Deep.dat"), 2048 * 3 + 5);
}

// The archive takes the first folder record whose name matches without case,
// so folders spelled "Msg" and "msg" on the host must become one record, or
// the second one's files could never be found.
TEST_F(ArchiveDeviceTest, FoldersDifferingOnlyInCaseAreOneFolderUnderTheFirstSpelling)
{
    std::vector<discarchive::ArchiveFile> files = {
        {"Msg/a.fmg", 10, {Pattern(10, 1)}, false},
        {"msg/b.fmg", 20, {Pattern(10, 2)}, false},
        {"MSG/Sub/c.fmg", 30, {Pattern(10, 3)}, false},
        {"msg/sub/d.fmg", 40, {Pattern(10, 4)}, false},
    };
    std::string error;
    ASSERT_TRUE(discarchive::Build(files, {}, &m_archive, &error)) << error;
    // One folder in the root, under the spelling of the lowest id.
    ASSERT_EQ(LoadLe32(m_archive.names.data() + 16 + 12), 1u);
    const uint32_t msg = LoadLe32(m_archive.names.data() + 16 + 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(m_archive.names.data() + LoadLe32(m_archive.names.data() + msg)), "Msg");
    EXPECT_EQ(LoadLe32(m_archive.names.data() + msg + 12), 1u);  // one "Sub"
    EXPECT_EQ(LoadLe32(m_archive.names.data() + msg + 16), 2u);  // a and b

    CArchiveDevice* device = OpenAt("host", "host0:");
    ASSERT_NE(device, nullptr);
    // The four files have one piece each, so entries 0 to 3 follow their ids. Files are asked for
    // under spellings other than their own: b.fmg was listed under "msg" and has to be found under
    // "Msg" too.
    const std::pair<const char*, int32_t> spellings[] = {
        {"/Msg/a.fmg", 0},     {"/msg/a.fmg", 0},     {"/MSG/A.FMG", 0},     {"/Msg/b.fmg", 1},
        {"/msg/b.fmg", 1},     {"/mSg/B.fmg", 1},     {"/MSG/Sub/c.fmg", 2}, {"/msg/sub/c.fmg", 2},
        {"/Msg/SUB/C.FMG", 2}, {"/msg/sub/d.fmg", 3}, {"/MSG/Sub/d.fmg", 3}, {"\\Msg\\sUb\\d.fmg", 3},
    };
    for (const auto& [path, entry] : spellings) {
        int32_t first = -1, pieces = -1;
        EXPECT_TRUE(device->Lookup(path, &first, &pieces)) << path;
        EXPECT_EQ(first, entry) << path;
    }
    EXPECT_EQ(Load("game:/MSG/SUB/D.FMG"), Pattern(10, 4));
}

TEST_F(ArchiveDeviceTest, PiecesSizesOffsetsAndCompression)
{
    ASSERT_NE(OpenAt("host", "host0:"), nullptr);
    // A whole read gives the first piece, the size is the sum of the pieces.
    EXPECT_EQ(GetFileManager().GetFileSize("game:/model/three.bnd"), 4096 + 6144 + 100);
    EXPECT_EQ(Load("game:/model/three.bnd"), m_pieces[0]);
    EXPECT_EQ(Load("game:index:2"), m_pieces[0]);
    // Offsets pick later pieces; a read never crosses into the next piece.
    EXPECT_EQ(LoadPart("game:/model/three.bnd", 4096, 10000), m_pieces[1]);
    // Offset 6144 is 2048 bytes into the second piece and on a sector boundary, so the read may
    // start there.
    EXPECT_EQ(LoadPart("game:/model/three.bnd", 4096 + 2048, 100),
              std::vector<uint8_t>(m_pieces[1].begin() + 2048, m_pieces[1].begin() + 2148));
    EXPECT_EQ(LoadPart("game:/model/three.bnd", 4096 + 6144, 100), m_pieces[2]);
    // The last piece covers offsets 10240 to 10339. Offset 12288 is on a sector boundary but past
    // the end, so there is nothing to read.
    EXPECT_TRUE(LoadPart("game:/model/three.bnd", 4096 + 6144 + 2048, 100).empty());
    // Offsets 100 and 2047 lie inside a sector, and a read has to begin on a multiple of 2048.
    EXPECT_TRUE(LoadPart("game:/model/three.bnd", 100, 100).empty());
    EXPECT_TRUE(LoadPart("game:/model/three.bnd", 2047, 100).empty());
    // A compressed piece is inflated, but cannot be entered at an offset.
    EXPECT_EQ(Load("game:/font/packed.bin"), m_compressed);
    EXPECT_TRUE(LoadPart("game:/font/packed.bin", 2048, 100).empty());
    EXPECT_EQ(Load("game:/Param/plain.bin"), m_plain);
    EXPECT_TRUE(Load("game:/nothing.bin").empty());
    EXPECT_EQ(GetFileManager().GetFileSize("game:/nothing.bin"), -1);
}

// Damaged archives fail to open with a message instead of reading out of bounds.
struct Damage
{
    const char* name;
    // A plain function pointer, so the lambdas in the table below cannot capture anything.
    void (*apply)(discarchive::Archive&);
};

// Overwrites four bytes in the little-endian order that LoadLe32 reads. The vector is not grown,
// so offset + 3 has to lie inside it. 527 is 0x20F and is written as 0F 02 00 00.
void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// googletest makes a new fixture for each case, so SetUp builds a sound archive again and one
// damage does not reach the next.
class ArchiveDamageTest : public ArchiveDeviceTest, public ::testing::WithParamInterface<Damage>
{};

TEST_P(ArchiveDamageTest, OpenFails)
{
    // The damage is done in memory first, since OpenAt is what writes the archive to the host
    // folder.
    GetParam().apply(m_archive);
    EXPECT_EQ(OpenAt("host", "host0:"), nullptr);
}

// The table has six entries, so a count of 7 is one too many. 0x20000000 times eight is 2 to the
// 32nd, so a table size worked out in 32 bits would wrap to 0 for an entry length divisible by
// eight. Read as signed, 0x7FFFFFFF is the largest count and 0xFFFFFFFF is -1. Id 99 is above the
// other ids, which end at 40. The last row replaces the name table's final byte, so a string that
// ended there has no terminator.
const Damage kDamages[] = {
    {"FormatTag", [](discarchive::Archive& a) { Put32(a.header, 4, 527); }},
    {"CountPastTheFile", [](discarchive::Archive& a) { Put32(a.header, 8, 7); }},
    {"HugeCount", [](discarchive::Archive& a) { Put32(a.header, 8, 0x20000000u); }},
    {"TruncatedTable", [](discarchive::Archive& a) { a.header.resize(27); }},
    {"IdsOutOfOrder", [](discarchive::Archive& a) { Put32(a.header, 28, 99); }},
    {"PiecePastTheData", [](discarchive::Archive& a) { Put32(a.header, 28 + 4, 500u << 1); }},
    {"RootFilesPastTheTree", [](discarchive::Archive& a) { Put32(a.names, 16 + 8, 0xFFFFFFF0u); }},
    {"RootCountHuge", [](discarchive::Archive& a) { Put32(a.names, 16 + 12, 0x7FFFFFFFu); }},
    {"NegativeCount", [](discarchive::Archive& a) { Put32(a.names, 16 + 16, 0xFFFFFFFFu); }},
    {"EntryIndexPastTheTable",
     [](discarchive::Archive& a) {
         // The first file record of the root's first subdirectory.
         uint32_t sub = a.names[16 + 4] | a.names[16 + 5] << 8;
         // Two bytes are enough for an offset as long as the table stays below 65536 bytes, which
         // this small tree does.
         uint32_t files = a.names[sub + 8] | a.names[sub + 9] << 8;
         // The second word of a file record is its entry index. Entries run from 0 to 5, so 6 is
         // the first one outside.
         Put32(a.names, files + 4, 6);
     }},
    {"NameOffsetPastTheTree",
     [](discarchive::Archive& a) {
         uint32_t sub = a.names[16 + 4] | a.names[16 + 5] << 8;
         // The table's size used as an offset points at the first byte after it.
         Put32(a.names, sub, static_cast<uint32_t>(a.names.size()));
     }},
    {"DirectoryCycle",
     [](discarchive::Archive& a) {
         // The first subdirectory lists the root's subdirectories as its own.
         uint32_t sub = a.names[16 + 4] | a.names[16 + 5] << 8;
         // The subfolder list now begins at the folder itself, and the count of 1 makes it its own
         // child. A walk that followed children without a limit would not end.
         Put32(a.names, sub + 4, sub);
         Put32(a.names, sub + 12, 1);
     }},
    {"UnterminatedName", [](discarchive::Archive& a) { a.names.back() = 'x'; }},
};

// The strings become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Damaged, ArchiveDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(ArchiveDeviceTest, MissingHeaderFailsAndMissingNameTableLeavesIdsOnly)
{
    CArchiveDevice* device = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
    EXPECT_FALSE(device->Open("host0:/none.BHD", "host0:/none.BND", nullptr, nullptr));
    EXPECT_STREQ(device->GetOpenFaultPath(), "host0:/none.BHD");
    EXPECT_STREQ(device->GetOpenFault(), "the entry table cannot be read");
    DeleteInHeap(device);

    std::string error;
    ASSERT_TRUE(discarchive::WriteArchive(m_archive, (m_base / "host").string(), &error));
    device = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
    // The null installed path leaves no copy to switch to, which shows below as a refused enable
    // with error -1.
    ASSERT_TRUE(device->Open("host0:/LUMITARA.BHD", "host0:/LUMITARA.BND", nullptr, "host0:/absent.FAT"));
    // Open goes on, but the missing tree is named for the game to judge.
    EXPECT_STREQ(device->GetOpenFaultPath(), "host0:/absent.FAT");
    EXPECT_STREQ(device->GetOpenFault(), "the name tree cannot be read");
    GetFileManager().AddDevice(device, 0);
    EXPECT_TRUE(Load("game:/Param/plain.bin").empty());
    // Without the tree a path cannot be turned into an entry, but ids come from the entry table
    // and still work.
    EXPECT_EQ(Load("game:id:10"), m_plain);
    EXPECT_FALSE(device->SetInstalledEnabled(true));
    EXPECT_EQ(device->TakeLastError(), -1);
}

TEST_F(ArchiveDeviceTest, PathsTooLongToKeepFailTheOpen)
{
    std::string error;
    ASSERT_TRUE(discarchive::WriteArchive(m_archive, (m_base / "host").string(), &error));
    // Cut to 127 bytes, either path would name another file.
    const std::string longData = "host0:/" + std::string(130, 'd') + "/LUMITARA.BND";
    // This path comes to 148 characters and the one above to 150, both over the 127 that can be
    // kept. They are named variables because the cases hold bare pointers into them.
    const std::string longInstalled = "ms0:/" + std::string(130, 'i') + "/LUMITARA.DBN";
    struct Case
    {
        const char* data;
        const char* installed;
    };
    // One path is too long in each case while the header and the name tree are sound, so the
    // length alone makes Open fail.
    const Case cases[] = {{longData.c_str(), nullptr}, {"host0:/LUMITARA.BND", longInstalled.c_str()}};
    for (const Case& c : cases) {
        CArchiveDevice* device = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
        EXPECT_FALSE(device->Open("host0:/LUMITARA.BHD", c.data, c.installed, "host0:/LUMITARA.FAT"));
        EXPECT_EQ(device->EntryCount(), 0);
        DeleteInHeap(device);
    }
}

// The installed copy's data differs from the disc's, so a test sees which one a read used.
std::vector<uint8_t> Marked(std::vector<uint8_t> data)
{
    // The xor changes every byte and keeps the length, so the entry table still fits the data:
    // 0x00 becomes 0x5A. Deflated pieces are altered as well, so tests compare uncompressed pieces
    // from a marked copy.
    for (uint8_t& byte : data)
        byte ^= 0x5A;
    return data;
}

TEST_F(ArchiveDeviceTest, InstalledCopyIsUsedWhenPresentAndFallsBackWhenNot)
{
    CArchiveDevice* device = OpenAt("host", "host0:");
    ASSERT_NE(device, nullptr);
    std::vector<uint8_t> marked = Marked(m_archive.data);
    std::vector<uint8_t> markedPlain = Marked(m_plain);

    // Missing file.
    EXPECT_FALSE(device->IsInstalledAvailable());
    EXPECT_FALSE(device->SetInstalledEnabled(true));
    // The codes seen in this test are -1 for a missing copy, -2 for a copy that is refused and -3
    // for a stick that is out. Taking the code clears it, so the second call gives 0.
    EXPECT_EQ(device->TakeLastError(), -1);
    EXPECT_EQ(device->TakeLastError(), 0);

    // Wrong key: the copy was made with another one.
    uint8_t other[16] = {1, 2, 3};
    WriteInstalled(other, &marked);
    // Available means that the file is there. The key is not judged until the copy is enabled.
    EXPECT_TRUE(device->IsInstalledAvailable());
    EXPECT_FALSE(device->SetInstalledEnabled(true));
    EXPECT_EQ(device->TakeLastError(), -2);
    EXPECT_EQ(Load("game:/Param/plain.bin"), m_plain);

    // "PARAM.SFO" missing.
    WriteInstalled(plat::kSampleInstallKey, &marked);
    // The copy has just been rewritten with the right key, so the removed file is the one thing
    // wrong with it.
    stdfs::remove(m_base / kInstalledFolder / "PARAM.SFO");
    EXPECT_FALSE(device->SetInstalledEnabled(true));
    EXPECT_EQ(device->TakeLastError(), -2);

    // Present: reads come from the copy.
    WriteInstalled(plat::kSampleInstallKey, &marked);
    ASSERT_TRUE(device->SetInstalledEnabled(true));
    EXPECT_TRUE(device->IsInstalledInUse());
    EXPECT_EQ(device->TakeLastError(), 0);
    EXPECT_EQ(Load("game:/Param/plain.bin"), markedPlain);
    EXPECT_TRUE(LoadPart("game:/model/three.bnd", 4096 + 2048, 100).empty());  // not inside a piece of the copy
    EXPECT_EQ(LoadPart("game:/model/three.bnd", 4096, 6144), Marked(m_pieces[1]));

    // Switched off: the disc again.
    EXPECT_FALSE(device->SetInstalledEnabled(false));
    EXPECT_EQ(Load("game:/Param/plain.bin"), m_plain);

    // The stick removed while the copy is in use: -3 once, then reads go to the disc.
    ASSERT_TRUE(device->SetInstalledEnabled(true));
    plat::IoRemoveMemoryStick();
    // The removal is reported through a callback, so callbacks are run before the device's state
    // is looked at.
    plat::CheckCallbacks();
    EXPECT_FALSE(device->IsInstalledInUse());
    EXPECT_EQ(device->TakeLastError(), -3);
    EXPECT_EQ(device->TakeLastError(), 0);
    EXPECT_EQ(Load("game:/Param/plain.bin"), m_plain);
    // No stick and no file: -3.
    stdfs::remove(m_base / kInstalledFolder / "LUMITARA.DBN");
    // The stick is still out from the step above, and that decides the code. With the stick in, a
    // missing file gave -1.
    EXPECT_FALSE(device->SetInstalledEnabled(true));
    EXPECT_EQ(device->TakeLastError(), -3);
}

TEST_F(ArchiveDeviceTest, FailedReadFromTheCopyIsRetriedOnTheDiscOrShortlyAfterAResumeOnTheCopy)
{
    CArchiveDevice* device = OpenAt("host", "host0:");
    ASSERT_NE(device, nullptr);
    WriteInstalled(plat::kSampleInstallKey, nullptr);
    // The clock counts microseconds and starts here at 10 seconds, so the half-second window after
    // a resume can be stepped through exactly.
    plat::UseVirtualClock(10'000'000);

    // The copy's handle breaks (closed behind the device's back): the read
    // is retried from the disc and the copy goes off.
    ASSERT_TRUE(device->SetInstalledEnabled(true));
    // The device keeps the number of a closed handle, so its next read fails. The file itself is
    // untouched, which is why the copy can be enabled again below.
    plat::IoClose(device->InstalledHandle());
    EXPECT_EQ(Load("game:/Param/plain.bin"), m_plain);
    EXPECT_FALSE(device->IsInstalledInUse());
    EXPECT_EQ(device->TakeLastError(), -1);

    // After a resume the copy is reopened; a failure within 0.5 s is retried on it.
    ASSERT_TRUE(device->SetInstalledEnabled(true));
    const int32_t before = device->InstalledHandle();
    SetPowerSuspended();
    SetPowerNormal();  // resume complete: the handle is replaced
    EXPECT_TRUE(device->IsInstalledInUse());
    const int32_t reopened = device->InstalledHandle();
    EXPECT_GE(reopened, 0);
    (void)before;
    plat::AdvanceVirtualClock(300'000);
    // The slot is filled in by hand to look like a failed read from the copy, with a supplied
    // handle that is no longer good.
    CLoadSlot slot;
    slot.request.device = device;
    slot.request.flags = kLoadRetry | kLoadHandleGiven;
    slot.request.handle = -1;
    slot.result = kLoadResultPlatform;
    std::strcpy(slot.path, kInstalledPath);
    device->PrepareRetry(slot);
    EXPECT_EQ(slot.request.handle, reopened);
    EXPECT_STREQ(slot.path, kInstalledPath);
    EXPECT_TRUE(device->IsInstalledInUse());

    // 2 s after: the disc, and a failed check leaves -2.
    plat::AdvanceVirtualClock(1'700'000);
    // 0.3 and 1.7 seconds make 2, outside the window. The result is now a failed check and no
    // longer a platform error, and this decides the code: -2 here, -1 for the broken handle above.
    slot.request.offset = 4096;
    slot.result = kLoadResultCrc;
    device->PrepareRetry(slot);
    EXPECT_FALSE(device->IsInstalledInUse());
    EXPECT_EQ(device->TakeLastError(), -2);
    EXPECT_STREQ(slot.path, "host0:/LUMITARA.BND");
    EXPECT_EQ(slot.request.handle, -1);
    // With the flag cleared and the handle at -1, the slot's new path is what identifies the file.
    // The offset stays, because a piece lies at the same place in both data files.
    EXPECT_EQ(slot.request.flags & kLoadHandleGiven, 0u);
    EXPECT_EQ(slot.request.offset, 4096);
    plat::UseRealClock();
}

TEST_F(ArchiveDeviceTest, ArchiveOnTheDiscReadsRawSectorsAndWaitsThroughAnEject)
{
    const std::string usrdir = "disc/PSP_GAME/USRDIR";
    std::string error;
    ASSERT_TRUE(discarchive::WriteArchive(m_archive, (m_base / usrdir).string(), &error));
    ASSERT_TRUE(plat::UmdMountDisc((m_base / "disc").string()));
    CFileManager& files = GetFileManager();
    // The callback is registered before the drive is activated, and callbacks are run afterwards,
    // so the drive's report arrives and the state becomes ready before the disc is read.
    RegisterUmdCallback(files);
    ASSERT_TRUE(ActivateUmd());
    plat::CheckCallbacks();
    ASSERT_EQ(files.GetUmdDriveState(), CFileManager::kUmdReady);
    AddDiscDevices(files);

    CArchiveDevice* device = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
    ASSERT_TRUE(device->Open("disc0:/PSP_GAME/USRDIR/LUMITARA.BHD", "disc0:/PSP_GAME/USRDIR/LUMITARA.BND", nullptr,
                             "disc0:/PSP_GAME/USRDIR/LUMITARA.FAT"));
    files.AddDevice(device, 0);
    // Sorted layout from sector 32: BHD, BND, FAT.
    EXPECT_EQ(device->DataStartSector(), 33);
    EXPECT_EQ(Load("game:/a/b/c/Deep.dat"), m_deep);
    EXPECT_EQ(Load("game:/font/packed.bin"), m_compressed);
    EXPECT_EQ(LoadPart("game:/model/three.bnd", 4096, 6144), m_pieces[1]);

    // The disc taken out: the read waits (the keep-alive puts it back after a while).
    static int32_t s_keepAlives = 0;
    // A static keeps its value, so it is set back in case the test is repeated in one process.
    // Being static also lets the lambda use it without a capture.
    s_keepAlives = 0;
    files.SetKeepAlive([] {
        if (++s_keepAlives == 20)
            plat::UmdInsert();
    });
    plat::UmdEject();
    // The load does not return while the disc is out, so the disc has to come back from inside the
    // wait, on the twentieth keep-alive call.
    EXPECT_EQ(Load("game:/Param/plain.bin"), m_plain);
    EXPECT_GE(s_keepAlives, 20);
    files.SetKeepAlive(nullptr);
    UnregisterUmdCallback();
}

TEST_F(ArchiveDeviceTest, DataFileWithoutAStartSectorFailsTheOpen)
{
    const std::string usrdir = "disc/PSP_GAME/USRDIR";
    std::string error;
    ASSERT_TRUE(discarchive::WriteArchive(m_archive, (m_base / usrdir).string(), &error));
    ASSERT_TRUE(plat::UmdMountDisc((m_base / "disc").string()));
    ASSERT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    AddDiscDevices(GetFileManager());
    // This test registers no drive callback, so the ready state is set by hand.
    GetFileManager().SetUmdDriveState(CFileManager::kUmdReady);
    CArchiveDevice* device = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
    // The header and the name tree are good and the data file's name is the one thing wrong, so
    // the failure comes from looking up its start sector.
    EXPECT_FALSE(device->Open("disc0:/PSP_GAME/USRDIR/LUMITARA.BHD", "disc0:/PSP_GAME/USRDIR/NOPE.BND", nullptr,
                              "disc0:/PSP_GAME/USRDIR/LUMITARA.FAT"));
    DeleteInHeap(device);
}

// The check words and digests the writer signs pieces with pass the loader's
// checks under the keys the mount step makes (the entry index is the seed).
class CEntryRequests : public CArchiveDevice
{
public:
    CEntryRequests() : CArchiveDevice("game:", "") {}
    // Turns an entry into a request that lets the loader read and check that piece by itself. The
    // sector becomes a byte offset: entry 3 at sector 7 gives 7 * 2048 = 14336.
    CLoadRequest RequestFor(int32_t index, CLoadCallback* callback) const
    {
        Entry entry = EntryAt(index);
        CLoadRequest request;
        request.callback = callback;
        request.heapId = kHeapGameResource;
        request.offset = static_cast<int32_t>(entry.sector * 2048);
        request.size = static_cast<int32_t>(entry.size);
        // An entry marks an uncompressed piece with a stored size of 0 and a request does so with
        // -1, so the value is translated here.
        request.storedSize = entry.storedSize != 0 ? static_cast<int32_t>(entry.storedSize) : -1;
        request.flags = kLoadCheckCrc | kLoadCheckHmac;
        request.seed = index;
        request.expectedCrc = entry.checkWord;
        std::memcpy(request.expectedDigest, entry.digest, 20);
        return request;
    }
};

TEST_F(ArchiveDeviceTest, SignedPiecesPassTheLoadersChecks)
{
    uint8_t digestKey[64], checkValue[8];
    // The two derived values go both to the writer's options and to the file manager, since the
    // checks pass only when both sides use the same ones.
    devicekeys::BuildDigestKey(plat::kSampleDiscParentKeys + 16, digestKey);
    devicekeys::BuildCheckValue(plat::kSampleDiscParentKeys + 80, checkValue);
    discarchive::Options options;
    options.checks = true;
    options.digestKey.assign(digestKey, digestKey + 64);
    options.checkValue.assign(checkValue, checkValue + 8);
    std::vector<discarchive::ArchiveFile> files = {
        {"a.bin", 1, {m_plain}, false}, {"b.bin", 2, m_pieces, false}, {"c.bin", 3, {m_compressed}, true}};
    std::string error;
    ASSERT_TRUE(discarchive::Build(files, options, &m_archive, &error)) << error;
    // One byte of b.bin's last piece (sector 7, entry 3) is damaged.
    m_archive.data[7 * 2048 + 5] ^= 1;
    ASSERT_TRUE(discarchive::WriteArchive(m_archive, (m_base / "host").string(), &error));
    const KeyRecord digest{digestKey, 64}, check{checkValue, 8};
    GetFileManager().SetDigestKey(&digest);
    GetFileManager().SetCheckValue(&check);
    // This device only supplies entries and is not added to the file manager. The requests reach
    // the data file by its host path.
    CEntryRequests* device = NewInHeap<CEntryRequests>(kHeapSystem);
    ASSERT_TRUE(device->Open("host0:/LUMITARA.BHD", "host0:/LUMITARA.BND", nullptr, "host0:/LUMITARA.FAT"));
    ASSERT_EQ(device->EntryCount(), 5);
    for (int32_t index = 0; index < 5; ++index) {
        fstest::LoadRecord record;
        ASSERT_NE(
            GetFileManager().Enqueue("host0:/LUMITARA.BND", device->RequestFor(index, fstest::NewRecorder(&record))),
            0u);
        RunLoader();
        EXPECT_EQ(record.status, index == 3 ? kLoadStatusFailed : kLoadStatusLoaded) << index;
        FreeToOwnerHeap(record.status == kLoadStatusLoaded ? record.destination : nullptr);
    }
    // The key records are locals of this test, so they are withdrawn before they go out of scope.
    GetFileManager().SetDigestKey(nullptr);
    GetFileManager().SetCheckValue(nullptr);
    DeleteInHeap(device);
}

}  // namespace
