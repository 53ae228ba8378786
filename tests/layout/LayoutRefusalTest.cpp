/*
 * Builds a valid set image from source text, damages a few bytes of it, and checks that loading
 * refuses the result. Each case pairs a template with a damage function. The test passes if
 * registration rejects the whole file, or if the dialog opens with no shape on its items; the
 * button case must take the first way.
 */
#include "LayoutTestSupport.h"
#include "layout/LayoutShape.h"

#include <algorithm>

namespace {

using namespace layouttest;

// Offset of the first record whose rectangle is (1111, 2222, 3333, 4444).
int64_t FindMarkedRect(const std::vector<uint8_t>& image)
{
    // The four values as little-endian 16-bit words: 1111 is 0x0457, stored 57 04, and 4444 is
    // 0x115C, stored 5C 11. Sources use these odd numbers so that the search hits the wanted
    // record.
    const uint8_t marker[8] = {0x57, 0x04, 0xAE, 0x08, 0x05, 0x0D, 0x5C, 0x11};
    const auto at = std::search(image.begin(), image.end(), marker, marker + 8);
    return at != image.end() ? at - image.begin() : -1;
}

// The size word sits 12 bytes before the chunk's data. A result from FindChunk below 16 leaves no
// room for a header in front and counts as size 0.
uint32_t ChunkSize(const std::vector<uint8_t>& image, const char* tag)
{
    const int64_t data = drbtool::FindChunk(image, tag);
    return data >= 16 ? LoadLe32(image.data() + data - 12) : 0;
}

struct RefusalCase
{
    const char* name;
    const char* source;
    // Damages the image; -1 in offset means nothing to do.
    void (*damage)(std::vector<uint8_t>& image);
};

constexpr const char* kButton = R"(dialog D
  item b
    control Button id=1
)";
constexpr const char* kText = R"(dialog D
  item t
    shape Text rect=1111,2222,3333,4444 source=text text="x"
    control Static
)";
// The capacity itself is over the limit, so the case for this source leaves the image as built.
constexpr const char* kBuffer = R"(dialog D
  item t
    shape Text rect=1111,2222,3333,4444 source=buffer capacity=2000
    control Static
)";
constexpr const char* kCollect = R"(dialog D
  item t
    shape DialogCollect dialogs=E
    control Static
dialog E
)";
constexpr const char* kEmbed = R"(dialog D
  item t
    shape Dialog rect=1111,2222,3333,4444 dialog=E
    control Static
dialog E
)";

// Offsets added to FindMarkedRect count from the rectangle's first byte. The rectangle takes 8
// bytes, so 8 is the first byte after it.
const RefusalCase kCases[] = {
    {"ButtonParametersPastTheirPool", kButton,
     [](std::vector<uint8_t>& image) {
         // Every control's parameters start 8 bytes before the pool's end.
         const int64_t ctrl = drbtool::FindChunk(image, "CTRL");
         for (uint32_t at = 0; at < ChunkSize(image, "CTRL"); at += drb::kCtrlSize)
             drbtool::PokeWord(&image, static_cast<uint64_t>(ctrl) + at + 4, ChunkSize(image, "CTPR") - 8);
     }},
    {"TextOptionalRecordsPastTheirPool", kText,
     [](std::vector<uint8_t>& image) { image[static_cast<size_t>(FindMarkedRect(image)) + 9] = 1; }},
    {"BufferCapacityAbove1024", kBuffer, [](std::vector<uint8_t>&) {}},
    {"TextSource3", kText,
     [](std::vector<uint8_t>& image) { image[static_cast<size_t>(FindMarkedRect(image)) + 23] = 3; }},
    {"DialogListPastItsPool", kCollect,
     [](std::vector<uint8_t>& image) {
         const int64_t shpr = drbtool::FindChunk(image, "SHPR");
         // Two 16-bit words: a list length of 1, then template index 1, which is E because D is 0.
         const uint8_t record[4] = {1, 0, 1, 0};
         const auto at = std::search(image.begin() + shpr, image.end(), record, record + 4);
         // The length becomes 200 while a single index is stored, so the list would run far beyond
         // the pool.
         at[0] = 200;
     }},
    {"DialogIndexPastTheTemplates", kEmbed,
     [](std::vector<uint8_t>& image) { image[static_cast<size_t>(FindMarkedRect(image)) + 8] = 50; }},
};

class LayoutRefusalTest : public LayoutTest, public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(LayoutRefusalTest, DamagedRecordsMakeNoShapeOrControl)
{
    manager->plainSets = true;
    std::vector<uint8_t> image = Image(GetParam().source);
    GetParam().damage(image);
    manager->files["Set.drb"] = image;
    if (manager->RegisterSet("Set", "Set.drb", nullptr) == 0)
        return;  // the whole file was refused
    manager->OpenLayout("D", "D", 0);
    CLayoutDialog* d = manager->FindLayout("D");
    // A refused shape must not take the dialog down with it: D still opens.
    ASSERT_NE(d, nullptr);
    for (int32_t i = 0; i < d->GetItemCount(); ++i)
        EXPECT_EQ(d->GetItem(i)->GetShape(), nullptr) << d->GetItem(i)->GetName();
    // find returns 0 for a name that starts with Button, so this line fails whenever that case
    // gets past registration.
    EXPECT_NE(std::string(GetParam().name).find("Button"), 0u) << "button parameters must be refused";
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutRefusalTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
