/*
 * Writes small text layouts into binary DRB images with drbtool, has RelocateDrb walk each image
 * in its own buffer, and checks what CDrbFile then reads from it. Every image starts in Write;
 * Indexed adds the walk and the lookups that lead from an item to its parameter blocks. The record
 * pointers point into the image's bytes, so a buffer has to be walked first and then stay alive
 * and unmoved while they are used. The later half starts from one good image, damages it in a
 * single way per parameter and expects the load to fail with the image's bytes unchanged.
 */
#include "layout/DrbFile.h"

#include "drb/DrbWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every record kind, with the fields the engine reads set apart from their
// defaults.
std::string ReadSource(const char* name)
{
    // Binary mode keeps the bytes as stored, with no line-end translation. A file that can't be
    // opened leaves the text empty, which the check below reports under the file's name.
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/layout/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

const std::string& Everything()
{
    // Read once, on the first call, and shared by reference afterwards; callers must not change
    // it.
    static const std::string source = ReadSource("Everything.drb.txt");
    return source;
}

std::vector<uint8_t> Write(const std::string& source)
{
    // A non-fatal check, because the fatal ASSERT macros can't be used in a function that returns
    // a value. After a failed write the test is marked failed but goes on with whatever the image
    // holds.
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(drbtool::WriteFromText(source, &image, &error)) << error;
    return image;
}

// Sign-extends a 16-bit field so that it compares with negative numbers: the stored word 0xFFF6
// reads as -10, not 65526.
int16_t S16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }

// Keeps an image together with the index over it. The member order matters: image is filled in the
// initialiser list, then the constructor body walks its buffer, and file stays tied to that
// buffer. Resizing image afterwards would leave earlier record pointers dangling.
struct Indexed
{
    std::vector<uint8_t> image;
    CDrbFile file;
    explicit Indexed(const std::string& source) : image(Write(source))
    {
        EXPECT_TRUE(RelocateDrb(file, image.data(), static_cast<uint32_t>(image.size())));
    }
    // Finds the dialog by a linear search on its name, then steps i records from its first item,
    // as a dialog's items lie one after another. i isn't compared with the dialog's item count, so
    // the caller must keep it in range.
    const uint8_t* Item(const char* dialog, int32_t i)
    {
        for (uint32_t d = 0; d < file.Count(DrbChunk::Dlg); ++d) {
            const uint8_t* r = file.DialogRecord(d);
            if (std::strcmp(file.Name(r, drb::kDlgName), dialog) == 0)
                return file.Ref(r, drb::kDlgItems, DrbChunk::Dlgo) + i * drb::kDlgoSize;
        }
        return nullptr;
    }
    // Follows two references: from the item to its shape record, then to that shape's block in the
    // parameter pool. The plain numbers the tests add to the result are byte offsets from the
    // start of this block.
    const uint8_t* Params(const uint8_t* item)
    {
        return file.Ref(file.Ref(item, drb::kDlgoShape, DrbChunk::Shap), drb::kShapParams, DrbChunk::Shpr);
    }
    // The same two steps for the item's control. It starts from the item's control field, so it
    // doesn't fit a dialog's own control, which sits at another offset.
    const uint8_t* ControlParams(const uint8_t* item)
    {
        return file.Ref(file.Ref(item, drb::kDlgoControl, DrbChunk::Ctrl), drb::kCtrlParams, DrbChunk::Ctpr);
    }
};

TEST(DrbFileTest, EveryRecordKindReadsBackTheSourceFields)
{
    Indexed x(Everything());
    const CDrbFile& f = x.file;
    // A successful walk leaves its mark in the image itself: the first word now holds the
    // relocated tag.
    EXPECT_EQ(LoadLe32(x.image.data()), kDrbTagRelocated);

    ASSERT_EQ(f.Count(DrbChunk::Texi), 2u);
    EXPECT_STREQ(f.Name(f.TextureRecord(0), drb::kTexiFile), "menu/a.gim");
    EXPECT_STREQ(f.Name(f.TextureRecord(1), drb::kTexiFile), "b.gim");

    ASSERT_EQ(f.Count(DrbChunk::Dlg), 2u);
    const uint8_t* main = f.DialogRecord(0);
    EXPECT_STREQ(f.Name(main, drb::kDlgName), "Main");
    EXPECT_EQ(S32(main + drb::kDlgItemCount), 11);
    EXPECT_EQ(S16(main + drb::kDlgRect), -10);
    // The rectangle is four signed 16-bit values, so byte 6 is where the fourth one starts.
    EXPECT_EQ(S16(main + drb::kDlgRect + 6), 260);
    const uint16_t refs[5] = {0, 0x8001, 0x7FFF, 3, 0x7FFF};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LoadLe16(main + drb::kDlgSchedules + 2 * i), refs[i]) << i;
    // This shape belongs to the dialog itself and not to one of its items, so it is reached
    // through the dialog's field without Params.
    const uint8_t* own = f.Ref(main, drb::kDlgShape, DrbChunk::Shap);
    EXPECT_STREQ(f.Name(own, drb::kShapType), "MonoFrame");
    const uint8_t* frame = f.Ref(own, drb::kShapParams, DrbChunk::Shpr);
    EXPECT_EQ(frame[8], 2);
    EXPECT_EQ(frame[11], 3);
    EXPECT_EQ(S32(frame + 12), -1);
    // Compared as bytes to pin the storage order: red comes last, so the four bytes read as a
    // little-endian word are 0x11223380.
    const uint8_t stored[4] = {0x80, 0x33, 0x22, 0x11};  // alpha, blue, green, red
    EXPECT_EQ(std::memcmp(frame + 16, stored, 4), 0);
    const uint8_t* list = f.Ref(f.Ref(main, drb::kDlgControl, DrbChunk::Ctrl), drb::kCtrlParams, DrbChunk::Ctpr);
    EXPECT_EQ(S32(list + 4), 5);
    EXPECT_EQ(S32(list + 8), 12);
    EXPECT_EQ(S32(list + 12), 1);

    const uint8_t* button = x.Item("Main", 0);
    EXPECT_STREQ(f.Name(button, drb::kDlgoName), "button");
    const uint8_t* sprite = x.Params(button);
    EXPECT_EQ(LoadLe16(sprite + 16), 1);  // texture tex1
    // The byte has to be made signed first: -96 is stored as 0xA0, which would otherwise compare
    // as 160.
    EXPECT_EQ(static_cast<int8_t>(sprite[18]), -96);
    EXPECT_EQ(S16(sprite + 14), 32);
    const uint8_t* params = x.ControlParams(button);
    // Six 32-bit words fill bytes 0 to 23 and the single byte checked after them is number 24, so
    // a button's block is 25 bytes long.
    const int32_t fields[6] = {3, 2, 1, -1, 4, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(S32(params + 4 * i), fields[i]);
    EXPECT_EQ(params[24], 1);

    const uint8_t* text = x.Params(x.Item("Main", 1));
    EXPECT_EQ(text[8], 0);
    EXPECT_EQ(text[22], 10);  // centre of both: 2 + 8
    EXPECT_EQ(S16(text + 10), -7);
    // The text is held as a string offset inside the parameter block, so it is loaded here and
    // passed to StringAt; Name takes a record and a field offset instead.
    EXPECT_STREQ(f.StringAt(LoadLe32(text + drb::kTextStrOffset)), "Hello there");
    const uint8_t* scroll = x.Params(x.Item("Main", 2));
    EXPECT_EQ(scroll[22], 5);
    EXPECT_EQ(scroll[23], 1);
    EXPECT_EQ(LoadLe32(scroll + 28), 4u);
    EXPECT_EQ(LoadLe32(scroll + 32), 1002u);
    EXPECT_EQ(S16(scroll + 36 + 10), 6);            // scroll parameter B
    EXPECT_EQ(S16(scroll + 48), -1);                // character spacing
    // Only the lowest bit is tested; the other flag bits may hold anything.
    EXPECT_EQ(LoadLe16(scroll + 52) & 1, 1);        // shadow flags
    EXPECT_EQ(LoadLe32(scroll + 56), 0x40000000u);  // shadow colour as stored
    const uint8_t* buffer = x.Params(x.Item("Main", 3));
    EXPECT_EQ(LoadLe32(buffer + 28), 256u);
    EXPECT_EQ(LoadLe16(buffer + 36), 0u);  // style without shadow: a zero flags word
    const uint8_t* embed = x.Params(x.Item("Main", 6));
    EXPECT_EQ(LoadLe16(embed + 8), 1);  // "Other"
    EXPECT_EQ(embed[10], 3);
    EXPECT_EQ(embed[11], 1);
    EXPECT_EQ(S16(embed + 26), -4);
    const uint8_t* collect = x.Params(x.Item("Main", 7));
    EXPECT_EQ(LoadLe16(collect), 3);
    EXPECT_EQ(LoadLe16(collect + 4), 0);
    const uint8_t* mask = x.Params(x.Item("Main", 8));
    EXPECT_STREQ(f.StringAt(LoadLe32(mask + drb::kMaskTarget)), "button");
    EXPECT_EQ(static_cast<int8_t>(mask[12]), -3);
    EXPECT_EQ(LoadLe32(x.Params(x.Item("Main", 9)) + drb::kMaskTarget), 0u);

    ASSERT_EQ(f.Count(DrbChunk::Anim), 2u);
    // The stride belongs to the whole file. The record named "plain", read further down, is found
    // only if the step from record 0 is the long one.
    EXPECT_EQ(f.AnimationStride(), drb::kAnimPivotSize);
    const uint8_t* slide = f.AnimationRecord(0);
    EXPECT_EQ(S32(slide + drb::kAnimTrackCount), 6);
    EXPECT_EQ(S16(slide + drb::kAnimPivot + 2), -34);
    const uint8_t* position = f.Ref(slide, drb::kAnimTracks, DrbChunk::Anio);
    // Adding one key size moves to the second key of the first track.
    const uint8_t* key = f.Ref(position, drb::kAnioKeys, DrbChunk::Anik) + drb::kAnikSize;
    EXPECT_EQ(S32(key + drb::kAnikFrame), 30);
    EXPECT_EQ(key[drb::kAnikCurve], 2);
    EXPECT_EQ(S16(f.Ref(key, drb::kAnikValue, DrbChunk::Anip) + 2), -5);
    // The float is compared by its bit pattern, so the writer must store exactly the nearest float
    // to 0.1.
    EXPECT_EQ(LoadLe32(f.Ref(key, drb::kAnikParams, DrbChunk::Intp) + 4), 0x3DCCCCCDu);  // 0.1f
    EXPECT_STREQ(f.Name(f.AnimationRecord(1), drb::kAnimName), "plain");

    ASSERT_EQ(f.Count(DrbChunk::Scdl), 4u);
    const uint8_t* open = f.ScheduleRecord(0);
    EXPECT_EQ(S32(open + drb::kScdlLength), 60);
    // One target size further on is the schedule's second target.
    const uint8_t* target = f.Ref(open, drb::kScdlTargets, DrbChunk::Scdo) + drb::kScdoSize;
    EXPECT_STREQ(f.Name(target, drb::kScdoName), "embed");
    const uint8_t* skey = f.Ref(target, drb::kScdoKeys, DrbChunk::Scdk);
    EXPECT_EQ(S32(skey + drb::kScdkKind), 0);
    EXPECT_EQ(LoadLe32(f.Ref(skey, drb::kScdkParams, DrbChunk::Scdp)), 1u);  // "close"
}

TEST(DrbFileTest, DumpWritesTheImageBackByteForByte)
{
    // Covers the full source, a dialog without items and a source with no records at all.
    for (const std::string& source : {Everything(), std::string("dialog Empty rect=0,0,1,1\n"), std::string()}) {
        const std::vector<uint8_t> image = Write(source);
        std::string dumped, error;
        ASSERT_TRUE(drbtool::Dump(image, &dumped, &error)) << error;
        // The images are compared and not the texts, because the dump may spell the same layout
        // differently from the source that made it.
        EXPECT_EQ(Write(dumped), image) << dumped;
    }
}

// A layout's own text is UTF-8 in the source and Shift-JIS in the image
// ("ロード中…"), which the dump gives back as UTF-8.
TEST(DrbFileTest, ALayoutsOwnTextIsShiftJisInTheImage)
{
    // The text is given as escaped UTF-8 bytes, so the test doesn't depend on the encoding the
    // compiler assumes for this file.
    const std::string source = "dialog A rect=0,0,1,1\n  item t\n    shape Text rect=0,0,1,1 source=text "
                               "text=\"\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x89\xE4\xB8\xAD\xE2\x80\xA6\"\n";
    const std::vector<uint8_t> image = Write(source);
    // The five characters take two bytes each here, ten in all, against three each and fifteen in
    // the UTF-8 source.
    const std::vector<uint8_t> sjis = {0x83, 0x8D, 0x81, 0x5B, 0x83, 0x68, 0x92, 0x86, 0x81, 0x63};
    EXPECT_NE(std::search(image.begin(), image.end(), sjis.begin(), sjis.end()), image.end());
    std::string dumped, error;
    ASSERT_TRUE(drbtool::Dump(image, &dumped, &error)) << error;
    // The dump puts the text straight after the equals sign, without the quotes used in the
    // source, so this search would miss a quoted form.
    EXPECT_NE(dumped.find("text=\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x89\xE4\xB8\xAD\xE2\x80\xA6"), std::string::npos)
        << dumped;
    EXPECT_EQ(Write(dumped), image);
}

TEST(DrbFileTest, WriterRefusesBadSourcesNamingTheLine)
{
    // Each source is wrong in its own way: a rectangle of three values, an item outside a dialog,
    // a key under an item, an unknown schedule name, a three-digit colour, a position key with no
    // frame and one value, a texture with one name, and an unclosed quote.
    const char* const bad[] = {
        "dialog A rect=0,0,1\n",
        "  item x\n",
        "dialog A\n  item x\n    key\n",
        "dialog A schedules=nope,-,-,-,-\n",
        "dialog A\n  shape MonoRect colour=#FFF\n",
        "animation a\n  track position\n    key value=1\n",
        "texture onlyone\n",
        "dialog \"open\n",
    };
    for (const char* source : bad) {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_FALSE(drbtool::WriteFromText(source, &image, &error)) << source;
        // Only the word "line" is looked for; the number reported with it isn't checked.
        EXPECT_NE(error.find("line"), std::string::npos) << source;
    }
}

TEST(DrbFileTest, RelocatedImageIsWalkedAgainWithoutChangeAndSlotsCleared)
{
    Indexed x(Everything());
    // x.image was already walked by Indexed, so this copy starts out relocated and the original
    // serves as the expected result.
    std::vector<uint8_t> image = x.image;
    // Run-time slots of items and dialogs are cleared on every walk.
    const uint8_t* item = x.Item("Main", 0);
    // The pointer leads into x.image, so it is turned into a byte offset that also holds in the
    // copy.
    const size_t itemAt = static_cast<size_t>(item - x.image.data());
    const size_t dlgAt = static_cast<size_t>(drbtool::FindChunk(image, "DLG"));
    // Marker values stand in for what a running game would leave in the slots. If a second walk
    // skipped either slot, the comparison below would find the marker.
    drbtool::PokeWord(&image, itemAt + drb::kDlgoSlot, 0xDEAD);
    drbtool::PokeWord(&image, dlgAt + drb::kDlgSlot, 0xBEEF);
    CDrbFile again;
    ASSERT_TRUE(RelocateDrb(again, image.data(), static_cast<uint32_t>(image.size())));
    // Equality covers both points at once: the slots are back to what the first walk left, and no
    // reference was relocated twice.
    EXPECT_EQ(image, x.image);
    EXPECT_EQ(again.Count(DrbChunk::Dlg), 2u);
    EXPECT_EQ(again.AnimationStride(), drb::kAnimPivotSize);
}

TEST(DrbFileTest, ChunkLevelCases)
{
    // 48-byte stride from the first record holds for every record.
    Indexed pivot("animation a length=1 pivot=1,2\nanimation b length=2\nanimation c length=3\n");
    // Only animation a has a pivot, yet b and c take 48 bytes too.
    ASSERT_EQ(pivot.file.AnimationStride(), 48u);
    // Record 2 starts at byte 96 with this stride; a stride of 32 would look at byte 64, in the
    // middle of b.
    EXPECT_EQ(S32(pivot.file.AnimationRecord(2) + drb::kAnimLength), 3);
    // Three records have indices 0 to 2, so 3 is the first index that must give null.
    EXPECT_EQ(pivot.file.AnimationRecord(3), nullptr);
    Indexed plain("animation a length=1\n");
    EXPECT_EQ(plain.file.AnimationStride(), 32u);

    // No "TEXI": every texture record is null; missing chunks give no records.
    Indexed none("dialog A\n");
    // The largest index is included because multiplying it by a record size overflows 32 bits, so
    // a check on the resulting offset alone could let it through.
    for (uint32_t i : {0u, 1u, 0xFFFFFFFFu})
        EXPECT_EQ(none.file.TextureRecord(i), nullptr);
    EXPECT_EQ(none.file.ScheduleRecord(0), nullptr);
    EXPECT_EQ(none.file.DialogRecord(1), nullptr);
    EXPECT_EQ(none.file.DialogRecord(0xFFFFFFFFu), nullptr);

    // An unknown chunk between two known ones is stepped over by its size.
    std::vector<uint8_t> image = Write("dialog A\ndialog B\n");
    // FindChunk gives the position of a chunk's data, so the header size is taken off to insert in
    // front of the whole chunk.
    const size_t at = static_cast<size_t>(drbtool::FindChunk(image, "DLG")) - kDrbChunkHeaderSize;
    // A 16-byte header with a data size of 8, then eight data bytes that begin like a "DLG" tag;
    // the four not listed are zero. A walk that searched for tags and ignored the size would take
    // this data for the dialog chunk.
    const uint8_t unknown[24] = {'X', 'Y', 'Z', 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'D', 'L', 'G', 0};
    image.insert(image.begin() + static_cast<std::ptrdiff_t>(at), unknown, unknown + 16 + 8);
    CDrbFile file;
    ASSERT_TRUE(RelocateDrb(file, image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_STREQ(file.Name(file.DialogRecord(1), drb::kDlgName), "B");

    // An absent image only clears the index.
    EXPECT_FALSE(RelocateDrb(file, nullptr, 0));
    // file still indexed the previous image before this call, so these checks show that the old
    // index was dropped.
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.Count(DrbChunk::Dlg), 0u);
}

TEST(DrbFileTest, FillBytesInReferencesNoReaderTakesStillLoad)
{
    // A dialog's control is read only by button-list dialogs, a Static
    // control's parameters by nobody: fill bytes there must load.
    std::vector<uint8_t> image = Write("dialog A\n  item x\n    control Static\n  item b\n    control Button id=4\n");
    const uint32_t fill = 0xCDCDCDCDu;
    // PokeWord counts from the start of the image, hence the chunk's position plus the field's
    // offset in the first record.
    ASSERT_TRUE(drbtool::PokeWord(&image, uint64_t(drbtool::FindChunk(image, "DLG") + drb::kDlgControl), fill));
    // The stored reference is relative to the start of the control chunk, so it is added to that
    // chunk's position to reach the first item's control record.
    const uint32_t itemControl = LoadLe32(&image[size_t(drbtool::FindChunk(image, "DLGO") + drb::kDlgoControl)]);
    ASSERT_TRUE(
        drbtool::PokeWord(&image, uint64_t(drbtool::FindChunk(image, "CTRL") + itemControl + drb::kCtrlParams), fill));
    CDrbFile file;
    ASSERT_TRUE(RelocateDrb(file, image.data(), static_cast<uint32_t>(image.size())));
    const uint8_t* dialog = file.DialogRecord(0);
    // The fill value doesn't stop the load, and following it gives null instead of a pointer
    // outside the chunk.
    EXPECT_EQ(file.Ref(dialog, drb::kDlgControl, DrbChunk::Ctrl), nullptr);
    const uint8_t* items = file.Ref(dialog, drb::kDlgItems, DrbChunk::Dlgo);
    const uint8_t* control = file.Ref(items, drb::kDlgoControl, DrbChunk::Ctrl);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(file.Name(control, drb::kCtrlType), "Static");
    EXPECT_EQ(file.Ref(control, drb::kCtrlParams, DrbChunk::Ctpr), nullptr);
    const uint8_t* button = file.Ref(items + drb::kDlgoSize, drb::kDlgoControl, DrbChunk::Ctrl);
    // The neighbouring button keeps its parameters: its first word is still the id 4 from the
    // source.
    EXPECT_EQ(S32(file.Ref(button, drb::kCtrlParams, DrbChunk::Ctpr)), 4);
}

// ---- refusals ----

const char* const kDamageSource = R"(dialog Main rect=0,0,480,272 schedules=open,-,-,-,-
  item label
    shape Text rect=0,0,10,10 source=text text=hello
    control Static
  item tint
    shape Text rect=0,0,10,10 source=text text=a
    control Button id=2
animation walk length=30
  track position
    key frame=0 value=0,0
  track colour
    key frame=0 type=1 colour=#FFFFFFFF
schedule open length=30
  target label
    key start=0 length=30 kind=animation target=walk
)";

using Damage = std::function<void(std::vector<uint8_t>&)>;

// Gives the position of the chunk's first data byte. The 16-byte header lies just before it, so
// negative offsets reach into it: -16 is the tag, -12 the data size and -8 the record count.
int64_t Chunk(const std::vector<uint8_t>& image, const char* tag) { return drbtool::FindChunk(image, tag); }

// Without a record size added, the offset addresses the chunk's first record. A failed ASSERT
// leaves only this helper: the test is marked failed but its body carries on.
void Poke(std::vector<uint8_t>& image, const char* tag, int64_t offset, uint32_t value)
{
    ASSERT_TRUE(drbtool::PokeWord(&image, static_cast<uint64_t>(Chunk(image, tag) + offset), value));
}

// Moves the chunk with tag to just before the "END" chunk.
void MoveToEnd(std::vector<uint8_t>& image, const char* tag)
{
    const int64_t data = Chunk(image, tag);
    const size_t start = static_cast<size_t>(data) - kDrbChunkHeaderSize;
    // The stored size covers the data alone, so the header is added to move the chunk as a whole.
    const size_t size = kDrbChunkHeaderSize + LoadLe32(&image[start + 4]);
    // Copied out before the erase, which destroys the bytes and invalidates iterators from this
    // point on.
    std::vector<uint8_t> chunk(image.begin() + static_cast<std::ptrdiff_t>(start),
                               image.begin() + static_cast<std::ptrdiff_t>(start + size));
    image.erase(image.begin() + static_cast<std::ptrdiff_t>(start),
                image.begin() + static_cast<std::ptrdiff_t>(start + size));
    // "END" is a bare header closing the image, so one header size before the end is the place in
    // front of it. The end is taken again after the erase, when the image is shorter.
    image.insert(image.end() - kDrbChunkHeaderSize, chunk.begin(), chunk.end());
}

struct Refusal
{
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    // Changes the freshly written image in place, before any walk has touched it, and may also
    // resize it.
    Damage damage;
};

class DrbRefusalTest : public ::testing::TestWithParam<Refusal>
{};

TEST_P(DrbRefusalTest, ImageIsRefusedWholeAndIndexCleared)
{
    std::vector<uint8_t> image = Write(kDamageSource);
    CDrbFile good;
    {
        // Shows that the undamaged image loads, so the refusal below can only come from the
        // damage. The walk gets a copy because it writes to its buffer; good isn't read after the
        // block, where that buffer is gone.
        std::vector<uint8_t> copy = image;
        ASSERT_TRUE(RelocateDrb(good, copy.data(), static_cast<uint32_t>(copy.size())));
    }
    GetParam().damage(image);
    // The reader sees exactly the damaged bytes: nothing beyond them.
    std::vector<uint8_t> exact(image);
    // Kept to show that a refusal is decided before anything is written: even a partly relocated
    // image would differ.
    const std::vector<uint8_t> before = exact;
    CDrbFile file;
    EXPECT_FALSE(RelocateDrb(file, exact.data(), static_cast<uint32_t>(exact.size())));
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.Count(DrbChunk::Dlg), 0u);
    EXPECT_EQ(file.DialogRecord(0), nullptr);
    EXPECT_EQ(exact, before) << "a refused image is left untouched";
}

// Several values sit just past a limit. Two items exist, so a count of 3 is too many. The two
// tracks have one key each, so the first track could claim 2 and stay inside the pool, but not 3.
// A size of 0xFFFFFFF0 plus the 16-byte header wraps to 0 in 32 bits, which would keep a walk on
// the same chunk for ever. Setting the pivot flag makes the stride 48 over the 32 bytes of a
// single short record.
const Refusal kRefusals[] = {
    {"ChunkPastImage", [](auto& i) { Poke(i, "DLG", -12, 0x1000); }},
    {"UnalignedChunk", [](auto& i) { Poke(i, "SHAP", -12, LoadLe32(&i[Chunk(i, "SHAP") - 12]) + 2); }},
    {"SizeWrapsTheWalk", [](auto& i) { Poke(i, "STR", -12, 0xFFFFFFF0u); }},
    {"NoEnd", [](auto& i) { i.resize(i.size() - kDrbChunkHeaderSize); }},
    {"EndTagReplaced", [](auto& i) { drbtool::PokeWord(&i, i.size() - kDrbChunkHeaderSize, 0x454E44); }},
    {"TruncatedHeader", [](auto& i) { i.resize(8); }},
    {"NotALayoutFile", [](auto& i) { drbtool::PokeWord(&i, 0, DrbTag('B', 'N', 'D')); }},
    {"RecordsPastTheirChunk", [](auto& i) { Poke(i, "DLGO", -8, 3); }},
    {"ShapeReferencePastTarget", [](auto& i) { Poke(i, "DLGO", drb::kDlgoShape, 8 * 20); }},
    {"ShapeReferenceMidRecord", [](auto& i) { Poke(i, "DLGO", drb::kDlgoShape, 4); }},
    {"ItemControlReferencePastTarget", [](auto& i) { Poke(i, "DLGO", drb::kDlgoControl, 0xCDCDCDCDu); }},
    {"ButtonParamsPastPool",
     [](auto& i) {
         // The third control is tint's Button, which reads 25 bytes.
         const uint32_t size = LoadLe32(&i[static_cast<size_t>(Chunk(i, "CTPR")) - 12]);
         // The reference itself stays inside the pool but leaves only 8 bytes up to its end.
         Poke(i, "CTRL", 2 * drb::kCtrlSize + drb::kCtrlParams, size - 8);
     }},
    {"NameReferencePastStrings", [](auto& i) { Poke(i, "DLG", drb::kDlgName, 0x10000); }},
    {"ReferenceIntoMissingChunk", [](auto& i) { Poke(i, "SHPR", -16, DrbTag('Z', 'Z', 'Z')); }},
    {"ReferenceIntoLaterChunk", [](auto& i) { MoveToEnd(i, "SHAP"); }},
    {"StringsAfterTheirUsers", [](auto& i) { MoveToEnd(i, "STR"); }},
    {"DuplicateChunk",
     [](auto& i) {
         const size_t at = static_cast<size_t>(Chunk(i, "STR")) - kDrbChunkHeaderSize;
         // A separate copy is needed because a vector can't insert a range of its own elements.
         const std::vector<uint8_t> copy(i.begin() + static_cast<std::ptrdiff_t>(at),
                                         i.begin() + static_cast<std::ptrdiff_t>(at + 16 + LoadLe32(&i[at + 4])));
         // Both chunks hold the same strings, so every reference still resolves and the repeated
         // tag is the only thing to refuse.
         i.insert(i.begin() + static_cast<std::ptrdiff_t>(at), copy.begin(), copy.end());
     }},
    {"StringUnterminated",
     [](auto& i) {
         const int64_t str = Chunk(i, "STR");
         const uint32_t size = LoadLe32(&i[static_cast<size_t>(str) - 12]);
         // Overwrites every terminator, the last one included, so a string would run on past the
         // end of its chunk.
         for (uint32_t b = 0; b < size; ++b)
             i[static_cast<size_t>(str) + b] = 'A';
     }},
    {"ShapeParamsShorterThanTheirType",
     [](auto& i) {
         const uint32_t size = LoadLe32(&i[static_cast<size_t>(Chunk(i, "SHPR")) - 12]);
         // Points the second shape record, a Text one, at the last 8 bytes of the pool: a valid
         // place to start, but 24 bytes short.
         Poke(i, "SHAP", 8 + drb::kShapParams, size - 8);  // a text record needs 32 bytes
     }},
    {"TextSourceOffsetOutsideStrings", [](auto& i) { Poke(i, "SHPR", 8 + drb::kTextStrOffset, 0x4000); }},
    {"ItemCountNegative", [](auto& i) { Poke(i, "DLG", drb::kDlgItemCount, 0xFFFFFFFFu); }},
    {"ItemCountPastItems", [](auto& i) { Poke(i, "DLG", drb::kDlgItemCount, 3); }},
    {"ItemsStartPastItems", [](auto& i) { Poke(i, "DLG", drb::kDlgItems, 32); }},
    {"LongAnimationStrideOverShortData", [](auto& i) { Poke(i, "ANIM", drb::kAnimHasPivot, 1); }},
    {"TrackCountPastTracks", [](auto& i) { Poke(i, "ANIM", drb::kAnimTrackCount, 3); }},
    {"TrackCountNegative", [](auto& i) { Poke(i, "ANIM", drb::kAnimTrackCount, 0x80000000u); }},
    {"KeyCountPastKeys", [](auto& i) { Poke(i, "ANIO", drb::kAnioKeyCount, 3); }},
    {"TargetCountPastTargets", [](auto& i) { Poke(i, "SCDL", drb::kScdlTargetCount, 2); }},
    {"ScheduleKeyCountPastKeys", [](auto& i) { Poke(i, "SCDO", drb::kScdoKeyCount, 5); }},
    {"ScheduleParamsPastPool", [](auto& i) { Poke(i, "SCDK", drb::kScdkParams, 4); }},
    {"AnimationValueShorterThanItsKind",
     [](auto& i) {
         // The colour key's value is the last of the pool: type 3 needs 20 bytes.
         const uint32_t value = LoadLe32(&i[static_cast<size_t>(Chunk(i, "ANIK") + 32 + drb::kAnikValue)]);
         // The value's first word is its type. Raising it from the source's 1 to 3 makes the
         // record claim more bytes than the pool has left.
         Poke(i, "ANIP", value, 3);
     }},
    {"AnimationValuePastPool", [](auto& i) { Poke(i, "ANIK", drb::kAnikValue, 12); }},
    {"BezierParamsMissing", [](auto& i) { Poke(i, "ANIK", 8, 0x0200); }},
};

// The suffix comes from Refusal::name, giving readable names such as
// Damaged/DrbRefusalTest.ImageIsRefusedWholeAndIndexCleared/NoEnd in place of a running number.
INSTANTIATE_TEST_SUITE_P(Damaged, DrbRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
