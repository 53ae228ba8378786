#include "SfxEffectFixture.h"

#include "foundation/memory/HeapAlloc.h"

namespace {

using SfxInstanceTest = SfxEffectTest;

TEST_F(SfxInstanceTest, PreRollStepsTheTreeBeforeTheFirstDraw)
{
    Load(1, OneSprite("", "", "record root preroll=3\n"));
    CSfxInstance* instance = Instance(Spawn(1));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetAge(), 3.0f);
    EXPECT_EQ(Find(instance, 1)->GetAge(), 3.0f);
}

TEST_F(SfxInstanceTest, ThePlaybackSpeedScalesEveryStep)
{
    struct Case
    {
        const char* speed;
        float age;
    };
    int32_t id = 1;
    for (const Case& c : {Case{"0 0 0", 0.0f}, Case{"0 0 2", 6.0f}}) {
        SCOPED_TRACE(c.speed);
        Load(id, OneSprite("", "", std::string("record root\ntrack speed ") + c.speed + "\n"));
        const SfxHandle handle = Spawn(id++);
        Step(3);
        ASSERT_TRUE(Player()->IsAlive(handle));
        EXPECT_FLOAT_EQ(Instance(handle)->GetAge(), c.age);
        EXPECT_FLOAT_EQ(Find(Instance(handle), 1)->GetAge(), c.age);
        Player()->Remove(handle);
    }
}

TEST_F(SfxInstanceTest, AStopWithoutHoldersEndsTheEffectOnTheNextFrame)
{
    Load(1, OneSprite(""));
    const SfxHandle handle = Spawn(1);
    Step(2);
    ASSERT_TRUE(Player()->StopByHandle(handle));
    EXPECT_EQ(Instance(handle)->GetFlags(), CSfxInstance::kFlagStop);
    EXPECT_TRUE(Draw().empty());  // a stopped effect draws nothing
    Step();
    ASSERT_TRUE(Player()->IsAlive(handle));
    EXPECT_EQ(Instance(handle)->GetState(), CSfxElement::kStateEnded);
    EXPECT_EQ(Find(Instance(handle), 1)->GetState(), CSfxElement::kStateEnded);
    Step();
    EXPECT_FALSE(Player()->IsAlive(handle));
}

// Holds the effect open after a soft stop until its own "particles" are
// gone, frames after the stop.
class CHolder final : public CSfxElement
{
public:
    explicit CHolder(int32_t frames) : m_frames(frames) {}
    bool Init(const SfxSpawnContext& context) override
    {
        ++GetContext()->holderCount;
        return CSfxElement::Init(context);
    }
    void Update(float) override
    {
        if (!m_holding || (GetContext()->flags & kSfxFlagSoftStop) == 0 || --m_frames > 0)
            return;
        m_holding = false;
        if (--GetContext()->holderCount <= 0)
            End(kEndExpired);
    }
    bool IsHolding() const { return m_holding; }

private:
    int32_t m_frames;
    bool m_holding = true;
};

TEST_F(SfxInstanceTest, TwoHoldersKeepASoftStoppedEffectUntilTheLastLetsGo)
{
    Load(1, OneSprite(""));
    const SfxHandle handle = Spawn(1);
    CSfxInstance* instance = Instance(handle);
    CHolder* holders[2] = {NewInHeap<CHolder>(GetSfxHeap(), 2), NewInHeap<CHolder>(GetSfxHeap(), 5)};
    for (CHolder* holder : holders) {
        holder->SetNextSibling(instance->GetFirstChild());
        instance->SetFirstChild(holder);
        SfxSpawnContext context;
        context.effectId = 1;
        CSfxElement::Attach(holder, context, &instance->GetEffectContext(), instance);
    }
    EXPECT_EQ(instance->GetHolderCount(), 2);
    Step();

    ASSERT_TRUE(Player()->StopByHandle(handle));
    EXPECT_EQ(instance->GetFlags(), CSfxInstance::kFlagSoftStop);
    Step(2);
    EXPECT_FALSE(holders[0]->IsHolding());
    EXPECT_EQ(holders[0]->GetState(), CSfxElement::kStateRunning);  // let go, lives on
    EXPECT_EQ(instance->GetHolderCount(), 1);
    Step(3);
    EXPECT_EQ(instance->GetHolderCount(), 0);
    EXPECT_EQ(Find(instance, 1)->GetState(), CSfxElement::kStateRunning);  // the sprite of unlimited life
    Step(10);
    ASSERT_TRUE(Player()->IsAlive(handle));
    // A further stop finds no holder: the effect ends at once.
    ASSERT_TRUE(Player()->StopByHandle(handle));
    EXPECT_EQ(instance->GetFlags() & CSfxInstance::kFlagStop, CSfxInstance::kFlagStop);
    Step(2);
    EXPECT_FALSE(Player()->IsAlive(handle));
}

TEST_F(SfxInstanceTest, ARecordNoElementIsMadeOfIsPassedOverAlongItsSiblingChain)
{
    // Record 1 is a root record (the factory never makes one); its sibling
    // is the sprite.
    Load(1, "record root\nrecord root next=2\nrecord sprite\n");
    CSfxInstance* instance = Instance(Spawn(1));
    ASSERT_NE(instance->GetFirstChild(), nullptr);
    EXPECT_EQ(instance->GetFirstChild()->GetRecordIndex(), 2);
    EXPECT_EQ(instance->GetFirstChild()->GetNextSibling(), nullptr);
    // One for the live sprite, one for it following the instance.
    EXPECT_EQ(instance->GetReferenceCount(), 2);
}

TEST_F(SfxInstanceTest, TopLevelElementsKeepRecordOrderAndChildrenHangInReverse)
{
    Load(1, "record root\nrecord sprite next=2 child=3\nrecord sprite\nrecord sprite next=4\nrecord sprite\n");
    CSfxInstance* instance = Instance(Spawn(1));
    const CSfxElement* first = instance->GetFirstChild();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRecordIndex(), 1);
    EXPECT_EQ(first->GetNextSibling()->GetRecordIndex(), 2);
    ASSERT_NE(first->GetFirstChild(), nullptr);
    EXPECT_EQ(first->GetFirstChild()->GetRecordIndex(), 4);
    EXPECT_EQ(first->GetFirstChild()->GetNextSibling()->GetRecordIndex(), 3);
}

TEST_F(SfxInstanceTest, PreRollIsBounded)
{
    Load(1, OneSprite("", "", "record root preroll=65535\n"));
    CSfxInstance* instance = Instance(Spawn(1));
    EXPECT_EQ(instance->GetAge(), float(CSfxInstance::kMaxPrerollFrames));
}

}  // namespace
