/*
 * Builds enemy and quest player gauge sets from small parameter tables made in memory, then feeds,
 * forces, damages and updates them. A gauge fills to its threshold, turns on for its duration and
 * may cool down before it takes feeds again. The sets act on their owner through an interface,
 * which a fake implements by recording the calls. Attach must come before Enemy or QuestPlayer,
 * because a set takes its configuration when it is built. Each of these three drops the set before
 * it, so references to the old set or its gauges must not be used afterwards.
 */
#include "chr/combat/GaugeSets.h"

#include "resource/ParamRowHelpers.h"
#include "resource/ParamTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// One abnormal entry.
struct EntrySpec
{
    // An entry left at these defaults makes no gauge of its own, since a gauge with a threshold
    // needs it above 0. Tests name only the fields they care about.
    int16_t resistance = 0, decay = 0, threshold = 0, duration = 0, attach = -1, effect = -1, cooldown = 0;
    uint8_t interrupt = 0;
};

void PutEntry(CParamRowBuilder& row, int32_t n, const EntrySpec& e)
{
    // Entries are 16 bytes apart, so entry 2 starts at byte 32 and its threshold is at byte 36.
    const uint32_t at = uint32_t(16 * n);
    row.S16(at, e.resistance)
        .S16(at + 2, e.decay)
        .S16(at + 4, e.threshold)
        .S16(at + 6, e.duration)
        .S16(at + 8, e.attach)
        .S16(at + 10, e.effect)
        .S16(at + 12, e.cooldown)
        .U8(at + 14, e.interrupt);
}

// The character the gauges act on, as records.
class FakeCharacter final : public IGaugeCharacter
{
public:
    int32_t GetHandle() const override { return 0x02000001; }
    uint16_t GetStatusFlags() const override { return flags; }
    // Bits are only added, as a set asks for them. A test that needs one cleared writes flags
    // itself.
    void SetStatusFlags(uint16_t bits) override { flags = uint16_t(flags | bits); }
    void PostGaugeStarted(int32_t n) override { posted.push_back(n); }
    void StartStatusEffect(int32_t slot, int32_t effectId, int32_t) override
    {
        effects.push_back({slot, effectId});
        // Nothing sets this back to false, so an effect once started counts as alive for the rest
        // of the test and its refreshes go on being counted.
        alive[slot] = true;
    }
    bool IsStatusEffectAlive(int32_t slot) const override { return alive[slot]; }
    void RefreshStatusEffect(int32_t slot) override { ++refreshes[slot]; }
    void PlayEndSound(int32_t soundId) override { sounds.push_back(soundId); }
    // The sign of the second number tells on from off: gauge 4 is recorded as 4 when it starts and
    // -4 when it stops. Gauge 0 would look the same both ways.
    void SendGaugeState(int32_t message, int32_t n, bool on) override { sent.push_back({message, on ? n : -n}); }
    void RequestGaugeSwitchState() override { ++switches; }
    int32_t GetEnemyType() const override { return enemyType; }
    CParamRowView GetAbnormalRow(int32_t n) const override
    {
        // An enemy reads row 1 whatever the gauge. A quest player's row is found through its job
        // row, which Attach points at the same row 1.
        return quest ? GetAbnormalRowForGauge(rows, n) : LookUpParamRow(kAbnormalParamTable, 1);
    }
    // The damage is only noted and not passed back to the set's OnDamaged, so ticks of damage over
    // time do not feed other gauges here.
    void ApplyDamage(int32_t amount) override { damage.push_back(amount); }
    bool IsOpponentNear(float) const override { return opponentNear; }
    void DropHeldItem() override { ++drops; }
    bool GetQuestPlayerRows(QuestPlayerRows* out) const override
    {
        *out = rows;
        return quest;
    }
    bool IsImmuneToGauge(int32_t) const override { return false; }

    uint16_t flags = 0x0040;
    int32_t enemyType = 0;
    bool quest = false;
    QuestPlayerRows rows;
    bool opponentNear = false;
    bool alive[kGaugeCount] = {};
    int32_t refreshes[kGaugeCount] = {};
    std::vector<int32_t> posted, sounds, damage;
    std::vector<std::pair<int32_t, int32_t>> effects, sent;
    int32_t switches = 0, drops = 0;
};

class StatusGaugeTest : public paramtest::ParamTest
{
protected:
    // Abnormal row 1 from entries; also the quest player's rows: job row 12
    // points every slot at row 1 (base 0), the player row gives bonuses.
    void Attach(const std::vector<std::pair<int32_t, EntrySpec>>& entries, float tickDamage = 0.0f)
    {
        // Room for entries 0 to 18. The place of entry 17 holds the tick damage and two floats,
        // written after the loop, so a spec given for entry 17 would be overwritten.
        CParamRowBuilder row(19 * 16);
        for (const auto& [n, e] : entries)
            PutEntry(row, n, e);
        row.S32(17 * 16, int32_t(tickDamage)).F32(17 * 16 + 4, 1.0f).F32(17 * 16 + 8, 2.0f);
        CParamWriter abnormal;
        abnormal.AddRow(1, row.Bytes());
        // The bytes stay in m_tables until the test object goes. When the outer vector grows it
        // moves the inner ones without moving their buffers, so pointers given to AttachTable stay
        // valid.
        m_tables.push_back(abnormal.Build());
        // The old set goes before the tables it was built from are unloaded, which lets one test
        // call Attach twice.
        m_set.reset();
        Params().UnloadTable(kAbnormalParamTable);
        Params().UnloadTable(82);
        ASSERT_TRUE(Params().AttachTable(GameHeap(), kAbnormalParamTable, m_tables.back().data(),
                                         uint32_t(m_tables.back().size())));
        CParamRowBuilder job(128);
        for (int32_t slot = 0; slot < 10; ++slot)
            job.U16(uint32_t(12 + 2 * slot), 1);
        CParamWriter jobs;
        jobs.AddRow(12, job.Bytes());
        m_tables.push_back(jobs.Build());
        ASSERT_TRUE(Params().AttachTable(GameHeap(), 82, m_tables.back().data(), uint32_t(m_tables.back().size())));
        // Looked up again after each attach, as a view found earlier would belong to the table
        // just unloaded.
        m_character.rows.job = LookUpParamRow(82, 12);
        m_character.rows.abnormalBase = 0;
    }
    // GameRule: level base 1; every level bonus pair caps at 3, 1 a level.
    void AttachLevelBonuses()
    {
        CParamWriter rules;
        rules.AddRow(20, CParamRowBuilder(8).S32(0, 1).Bytes());
        for (int32_t id = 130; id < 200; ++id)
            rules.AddRow(uint32_t(id), CParamRowBuilder(8).F32(4, id % 2 == 0 ? 3.0f : 1.0f).Bytes());
        m_tables.push_back(rules.Build());
        ASSERT_TRUE(
            Params().AttachTable(GameHeap(), kGameRuleTable, m_tables.back().data(), uint32_t(m_tables.back().size())));
    }
    CStatusGaugeSet& Enemy()
    {
        m_set = std::make_unique<CEnemyGaugeSet>(m_character);
        m_set->Build();
        return *m_set;
    }
    // Leaves quest and flags changed on the shared character. A test that builds an enemy
    // afterwards has to put both back first.
    CStatusGaugeSet& QuestPlayer()
    {
        m_character.quest = true;
        m_character.flags = 0x0046;
        m_set = std::make_unique<CQuestPlayerGaugeSet>(m_character);
        m_set->Build();
        return *m_set;
    }
    // Lists the gauges that exist in rising order, each followed by a space, so the expected
    // strings end in one.
    static std::string Made(const CStatusGaugeSet& set)
    {
        std::string made;
        for (int32_t n = 0; n < kGaugeCount; ++n)
            if (set.GetGauge(n) != nullptr)
                made += std::to_string(n) + " ";
        return made;
    }
    void TearDown() override
    {
        m_set.reset();
        ParamTest::TearDown();
    }
    // The frames of that many seconds and one more (the frame steps do not
    // add up to whole seconds exactly).
    static void Run(CStatusGaugeSet& set, float seconds)
    {
        for (int32_t i = 0; i <= int32_t(seconds * 30.0f + 0.5f); ++i)
            set.Update(kFrame);
    }

    FakeCharacter m_character;
    std::unique_ptr<CStatusGaugeSet> m_set;
    std::vector<std::vector<uint8_t>> m_tables;
};

TEST_F(StatusGaugeTest, FeedingAccumulatesPastResistanceFiresAndCoolsDown)
{
    Attach({{1, {.resistance = 3, .decay = 3, .threshold = 10, .duration = 2, .effect = 70, .cooldown = 1}},
            {4, {.threshold = 10, .duration = 0}}});
    CStatusGaugeSet& set = Enemy();
    CStatusGauge* g = set.GetGauge(1);
    ASSERT_NE(g, nullptr);
    // Resistance comes off each feed: 5 - 3 = 2, twice, gives 4. The later feeds of 3 and 0 add
    // nothing, and the feed of 0 does not pull the value down.
    set.AddToGauge(1, 5);
    set.AddToGauge(1, 5);
    EXPECT_FLOAT_EQ(g->value, 4.0f);
    EXPECT_FALSE(g->IsOn());
    set.AddToGauge(1, 3);
    set.AddToGauge(1, 0);
    EXPECT_FLOAT_EQ(g->value, 4.0f);
    // Drains at 3 a second, leaving the update mask the frame after 0.
    int32_t frames = 0;
    // 4 at 3 a second takes 1.33 seconds, or about 40 frames. The limit of 100 ends the loop if
    // the gauge never drains.
    while (g->value > 0.0f && frames < 100) {
        set.Update(kFrame);
        ++frames;
    }
    EXPECT_NEAR(frames, 40, 1);
    EXPECT_TRUE(set.IsUpdating(1));
    set.Update(kFrame);
    EXPECT_FALSE(set.IsUpdating(1));

    // 13 less resistance 3 is exactly the threshold 10, and reaching it is enough to turn the
    // gauge on.
    set.AddToGauge(1, 13);
    EXPECT_TRUE(g->IsOn());
    EXPECT_TRUE(set.TestOn(1));
    EXPECT_EQ(m_character.posted, std::vector<int32_t>{1});
    EXPECT_EQ(m_character.effects, (std::vector<std::pair<int32_t, int32_t>>{{1, 70}}));
    // Fed while on, then while cooling: nothing changes.
    set.AddToGauge(1, 50);
    EXPECT_FLOAT_EQ(g->value, 0.0f);
    // Just past the 2 second duration, so the 1 second cooldown has begun but not run out when the
    // next feed comes.
    Run(set, 2.0f);
    EXPECT_FALSE(g->IsOn());
    EXPECT_FALSE(set.TestOn(1));
    EXPECT_TRUE(g->IsCooling());
    set.AddToGauge(1, 50);
    EXPECT_FLOAT_EQ(g->value, 0.0f);
    EXPECT_FALSE(g->IsOn());
    EXPECT_GT(m_character.refreshes[1], 50);

    // Duration 0: on with 9999 until stopped.
    set.AddToGauge(4, 10);
    CStatusGauge* open = set.GetGauge(4);
    EXPECT_FLOAT_EQ(open->timer, 9999.0f);
    Run(set, 20.0f);
    EXPECT_TRUE(open->IsOn());
    open->Stop();
    EXPECT_FALSE(open->IsOn());
}

TEST_F(StatusGaugeTest, ForcingFeedsTwiceTheThresholdAndRemoteCopiesOnlyFollowTheNetwork)
{
    Attach({{1, {.resistance = 2, .threshold = 9999, .duration = 1}}, {3, {.threshold = -4}}, {4, {.threshold = 5}}});
    CStatusGaugeSet& set = Enemy();
    // Gauge 3's threshold is not above 0: no gauge; a gauge 4 forced on.
    EXPECT_EQ(set.GetGauge(3), nullptr);
    set.ForceGauge(4);
    EXPECT_TRUE(set.GetGauge(4)->IsOn());
    set.GetGauge(4)->Stop();
    // Twice 9999 less resistance 2 is still far above the threshold, so resistance cannot keep a
    // forced gauge off.
    set.ForceGauge(1);
    EXPECT_TRUE(set.GetGauge(1)->IsOn());
    // Gauge 4 on, gauge 4 off and gauge 1 on: each change of a gauge owned here is sent once.
    EXPECT_EQ(m_character.sent.size(), 3u);

    // A remote copy: feeds and damage do nothing, the network turns gauges
    // on and off.
    FakeCharacter remote;
    remote.flags = 0x0048;
    CEnemyGaugeSet copy(remote);
    copy.Build();
    copy.AddToGauge(4, 50);
    copy.OnDamaged(50, nullptr);
    EXPECT_FALSE(copy.GetGauge(4)->IsOn());
    EXPECT_FLOAT_EQ(copy.GetGauge(4)->value, 0.0f);
    EXPECT_EQ(copy.RemoteOn(4), 1);
    EXPECT_TRUE(copy.TestOn(4));
    // A repeated message is answered with 1 as well but does not start the gauge again, so 4 is
    // posted once.
    EXPECT_EQ(copy.RemoteOn(4), 1);
    EXPECT_EQ(remote.posted, std::vector<int32_t>{4});
    EXPECT_EQ(copy.RemoteOff(4), 0);
    EXPECT_FALSE(copy.TestOn(4));
    // Changes that came from the network are not sent back to it.
    EXPECT_TRUE(remote.sent.empty());
}

TEST_F(StatusGaugeTest, EnemySetsBuildTheirGaugesAndFollowTheMatrix)
{
    // Only entry 0 has a threshold: gauges 0 and 17; not 0 for type 2.
    Attach({{0, {.threshold = 5}}, {2, {.attach = 3, .effect = 71}}});
    EXPECT_EQ(Made(Enemy()), "0 17 ");
    // Gauge 17 takes its effect from entry 2, although that entry has no threshold and so makes no
    // gauge 2.
    EXPECT_EQ(m_set->GetGauge(17)->GetConfig().effectId, 71);
    m_character.enemyType = 2;
    EXPECT_EQ(Made(Enemy()), "17 ");

    // Gauge 1 stops 2 and 17 (which exclude each other); it is refused
    // while 3 is on.
    m_character.enemyType = 0;
    Attach({{1, {.threshold = 5}}, {2, {.threshold = 5}}, {3, {.threshold = 5}}});
    CStatusGaugeSet& set = Enemy();
    for (int32_t other : {2, 17}) {
        set.ForceGauge(other);
        ASSERT_TRUE(set.IsGaugeOn(other)) << other;
        set.AddToGauge(1, 5);
        EXPECT_TRUE(set.IsGaugeOn(1)) << other;
        EXPECT_FALSE(set.IsGaugeOn(other)) << other;
        set.GetGauge(1)->Stop();
        // Frees gauge 1 for the second round, where a cooldown still running would refuse the
        // feed.
        set.GetGauge(1)->cooldown = 0.0f;
    }
    set.AddToGauge(3, 5);
    set.AddToGauge(1, 5);
    EXPECT_FALSE(set.IsGaugeOn(1));
    // A refused feed is not stored, so gauge 1 will not fire by itself once gauge 3 ends.
    EXPECT_FLOAT_EQ(set.GetGauge(1)->value, 0.0f);
}

TEST_F(StatusGaugeTest, ATypeTwoEnemySpendsGaugeSixThenGaugeFiveHoldsIt)
{
    Attach({{5, {.threshold = 5, .duration = 3}}, {6, {.threshold = 5, .duration = 2, .interrupt = 1}}});
    m_character.enemyType = 2;
    CStatusGaugeSet& set = Enemy();
    set.AddToGauge(6, 5);
    EXPECT_EQ(m_character.switches, 1);
    EXPECT_EQ(m_character.flags & 0x80, 0);
    EXPECT_EQ(set.interrupt, 1);
    // Gauge 6 runs out after its 2 seconds, and its end turns on gauge 5 without a feed. Gauge 5
    // then ignores its own duration of 3 and holds at 9999, and only now is flag 0x80 set.
    Run(set, 2.0f);
    EXPECT_FALSE(set.IsGaugeOn(6));
    EXPECT_TRUE(set.IsGaugeOn(5));
    EXPECT_FLOAT_EQ(set.GetGauge(5)->timer, 9999.0f);
    EXPECT_NE(m_character.flags & 0x80, 0);
    EXPECT_EQ(set.interrupt, 0);

    // An ordinary enemy's gauge 6 lasts until stopped and disables at once.
    FakeCharacter other;
    CEnemyGaugeSet plain(other);
    plain.Build();
    plain.AddToGauge(6, 5);
    EXPECT_FLOAT_EQ(plain.GetGauge(6)->timer, 9999.0f);
    EXPECT_NE(other.flags & 0x80, 0);
}

TEST_F(StatusGaugeTest, DurationsBelowZeroAndLevelBonusesBySetKind)
{
    AttachLevelBonuses();
    Attach({{1, {.threshold = 5, .duration = -2}}, {13, {.threshold = 5, .duration = -2}}});
    m_character.rows.level = 4;
    CStatusGaugeSet& player = QuestPlayer();
    // -2 less the duration bonus 3 is held at 0.1 s; gauge 13 has no bonus.
    EXPECT_FLOAT_EQ(player.GetGauge(1)->GetConfig().duration, 0.1f);
    EXPECT_FLOAT_EQ(player.GetGauge(13)->GetConfig().duration, 0.1f);
    // The threshold bonus of level 4 is 3.
    EXPECT_FLOAT_EQ(player.GetGauge(1)->GetConfig().threshold, 8.0f);
    m_character.quest = false;
    m_character.flags = 0x0040;
    CStatusGaugeSet& enemy = Enemy();
    enemy.AddToGauge(1, 5);
    // For an enemy a duration below 0 is not held at the floor but lasts like a duration of 0.
    EXPECT_FLOAT_EQ(enemy.GetGauge(1)->timer, 9999.0f);
}

TEST_F(StatusGaugeTest, TheQuestPlayersChainIsBuiltWholeAndCoolsOnItsFirstStage)
{
    Attach({{7, {.threshold = 5, .duration = 1, .cooldown = 4}},
            {8, {.threshold = 5, .duration = 3, .cooldown = 4}},
            {9, {.threshold = 5, .duration = 3, .cooldown = 4}},
            {18, {.threshold = 5, .duration = 1, .cooldown = 2}}});
    CStatusGaugeSet& set = QuestPlayer();
    EXPECT_EQ(Made(set), "7 8 9 17 18 ");
    set.AddToGauge(7, 5);
    EXPECT_EQ(m_character.drops, 1);
    // Stage 8 stops stage 7 (which then cools), and 7 cannot run beside it.
    set.AddToGauge(8, 5);
    EXPECT_TRUE(set.IsGaugeOn(8));
    EXPECT_FALSE(set.IsGaugeOn(7));
    EXPECT_FLOAT_EQ(set.GetGauge(7)->cooldown, 4.0f);
    set.AddToGauge(9, 5);
    EXPECT_FALSE(set.IsGaugeOn(8));
    // The last stage's end: 7 cools, 8 and 9 are free at once.
    set.GetGauge(9)->Stop();
    // No update has run since stage 7 stopped, so its cooldown still reads the full 4. Stage 8 has
    // a cooldown of 4 in its entry too, yet shows 0.
    EXPECT_FLOAT_EQ(set.GetGauge(7)->cooldown, 4.0f);
    EXPECT_FLOAT_EQ(set.GetGauge(8)->cooldown, 0.0f);
    EXPECT_FLOAT_EQ(set.GetGauge(9)->cooldown, 0.0f);

    // Gauge 18 ends with effect 52 and its sound, and keeps the effect
    // while cooling.
    set.AddToGauge(18, 5);
    Run(set, 1.0f);
    EXPECT_FALSE(set.IsGaugeOn(18));
    EXPECT_EQ(m_character.effects.back(), (std::pair<int32_t, int32_t>{18, 52}));
    EXPECT_EQ(m_character.sounds, std::vector<int32_t>{353});
    const int32_t before = m_character.refreshes[18];
    Run(set, 1.0f);
    EXPECT_GT(m_character.refreshes[18], before + 20);

    // A missing stage threshold leaves the whole chain out (gauge 17 needs
    // only the row).
    Attach({{7, {.threshold = 5}}, {8, {.threshold = 5}}});
    EXPECT_EQ(Made(QuestPlayer()), "17 ");
}

TEST_F(StatusGaugeTest, DamageOverTimeTicksThroughTheReactionsAndDamageStopsFragileGauges)
{
    Attach({{0, {.threshold = 5, .duration = 3}}, {4, {.threshold = 5}}, {3, {.threshold = 20}}}, 7.0f);
    CStatusGaugeSet& set = Enemy();
    set.AddToGauge(0, 5);
    // Ticks fall at about 0, 1 and 2 seconds, so 2.5 seconds give three of 7, with gauge 0 still
    // inside its 3 seconds.
    Run(set, 2.5f);
    // A tick at once, then one a second.
    EXPECT_EQ(m_character.damage, (std::vector<int32_t>{7, 7, 7}));
    set.AddToGauge(4, 5);
    // One hit does two things: it ends gauge 4, which is on, and adds its 6 to gauge 3, which
    // stays below its threshold of 20.
    set.OnDamaged(6, nullptr);
    EXPECT_FALSE(set.IsGaugeOn(4));
    EXPECT_FLOAT_EQ(set.GetGauge(3)->value, 6.0f);
}

TEST(HitCountersTest, CountersSaturateAndIgnoreOtherNumbers)
{
    CHitCounters counters;
    // 300 is past what a byte holds. A counter that wrapped would read 44 instead of staying at
    // 255.
    for (int32_t i = 0; i < 300; ++i)
        counters.Increment(2);
    EXPECT_EQ(counters.Get(2), 255);
    counters.Increment(4);
    counters.Increment(-1);
    EXPECT_EQ(counters.Get(4), 0);
    EXPECT_EQ(counters.Get(-1), 0);
    EXPECT_EQ(counters.Get(0), 0);
    counters.Clear(2);
    EXPECT_EQ(counters.Get(2), 0);
}

}  // namespace
