// The shared-play HUD's main step: a session of four (the local host and
// three other players, one trading, one busy, one racing) and a scene of 48
// characters (the four players' characters, each with its plate point, and
// 44 residents), on the sample disc's "Village" layouts. Each iteration is
// one frame of the HUD: the panels of the three others and the four plates
// placed over their characters. The scene is handed to the HUD as the world
// reader would fill it. Target: under 50 us (optimised build: about 0.35 us
// a frame on the development machine; 5.5 us in the sanitizer build).
#include "BenchGameData.h"
#include "BenchMenuManager.h"
#include "chr/kinds/CharacterStatus.h"
#include "drb/DrbWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutControl.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "save/PlayerProfile.h"
#include "screens/village/MultiplayerPlayerHud.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCharacters = 48;
constexpr int32_t kPlayers = 4;

NameplateScene g_scene;

void ReadBenchScene(NameplateScene* out) { *out = g_scene; }

NameplateCharacter Character(uint16_t flags, float x)
{
    NameplateCharacter c;
    c.flags = flags;
    c.hasData = true;
    c.active = true;
    c.anchor[0] = x;
    c.anchor[1] = 1.2f;
    return c;
}

struct Fixture
{
    CBenchGameData game;
    CNetSession session;
    CNetMember members[kPlayers];
    CNetPlayerSync states[kPlayers];
    CBenchMenuManager* menus = nullptr;
    CMultiplayerPlayerHud* hud = nullptr;

    Fixture()
    {
        CGameData& data = game.Boot();
        if (!data.EnterSharedPlay())
            std::abort();
        const char* names[kPlayers] = {"Mio", "Ren", "Sora", "Yuki"};
        for (int32_t i = 0; i < kPlayers; ++i) {
            data.GetPlayerAt(uint32_t(i))->SetName(names[i]);
            data.SetSessionMemberId(i, i);
            members[i].slot = i;
            members[i].connected = true;
            members[i].sync = &states[i];
        }
        data.SetSessionMemberCount(kPlayers);
        states[1].trading = 1;
        states[2].busyA = 1;
        states[3].status = 0x2;
        AdhocLocal() = {};
        AdhocLocal().host = AdhocLocal().self = &members[0];
        for (int32_t i = 1; i < kPlayers; ++i)
            AdhocLocal().members[i] = &members[i];
        AdhocLocal().hasParty = true;
        session.SetPlayStarted(true);
        g_netSession = &session;

        CUiSystem::Create();
        if (g_uiSystem == nullptr)
            std::abort();
        UiFlagSet(CMultiplayerPlayerHud::kShownFlag, 1);
        CHeap* heap = GetHeap(kHeapGameResource);
        menus = NewInHeap<CBenchMenuManager>(heap, heap);
        menus->Init(heap);
        std::ifstream in(LUMITARA_VILLAGE_LAYOUT_SOURCE);
        std::stringstream source;
        source << in.rdbuf();
        std::string error;
        if (!drbtool::WriteFromText(source.str(), &menus->image, &error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            std::abort();
        }
        g_menuManager = menus;
        if (menus->RegisterSet("Village", "Village.drb", nullptr) != 1)
            std::abort();

        g_scene.hasCharacters = true;
        g_scene.hasPlayer = true;
        g_scene.player = Character(kStatusLocalPlayer | kStatusFriendly | kStatusDrawn, 0.0f);
        g_scene.player.hasAnchor = true;
        g_scene.characters[0] = g_scene.player;
        for (int32_t slot = 1; slot < kPlayers; ++slot) {
            NameplateCharacter& c = g_scene.characters[slot];
            c = Character(kStatusNetworkCopy | kStatusFriendly | kStatusDrawn, float(slot));
            c.linked = true;
            c.netSlot = slot;
            c.hasAnchor = true;
        }
        for (int32_t i = kPlayers; i < kCharacters; ++i)
            g_scene.characters[i] = Character(kStatusDrawn, float(i) * 0.25f);
        g_scene.count = kCharacters;
        CMultiplayerPlayerHud::SetSceneReader(&ReadBenchScene);
        hud = NewInHeap<CMultiplayerPlayerHud>(heap);
        hud->Update(1.0f / 30);
    }
    ~Fixture()
    {
        hud->OnRemove();
        DeleteInHeap(hud);
        CMultiplayerPlayerHud::SetSceneReader(nullptr);
        g_menuManager = nullptr;
        DeleteInHeap(menus);
        CUiSystem::Destroy();
        g_netSession = nullptr;
        AdhocLocal() = {};
    }
};

int32_t PlatesShown(const CMultiplayerPlayerHud& hud)
{
    int32_t shown = 0;
    for (int32_t i = 0; i < CMultiplayerPlayerHud::kPlates; ++i)
        shown += hud.GetPlate(i) != nullptr && hud.GetPlate(i)->IsVisible() ? 1 : 0;
    return shown;
}

void BM_PlayerHudFrame(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.hud->Update(1.0f / 30);
    const int32_t plates = PlatesShown(*f.hud);
    if (plates != kPlayers)
        state.SkipWithError("not every player's plate showed");
    state.counters["plates"] = double(plates);
    state.counters["characters"] = double(g_scene.count);
}
BENCHMARK(BM_PlayerHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
