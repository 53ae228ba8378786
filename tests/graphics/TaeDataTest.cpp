/*
 * Writes small animation event files with the TAE writer, reads them back through CTaeData and
 * checks lookups by animation id, event fields and motion redirects. The refusal tests start from
 * the same sample image, damage one count, offset or field, and expect creation to return null
 * with a single line on stderr. The image buffer stays alive as long as the object made from it,
 * because without a copy the object reads the caller's bytes.
 */
#include "graphics/TaeData.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "tae/TaeWriter.h"

#include "resource/cache/CacheTestHeaps.h"

#include <functional>

namespace {

// A failed write is reported with EXPECT, because ASSERT cannot be used in a function that returns
// a value.
std::vector<uint8_t> WriteTae(const tae::File& file)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(tae::Write(file, &image, &error)) << error;
    return image;
}

// Animations 0..2 and 10, with two events, a group and a redirect on 2.
tae::File SampleFile()
{
    tae::File file;
    file.sections.resize(1);
    // The jump from 2 to 10 gives lookups a gap to miss in, and makes an id differ from its
    // position: id 10 is the fourth animation.
    for (uint32_t id : {0u, 1u, 2u, 10u}) {
        tae::Animation animation;
        animation.id = id;
        animation.events = {{0.5f, 1.5f, true, 42, {9, 8, 7}}, {1.0f, 2.0f, false, 0, {}}};
        animation.eventGroups = {{0, 1}};
        if (id == 2) {
            animation.hasReference = true;
            animation.sourceId = 1;
        }
        file.sections[0].animations.push_back(animation);
    }
    return file;
}

class TaeDataTest : public CacheTestHeaps
{
protected:
    CTaeData* Make(const std::vector<uint8_t>& image, bool copy = false)
    {
        return CTaeData::Create(image.data(), static_cast<int32_t>(image.size()), GetHeap(kHeapGameResource), copy);
    }
};

TEST_F(TaeDataTest, FindsTheEventsOfAnAnimation)
{
    std::vector<uint8_t> image = WriteTae(SampleFile());
    CTaeData* tae = Make(image, true);
    ASSERT_NE(tae, nullptr);
    EXPECT_TRUE(CTaeData::IsVersion(image.data(), static_cast<int32_t>(image.size()), 3));
    const TaeEventList events = tae->FindAnimation(10);
    ASSERT_TRUE(events.IsValid());
    ASSERT_EQ(events.GetCount(), 2);
    TaeEvent event(nullptr, 0);
    ASSERT_TRUE(events.GetEvent(0, &event));
    EXPECT_EQ(event.GetStart(), 0.5f);
    EXPECT_EQ(event.GetEnd(), 1.5f);
    EXPECT_EQ(event.GetType(), 42);
    ASSERT_NE(event.GetParams(), nullptr);
    EXPECT_EQ(event.GetParams()[2], 7);
    // The second event was written with its flag false, so it has times but no type or parameters;
    // it reads back as -1 and null.
    ASSERT_TRUE(events.GetEvent(1, &event));
    EXPECT_EQ(event.GetType(), -1);
    EXPECT_EQ(event.GetParams(), nullptr);
    EXPECT_FALSE(events.GetEvent(2, &event));
    EXPECT_FALSE(events.GetEvent(-1, &event));

    int32_t source = -1;
    EXPECT_TRUE(tae->FindAnimation(2).GetSourceMotion(&source));
    EXPECT_EQ(source, 1);
    EXPECT_FALSE(tae->FindAnimation(1).GetSourceMotion(&source));
    // These ids probe both ends of the gap (3 and 9), one past the last id, a negative id and one
    // far out of range.
    for (int32_t absent : {3, 9, 11, -1, 100000})
        EXPECT_FALSE(tae->FindAnimation(absent).IsValid()) << absent;
    DeleteInHeap(tae);
}

TEST_F(TaeDataTest, TwoObjectsOverOneImageAnswerAlike)
{
    const std::vector<uint8_t> image = WriteTae(SampleFile());
    CTaeData* a = Make(image);
    CTaeData* b = Make(image);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (int32_t id : {0, 2, 10}) {
        TaeEvent ea(nullptr, 0), eb(nullptr, 0);
        ASSERT_TRUE(a->FindAnimation(id).GetEvent(0, &ea));
        ASSERT_TRUE(b->FindAnimation(id).GetEvent(0, &eb));
        EXPECT_EQ(ea.GetStart(), eb.GetStart());
        // This compares addresses, not contents: both objects hand out pointers into the one
        // image, so the image must outlive them and their events.
        EXPECT_EQ(ea.GetParams(), eb.GetParams());
    }
    DeleteInHeap(a);
    DeleteInHeap(b);
}

TEST_F(TaeDataTest, ReferencesOfOtherKindsOrDisabledPlayTheirOwnMotion)
{
    tae::File file = SampleFile();
    file.sections[0].animations[0].hasReference = true;
    file.sections[0].animations[0].sourceId = 5;
    // Animation 0 has its reference switched off and animation 1 has a reference of another kind.
    // Both still carry source id 5, so GetSourceMotion must look at those fields before reporting
    // a source.
    file.sections[0].animations[0].enable = 0;
    file.sections[0].animations[1].hasReference = true;
    file.sections[0].animations[1].sourceId = 5;
    file.sections[0].animations[1].referenceKind = 1;
    const std::vector<uint8_t> image = WriteTae(file);
    CTaeData* tae = Make(image);
    ASSERT_NE(tae, nullptr);
    int32_t source = -1;
    EXPECT_FALSE(tae->FindAnimation(0).GetSourceMotion(&source));
    EXPECT_FALSE(tae->FindAnimation(1).GetSourceMotion(&source));
    DeleteInHeap(tae);
}

// The helpers below follow the offsets stored in the image, so the mutations keep working if the
// writer moves its blocks. Header word 24 leads to the section; the section's word 8 leads to the
// records and word 12 to the id index; a record's word 4 leads to its event data, whose word 4
// leads to the events. Each takes the first entry, which here is animation 0. They need an intact
// image, so call them before breaking a link they pass through.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return LoadLe32(b.data() + at); }
void SetLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) { StoreLe32(b.data() + at, v); }
size_t Section(const std::vector<uint8_t>& b) { return Le32(b, 24); }
size_t Records(const std::vector<uint8_t>& b) { return Le32(b, Section(b) + 8); }
size_t Group(const std::vector<uint8_t>& b) { return Le32(b, Le32(b, Section(b) + 12) + 4); }
size_t EventData(const std::vector<uint8_t>& b) { return Le32(b, Records(b) + 4); }
size_t Events(const std::vector<uint8_t>& b) { return Le32(b, EventData(b) + 4); }

struct MalformedTae
{
    const char* name;
    std::function<void(std::vector<uint8_t>&)> mutate;
};

class TaeRefusalTest : public TaeDataTest, public ::testing::WithParamInterface<MalformedTae>
{};

TEST_P(TaeRefusalTest, MakesNoEventDataAndSaysWhy)
{
    std::vector<uint8_t> image = WriteTae(SampleFile());
    GetParam().mutate(image);
    ::testing::internal::CaptureStderr();
    // No copy is requested, so the checks run on the damaged buffer itself.
    CTaeData* tae = Make(image);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(tae, nullptr);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(said.rfind("tae: image refused: ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    DeleteInHeap(tae);
}

// Most entries break one link and leave the rest valid, so a missing check shows up under its own
// name. Large counts such as 1000000 overrun the image from a valid offset. Offsets near the end
// still point inside but leave too little room: at size - 4 the id index has 4 bytes, yet its
// count and group offset take 8. HeaderCut keeps 30 bytes, ending before the version word at 32.
const MalformedTae kMalformedTae[] = {
    {"HeaderCut", [](auto& b) { b.resize(30); }},
    {"VersionTwo", [](auto& b) { SetLe32(b, 32, 2); }},
    {"HeaderBlockPastTheImage", [](auto& b) { SetLe32(b, 16, static_cast<uint32_t>(b.size() + 1)); }},
    {"SectionsPastTheImage", [](auto& b) { SetLe32(b, 20, 1000000); }},
    {"RecordsPastTheImage", [](auto& b) { SetLe32(b, Section(b) + 4, 1000000); }},
    {"IdIndexPastTheImage", [](auto& b) { SetLe32(b, Section(b) + 12, static_cast<uint32_t>(b.size() - 4)); }},
    {"GroupsPastTheImage", [](auto& b) { SetLe32(b, Le32(b, Section(b) + 12), 1000000); }},
    {"GroupLastBelowFirst",
     [](auto& b) {
         // First 2 and last 1 make a reversed range, whose length would wrap round if computed
         // unsigned without a check.
         SetLe32(b, Group(b), 2);
         SetLe32(b, Group(b) + 4, 1);
     }},
    {"GroupNamesRecordsPastTheSection", [](auto& b) { SetLe32(b, Group(b) + 4, 5); }},
    {"GroupRecordOutsideTheSection", [](auto& b) { SetLe32(b, Group(b) + 8, 8); }},
    {"EventDataPastTheImage", [](auto& b) { SetLe32(b, Records(b) + 4, static_cast<uint32_t>(b.size() - 8)); }},
    {"EventsPastTheImage", [](auto& b) { SetLe32(b, EventData(b), 1000000); }},
    {"EventTimePastTheImage", [](auto& b) { SetLe32(b, Events(b) + 4, static_cast<uint32_t>(b.size())); }},
    {"EventParametersPastTheImage", [](auto& b) { SetLe32(b, Events(b) + 8, static_cast<uint32_t>(b.size() - 4)); }},
    {"EventGroupsPastTheImage", [](auto& b) { SetLe32(b, EventData(b) + 8, 1000000); }},
    {"EventGroupListPastTheImage", [](auto& b) { SetLe32(b, Le32(b, EventData(b) + 12), 1000000); }},
    {"MotionReferencePastTheImage",
     [](auto& b) { SetLe32(b, EventData(b) + 24, static_cast<uint32_t>(b.size() - 4)); }},
    {"ExtraTablePastTheImage", [](auto& b) { SetLe32(b, Le32(b, 28), 1000000); }},
};

INSTANTIATE_TEST_SUITE_P(Malformed, TaeRefusalTest, ::testing::ValuesIn(kMalformedTae),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
