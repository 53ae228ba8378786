// The sample quest's first fight in this process, started as --view-quest
// 1001 starts it and driven by quest_combat_script.txt, and what the party
// bag gains on the way: the knockouts' drops, the berry lying on the map and
// the two gathers at the first stretch's spot.
#include "InProcessGame.h"
#include "ai/AiMailbox.h"
#include "ai/AiManager.h"
#include "app/GameMain.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/CultureShockRecord.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventPlayer.h"
#include "event/QuestGauge.h"
#include "world/CollectSpotManager.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "host/HostRunner.h"
#include "platform/host/CallTrace.h"
#include "platform/kernel/Callback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

namespace {

namespace stdfs = std::filesystem;

constexpr int32_t kSwingDamage = 10;  // DamageParam row 1
constexpr int32_t kDefence = 3;       // EnemyParam rows 200 and 201
constexpr int32_t kReward = 10;
constexpr float kSpawnX = 4.0f;
// Action numbers of the sample enemy's knockout and switched-off states.
constexpr int32_t kKnockoutNumber = 32;
constexpr int32_t kSwitchedOffNumber = 33;
// Its hit state (the flinch), which a swing that fills its reaction meter
// without knocking it out asks for.
constexpr int32_t kFlinchNumber = 30;
// The party cat's gather state (its action file's number) and the items:
// the spots' wild berry (now and then an enemy's drop too), the enemy's tuft
// of fur and the berry lying on the map at x 5. The berry's culture shock is
// entry 3 of the item table.
constexpr int32_t kGatherNumber = 21;
constexpr int16_t kBerry = 1710;
constexpr int16_t kFur = 1711;
constexpr int16_t kLyingBerry = 1712;
constexpr float kPickupX = 5.0f;
constexpr int32_t kItemShockTable = 3;
constexpr int32_t kBerryShock = 3;

[[noreturn]] void Verdict(bool ok, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", ok ? "quest combat ok" : "quest combat failed", message.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// The frames quest_combat_script.txt takes its pictures at, so that each is
// checked for what its picture must show.
struct Shots
{
    uint64_t before = 0, knockout = 0, respawn = 0;
};
Shots s_shots;

Shots ReadShots(const std::string& path)
{
    Shots shots;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        unsigned long long frame = 0;
        char name[64] = {};
        if (std::sscanf(line.c_str(), "%llu screenshot %63s", &frame, name) != 2)
            continue;
        const std::string picture = name;
        if (picture == "combat-before.png")
            shots.before = frame;
        else if (picture == "combat-knockout.png")
            shots.knockout = frame;
        else if (picture == "combat-respawn.png")
            shots.respawn = frame;
    }
    return shots;
}

bool Standing(const CActor* enemy)
{
    const CCharacterStatus* status = enemy->GetRef()->GetStatus();
    const int32_t number = enemy->GetRef()->GetActionState();
    return enemy->GetRef()->IsActive() && status->stamina == status->maxStamina && number != kKnockoutNumber &&
           number != kSwitchedOffNumber;
}

struct Fight
{
    uint32_t enemy = 0;
    int32_t hitPoints = 0;
    uint64_t lastDrop = 0;
    uint64_t flinchedAt = 0;
    uint64_t knockedOutAt = 0;
    uint64_t backAt = 0;
    uint64_t fellAgainAt = 0;
    bool respawnShown = false;
    int32_t tally = 0;
    int32_t gauge = 0;
    CAiHandle agent = kNullAiHandle;
};
Fight s_fight;

// From frame 80 on, the first enemy: each drop of its hit points is the
// swing's damage × the cat's attack less its defence, at most one in a
// swing; the first swing leaves it standing and fills its reaction meter,
// so it flinches at once; at 0 the tally counts it and the gauge gains its reward; once its
// period has run it stands at its spawn point, hit points full, with a new
// agent. At each picture's frame it is what the picture must show: standing
// right of the party, lying in its knockout motion, on its feet again at its
// spawn point.
void Watch(uint64_t frame)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CAiManager* ai = CAiManager::Get();
    if (frame < 80)
        return;
    if (manager == nullptr || ai == nullptr || manager->GetParty().Count() == 0 || g_questGauge == nullptr)
        Verdict(false, "no quest field at frame " + std::to_string(frame));
    const CActor* cat = manager->GetParty()[0];
    if (s_fight.enemy == 0) {
        for (const CActor* enemy : manager->GetOthers())
            if (std::fabs(enemy->GetRef()->GetStatus()->position[0] - kSpawnX) < 1.2f)
                s_fight.enemy = enemy->GetHandle();
        const CActor* enemy = manager->Resolve(s_fight.enemy);
        if (enemy == nullptr)
            Verdict(false, "no enemy near the first spawn point");
        s_fight.hitPoints = enemy->GetRef()->GetStatus()->stamina;
        s_fight.agent = ai->FindAgentByKey(int32_t(s_fight.enemy));
        s_fight.gauge = g_questGauge != nullptr ? g_questGauge->GetValue() : 0;
        s_fight.tally = g_questEventPlayer != nullptr
                            ? g_questEventPlayer->GetEnemyCount(enemy->GetRef()->GetStatus()->characterId)
                            : 0;
        if (frame == s_shots.before &&
            (!Standing(enemy) || cat->GetRef()->GetStatus()->position[0] >= enemy->GetRef()->GetStatus()->position[0]))
            Verdict(false, "the picture before the fight shows no standing enemy right of the party");
        return;
    }
    const CActor* enemy = manager->Resolve(s_fight.enemy);
    if (enemy == nullptr)
        Verdict(false, "the first enemy went at frame " + std::to_string(frame));
    const CCharacterStatus* status = enemy->GetRef()->GetStatus();
    if (frame == s_shots.knockout && (status->stamina != 0 || enemy->GetRef()->GetActionState() != kKnockoutNumber))
        Verdict(false, "the knockout's picture shows the enemy with " + std::to_string(status->stamina) +
                           " hit points in action " + std::to_string(enemy->GetRef()->GetActionState()));
    if (s_fight.knockedOutAt == 0) {
        if (status->stamina < s_fight.hitPoints) {
            const auto* player = dynamic_cast<const CQuestPlayerStatus*>(cat->GetRef()->GetStatus());
            const int32_t attack = player != nullptr ? player->attack : 1;
            const int32_t expected = std::min(s_fight.hitPoints, std::max(0, kSwingDamage * attack - kDefence));
            if (s_fight.hitPoints - status->stamina != expected)
                Verdict(false, "a swing took " + std::to_string(s_fight.hitPoints - status->stamina) + ", not " +
                                   std::to_string(expected));
            if (s_fight.lastDrop != 0 && frame - s_fight.lastDrop < 20)
                Verdict(false, "two hits in one swing at frame " + std::to_string(frame));
            s_fight.lastDrop = frame;
            s_fight.hitPoints = status->stamina;
        }
        if (status->stamina >= 1 && enemy->GetRef()->GetActionState() == kFlinchNumber && s_fight.flinchedAt == 0) {
            if (s_fight.lastDrop == 0 || frame - s_fight.lastDrop > 2)
                Verdict(false, "the enemy flinched at frame " + std::to_string(frame) + ", not after a swing");
            s_fight.flinchedAt = frame;
        }
        if (status->stamina < 1) {
            s_fight.knockedOutAt = frame;
            if (s_fight.flinchedAt == 0)
                Verdict(false, "the swing that left the enemy standing did not make it flinch");
            if (g_questEventPlayer == nullptr ||
                g_questEventPlayer->GetEnemyCount(status->characterId) != s_fight.tally + 1)
                Verdict(false, "the tally did not count the knockout");
            const int32_t full = g_questGauge->GetMaximum();
            if (g_questGauge->GetValue() < std::min(full, s_fight.gauge + kReward) - 1)
                Verdict(false, "the gauge went from " + std::to_string(s_fight.gauge) + " to " +
                                   std::to_string(g_questGauge->GetValue()) + " at the knockout");
        }
        s_fight.gauge = g_questGauge->GetValue();
        if (frame > 435 && s_fight.knockedOutAt == 0)
            Verdict(false, "the first enemy still stands at frame 435");
        return;
    }
    if (s_fight.backAt == 0 && status->stamina >= 1) {
        const CAiHandle agent = ai->FindAgentByKey(int32_t(s_fight.enemy));
        if (status->stamina != status->maxStamina || std::fabs(status->position[0] - kSpawnX) > 0.01f ||
            !enemy->GetRef()->IsActive() || agent == kNullAiHandle || agent == s_fight.agent)
            Verdict(false, "the enemy came back with " + std::to_string(status->stamina) + " hit points at " +
                               std::to_string(status->position[0]));
        if (frame - s_fight.knockedOutAt < 150)
            Verdict(false, "the enemy came back after " + std::to_string(frame - s_fight.knockedOutAt) + " frames");
        s_fight.backAt = frame;
    }
    if (frame == s_shots.respawn) {
        if (s_fight.backAt == 0 || !Standing(enemy) || std::fabs(status->position[0] - kSpawnX) > 0.01f)
            Verdict(false, "the respawn's picture shows the enemy with " + std::to_string(status->stamina) +
                               " hit points in action " + std::to_string(enemy->GetRef()->GetActionState()) + " at " +
                               std::to_string(status->position[0]));
        s_fight.respawnShown = true;
    }
    if (!s_fight.respawnShown && frame > s_fight.knockedOutAt + 400)
        Verdict(false, "no respawn by frame " + std::to_string(frame));
    // Back on its feet just behind the party, it is in every cat's reach: it
    // falls again to their swings within two seconds.
    if (s_fight.backAt != 0 && s_fight.fellAgainAt == 0) {
        if (status->stamina < 1)
            s_fight.fellAgainAt = frame;
        else if (frame > s_fight.backAt + 120)
            Verdict(false, "the respawned enemy still stands with " + std::to_string(status->stamina) +
                               " hit points at frame " + std::to_string(frame));
    }
}

struct BagCounts
{
    uint32_t berries = 0, fur = 0, lying = 0;
};

BagCounts CountBag()
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return {};
    const CPartyBag& bag = data->GetPartyRecord().GetBag();
    return {bag.CountItem(CItemId(kBerry)), bag.CountItem(CItemId(kFur)), bag.CountItem(CItemId(kLyingBerry))};
}

struct Items
{
    BagCounts last;
    std::map<uint32_t, int32_t> hitPoints;  // by enemy handle
    int32_t knockouts = 0;
    int32_t gathers = 0;
    uint64_t pickedAt = 0;
    bool gathered = false;
    uint32_t shocked = 0;  // the cat whose own mailbox held the berry's shock
};
Items s_items;

// The brain reads its mailbox when it confirms a culture shock: the gather's
// stimulus must be there then, addressed to the gathering cat itself.
plat::CallTraceFn s_hostTrace = nullptr;
void* s_hostTraceUser = nullptr;

void NoteTrace(const char* call, void*)
{
    if (s_hostTrace != nullptr)
        s_hostTrace(call, s_hostTraceUser);
    const CAiManager* ai = CAiManager::Get();
    const CCharacterManager* manager = CCharacterManager::Get();
    if (std::string_view(call) != "RecordCultureShock" || ai == nullptr || manager == nullptr || !s_items.gathered)
        return;
    for (const CActor* member : manager->GetParty()) {
        const int32_t key = int32_t(member->GetHandle());
        const CAiAgent* agent = ai->ResolveAgent(ai->FindAgentByKey(key));
        if (agent == nullptr || agent->GetMailbox() == nullptr)
            continue;
        const CAiMailbox::List& messages = agent->GetMailbox()->GetMessages();
        for (auto* node = messages.First(); node != messages.End(); node = node->next) {
            const CAiMessage& m = node->value;
            if (m.kind == 0 && m.source == key && m.target == m.source && m.argA == kItemShockTable &&
                m.argB == kBerryShock)
                s_items.shocked = member->GetHandle();
        }
    }
}

// Each frame from 80 on, what the bag gained: every knockout exactly one
// drop, each gather one berry while a party cat is in its gather state (the
// spot's budget of 2: gatherable after the first, hidden after the second),
// the lying berry once, when a cat has walked up to it. Nothing else adds.
// The gathered berry's culture shock reaches the gathering cat's own mailbox and is
// recorded into the party's record; it was not met before the gather.
void WatchItems(uint64_t frame, const CCharacterManager* manager)
{
    if (GetGameData() == nullptr)
        Verdict(false, "no game data at frame " + std::to_string(frame));
    const BagCounts bag = CountBag();
    int32_t fallen = 0;
    for (const CActor* enemy : manager->GetOthers()) {
        const int32_t now = enemy->GetRef()->GetStatus()->stamina;
        const auto [it, fresh] = s_items.hitPoints.try_emplace(enemy->GetHandle(), now);
        if (!fresh && it->second >= 1 && now < 1)
            ++fallen;
        it->second = now;
    }
    s_items.knockouts += fallen;
    const int32_t drops = int32_t(bag.berries + bag.fur) - int32_t(s_items.last.berries + s_items.last.fur);
    const std::string at = " at frame " + std::to_string(frame);
    const CPartyBag& record = GetGameData()->GetPartyRecord().GetBag();
    if (drops < fallen)
        Verdict(false, std::to_string(fallen) + " knockouts dropped " + std::to_string(drops) + " items" + at);
    if (drops > fallen) {
        // Any of the party's cats may gather: the one in its gather state at
        // a spot.
        const CActor* cat = nullptr;
        const CCollectSpot* spot = nullptr;
        for (const CActor* member : manager->GetParty()) {
            const CCollectSpot* at_spot = g_collectSpotManager != nullptr
                                              ? g_collectSpotManager->GetSpot(member->GetRef()->GetStatus()->targetWord)
                                              : nullptr;
            if (cat == nullptr && member->GetRef()->GetActionState() == kGatherNumber && at_spot != nullptr) {
                cat = member;
                spot = at_spot;
            }
        }
        if (drops - fallen != 1 || bag.berries == s_items.last.berries || cat == nullptr)
            Verdict(false, "the bag gained " + std::to_string(drops - fallen) + " items without a knockout" + at);
        if (s_items.gathers == 0 && record.TestBit(kItemShockTable, kBerryShock))
            Verdict(false, "the berry's culture shock was met before its first gather");
        ++s_items.gathers;
        s_items.gathered = true;
        if (spot->IsGatherable() != (s_items.gathers == 1))
            Verdict(false, "after gather " + std::to_string(s_items.gathers) + " the spot is " +
                               (spot->IsGatherable() ? "still" : "no longer") + " gatherable");
        if (s_items.gathers == 2) {
            bool recorded = false;
            for (int32_t i = 0; i < GetRecordedCultureShockCount(); ++i) {
                const CultureShockEntry e = GetRecordedCultureShock(i);
                recorded |= s_items.shocked != 0 && e.characterHandle == s_items.shocked &&
                            e.table == kItemShockTable && e.id == kBerryShock;
            }
            if (!recorded || !record.TestBit(kItemShockTable, kBerryShock))
                Verdict(false, "the gathered berry's culture shock did not go through the cat's mailbox into the "
                               "party's record");
        }
    }
    if (bag.lying != s_items.last.lying) {
        // The cat nearest to the berry walked up to it.
        float nearest = 1e9f;
        for (const CActor* member : manager->GetParty())
            if (std::fabs(member->GetRef()->GetStatus()->position[0] - kPickupX) < std::fabs(nearest - kPickupX))
                nearest = member->GetRef()->GetStatus()->position[0];
        if (bag.lying != 1 || s_items.pickedAt != 0 || std::fabs(nearest - kPickupX) > 1.5f)
            Verdict(false, "the lying berry went into the bag " + std::to_string(bag.lying) +
                               " times, the nearest cat at " + std::to_string(nearest) + at);
        s_items.pickedAt = frame;
    }
    s_items.last = bag;
    if (s_fight.respawnShown && s_fight.fellAgainAt != 0 && s_items.gathers == 2 && s_items.pickedAt != 0)
        Verdict(true, "knocked out at frame " + std::to_string(s_fight.knockedOutAt) + ", back at frame " +
                          std::to_string(s_fight.backAt) + ", down again at frame " +
                          std::to_string(s_fight.fellAgainAt) + ", " + std::to_string(s_items.knockouts) +
                          " knockouts, the berry picked up at frame " + std::to_string(s_items.pickedAt) +
                          ", two gathers");
    if (frame > 700)
        Verdict(false, std::to_string(s_items.gathers) + " gathers and the lying berry " +
                           (s_items.pickedAt != 0 ? "picked up" : "not picked up") + " by frame 700");
}

void RunQuest()
{
    char pattern[] = "/tmp/lumitara-combat-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::_Exit(3);
    HostOptions options = InProcessHostOptions();
    options.virtualClock = 0;
    options.viewQuest = 1001;
    options.memStick = (stdfs::path(pattern) / "ms0").string();
    options.script = (stdfs::path(LUMITARA_TEST_DATA_DIR) / "host" / "quest_combat_script.txt").string();
    s_shots = ReadShots(options.script);
    if (s_shots.before < 80 || s_shots.knockout <= s_shots.before || s_shots.respawn <= s_shots.knockout)
        std::_Exit(5);
    stdfs::create_directories(options.memStick);
    stdfs::current_path(pattern);
    std::string error;
    if (!HostStart(options, error)) {
        std::fprintf(stderr, "host: %s\n", error.c_str());
        std::_Exit(3);
    }
    s_hostTrace = plat::g_callTraceFn;
    s_hostTraceUser = plat::g_callTraceUser;
    plat::SetCallTrace(&NoteTrace, nullptr);
    plat::SetFrameHook(
        [](uint64_t frames, void*) {
            HostOnFrame(frames, nullptr);
            Watch(frames);
            if (frames >= 80)
                WatchItems(frames, CCharacterManager::Get());
        },
        nullptr);
    game::main();
    std::_Exit(4);
}

TEST(QuestCombatTest, TheFirstEnemyFallsToThePartysSwingsAndComesBackAtItsSpawnPoint)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunQuest(), testing::ExitedWithCode(0), "quest combat ok");
}

}  // namespace
