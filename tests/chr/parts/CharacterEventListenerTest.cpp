/*
 * Delivers animation events to a character's listener by hand and checks what each kind does to
 * the held item, effects and sounds, gather spots, bullets, companion commands and AI agents. The
 * fixture builds a villager with its own listener; tests about players or enemies make a second
 * listener for that character. An event carries a kind, a block of 32-bit words, a time window and
 * a mark saying whether it began in this frame. Several kinds act only on that first frame, and
 * some are ignored for a remote player's copy. Managers that a test creates itself are destroyed
 * before it ends.
 */
#include "chr/parts/PartsTestSupport.h"

#include "ai/AiCommandManager.h"
#include "ai/AiManager.h"
#include "ai/AiMessages.h"
#include "chr/items/CultureShockRecord.h"
#include "gamedata/GameData.h"
#include "save/PlayerProfile.h"

#include "chr/items/CollectBehaviours.h"
#include "chr/items/DropItemSource.h"
#include "chr/combat/BulletManager.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/parts/CharacterEventListener.h"
#include "chr/parts/EventSlotsPart.h"
#include "chr/parts/HeldItemPart.h"
#include "chr/parts/HoldablePart.h"
#include "world/CollectSpotManager.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxTestEffects.h"
#include "world/MsbEntry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using chrtest::PartsTest;

// An event of the kind with its parameter block, delivered for the window
// (from, to); began when it starts inside.
struct Event
{
    int32_t kind;
    std::vector<uint8_t> params;
    bool began = true;
    // Equal ends mean that the motion stands still, which keeps a sound event from playing.
    float from = 0.0f, to = 0.1f;
};

std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
    // The four spare bytes keep the block from being empty: Words({}) still gives four zero bytes
    // and a valid pointer. Tests of a block that is too short therefore write their bytes
    // directly.
    std::vector<uint8_t> bytes(words.size() * 4 + 4, 0);
    uint32_t at = 0;
    for (const int32_t w : words) {
        std::memcpy(bytes.data() + at, &w, 4);
        at += 4;
    }
    return bytes;
}

class CharacterEventListenerTest : public PartsTest
{
protected:
    void SetUp() override
    {
        PartsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The effect manager and its lasting effect 20 are set up first, so that item 40 and the
        // effect events have something that can start and keep running.
        ASSERT_TRUE(CreateSfxManager());
        AddLastingEffect(GetSfxManager()->GetBinder(), 20);
        // ItemParam rows: 40 with a damage row for use kind 1 and effect 20
        // as its look, 41 with neither.
        CParamWriter items;
        items.AddRow(40, CParamRowBuilder(120).S32(28, 20).S16(106, 3).Bytes());
        // The rest of the row is zero, so item 41 has 0 where item 40 names its effect, and that
        // counts as no effect.
        items.AddRow(41, CParamRowBuilder(120).S16(106, -1).Bytes());
        AttachTable(7, items);
        m_cat = Villager();
        ASSERT_NE(m_cat, nullptr);
        // The listener is given the villager's handle, components and loader, so it can be built
        // only once the villager exists.
        m_listener.emplace(m_cat->GetHandle(), nullptr, m_cat->GetComponents(), m_cat->GetLoader());
    }
    void TearDown() override
    {
        // The listener goes first because it was given pointers into the villager. The characters
        // follow before the effect manager, since their event slots hold handles to its effects.
        m_listener.reset();
        CCharacterManager::Destroy();
        DestroySfxManager();
        PartsTest::TearDown();
    }
    void Deliver(const Event& e)
    {
        AnimEventInfo info;
        info.type = e.kind;
        // Points into the event's own vector, which lives until the call to OnEvent has returned.
        info.params = e.params.data();
        info.paramBytes = uint32_t(e.params.size());
        info.from = e.from;
        info.to = e.to;
        info.began = e.began ? 1 : 0;
        m_listener->OnEvent(info);
    }
    CCharacterStatus& Status() { return *m_cat->GetRef()->GetStatus(); }

    CVillager* m_cat = nullptr;
    std::optional<CCharacterEventListener> m_listener;
};

TEST_F(CharacterEventListenerTest, EffectAndSoundEventsStartOnTheirFirstFrameAndKeepAfter)
{
    CEventSlotsPart& slots = *m_cat->GetComponents()->GetEventSlots();
    // The first word is the slot and the second the effect, so this starts effect 20 in slot 0.
    const Event effect{96, Words({0, 20, -1, 0})};
    Deliver(effect);
    const SfxHandle started = slots.GetActionEffect(0);
    ASSERT_NE(started, kSfxHandleEmpty);
    m_cat->Update(1.0f / 30);
    // The same event goes on without beginning again. It must keep the running effect, so the
    // handle stays the same and no second one is started.
    Deliver({96, effect.params, false});
    m_cat->Update(1.0f / 30);
    EXPECT_EQ(slots.GetActionEffect(0), started);
    // A sound while the motion stands still plays nothing.
    Deliver({128, Words({1, 0, 300, 0}), true, 0.5f, 0.5f});
    EXPECT_EQ(slots.GetSoundBits(), 0);
    Deliver({128, Words({1, 0, 300, 0})});
    // The sound's first word is 1, and its slot is marked by bit 1, which has the value 2.
    EXPECT_EQ(slots.GetSoundBits(), 2);
    // A parameter block too short for its fields is not read.
    Deliver({96, {0, 0}});
    EXPECT_EQ(slots.GetActionEffect(0), started);
}

TEST_F(CharacterEventListenerTest, TheSwitchOffActsOnlyWhereTheEventBegins)
{
    Deliver({20, Words({}), false});
    EXPECT_TRUE(m_cat->GetRef()->IsActive());
    Deliver({20, Words({})});
    EXPECT_FALSE(m_cat->GetRef()->IsActive());
    m_cat->GetRef()->SetActive(true);
    // A character switched on again while the same event is still running must not be switched off
    // a second time.
    Deliver({20, Words({}), false});
    EXPECT_TRUE(m_cat->GetRef()->IsActive());
}

TEST_F(CharacterEventListenerTest, HeldItemEventsClearTheItemByUseKind)
{
    struct Case
    {
        int32_t kind;
        int32_t param;
        int32_t held;
        bool networkCopy;
        int32_t after;
    };
    // An item that was used up or put away leaves -1. Item 41 differs from 40 only in lacking the
    // damage row, which is why use kind 1 takes one and leaves the other.
    const Case cases[] = {
        {65, 0, 40, false, -1},  // gathered into the hand
        {65, 0, 40, true, 40},   // a remote player's character does nothing
        {66, 0, 40, false, -1},   {66, 1, 40, false, -1},
        {66, 1, 41, false, 41},  // use kind 1 without a damage row keeps the id
        {66, 101, 40, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.param << " " << c.held);
        Status().heldItemId = c.held;
        // The status lasts from row to row, so the bit is set or cleared each time; otherwise the
        // network copy of the second row would also silence the rows after it. The casts are
        // needed because the bit operations yield int.
        Status().flags = c.networkCopy ? uint16_t(Status().flags | kStatusNetworkCopy)
                                       : uint16_t(Status().flags & ~kStatusNetworkCopy);
        Deliver({c.kind, Words({c.param})});
        EXPECT_EQ(Status().heldItemId, c.after);
    }
}

// The gather events act on the spot the target word names: a drop from its
// budget, or the item into the paws; a target of no spot does nothing.
TEST_F(CharacterEventListenerTest, GatherEventsReachTheSpotOfTheTargetWord)
{
    CParamWriter points;
    points.AddRow(1, CParamRowBuilder(44).S16(6, 3).S16(32, 1).S16(36, -1).S16(40, -1).S16(42, -1).Bytes());
    AttachTable(29, points);
    CParamWriter drops;
    drops.AddRow(1, CParamRowBuilder(60).S16(0, 40).U8(40, 1).Bytes());
    AttachTable(23, drops);
    // The maker is installed before the spot is added, because the spot's behaviour is expected to
    // be the CCollectPoint that it builds.
    SetCollectBehaviourMaker(&GetCollectPointMaker());
    CCollectSpotManager::Create();
    std::vector<uint8_t> part(104, 0);
    // The entry is made from pointers into this buffer, so the buffer has to outlive it.
    part[4] = 10;
    part[80] = 88;
    const MsbPartEntry entry(part.data(), part.data() + part.size());
    const int32_t spot = g_collectSpotManager->AddPlainSpot(&entry, 1, -1);
    ASSERT_NE(spot, -1);
    // The cast gives null for a behaviour of another type, so the assertion below also proves that
    // the right maker was used.
    const auto* point = dynamic_cast<CCollectPoint*>(g_collectSpotManager->GetSpot(spot)->GetBehaviour());
    ASSERT_NE(point, nullptr);

    Status().targetWord = spot;
    Deliver({64, Words({10})});
    // The budget goes down only for a gather that succeeds: it is 2 after this drop, still 2 after
    // the unknown code, and 1 once event 65 has taken the item.
    EXPECT_EQ(point->GetDropSource()->GetRemaining(), 2);
    Deliver({64, Words({77})});  // a code the row does not list
    EXPECT_EQ(point->GetDropSource()->GetRemaining(), 2);
    // The hand is emptied first, so the 40 found afterwards can only have come from the spot.
    Status().heldItemId = -1;
    Deliver({65, Words({10})});
    EXPECT_EQ(Status().heldItemId, 40);
    EXPECT_EQ(point->GetDropSource()->GetRemaining(), 1);
    // This differs from the valid word only above the low 16 bits. The whole word must therefore
    // match; finding the spot by its lower half alone would spend the budget here.
    Status().targetWord = spot + 0x10000;
    Deliver({64, Words({10})});
    Deliver({67, Words({1})});
    EXPECT_EQ(point->GetDropSource()->GetRemaining(), 1);
    CCollectSpotManager::Destroy();
    SetCollectBehaviourMaker(nullptr);
}

TEST_F(CharacterEventListenerTest, KindsWithoutMeaningChangeNothing)
{
    const uint16_t flags = Status().flags;
    const uint8_t loaderFlags = m_cat->GetLoader()->flags;
    // Some of these kinds do act elsewhere, such as 2 with a bullet or 64 with a gather spot. This
    // test sets up neither, so they too must leave the flags as they were.
    for (const int32_t kind : {33, 112, 146, 147, 195, 2, 35, 64, 67})
        Deliver({kind, Words({1, 2, 3, 4})});
    EXPECT_EQ(Status().flags, flags);
    EXPECT_EQ(m_cat->GetLoader()->flags, loaderFlags);
    // The frame's requests are set where their kinds say.
    Deliver({17, Words({})});
    Deliver({201, Words({})});
    Deliver({3, Words({5, 1})});
    // Comparing the masked value with all three bits fails if even one request is absent, which a
    // plain test for non-zero would not show.
    EXPECT_EQ(m_cat->GetLoader()->flags & (kLoaderNoShadow | kLoaderNoDraw | kLoaderExpressionOnce),
              kLoaderNoShadow | kLoaderNoDraw | kLoaderExpressionOnce);
    EXPECT_EQ(m_cat->GetLoader()->expressionRequest, 5);
    Deliver({198, Words({7})});
    Deliver({200, Words({-1})});
    EXPECT_EQ(m_cat->GetComponents()->frameEventValueA, 7);
    // The -1 is passed on as an ordinary value and is not taken to mean that the event has none.
    EXPECT_EQ(m_cat->GetComponents()->frameEventValueB, -1);
}

// Events 182, 196 and 68 open the companion commands' character, spot and
// quick-spot windows; a network copy's motions open none.
TEST_F(CharacterEventListenerTest, CueEventsOpenTheCompanionCommandWindows)
{
    ASSERT_NE(CAiCommandManager::Create(), nullptr);
    CAiCommandManager& commands = *CAiCommandManager::Get();
    commands.Init();
    auto open = [&] {
        // The windows are read after an update of the command manager, so each call to open also
        // moves its time on by 0.1 s.
        commands.Update(0.1f);
        return std::array<bool, 3>{commands.IsCharacterWindowOpen(), commands.IsSpotWindowOpen(),
                                   commands.IsQuickSpotWindowOpen()};
    };
    Status().flags |= kStatusNetworkCopy;
    for (const int32_t kind : {182, 196, 68})
        Deliver({kind, Words({})});
    EXPECT_EQ(open(), (std::array<bool, 3>{false, false, false}));
    // The villager becomes a local character again, so the checks that follow depend on the events
    // alone.
    Status().flags &= uint16_t(~kStatusNetworkCopy);
    Deliver({196, Words({}), false});
    EXPECT_EQ(open(), (std::array<bool, 3>{false, false, false})) << "only where the event begins";
    Deliver({182, Words({})});
    EXPECT_EQ(open(), (std::array<bool, 3>{true, false, false}));
    Deliver({196, Words({})});
    Deliver({68, Words({})});
    // The character window was opened before the previous check and is still open, so a window
    // outlasts a single 0.1 s update.
    EXPECT_EQ(open(), (std::array<bool, 3>{true, true, true}));
    commands.Shutdown();
    CAiCommandManager::Destroy();
}

// Culture-shock stimuli reach the companions' agents: 145 posts the culture
// id its index names in a drawn enemy's combat row (its type 1 needs no view
// test), 144 needs the local player in the near view. 160 with code 2 tells
// the owner's own agent (kind 4).
TEST_F(CharacterEventListenerTest, StimuliAndTheNoticeReachTheAgents)
{
    CParamWriter enemies;
    CParamRowBuilder enemy(132);
    // The culture ids lie in consecutive words: index 0 finds 55 at offset 84 and index 1 finds -1
    // at offset 88, which posts nothing.
    enemy.S16(2, 1).S16(8, 10).S32(76, -1).S32(84, 55).S32(88, -1).F32(124, 1.0f).S16(130, -1);
    enemies.AddRow(200, enemy.Bytes());
    AttachTable(3, enemies);
    // The model and animation binders are cached under the names of enemy 200 before Add creates
    // it.
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "e0200");
    Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "e0200_01");
    CEnemy* foe = Add<CEnemy>(200, 3.0f, "e0200");
    CVillagePlayer* player = Player();
    ASSERT_TRUE(foe != nullptr && player != nullptr);
    ASSERT_NE(CreateGameData(), nullptr);
    ASSERT_TRUE(CAiManager::Create());
    CAiManager& ai = *CAiManager::Get();
    player->GetRef()->GetStatus()->flags |= kStatusCombatant;
    foe->GetRef()->GetStatus()->flags |= kStatusCombatant;
    // Both characters need an agent, since a stimulus arrives as a message in an agent's mailbox
    // and the tests count those.
    for (CActor* actor : {static_cast<CActor*>(player), static_cast<CActor*>(foe)})
        ASSERT_NE(ai.RegisterAgent(-1, actor, 1, 0), kNullAiHandle);
    // An agent is looked up by its character's handle, so the count belongs to that character's
    // own mailbox.
    const auto mail = [&ai](const CActor* actor) {
        return ai.ResolveAgent(ai.FindAgentByKey(int32_t(actor->GetHandle())))->GetMailbox()->GetCount();
    };
    CCharacterEventListener foeEvents(foe->GetHandle(), nullptr, foe->GetComponents(), foe->GetLoader());
    CCharacterEventListener playerEvents(player->GetHandle(), nullptr, player->GetComponents(), player->GetLoader());
    auto deliver = [](CCharacterEventListener& to, int32_t kind, std::vector<uint8_t> params) {
        AnimEventInfo info;
        info.type = kind;
        info.params = params.data();
        info.paramBytes = uint32_t(params.size());
        info.began = 1;
        to.OnEvent(info);
    };
    CCharacterStatus& foeStatus = *foe->GetRef()->GetStatus();
    // The drawn flag is controlled by hand, so the same event can be tried first without it and
    // then with it.
    foeStatus.flags &= uint16_t(~kStatusDrawn);
    deliver(foeEvents, 145, Words({0}));
    EXPECT_EQ(mail(player), 0u) << "not drawn";
    foeStatus.flags |= kStatusDrawn;
    deliver(foeEvents, 145, Words({1}));  // entry 1 is -1
    // A negative index must be refused before it is used to pick a culture id from the row.
    deliver(foeEvents, 145, Words({-1}));
    EXPECT_EQ(mail(player), 0u);
    deliver(foeEvents, 145, Words({0}));
    // Exactly one message came from the four deliveries of event 145: undrawn, the empty entry and
    // the negative index each posted none.
    ASSERT_EQ(mail(player), 1u);
    const CAiMessage& shock =
        ai.ResolveAgent(ai.FindAgentByKey(Handle(player)))->GetMailbox()->GetMessages().First()->value;
    EXPECT_EQ(shock.kind, kAiMessageCultureShock);
    EXPECT_EQ(shock.source, Handle(foe));
    EXPECT_EQ(shock.argA, 1);
    EXPECT_EQ(shock.argB, 55);
    // Off the stage camera's near view the player's own stimulus waits.
    deliver(playerEvents, 144, Words({12}));
    EXPECT_EQ(mail(player), 1u);

    deliver(foeEvents, 160, Words({1}));
    // The zero also shows that the enemy's earlier stimulus did not land in its own mailbox.
    EXPECT_EQ(mail(foe), 0u);
    deliver(foeEvents, 160, Words({2}));
    ASSERT_EQ(mail(foe), 1u);
    const CAiMessage& notice =
        ai.ResolveAgent(ai.FindAgentByKey(Handle(foe)))->GetMailbox()->GetMessages().First()->value;
    EXPECT_EQ(notice.kind, 4);
    EXPECT_EQ(notice.source, Handle(foe));
    // The agents refer to characters and the AI manager was created after the game data, so they
    // are taken down in the opposite order.
    ai.RemoveAllAgents();
    ai.Shutdown();
    CAiManager::Destroy();
    DestroyGameData();
}

// Event 97 shows the player's last obtained item (its ItemParam effect at
// +28) in the effect slot and keeps it while it lasts; a villager shows
// nothing, nor does an item without an effect.
TEST_F(CharacterEventListenerTest, TheItemEffectShowsThePlayersObtainedItem)
{
    ASSERT_NE(CreateGameData(), nullptr);
    ASSERT_TRUE(GetGameData()->BootInit());
    ASSERT_NE(GameDataPlayer(), nullptr);
    GameDataPlayer()->SetLastObtained(41, 1);
    CVillagePlayer* player = Player();
    ASSERT_NE(player, nullptr);
    CCharacterEventListener listener(player->GetHandle(), nullptr, player->GetComponents(), player->GetLoader());
    auto deliver = [&](CCharacterEventListener& to, bool began) {
        const std::vector<uint8_t> params = Words({1, -1});
        AnimEventInfo info;
        info.type = 97;
        info.params = params.data();
        info.paramBytes = uint32_t(params.size());
        info.began = began ? 1 : 0;
        to.OnEvent(info);
    };
    CEventSlotsPart& slots = *player->GetComponents()->GetEventSlots();
    deliver(listener, true);
    // The event began and named slot 1, yet the slot stays empty because the item obtained last
    // has no effect.
    EXPECT_EQ(slots.GetActionEffect(1), kSfxHandleEmpty) << "item 41 has no effect";
    GameDataPlayer()->SetLastObtained(40, 1);
    // The fixture's listener belongs to the villager. Item 40 does have an effect, so the empty
    // slot comes from the kind of character and not from the item.
    deliver(*m_listener, true);
    EXPECT_EQ(m_cat->GetComponents()->GetEventSlots()->GetActionEffect(1), kSfxHandleEmpty);
    deliver(listener, true);
    const SfxHandle shown = slots.GetActionEffect(1);
    ASSERT_NE(shown, kSfxHandleEmpty);
    player->Update(1.0f / 30);
    // On later frames the event only keeps the effect alive, so the handle must still be the one
    // from the first frame.
    deliver(listener, false);
    player->Update(1.0f / 30);
    EXPECT_EQ(slots.GetActionEffect(1), shown);
    GetGameData()->Shutdown();
    DestroyGameData();
}

TEST_F(CharacterEventListenerTest, ABulletEventFiresFromTheCharacterOnItsFirstFrame)
{
    CParamWriter damage;
    damage.AddRow(4, CParamRowBuilder(40).F32(12, 0.3f).Bytes());
    AttachTable(8, damage);
    CParamWriter bullets;
    bullets.AddRow(1, CParamRowBuilder(96)
                          .S32(0, 4)
                          .S32(4, -1)
                          .F32(20, 1.0f)
                          .F32(52, 2.0f)
                          .S32(72, -1)
                          .S32(76, -1)
                          .S32(88, -1)
                          .S16(92, -1)
                          .Bytes());
    AttachTable(6, bullets);
    ASSERT_TRUE(CreateBulletManager());
    GetBulletManager()->Init();
    // Node -1, bullet 1, the character's own rotation, reaction index 5.
    Deliver({2, Words({-1, 1, 0, 5}), false});
    // An event that is already under way fires nothing; otherwise one motion would shoot again in
    // each of its frames.
    EXPECT_EQ(GetBulletManager()->GetLiveCount(), 0);
    Deliver({2, Words({-1, 1, 0, 5})});
    ASSERT_EQ(GetBulletManager()->GetLiveCount(), 1);
    // The manager is new and holds one bullet, so that bullet is in slot 0.
    const CBullet* bullet = GetBulletManager()->GetSlot(0);
    EXPECT_EQ(bullet->shooter, int32_t(m_cat->GetHandle()));
    EXPECT_EQ(bullet->reaction, 5);
    EXPECT_EQ(bullet->kind, 1);
    // An unknown bullet fires nothing.
    Deliver({2, Words({-1, 9, 0, 5})});
    EXPECT_EQ(GetBulletManager()->GetLiveCount(), 1);
    // The live bullet is cleared before its manager is destroyed.
    GetBulletManager()->Clear();
    DestroyBulletManager();
}

TEST_F(CharacterEventListenerTest, TheEndOfAPutDownFinishesTheRelease)
{
    CVillagePlayer* player = Player();
    ASSERT_NE(player, nullptr);
    // The order matters: the target is lifted, then grabbed, then its release begins. The release
    // stays unfinished until the motion reports its end through event 32.
    ASSERT_TRUE(player->GetRef()->LiftTarget(Handle(m_cat)));
    player->GetRef()->GrabLiftTarget();
    ASSERT_TRUE(player->GetRef()->ReleaseLiftTarget());
    CCharacterEventListener listener(player->GetHandle(), nullptr, player->GetComponents(), player->GetLoader());
    AnimEventInfo info;
    // Only the kind is set, since this event needs no parameter words.
    info.type = 32;
    listener.OnEvent(info);
    EXPECT_EQ(m_cat->GetComponents()->GetHoldable()->GetState(), CHoldablePart::kReleased);
    // Both sides must let go: the villager counts as released and the player holds no handle,
    // which -1 stands for.
    EXPECT_EQ(player->GetRef()->GetHeldItemHandle(), -1);
}

TEST(CharacterEventTriggerKeyTest, IsComputedWideAndRefusedPast32Bits)
{
    // The first number is multiplied by 10000 and the second added: 12 * 10000 + 2130 = 122130.
    EXPECT_EQ(CCharacterEventListener::EventTriggerKey(12, 2130), 122130);
    EXPECT_EQ(CCharacterEventListener::EventTriggerKey(214748, 3647), 2147483647);
    // One more than the largest signed 32-bit value. The sum has to be formed in a wider type to
    // notice this, and -1 is returned instead of a wrapped key.
    EXPECT_EQ(CCharacterEventListener::EventTriggerKey(214748, 3648), -1);
    // A negative first number is refused as well; plain arithmetic would have given -9995.
    EXPECT_EQ(CCharacterEventListener::EventTriggerKey(-1, 5), -1);
}

}  // namespace
