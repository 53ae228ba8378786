/*
 * Runs particle systems step by step and reads their particles straight from the block each one
 * holds. The tests cover when bursts come and how many particles they make, where those start and
 * fly, which atlas cell and colour they show, and how a system ends or gives up its hold. A system
 * takes its block when it is spawned, so the pool has to exist before the first spawn. Ages and
 * counts are compared after exact numbers of steps, so the order of steps and checks matters.
 */
#include "SfxEffectFixture.h"

#include "sfx/SfxDrawSupport.h"
#include "sfx/SfxPool.h"
#include "sfx/elements/SfxParticleSystem.h"

#include <cmath>
#include <vector>

namespace {

// Particle systems over the village's pool of 32 blocks.
class SfxParticleSystemTest : public SfxEffectTest
{
protected:
    // The base set-up creates the effect system; the pool is added to it before any test spawns.
    void SetUp() override
    {
        SfxEffectTest::SetUp();
        m_sfx->CreateParticlePool(1);
    }
    // Every instance goes first, so that no system still holds a block when the base class tears
    // down.
    void TearDown() override
    {
        Player()->KillAll();
        SfxEffectTest::TearDown();
    }
    // Gives the element of record 1, or null if the spawn failed or it is of another type. Effects
    // made earlier in a test stay alive and are stepped along with the new one.
    CSfxParticleSystem* Make(const std::string& source, const Vector4& at = {0, 0, 0, 1})
    {
        Load(m_id, source);
        m_handle = Spawn(m_id++, at);
        CSfxInstance* instance = Instance(m_handle);
        return instance != nullptr ? dynamic_cast<CSfxParticleSystem*>(Find(instance, 1)) : nullptr;
    }
    // A system without a block gives -1, which keeps it apart from one whose block is empty.
    static int32_t Count(const CSfxParticleSystem& system)
    {
        const CSfxParticleBlock* block = system.GetBlock();
        return block != nullptr ? block->GetCount() : -1;
    }
    // Copies the list from first to last, which is oldest to newest, so a swarm can be compared
    // before and after further steps. The copies' next pointers still lead into the block and are
    // not to be followed.
    static std::vector<SfxParticle> Particles(const CSfxParticleSystem& system)
    {
        std::vector<SfxParticle> out;
        if (const CSfxParticleBlock* block = system.GetBlock())
            for (const SfxParticle* p = block->GetFirst(); p != nullptr; p = p->next)
                out.push_back(*p);
        return out;
    }
    static float Distance(const SfxParticle& p, const Vector4& from)
    {
        return std::sqrt((p.position[0] - from.x) * (p.position[0] - from.x) +
                         (p.position[1] - from.y) * (p.position[1] - from.y) +
                         (p.position[2] - from.z) * (p.position[2] - from.z));
    }

    int32_t m_id = 1;
    SfxHandle m_handle = kSfxHandleEmpty;
};

TEST_F(SfxParticleSystemTest, BurstsFollowTheCountAndIntervalTracks)
{
    {
        SCOPED_TRACE("count 2.5: three a burst; a full block first gives up its three oldest");
        CSfxParticleSystem* system =
            Make("record root\nrecord particlesphere\nparticlelife 100\ntrack count 0 0 2.5\n");
        ASSERT_NE(system, nullptr);
        for (int32_t update = 1; update <= 10; ++update) {
            Step();
            // A burst of 2.5 is rounded up to 3, so ten updates make 30 of the 32 the block can
            // take.
            EXPECT_EQ(Count(*system), 3 * update);
        }
        // The update that makes a particle already ages it: after ten updates the first burst is
        // at 10, and the one just made is at 1.
        EXPECT_EQ(Particles(*system).front().age, 10.0f);
        Step();  // 30 + 2.5 >= 32: the first burst goes
        // 30 less the three oldest is 27, and the new burst brings it back to 30. The oldest left
        // are from the second update, again at age 10.
        EXPECT_EQ(Count(*system), 30);
        EXPECT_EQ(Particles(*system).front().age, 10.0f);
        EXPECT_EQ(Particles(*system).back().age, 1.0f);
    }
    {
        SCOPED_TRACE("interval 4: the first burst at once, then every fifth frame");
        CSfxParticleSystem* system =
            Make("record root\nrecord particlesphere\nparticlelife 100\ntrack interval 0 0 4\n");
        ASSERT_NE(system, nullptr);
        std::vector<int32_t> counts;
        for (int32_t update = 0; update < 11; ++update) {
            Step();
            counts.push_back(Count(*system));
        }
        // Bursts fall on updates 1, 6 and 11: the countdown restarts at the interval plus one,
        // here 5.
        EXPECT_EQ(counts, (std::vector<int32_t>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));
    }
    {
        SCOPED_TRACE("count 0 makes nothing but restarts the countdown");
        CSfxParticleSystem* system =
            Make("record root\nrecord particlesphere\ntrack count 0 0 0\ntrack interval 0 0 4\n");
        ASSERT_NE(system, nullptr);
        Step();
        EXPECT_EQ(Count(*system), 0);
        EXPECT_EQ(system->GetCountdown(), 5.0f);
        // Five steps take the countdown from 5 to 0, where it restarts, so the same value is seen
        // again.
        Step(5);
        EXPECT_EQ(system->GetCountdown(), 5.0f);
    }
    {
        SCOPED_TRACE("a huge count stops at a full block");
        CSfxParticleSystem* system =
            Make("record root\nrecord particlesphere\nparticlelife 100\ntrack count 0 0 1e30\n");
        ASSERT_NE(system, nullptr);
        // The track asks for more than an int32_t can hold on every step, yet the block stays at
        // its capacity.
        Step(3);
        EXPECT_EQ(Count(*system), CSfxParticleBlock::kCapacity);
    }
}

TEST_F(SfxParticleSystemTest, WhereParticlesStartAndWhereTheyFly)
{
    // Three different coordinates, none of them 0, so a mixed-up axis or a particle started at the
    // origin shows.
    const Vector4 at{1, 2, 3, 1};
    {
        SCOPED_TRACE("static: no speed, flat zero gravity and drag");
        CSfxParticleSystem* system = Make("record root\nrecord particlesphere\nparticlelife 100\n", at);
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->IsStatic());
        Step(20);
        for (const SfxParticle& p : Particles(*system))
            EXPECT_EQ(Distance(p, at), 0.0f);
    }
    {
        SCOPED_TRACE("a gravity key makes them fall");
        CSfxParticleSystem* system =
            Make("record root\nrecord particlesphere\nparticlelife 100\ntrack gravity 0 0 0 10 0 1\n", at);
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->IsStatic());
        Step(20);
        // The front particle is the oldest and has fallen longest; the newest has hardly moved
        // yet.
        EXPECT_LT(Particles(*system).front().position[1], at.y);
    }
    {
        SCOPED_TRACE("cone angle 0: along the element's +z");
        CSfxParticleSystem* system = Make("record root\nrecord particlecone\nparticlelife 100\nspeed 3\n", at);
        ASSERT_NE(system, nullptr);
        Step(10);
        for (const SfxParticle& p : Particles(*system)) {
            // Compared exactly: a cone without an angle must give no sideways part at all, not
            // merely a small one.
            EXPECT_EQ(p.position[0], at.x);
            EXPECT_EQ(p.position[1], at.y);
            EXPECT_GT(p.position[2], at.z);
            EXPECT_NEAR(p.velocity[2], 3.0f, 1e-6f);
        }
    }
    for (int32_t surface : {1, 0}) {
        SCOPED_TRACE(surface != 0 ? "sphere on its surface, at r x scale" : "sphere inside it");
        CSfxParticleSystem* system = Make("record root\nrecord particlesphere\nparticlelife 100\nsurface " +
                                              std::to_string(surface) + "\ntrack count 0 0 30\ntrack shape 0 0 1.5\n",
                                          at);
        ASSERT_NE(system, nullptr);
        // Set before the first step, so the first burst is already placed with it: radius 1.5 x
        // scale 2 = 3.
        Instance(m_handle)->SetScale(2.0f);
        Step();
        ASSERT_EQ(Count(*system), 30);
        // Starts beyond the largest distance possible, 3, so the first particle replaces it.
        float nearest = 10;
        for (const SfxParticle& p : Particles(*system)) {
            const float d = Distance(p, at);
            nearest = std::min(nearest, d);
            if (surface != 0)
                EXPECT_NEAR(d, 3.0f, 1e-4f);
            else
                EXPECT_LT(d, 3.0f);
        }
        if (surface == 0) {
            // At least one of the thirty well inside the radius shows that they fill the sphere
            // and do not just sit under its surface.
            EXPECT_LT(nearest, 2.0f);
        }
    }
}

TEST_F(SfxParticleSystemTest, AtlasCellsStepWithTheParticlesAge)
{
    {
        SCOPED_TRACE("4 x 2 from cell 2, 3 frames a cell: cells 2..6 in turn, never 7");
        // The interval of 1000 leaves a single particle for the whole run, so the front one is the
        // same in every pass.
        CSfxParticleSystem* system =
            Make("record root\nrecord particlesphere\nparticlelife 100\ncolumns 4\nrows 2\nfirstcell 2\n"
                 "framespercell 3\ntrack interval 0 0 1000\n");
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->IsSingleImage());
        for (int32_t update = 0; update < 30; ++update) {
            Step();
            const SfxParticle p = Particles(*system).front();
            // Turns the texture corner back into a cell number: the column is U x 4, the row V x
            // 2, and a row holds four cells. U 0 with V 0.5 is cell 4.
            const int32_t cell = int32_t(std::lround(p.cellU * 4)) + 4 * int32_t(std::lround(p.cellV * 2));
            // At age 7, 7 / 3 is 2 and the cell is 4; at age 15, 15 / 3 is 5, which wraps to 0 and
            // shows cell 2 again.
            EXPECT_EQ(cell, 2 + int32_t(p.age) / 3 % 5) << p.age;
            EXPECT_EQ(p.cellWidth, 0.25f);
            EXPECT_EQ(p.cellHeight, 0.5f);
        }
    }
    {
        SCOPED_TRACE("cell mode 2, 2 x 2, a frame a cell: cell 1 first drawn, gone at age 4");
        // In this mode the run through the cells ends the particle, long before its life of 100:
        // the four cells last until age 4.
        CSfxParticleSystem* system = Make("record root\nrecord particlesphere\nparticlelife 100\ncolumns 2\nrows 2\n"
                                          "cellmode 2\nframespercell 1\ntrack interval 0 0 1000\n");
        ASSERT_NE(system, nullptr);
        Step();
        ASSERT_EQ(Count(*system), 1);
        EXPECT_EQ(Particles(*system).front().cellU, 0.5f);
        EXPECT_EQ(Particles(*system).front().cellV, 0.0f);
        Step(2);
        EXPECT_EQ(Count(*system), 1);
        Step();
        EXPECT_EQ(Count(*system), 0);
    }
    {
        SCOPED_TRACE("a loop of no cells shows its first");
        // The last cell is not part of the loop, so 3 to 3 holds none. Cell 3 of a 2 x 2 atlas is
        // column 1, row 1, hence 0.5 for both.
        CSfxParticleSystem* system =
            Make("record root\nrecord particlesphere\nparticlelife 100\ncolumns 2\nrows 2\nfirstcell 3\nlastcell 3\n"
                 "framespercell 1\n");
        ASSERT_NE(system, nullptr);
        Step(5);
        EXPECT_EQ(Particles(*system).front().cellU, 0.5f);
        EXPECT_EQ(Particles(*system).front().cellV, 0.5f);
    }
}

TEST_F(SfxParticleSystemTest, ColoursAreHeldTo255)
{
    CSfxParticleSystem* system = Make("record root\nrecord particlesphere\nparticlelife 100\ntrack alpha 0 0 200\n"
                                      "track red 0 0 200\ntrack green 0 0 100\ntrack brightness 0 0 1.5\n");
    ASSERT_NE(system, nullptr);
    // The instance's alpha scales the top byte only, and brightness the three colours only: alpha
    // comes out as 100, not 150. Blue has no track and starts from 255.
    Instance(m_handle)->SetAlpha(0.5f);
    Step();
    const uint32_t colour = system->ColourOf(Particles(*system).front());
    EXPECT_EQ(colour & 0xFF, 255u);        // 1.5 x 200
    EXPECT_EQ(colour >> 8 & 0xFF, 150u);   // 1.5 x 100
    EXPECT_EQ(colour >> 16 & 0xFF, 255u);  // 1.5 x 255
    EXPECT_EQ(colour >> 24, 100u);         // 0.5 x 200
    CSfxParticleSystem* dark = Make("record root\nrecord particlesphere\nparticlelife 100\ntrack brightness 0 0 -3\n");
    ASSERT_NE(dark, nullptr);
    Step();
    // A negative brightness stops at 0 and does not wrap round to a bright colour. The mask leaves
    // the alpha out.
    EXPECT_EQ(dark->ColourOf(Particles(*dark).front()) & 0xFFFFFF, 0u);
}

TEST_F(SfxParticleSystemTest, TheWaitGateFreezesTheSwarmOutOfViewWhileTheAgeRunsOn)
{
    // Culling needs both the mode and a current camera, set before the spawn; the update by 0 lets
    // no time pass.
    m_sfx->SetCullMode(1);
    g_graphicsSystem.SetCurrentCamera(&m_camera);
    m_sfx->Update(0.0f);
    const Vector4 inView{0, 0, -20, 1};
    CSfxParticleSystem* system =
        Make("record root\nrecord particlecone\nparticlelife 200\nwaitgate 1\nemitinview 1\nspeed 3\n"
             "track interval 0 0 2\n",
             inView);
    ASSERT_NE(system, nullptr);
    // Interval 2 makes a burst every third update: updates 1 and 4 have given two particles, and
    // the next is due at 7.
    Step(4);
    EXPECT_EQ(Count(*system), 2);
    CSfxHandle handle(m_handle, Player());
    // The handle's setters reach the instance only between lock and unlock.
    ASSERT_TRUE(handle.Lock());
    handle.SetPosition(40, 0, -20);  // beside the view
    handle.Unlock();
    // Update 7 is the one whose burst is due, so the view is tested there, and nothing is added.
    Step(3);  // the next emission finds it out of view and closes the gate
    EXPECT_TRUE(system->IsWaitGateSet());
    EXPECT_EQ(Count(*system), 2);
    const std::vector<SfxParticle> before = Particles(*system);
    // The element's own age is meant to run on while the countdown stands still, so both are kept
    // for comparison.
    const float age = system->GetAge(), countdown = system->GetCountdown();
    Step(10);
    EXPECT_EQ(system->GetAge(), age + 10);
    EXPECT_EQ(system->GetCountdown(), countdown);
    const std::vector<SfxParticle> after = Particles(*system);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.front().position[2], before.front().position[2]);
    EXPECT_EQ(after.front().age, before.front().age);
    ASSERT_TRUE(handle.Lock());
    handle.SetPosition(inView.x, inView.y, inView.z);
    handle.Unlock();
    Step();  // in view again: the emission it waited for comes at once
    EXPECT_EQ(Count(*system), 3);
    EXPECT_FALSE(system->IsWaitGateSet());
    // The swarm ages again from where it stood, in the same step that adds the new particle.
    EXPECT_GT(Particles(*system).front().age, before.front().age);
}

TEST_F(SfxParticleSystemTest, TwoHoldersUnderASoftStop)
{
    // The link from record 1 to record 2 makes the two systems siblings under the root, each with
    // a hold on the instance.
    Load(m_id, "record root\nrecord particlesphere next=2\nholder 1\nparticlelife 5\n"
               "record particlesphere\nholder 1\nparticlelife 20\n");
    m_handle = Spawn(m_id++);
    CSfxInstance* instance = Instance(m_handle);
    ASSERT_NE(instance, nullptr);
    auto* brief = dynamic_cast<CSfxParticleSystem*>(Find(instance, 1));
    auto* lasting = dynamic_cast<CSfxParticleSystem*>(Find(instance, 2));
    ASSERT_NE(brief, nullptr);
    ASSERT_NE(lasting, nullptr);
    EXPECT_EQ(instance->GetHolderCount(), 2);
    Step(3);
    ASSERT_TRUE(Player()->StopByHandle(m_handle));
    // With holders present a stop only sets the soft flag, which lets the swarms run out.
    EXPECT_EQ(instance->GetFlags() & CSfxInstance::kFlagSoftStop, CSfxInstance::kFlagSoftStop);
    // Nine steps in all outlast the brief system's life of 5 but not the other's 20, so only one
    // swarm is empty.
    Step(6);  // the brief swarm is gone: it gives up its hold and stays, silent
    EXPECT_EQ(Count(*brief), 0);
    EXPECT_FALSE(brief->IsHolding());
    EXPECT_EQ(brief->GetState(), CSfxElement::kStateRunning);
    EXPECT_EQ(instance->GetHolderCount(), 1);
    EXPECT_GT(Count(*lasting), 0);
    Step(20);  // the last holder's swarm is gone: it ends
    EXPECT_EQ(Find(instance, 2), nullptr);
    EXPECT_EQ(instance->GetHolderCount(), 0);
    EXPECT_TRUE(Player()->IsAlive(m_handle));  // the silent one has no end of its own
    // No holder is left, so this second stop is the plain one and ends the instance within three
    // updates.
    ASSERT_TRUE(Player()->StopByHandle(m_handle));
    Step(3);
    EXPECT_FALSE(Player()->IsAlive(m_handle));
}

TEST_F(SfxParticleSystemTest, EndingTakesTheSwarmAndASystemWithoutABlockEnds)
{
    {
        SCOPED_TRACE("a system that ends under a follower loses its particles at once");
        CSfxParticleSystem* system =
            Make("record root\nrecord particlesphere life=5 child=2\nparticlelife 100\nrecord sprite\ndrawmode 3\n");
        ASSERT_NE(system, nullptr);
        Step(4);
        // One particle for each update, none old enough to go.
        EXPECT_EQ(Count(*system), 4);
        Step(2);
        EXPECT_EQ(system->GetState(), CSfxElement::kStateEnded);
        EXPECT_EQ(system->GetBlock(), nullptr);
        // The sprite attached to the system still needs it, so the element stays although its
        // block has gone back.
        EXPECT_EQ(Find(Instance(m_handle), 1), system);  // kept for its follower, drawing nothing
        // Clears the player, so the next case starts with all 32 blocks free.
        Player()->KillAll();
    }
    {
        SCOPED_TRACE("the 33rd system of the village finds no block");
        Load(m_id, "record root\nrecord particlesphere\n");
        std::vector<SfxHandle> handles;
        for (int32_t i = 0; i < 33; ++i)
            handles.push_back(Spawn(m_id));
        for (int32_t i = 0; i < 33; ++i) {
            const CSfxElement* system = Find(Instance(handles[size_t(i)]), 1);
            ASSERT_NE(system, nullptr);
            // Blocks are handed out in spawn order. The 33rd system still exists, but it has ended
            // before any step.
            EXPECT_EQ(system->GetState(), i < 32 ? CSfxElement::kStateRunning : CSfxElement::kStateEnded) << i;
        }
    }
}

TEST_F(SfxParticleSystemTest, TheSwarmIsQueuedWithoutASortDepthAndDrawnOldestFirst)
{
    CSfxParticleSystem* system = Make("record root\nrecord particlecone\nparticlelife 100\nspeed 2\n"
                                      "track width 0 0 0.5\ntrack height 0 0 0.25\n",
                                      Vector4{0, 0, -10, 1});
    ASSERT_NE(system, nullptr);
    // The three particles are one, two and three steps along +z, so their depths differ and tell
    // which was drawn last.
    Step(3);
    // A submission by depth needs the frame's camera: this one is queued
    // without.
    m_list.Start();
    m_render->BeginFrame(nullptr);
    Player()->Draw();
    // The whole swarm is one entry in bucket 6, not one for each particle.
    EXPECT_EQ(m_render->GetCount(6), 1);
    const uint32_t* start = plat::GuGetCursor();
    m_render->Flush();
    // The command cursor has moved, so the flush did write drawing commands.
    EXPECT_GT(plat::GuGetCursor(), start);
    // The shared sprite keeps the last quad drawn: the newest particle's.
    const std::vector<SfxParticle> particles = Particles(*system);
    ASSERT_EQ(particles.size(), 3u);
    EXPECT_GT(particles.front().age, particles.back().age);
    EXPECT_EQ(GetSfxSharedSprite().position.z, particles.back().position[2]);
}

}  // namespace
