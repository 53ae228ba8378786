/*
 * Checks the panels that list the other players of a shared game and the name plates over the
 * characters. The HUD under test gets its input from three places: the fake scene in g_scene, the
 * member and state records that AdhocLocal points to, and the session block in the game data. A
 * test changes one of these, runs Update and then looks at the layouts, so nothing is expected to
 * change until a frame has run. The scene and AdhocLocal are globals, so SetUp resets both before
 * each test.
 */
#include "screens/village/MultiplayerPlayerHud.h"

#include "ShopTestSupport.h"
#include "chr/kinds/CharacterStatus.h"
#include "layout/LayoutShape.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "save/PlayerProfile.h"

#include <string>

namespace {

using shoptest::TextOf;

// The scene the next Update will see. It is global because the reader handed to the HUD is a plain
// function and can carry no fixture pointer.
NameplateScene g_scene;

// Hands out a full copy, so an edit of g_scene reaches the HUD when it next calls the reader.
void ReadFakeScene(NameplateScene* out) { *out = g_scene; }

// A player's character as the plates see it: active, plate allowed, point
// 26 found above the origin.
NameplateCharacter PlayerCharacter(uint16_t kind)
{
    NameplateCharacter c;
    // The kind bit is the one difference between the local player, a remote player and a villager
    // here. Link state and net slot keep their defaults; RemotePlayer fills them in.
    c.flags = uint16_t(kStatusFriendly | kStatusDrawn | kind);
    c.hasData = true;
    c.active = true;
    c.hasAnchor = true;
    c.anchor[1] = 1.0f;
    return c;
}

// The slot must be one that Join has connected, because a plate also depends on the member behind
// it, as the "member gone" case shows.
NameplateCharacter RemotePlayer(int32_t slot)
{
    NameplateCharacter c = PlayerCharacter(kStatusNetworkCopy);
    c.linked = true;
    c.netSlot = slot;
    return c;
}

// Shared play started with the least session active: the local player
// (slot 0, session index 0) and the members the test connects, each with a
// synchronised state. The game data's session block lists slot k at index k.
class MultiplayerPlayerHudTest : public shoptest::ShopTest
{
protected:
    // Boot comes first because the steps after it work on the game data. The ASSERT lines return
    // from SetUp early, and the test body is then skipped.
    void SetUp() override
    {
        ShopTest::SetUp();
        Boot();
        ASSERT_TRUE(GetGameData()->EnterSharedPlay());
        const char* names[] = {"Mio", "Ren", "Sora", "Yuki"};
        for (int32_t i = 0; i < 4; ++i) {
            GetGameData()->GetPlayerAt(uint32_t(i))->SetName(names[i]);
            m_members[i].slot = i;
            // The member keeps a pointer, so a test changes a player's state by writing to
            // m_states directly.
            m_members[i].sync = &m_states[i];
        }
        // One member to begin with, the local player. Join raises the count.
        GetGameData()->SetSessionMemberCount(1);
        GetGameData()->SetSessionMemberId(0, 0);
        AdhocLocal() = {};
        m_members[0].connected = true;
        // Host and self are the same member, so the local player is the host in these tests.
        AdhocLocal().host = AdhocLocal().self = &m_members[0];
        AdhocLocal().hasParty = true;
        NetSessionCreate();
        ASSERT_NE(g_netSession, nullptr);
        g_netSession->SetPlayStarted(true);
        // Both gates must be open for anything to show: play started on the session, and this
        // flag.
        UiFlagSet(CMultiplayerPlayerHud::kShownFlag, 1);
        g_scene = NameplateScene{};
        g_scene.hasCharacters = true;
        g_scene.hasPlayer = true;
        g_scene.player = PlayerCharacter(kStatusLocalPlayer);
        CMultiplayerPlayerHud::SetSceneReader(&ReadFakeScene);
    }
    void TearDown() override
    {
        // The base is torn down while the reader, the session and the member records still exist.
        // AdhocLocal holds pointers into this fixture, so it is cleared before the fixture's
        // arrays go.
        ShopTest::TearDown();
        CMultiplayerPlayerHud::SetSceneReader(nullptr);
        NetSessionDestroy();
        AdhocLocal() = {};
    }
    // Connects member slot in session index slot.
    void Join(int32_t slot)
    {
        m_members[slot].connected = true;
        AdhocLocal().members[slot] = &m_members[slot];
        GetGameData()->SetSessionMemberId(slot, slot);
        // The count is the highest slot plus one, not the number of joined players: Join(2) alone
        // gives 3, with slot 1 unconnected. Calls therefore go in rising slot order, or a later
        // call would lower the count.
        GetGameData()->SetSessionMemberCount(slot + 1);
    }
    CMultiplayerPlayerHud* OpenHud()
    {
        auto* hud = NewInHeap<CMultiplayerPlayerHud>(kHeapGameResource);
        // The fixture's base holds the menu in m_menu, so the HUD is registered there before its
        // first frame. Tests that expect a visible plate run at least one more Update after this
        // one.
        m_menu = hud;
        hud->Update(kDt);
        return hud;
    }
    // Appends by value, so changes to the argument afterwards have no effect. Restoring a saved
    // g_scene also takes the character out again.
    void AddCharacter(const NameplateCharacter& c) { g_scene.characters[g_scene.count++] = c; }
    static CLayoutDialog* Panel(CMultiplayerPlayerHud* hud, int32_t i)
    {
        // A missing item gives null instead of a crash.
        CLayoutControl* item = hud->GetPlayerItem(i);
        return item != nullptr ? item->GetChildDialog() : nullptr;
    }
    // A missing control counts as not shown. A false result therefore does not prove that the
    // control exists, while a true one proves both.
    static bool Shown(CLayoutControl* control) { return control != nullptr && control->IsVisible(); }
    // A plate is seen when its instance and its item both show.
    static bool PlateSeen(CMultiplayerPlayerHud* hud, int32_t i)
    {
        // Layout names count from 1 and plates from 0, so plate 1 lives in "name_txt_2".
        const std::string name = "name_txt_" + std::to_string(i + 1);
        const CLayoutDialog* layout = g_menuManager->FindLayout(name.c_str());
        return layout != nullptr && layout->IsVisible() && Shown(hud->GetPlate(i));
    }
    static uint32_t Colour(CLayoutControl* control)
    {
        uint32_t colour = 0;
        control->GetShape()->GetColor(&colour);
        return colour;
    }

    // AdhocLocal points into both arrays, which is why they are members of the fixture and not
    // locals of SetUp.
    CNetMember m_members[4];
    CNetPlayerSync m_states[4];
};

TEST_F(MultiplayerPlayerHudTest, OneOtherPlayerShowsOnlyTheFirstPanelWithItsMarks)
{
    Join(2);
    CMultiplayerPlayerHud* hud = OpenHud();
    ASSERT_NE(hud->GetPanels(), nullptr);
    // Slot 2 lands in panel 0: panels are filled in order by the others who are connected, not by
    // slot number.
    EXPECT_STREQ(TextOf(DialogFindItem(Panel(hud, 0), "txt_player")), "Sora");
    EXPECT_FALSE(Shown(DialogFindItem(Panel(hud, 0), "flag")));
    EXPECT_FALSE(Shown(hud->GetPlayerItem(1)));
    EXPECT_FALSE(Shown(hud->GetPlayerItem(2)));
    // All four plates carry their player's name already, though two of the slots have not joined.
    // Whether a plate is seen is decided separately.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(TextOf(hud->GetPlate(i)), GetGameData()->GetPlayerAt(uint32_t(i))->GetName()) << i;

    // Both fields are written before one Update, so the checks below cover their joint effect: the
    // flag mark and the race icon appear and the trade icon stays hidden.
    m_states[2].busyB = 1;
    m_states[2].status = 0x4;
    hud->Update(kDt);
    EXPECT_TRUE(hud->GetPanels()->IsVisible());
    EXPECT_TRUE(Shown(hud->GetPlayerItem(0)));
    EXPECT_FALSE(Shown(hud->GetPlayerItem(1)));
    EXPECT_FALSE(Shown(hud->GetPlayerItem(2)));
    EXPECT_TRUE(Shown(DialogFindItem(Panel(hud, 0), "flag")));
    EXPECT_TRUE(Shown(DialogFindItem(Panel(hud, 0), "Race_Icon")));
    EXPECT_FALSE(Shown(DialogFindItem(Panel(hud, 0), "Trade_Icon")));

    // A second player takes the next panel; one that drops hides it again.
    Join(3);
    hud->Update(kDt);
    EXPECT_TRUE(Shown(hud->GetPlayerItem(1)));
    EXPECT_STREQ(TextOf(DialogFindItem(Panel(hud, 1), "txt_player")), "Yuki");
    // Only the connected mark is dropped. The session count and the member pointer stay, so it is
    // this mark that must free the panel.
    m_members[3].connected = false;
    hud->Update(kDt);
    EXPECT_FALSE(Shown(hud->GetPlayerItem(1)));
}

TEST_F(MultiplayerPlayerHudTest, WithoutStartedPlayOrFlag88NothingShows)
{
    Join(1);
    AddCharacter(RemotePlayer(1));
    CMultiplayerPlayerHud* hud = OpenHud();
    hud->Update(kDt);
    // The plate has to be visible first, or the checks for hidden plates below would pass without
    // testing anything.
    ASSERT_TRUE(PlateSeen(hud, 1));
    UiFlagSet(CMultiplayerPlayerHud::kShownFlag, 0);
    hud->Update(kDt);
    EXPECT_FALSE(hud->GetPanels()->IsVisible());
    EXPECT_FALSE(PlateSeen(hud, 1));
    // As in a game on this host: no session has started.
    UiFlagSet(CMultiplayerPlayerHud::kShownFlag, 1);
    // The flag was set again just before, so the ended play is the sole reason left for hiding.
    g_netSession->SetPlayStarted(false);
    hud->Update(kDt);
    EXPECT_FALSE(hud->GetPanels()->IsVisible());
    EXPECT_FALSE(PlateSeen(hud, 1));
}

TEST_F(MultiplayerPlayerHudTest, PlatesStandOnTheirPointAndColourTheTradingPlayer)
{
    Join(1);
    Join(2);
    // The local character belongs to plate 0 although it has neither a link nor a net slot.
    AddCharacter(PlayerCharacter(kStatusLocalPlayer));
    AddCharacter(RemotePlayer(1));
    AddCharacter(RemotePlayer(2));
    NameplateCharacter villager = PlayerCharacter(0);
    villager.flags = kStatusDrawn;  // not a player: no plate
    AddCharacter(villager);
    // Set before the HUD opens. Slot 1 does not trade, so its plate shows that the colour is
    // chosen per player.
    m_states[2].trading = 1;
    CMultiplayerPlayerHud* hud = OpenHud();
    hud->Update(kDt);
    EXPECT_TRUE(PlateSeen(hud, 0));
    EXPECT_TRUE(PlateSeen(hud, 1));
    EXPECT_TRUE(PlateSeen(hud, 2));
    EXPECT_FALSE(PlateSeen(hud, 3));
    EXPECT_EQ(Colour(hud->GetPlate(1)), CMultiplayerPlayerHud::kPlainColour);
    EXPECT_EQ(Colour(hud->GetPlate(2)), CMultiplayerPlayerHud::kTradingColour);
    // No camera puts every point at the screen's origin: the plate's bottom
    // edge lies on it, centred.
    float rect[4];
    hud->GetPlate(1)->GetRect(rect);
    // Left and right cancel out when the plate is centred on x = 0: a plate 80 wide would run from
    // -40 to 40. The bottom edge is rect[3].
    EXPECT_FLOAT_EQ(rect[0] + rect[2], 0.0f);
    EXPECT_FLOAT_EQ(rect[3], 0.0f);

    m_states[2].trading = 0;
    hud->Update(kDt);
    EXPECT_EQ(Colour(hud->GetPlate(2)), CMultiplayerPlayerHud::kPlainColour);
}

TEST_F(MultiplayerPlayerHudTest, APlateHidesForEachReasonItsCharacterGives)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, which is enough because none of the lambdas captures anything.
        // Each gets the character, the scene and the member, and spoils one of them.
        void (*change)(NameplateCharacter& c, NameplateScene& scene, CNetMember& member);
    };
    const Case cases[] = {
        {"a model without point 26", [](NameplateCharacter& c, NameplateScene&, CNetMember&) { c.hasAnchor = false; }},
        {"plate not allowed", [](NameplateCharacter& c, NameplateScene&, CNetMember&) { c.flags &= ~kStatusDrawn; }},
        {"inactive", [](NameplateCharacter& c, NameplateScene&, CNetMember&) { c.active = false; }},
        {"link down", [](NameplateCharacter& c, NameplateScene&, CNetMember&) { c.linked = false; }},
        {"no peer", [](NameplateCharacter& c, NameplateScene&, CNetMember&) { c.netSlot = -1; }},
        {"member gone", [](NameplateCharacter&, NameplateScene&, CNetMember& m) { m.connected = false; }},
        {"camera moving", [](NameplateCharacter&, NameplateScene& s, CNetMember&) { s.cameraMoving = true; }},
        {"scene", [](NameplateCharacter&, NameplateScene& s, CNetMember&) { s.sceneBusy = true; }},
        {"no player", [](NameplateCharacter&, NameplateScene& s, CNetMember&) { s.hasPlayer = false; }},
        {"player held", [](NameplateCharacter&, NameplateScene& s, CNetMember&) { s.player.flags |= 0x100; }},
    };
    Join(1);
    CMultiplayerPlayerHud* hud = OpenHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the change, so one assignment later undoes both the spoiled scene and the
        // added character.
        const NameplateScene saved = g_scene;
        NameplateCharacter remote = RemotePlayer(1);
        // The change must come before AddCharacter, which stores a copy.
        c.change(remote, g_scene, m_members[1]);
        AddCharacter(remote);
        hud->Update(kDt);
        EXPECT_FALSE(PlateSeen(hud, 1));
        g_scene = saved;
        // The member record is not part of g_scene, so the "member gone" case has to be undone by
        // hand.
        m_members[1].connected = true;
        // The same character, unspoiled, must show its plate on the very next frame. This proves
        // that the spoiled field was the cause, and that these reasons bring no hold-off, unlike a
        // talk.
        AddCharacter(RemotePlayer(1));
        hud->Update(kDt);
        EXPECT_TRUE(PlateSeen(hud, 1));
        g_scene = saved;
    }
    // The talk menu's flag hides the plate by itself, with a scene that would otherwise show it.
    UiFlagSet(CMultiplayerPlayerHud::kTalkMenuFlag, 1);
    AddCharacter(RemotePlayer(1));
    hud->Update(kDt);
    EXPECT_FALSE(PlateSeen(hud, 1));
}

TEST_F(MultiplayerPlayerHudTest, PlatesReturnFiveFramesAfterATalkEndsHowEverManyPlayersShow)
{
    for (int32_t slot = 1; slot <= 3; ++slot) {
        Join(slot);
        AddCharacter(RemotePlayer(slot));
    }
    AddCharacter(PlayerCharacter(kStatusLocalPlayer));
    CMultiplayerPlayerHud* hud = OpenHud();
    // Set for a single frame, which is enough to start the hold-off.
    g_scene.talkBusy = true;
    hud->Update(kDt);
    EXPECT_FALSE(PlateSeen(hud, 0));
    g_scene.talkBusy = false;
    // All four plates are checked in every frame. A countdown taken once per plate instead of once
    // per frame would run out early with four players and fail here.
    for (int32_t frame = 0; frame < CMultiplayerPlayerHud::kHoldOffFrames; ++frame) {
        hud->Update(kDt);
        for (int32_t plate = 0; plate < 4; ++plate)
            EXPECT_FALSE(PlateSeen(hud, plate)) << frame << " " << plate;
    }
    // The first frame after the hold-off brings all plates back together.
    hud->Update(kDt);
    for (int32_t plate = 0; plate < 4; ++plate)
        EXPECT_TRUE(PlateSeen(hud, plate)) << plate;
}

TEST_F(MultiplayerPlayerHudTest, RemovalClosesThePanelsAndThePlates)
{
    // No other player has joined, yet the panel layout and all four plate layouts are open from
    // the first frame.
    CMultiplayerPlayerHud* hud = OpenHud();
    ASSERT_NE(g_menuManager->FindLayout("Marti_FE"), nullptr);
    ASSERT_NE(g_menuManager->FindLayout("name_txt_4"), nullptr);
    hud->OnRemove();
    EXPECT_EQ(g_menuManager->FindLayout("Marti_FE"), nullptr);
    for (const char* name : {"name_txt_1", "name_txt_2", "name_txt_3", "name_txt_4"})
        EXPECT_EQ(g_menuManager->FindLayout(name), nullptr) << name;
    // The plate pointer must be gone as well, since its layout has just been closed.
    EXPECT_EQ(hud->GetPlate(0), nullptr);
    hud->Update(kDt);  // a frame after removal reaches nothing
}

}  // namespace
