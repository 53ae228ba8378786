/*
 * Writes a sample action file to bytes with chract::Write and reads it back through
 * CStateTableView, then damages such images and expects the view's static Check to refuse them.
 * Check returns nullptr for an image it accepts, and the read-back tests call it before they read.
 * The refusal tests overwrite one field of a finished image, so the rest of the file stays valid
 * and the refusal points at that field.
 */
#include "chr/action/StateTableView.h"

#include "chract/ActionFileWriter.h"
#include "foundation/util/LittleEndian.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// State 0 owns all its blocks, state 1 borrows attributes and transitions from state 0, and state
// 2 is disabled and has neither. State 0 has to stay first and keep its transitions, because the
// refusal tests bend record 0 and follow its transition offset.
chract::ActionFile SampleFile()
{
    chract::ActionFile file;
    file.named[0] = 1;
    file.named[24] = 2;
    chract::State idle;
    idle.actionKind = 0;
    idle.motionId = 0;
    chract::Attributes a;
    a.loopMode = 2;
    a.actionNumber = 1;
    a.blendFrames = 4;
    a.startFrame = 3;
    a.speed = 1.5f;
    a.lock = 1;
    a.gravity = 2;
    a.fallSuppress = 1;
    a.hitReaction = 1;
    a.ailmentReaction = 1;
    a.commandA = 1;
    a.commandB = 2;
    a.commandC = 3;
    a.commandD = 4;
    idle.attributes = a;
    idle.parameters = std::vector<uint8_t>{7, 8, 9};
    // Transition 0 leads to state 1 on two conditions, transition 1 to state 2 on none. The second
    // condition has std::nullopt for arguments, which must read back as absent.
    idle.transitions = {{1, {{1, true, 1, std::vector<uint8_t>{0x10, 0, 0, 0}}, {5, false, 0, std::nullopt}}}, {2, {}}};
    chract::State walk;
    walk.actionKind = 1;
    walk.motionId = 1;
    walk.sharesAttributesOf = 0;
    walk.sharesTransitionsOf = 0;
    chract::State disabled;
    disabled.actionKind = -2;
    file.states = {idle, walk, disabled};
    return file;
}

// ASSERT macros work only in functions returning void, so this uses EXPECT_TRUE. After a failed
// write the caller still gets the image as Write left it.
std::vector<uint8_t> Written(const chract::ActionFile& file)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(chract::Write(file, &image, &error)) << error;
    return image;
}

TEST(StateTableViewTest, EveryWrittenFieldReadsBack)
{
    const std::vector<uint8_t> image = Written(SampleFile());
    ASSERT_EQ(CStateTableView::Check(image.data(), uint32_t(image.size())), nullptr);
    EXPECT_EQ(LoadLe32(image.data() + 4), 104u);  // u16 104, zeros at 6-7
    const CStateTableView view(image.data(), uint32_t(image.size()));
    EXPECT_EQ(view.GetStateCount(), 3);
    EXPECT_EQ(view.GetNamedState(0), 1);
    EXPECT_EQ(view.GetNamedState(24), 2);
    EXPECT_EQ(view.GetNamedState(1), -1);
    EXPECT_EQ(view.GetNamedState(25), -1);

    CStateRecordRef idle;
    ASSERT_TRUE(view.GetState(0, &idle));
    EXPECT_EQ(idle.GetActionKind(), 0);
    EXPECT_EQ(idle.GetMotionId(), 0);
    const CStateAttributes a = idle.GetAttributes();
    ASSERT_TRUE(a.IsPresent());
    EXPECT_EQ(a.GetLoopMode(), 2);
    EXPECT_EQ(a.GetActionNumber(), 1);
    EXPECT_EQ(a.GetBlendFrames(), 4);
    EXPECT_EQ(a.GetStartFrame(), 3);
    EXPECT_FLOAT_EQ(a.GetSpeed(), 1.5f);
    EXPECT_EQ(a.GetLock(), 1);
    EXPECT_EQ(a.GetGravity(), 2);
    EXPECT_EQ(a.GetFallSuppress(), 1);
    EXPECT_EQ(a.GetHitReaction(), 1);
    EXPECT_EQ(a.GetAilmentReaction(), 1);
    EXPECT_EQ(a.GetCommandReactionA(), 1);
    EXPECT_EQ(a.GetCommandReactionB(), 2);
    EXPECT_EQ(a.GetCommandReactionC(), 3);
    EXPECT_EQ(a.GetCommandReactionD(), 4);
    EXPECT_EQ(idle.GetParameters().GetU8(2), 9);

    ASSERT_EQ(idle.GetTransitionCount(), 2);
    CStateTransitionRef t;
    ASSERT_TRUE(idle.GetTransition(0, &t));
    EXPECT_EQ(t.GetTargetState(), 1);
    ASSERT_EQ(t.GetConditionCount(), 2);
    CStateConditionRef c;
    ASSERT_TRUE(t.GetCondition(0, &c));
    EXPECT_EQ(c.GetKind(), 1);
    EXPECT_EQ(c.GetFlags().GetU8(0), 1);
    EXPECT_EQ(c.GetArguments().GetU8(0), 0x10);
    ASSERT_TRUE(t.GetCondition(1, &c));
    EXPECT_EQ(c.GetKind(), 5);
    EXPECT_EQ(c.GetFlags().GetU8(0), 0);
    EXPECT_FALSE(c.GetArguments().IsPresent());
    // Valid indices run from 0 to count - 1, so with two conditions and two transitions index 2 is
    // the first to be turned down.
    EXPECT_FALSE(t.GetCondition(2, &c));
    EXPECT_FALSE(idle.GetTransition(2, &t));

    // The second state shares both blocks; reading through it changes nothing.
    CStateRecordRef walk;
    ASSERT_TRUE(view.GetState(1, &walk));
    EXPECT_EQ(walk.GetAttributes().GetActionNumber(), 1);
    ASSERT_EQ(walk.GetTransitionCount(), 2);
    ASSERT_TRUE(walk.GetTransition(1, &t));
    EXPECT_EQ(t.GetTargetState(), 2);
    EXPECT_EQ(t.GetConditionCount(), 0);
    CStateRecordRef disabled;
    ASSERT_TRUE(view.GetState(2, &disabled));
    EXPECT_EQ(disabled.GetActionKind(), CStateRecordRef::kDisabledKind);
    EXPECT_FALSE(disabled.GetAttributes().IsPresent());
    EXPECT_FALSE(view.GetState(3, &disabled));
    EXPECT_FALSE(view.GetState(-1, &disabled));
}

TEST(StateTableViewTest, AFileWithoutStateRecordsHasNoStates)
{
    // A default ActionFile must still make an image that Check accepts: zero states is a valid
    // count, not damage.
    std::vector<uint8_t> image = Written(chract::ActionFile{});
    ASSERT_EQ(CStateTableView::Check(image.data(), uint32_t(image.size())), nullptr);
    CStateRecordRef state;
    EXPECT_EQ(CStateTableView(image.data(), uint32_t(image.size())).GetStateCount(), 0);
    EXPECT_FALSE(CStateTableView(image.data(), uint32_t(image.size())).GetState(0, &state));
}

// Each case bends one field of the sample file so that a count or offset
// leaves the image.
struct Refusal
{
    const char* name;
    uint32_t offset;  // into the file; kStates + n is state record n
    uint32_t value;
    // Picks the width of the store. At kStates + 2 a 32-bit write would run on into the attributes
    // offset at kStates + 4 and bend two fields at once.
    bool word16;
};

constexpr uint32_t kStates = chract::kStateRecordsOffset;

class StateTableRefusalTest : public ::testing::TestWithParam<Refusal>
{};

TEST_P(StateTableRefusalTest, IsRefused)
{
    std::vector<uint8_t> image = Written(SampleFile());
    const Refusal& r = GetParam();
    if (r.word16)
        StoreLe16(image.data() + r.offset, uint16_t(r.value));
    else
        StoreLe32(image.data() + r.offset, r.value);
    EXPECT_NE(CStateTableView::Check(image.data(), uint32_t(image.size())), nullptr) << r.name;
}

// Far past the image, yet positive as a signed 32-bit number, and adding 16 gives 0x80000000 with
// no unsigned wrap. A test for negative offsets would let it through; a comparison with the image
// size does not.
const uint32_t kFar = 0x7FFFFFF0u;

// The last case leaves state 0's transition count at 2 while its offset becomes 0xFFFFFFFF, so a
// count with no block behind it has to be refused too.
INSTANTIATE_TEST_SUITE_P(Cases, StateTableRefusalTest,
                         ::testing::Values(Refusal{"version", 4, 105, true}, Refusal{"state count", 26, 500, true},
                                           Refusal{"state records", 36, kFar, false},
                                           Refusal{"named list", 28, kFar, false},
                                           Refusal{"attributes", kStates + 4, kFar, false},
                                           Refusal{"parameters", kStates + 8, kFar, false},
                                           Refusal{"transitions", kStates + 12, kFar, false},
                                           Refusal{"transition count", kStates + 2, 4000, true},
                                           Refusal{"transitions absent", kStates + 12, 0xFFFFFFFFu, false}),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "state count" becomes state_count.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

TEST(StateTableViewTest, ConditionBlocksAreCheckedToo)
{
    const std::vector<uint8_t> good = Written(SampleFile());
    CStateRecordRef idle;
    CStateTableView(good.data(), uint32_t(good.size())).GetState(0, &idle);
    // Both offsets are read out of the image, state 0's transition block first and then the
    // condition block of its first transition, so the bends land right wherever the writer places
    // them.
    const uint32_t transitions = LoadLe32(good.data() + kStates + 12);
    const uint32_t conditions = LoadLe32(good.data() + transitions + 8);
    struct Bend
    {
        uint32_t at;
        uint32_t value;
        bool word16;
    };
    // As a 16-bit count 0x8000 is 32768 unsigned and -32768 signed, while 3000 is positive either
    // way, so both readings are tried.
    for (const Bend& b :
         {Bend{transitions + 2, 0x8000, true}, Bend{transitions + 2, 3000, true}, Bend{transitions + 8, kFar, false},
          Bend{conditions + 4, kFar, false}, Bend{conditions + 8, kFar, false}, Bend{transitions + 4, kFar, false}}) {
        std::vector<uint8_t> image = good;
        if (b.word16)
            StoreLe16(image.data() + b.at, uint16_t(b.value));
        else
            StoreLe32(image.data() + b.at, b.value);
        EXPECT_NE(CStateTableView::Check(image.data(), uint32_t(image.size())), nullptr) << b.at;
    }
    // Cut short of its last (flag) block, the file is refused.
    for (size_t size = 0; size + 4 <= good.size() - 1; ++size)
        if (CStateTableView::Check(good.data(), uint32_t(size)) == nullptr)
            ADD_FAILURE() << "a cut at " << size << " passed";
}

}  // namespace
