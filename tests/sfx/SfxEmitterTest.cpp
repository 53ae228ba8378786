/*
 * Checks when emitters emit, how many children a burst makes and where the shapes place them. A
 * test spawns an effect whose record 1 is the emitter; it emits once during the spawn, so its
 * children can be looked at before the first step. After that a countdown of the interval plus one
 * frame sets the rhythm, and the limit, messages, soft stops and the view gate can hold emissions
 * back. The source helper gives children a life of 1000 frames, so counting them tells how many
 * were made.
 */
#include "SfxEffectFixture.h"

#include "sfx/elements/SfxEmitter.h"

#include <cmath>
#include <numbers>

namespace {

class SfxEmitterTest : public SfxEffectTest
{
protected:
    void TearDown() override
    {
        // The instances are ended while the player still exists; the base TearDown then destroys
        // the manager it comes from.
        Player()->KillAll();
        SfxEffectTest::TearDown();
    }
    CSfxEmitter* Make(const std::string& source, const Vector4& at = {0, 0, 0, 1}, float scale = 1.0f)
    {
        Load(m_id, source);
        const Vector4 rotation{0, 0, 0, 1};
        // The record is filled in by hand because the fixture's Spawn takes no scale. It points at
        // the caller's position and a local rotation, which both live until the spawn returns.
        SfxSpawnRecord record;
        record.position = &at;
        record.rotation = &rotation;
        record.scale = scale;
        record.spawnValue = -1;
        m_handle = Player()->Spawn(m_id++, record);
        CSfxInstance* instance = Instance(m_handle);
        return instance != nullptr ? dynamic_cast<CSfxEmitter*>(Find(instance, 1)) : nullptr;
    }
    // The emitter's live children.
    static std::vector<CSfxElement*> Children(const CSfxElement& emitter)
    {
        std::vector<CSfxElement*> out;
        for (CSfxElement* c = emitter.GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            out.push_back(c);
        return out;
    }
    // An emitter of the kind and its lines over one lasting sprite child.
    static std::string Emitter(const std::string& kind, const std::string& lines, const std::string& sprite = "")
    {
        // Record 1 is the emitter and record 2 its child; the extra sprite lines go last and so
        // belong to the child.
        return "record root\nrecord " + kind + " child=2\n" + lines + "record sprite life=1000\ndrawmode 3\n" + sprite;
    }

    int32_t m_id = 1;
    SfxHandle m_handle = kSfxHandleEmpty;
};

TEST_F(SfxEmitterTest, TheLimitEndsTheEmitterOrSilencesIt)
{
    struct Case
    {
        int32_t limit;
        int32_t keepAlive;
        int32_t emissions;  // after 10 frames, one every 3
        bool ended;
    };
    // An interval of 2 means an emission every 3 frames: one at the start, then in updates 3, 6
    // and 9, which makes 4 in 10 frames without a limit. A limit of 0 acts like 1, since the start
    // emission happens either way.
    for (const Case& c : {Case{1, 0, 1, true}, Case{1, 1, 1, false}, Case{-1, 0, 4, false}, Case{-1, 1, 4, false},
                          Case{0, 0, 1, true}, Case{0, 1, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.keepAlive));
        CSfxEmitter* emitter =
            Make(Emitter("coneemitter", "limit " + std::to_string(c.limit) + "\nkeepalive " +
                                            std::to_string(c.keepAlive) + "\ntrack interval 0 0 2\n"));
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->GetEmissions(), 1);  // the start emission
        // An ended emitter is looked at right after the spawn; an ended element can leave the tree
        // in a later update, and the pointer would then be stale.
        if (!c.ended)
            Step(10);
        EXPECT_EQ(emitter->GetEmissions(), c.emissions);
        EXPECT_EQ(emitter->GetState() == CSfxElement::kStateEnded, c.ended);
        // Finished means silenced by the limit but kept alive; an emitter that ended at its limit
        // does not report it.
        EXPECT_EQ(emitter->IsFinished(), c.limit >= 0 && c.keepAlive != 0);
        EXPECT_EQ(int32_t(Children(*emitter).size()), c.emissions);
        Player()->Remove(m_handle);
    }
}

TEST_F(SfxEmitterTest, CountAndIntervalMakeTheBursts)
{
    {
        SCOPED_TRACE("count 3, interval 10: three at the start, three more 11 frames later");
        CSfxEmitter* emitter =
            Make(Emitter("sphereemitter", "track count 0 0 3\ntrack interval 0 0 10\ntrack factor 0 0 0.5\n"));
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(Children(*emitter).size(), 3u);
        // The countdown starts at 11, the interval plus one, so ten updates pass without a burst
        // and the eleventh makes it.
        Step(10);
        EXPECT_EQ(Children(*emitter).size(), 3u);
        Step();
        const std::vector<CSfxElement*> children = Children(*emitter);
        ASSERT_EQ(children.size(), 6u);
        // The newest at the front, each with the child factor.
        EXPECT_LT(children.front()->GetAge(), children.back()->GetAge());
        EXPECT_EQ(children.front()->GetInheritedFactor(), 0.5f);
    }
    {
        SCOPED_TRACE("count 1.2 over two child records: two of each");
        CSfxEmitter* emitter = Make("record root\nrecord circleemitter child=2\ntrack count 0 0 1.2\n"
                                    "track interval 0 0 100\nrecord sprite next=3\ndrawmode 3\nrecord sprite\n"
                                    "drawmode 3\n");
        ASSERT_NE(emitter, nullptr);
        int32_t of[2] = {};
        // The count of 1.2 is rounded up to 2, and that for each child record. The records are 2
        // and 3, so subtracting 2 gives the index.
        for (const CSfxElement* c : Children(*emitter))
            ++of[c->GetRecordIndex() - 2];
        EXPECT_EQ(of[0], 2);
        EXPECT_EQ(of[1], 2);
    }
    {
        SCOPED_TRACE("count 0 makes nothing and restarts the countdown");
        CSfxEmitter* emitter = Make(Emitter("circleemitter", "track count 0 0 0\ntrack interval 0 0 4\n"));
        ASSERT_NE(emitter, nullptr);
        EXPECT_TRUE(Children(*emitter).empty());
        // The interval 4 plus one: an empty burst still costs a full wait and is not tried again
        // in the next frame.
        EXPECT_EQ(emitter->GetCountdown(), 5.0f);
    }
    {
        SCOPED_TRACE("a child record the factory does not make is passed over");
        CSfxEmitter* emitter = Make("record root\nrecord coneemitter child=2\ntrack count 0 0 2\n"
                                    "track interval 0 0 100\nrecord root next=3\nrecord sprite\ndrawmode 3\n");
        ASSERT_NE(emitter, nullptr);
        const std::vector<CSfxElement*> children = Children(*emitter);
        // Record 2 is a root, which makes no child, but the count of 2 still applies to the record
        // after it.
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(children[0]->GetRecordIndex(), 3);
    }
    {
        SCOPED_TRACE("no child list: the start emission makes nothing, the first update ends it");
        CSfxEmitter* emitter = Make("record root\nrecord coneemitter\n");
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->GetEmissions(), 1);
        EXPECT_EQ(emitter->GetState(), CSfxElement::kStateRunning);
        Step();
        EXPECT_EQ(emitter->GetState(), CSfxElement::kStateEnded);
    }
}

TEST_F(SfxEmitterTest, MessagesSoftStopsAndTheViewGateHoldEmissions)
{
    {
        SCOPED_TRACE("101 then 100: what was skipped is not counted");
        CSfxEmitter* emitter = Make(Emitter("coneemitter", "limit 3\nkeepalive 1\ntrack interval 0 0 2\n"));
        ASSERT_NE(emitter, nullptr);
        EXPECT_TRUE(emitter->HandleMessage(CSfxEmitter::kMessageDisable));
        EXPECT_FALSE(emitter->HandleMessage(7));
        // Nine updates are three whole periods. If the skipped emissions counted, the limit of 3
        // would be used up before the enable message.
        Step(9);
        EXPECT_EQ(emitter->GetEmissions(), 1);
        EXPECT_TRUE(emitter->HandleMessage(CSfxEmitter::kMessageEnable));
        Step(3);
        EXPECT_EQ(emitter->GetEmissions(), 2);
        Step(3);
        EXPECT_EQ(emitter->GetEmissions(), 3);
        EXPECT_TRUE(emitter->IsFinished());
    }
    {
        SCOPED_TRACE("a soft stop silences the emitter without ending it");
        CSfxEmitter* emitter = Make(Emitter("coneemitter", "track interval 0 0 2\n"));
        ASSERT_NE(emitter, nullptr);
        Instance(m_handle)->RequestSoftStop();
        Step(10);
        EXPECT_EQ(emitter->GetEmissions(), 1);
        EXPECT_EQ(emitter->GetState(), CSfxElement::kStateRunning);
    }
    {
        SCOPED_TRACE("byte 72 out of view: frozen, then it emits on coming into view");
        m_sfx->SetCullMode(1);
        g_graphicsSystem.SetCurrentCamera(&m_camera);
        m_sfx->Update(0.0f);
        CSfxEmitter* emitter =
            Make(Emitter("coneemitter", "visibility 1\ntrack interval 0 0 2\n"), Vector4{40, 0, -20, 1});
        ASSERT_NE(emitter, nullptr);
        // The start emission came through, but the gate is set and holds the countdown at 3, the
        // interval plus one.
        EXPECT_TRUE(emitter->IsWaitGateSet());
        Step(10);
        EXPECT_EQ(emitter->GetEmissions(), 1);
        EXPECT_EQ(emitter->GetCountdown(), 3.0f);  // frozen from the start
        CSfxHandle handle(m_handle, Player());
        ASSERT_TRUE(handle.Lock());
        handle.SetPosition(0, 0, -20);
        handle.Unlock();
        Step(3);
        EXPECT_EQ(emitter->GetEmissions(), 2);
        ASSERT_TRUE(handle.Lock());
        handle.SetPosition(40, 0, -20);
        handle.Unlock();
        Step(4);  // the countdown runs out out of view: the gate closes, no emission
        EXPECT_EQ(emitter->GetEmissions(), 2);
        EXPECT_TRUE(emitter->IsWaitGateSet());
        ASSERT_TRUE(handle.Lock());
        handle.SetPosition(0, 0, -20);
        handle.Unlock();
        // This time the countdown is already over, so one update in view is enough, unlike the
        // three needed after the frozen start.
        Step();
        EXPECT_EQ(emitter->GetEmissions(), 3);
    }
    {
        SCOPED_TRACE("pre-roll emits whatever the view");
        // The cull mode and camera of the previous block still hold, so this emitter is out of
        // view as well. Six frames of pre-roll add emissions in frames 3 and 6 to the one at the
        // start.
        CSfxEmitter* emitter =
            Make("record root preroll=6\nrecord coneemitter child=2\nvisibility 1\ntrack interval 0 0 2\n"
                 "record sprite life=1000\ndrawmode 3\n",
                 Vector4{40, 0, -20, 1});
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->GetEmissions(), 3);
    }
}

TEST_F(SfxEmitterTest, ShapesPlaceTheChildren)
{
    const float r = 2.0f;
    {
        SCOPED_TRACE("circle ring of radius 2 at effect scale 0.5: 1 from the centre, flat");
        CSfxEmitter* emitter = Make(Emitter("circleemitter", "position 2\ntrack count 0 0 20\ntrack shape 0 0 2\n"),
                                    Vector4{0, 0, 0, 1}, 0.5f);
        ASSERT_NE(emitter, nullptr);
        ASSERT_EQ(Children(*emitter).size(), 20u);
        for (const CSfxElement* c : Children(*emitter)) {
            const Vector4& p = c->GetLocalPosition();
            EXPECT_NEAR(std::hypot(p.x, p.z), 1.0f, 1e-5f);
            EXPECT_EQ(p.y, 0.0f);
        }
    }
    {
        SCOPED_TRACE("cone of 90 degrees: directions within a quarter turn's half each way");
        CSfxEmitter* emitter = Make(Emitter("coneemitter", "track count 0 0 50\ntrack shape 0 0 90\n", "speed 1\n"));
        ASSERT_NE(emitter, nullptr);
        // The 90 degrees are the full opening, so a direction leans at most 45 to either side;
        // 1e-4 allows for rounding. Speed 1 makes the velocity a unit vector, which the arcsine
        // needs.
        const float limit = std::numbers::pi_v<float> / 4 + 1e-4f;
        for (const CSfxElement* c : Children(*emitter)) {
            const Vector4 d = dynamic_cast<const CSfxMovingElement*>(c)->GetMotion().velocityA;
            EXPECT_EQ(c->GetLocalRotation().w, 1.0f);  // rotation mode 0
            EXPECT_LE(std::fabs(std::asin(d.x)), limit);
            EXPECT_LE(std::fabs(std::atan2(-d.y, d.z)), limit);
        }
    }
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE("sphere position mode " + std::to_string(mode));
        CSfxEmitter* emitter = Make(
            Emitter("sphereemitter", "position " + std::to_string(mode) + "\ntrack count 0 0 40\ntrack shape 0 0 2\n"));
        ASSERT_NE(emitter, nullptr);
        float nearest = r;
        for (const CSfxElement* c : Children(*emitter)) {
            const float d = SfxLength3(c->GetLocalPosition());
            nearest = std::min(nearest, d);
            if (mode != 1)
                EXPECT_NEAR(d, r, 1e-5f);
            else
                EXPECT_LE(d, r);
        }
        // Children that all stayed on the surface would pass the check above as well, so at least
        // one of the 40 has to be closer than 1.8.
        if (mode == 1) {
            EXPECT_LT(nearest, 0.9f * r);
        }
    }
    {
        SCOPED_TRACE("a position mode the format does not name: the centre");
        CSfxEmitter* emitter =
            Make(Emitter("circleemitter", "position 3\nrotation 2\ntrack count 0 0 3\ntrack shape 0 0 2\n"));
        ASSERT_NE(emitter, nullptr);
        // The shape value 2 has no effect in this mode, and rotation 2 leaves a child at the
        // centre unturned.
        for (const CSfxElement* c : Children(*emitter)) {
            EXPECT_EQ(SfxLength3(c->GetLocalPosition()), 0.0f);
            EXPECT_EQ(c->GetLocalRotation().w, 1.0f);
        }
    }
}

}  // namespace
