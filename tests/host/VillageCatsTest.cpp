/*
 * Checks the cats of the sample village by running the game in a child process and watching it
 * from inside, frame by frame. Each test hands RunGame an input script and a watcher; the watcher
 * takes the frame number, reads live game objects and ends the run through Verdict. The code after
 * a failed check uses the pointers just checked, so it counts on Verdict not returning. Two
 * watchers drive event commands themselves, packing argument bytes with Put and calling the
 * registered handlers through Run; the third only looks at set frames, which have to agree with
 * its script.
 */
#include "InProcessGame.h"
#include "ai/AiActorBrain.h"
#include "ai/AiManager.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventRegistry.h"
#include "field/FieldAreaState.h"
#include "field/RequestQueue.h"
#include "field/TalkManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/FadeSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCat = 2140;
constexpr int32_t kRoute = 1;
// Counted from the frame on which the commands were given, not from the start of the run: commands
// given at frame 1390 are judged at frame 1690.
constexpr uint64_t kWatchedFrames = 300;

// Runs one event action outside any event script: the handler comes from the player's own action
// registry, and a stack event instance stands behind it for the length of the call. The arguments
// point into the caller's bytes without a copy, and an empty vector is passed as null with size 0.
void Run(uint32_t group, uint32_t id, const std::vector<uint8_t>& bytes)
{
    const CEventCommandTable* table = g_villageEventPlayer->GetActionRegistry()->GetTable(group);
    const EventActionHandler handler = table != nullptr ? table->Get(id) : nullptr;
    if (handler == nullptr)
        Verdict(false, "no handler for " + std::to_string(group) + "." + std::to_string(id));
    EvdArgs args;
    args.data = bytes.empty() ? nullptr : bytes.data();
    args.size = uint32_t(bytes.size());
    CEventInstance event(g_villageEventPlayer, nullptr, nullptr, 100);
    handler(nullptr, args, &event);
}

// The counterpart of Run for conditions, fixed to group 11. Any nonzero result of the condition
// counts as true. The caller's bytes are lent for the call only.
bool Test(uint32_t id, const std::vector<uint8_t>& bytes)
{
    const CEventConditionTable* table = g_villageEventPlayer->GetConditionRegistry()->GetTable(11);
    const EventConditionTest test = table != nullptr ? table->GetTest(id) : nullptr;
    if (test == nullptr)
        Verdict(false, "no cat condition " + std::to_string(id));
    EvdArgs args;
    args.data = bytes.data();
    args.size = uint32_t(bytes.size());
    CEventInstance event(g_villageEventPlayer, nullptr, nullptr, 100);
    return test(nullptr, args, &event) != 0;
}

// Appends the value lowest byte first, whatever the host's byte order: 2140 is 0x085C and becomes
// 5C 08 00 00.
void Put(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// Copies the float's bit pattern instead of converting its value, so 0.2f goes in as 0x3E4CCCCD,
// the bytes CD CC 4C 3E. A plain cast to an integer would store 0.
void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put(bytes, bits);
}

// Looks the cat up again through its handle on each call, so no actor pointer is kept from one
// frame to the next. Gives null while there is no character manager.
CActor* Cat()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->Resolve(EntityHandle(manager->FindHandleByCharacterId(kCat))) : nullptr;
}

// Goes from the actor to its AI agent: the agent's key is the actor's handle as a signed number.
// Null at any link of that chain gives null, so callers can treat a missing brain as a failed
// check.
const CAiActorBrain* Brain(const CActor* cat)
{
    CAiManager* ai = CAiManager::Get();
    if (ai == nullptr || cat == nullptr || cat->GetRef() == nullptr)
        return nullptr;
    CAiAgent* agent = ai->ResolveAgent(ai->FindAgentByKey(int32_t(cat->GetRef()->GetHandle())));
    return agent != nullptr ? agent->GetActorBrain() : nullptr;
}

// What WatchCats keeps between frames. A firstFrame of 0 means the commands have not been given
// yet; start holds the x and z the cat had when they were, and farthest is the greatest distance
// from there seen so far.
struct CatsState
{
    uint64_t firstFrame = 0;
    float start[2] = {};
    float farthest = 0.0f;
};
CatsState s_cats;

// village_walk_script.txt brings the new game into the sample village. Once
// it plays, the event commands give the walking cat 2140 walk route 1 and
// queue an emote-and-talk scene; ten seconds on the cat walks the new route
// and the scene's task has ended. (The cats at their posts stand beyond the
// character manager's update distance: given a route, they walk only once an
// event keeps them in the updates, as cat 2130's talk event does.)
void WatchCats(uint64_t frame)
{
    const CMapAreaScene* area = RunningMapArea();
    const CActor* cat = Cat();
    // The setup phase: it waits for the village to be in play, then gives all the commands within
    // one frame. Setting firstFrame moves later calls on to the watching phase below.
    if (s_cats.firstFrame == 0) {
        if (area == nullptr || area->GetMapNumber() != 100 || area->Step() != kMapAreaPlayStep || cat == nullptr ||
            g_villageEventPlayer == nullptr) {
            if (frame > 1395)
                Verdict(false, "the village was not in play with cat 2140 by frame 1395");
            return;
        }
        s_cats.firstFrame = frame;
        // The walking cat's looping walk: neither its motion nor its action
        // has finished, and each test marks it waiting (status bit 0x4000).
        for (uint32_t id : {10u, 80u}) {
            // Cleared before each of the two tests, so the bit found afterwards was set by that
            // test and not left by the one before it.
            cat->GetRef()->GetStatus()->flags &= uint16_t(~0x4000u);
            std::vector<uint8_t> who;
            Put(who, kCat);
            if (Test(id, who) || (cat->GetRef()->GetStatus()->flags & 0x4000) == 0)
                Verdict(false, "condition 11." + std::to_string(id) + " finds the walking cat finished");
        }
        const CCharacterStatus& status = *cat->GetRef()->GetStatus();
        s_cats.start[0] = status.position[0];
        s_cats.start[1] = status.position[2];
        // Nine bytes of arguments: the cat's id and the route as four bytes each, then a single
        // byte of 1.
        std::vector<uint8_t> route;
        Put(route, kCat);
        Put(route, kRoute);
        route.push_back(1);
        Run(11, 50, route);
        const CAiActorBrain* brain = Brain(cat);
        if (brain == nullptr || !brain->IsRouteEnabled())
            Verdict(false, "cat 2140 has no actor brain or its route is not enabled");
        // Read before the scene is queued, since the check below is for a rise of exactly one over
        // whatever was already live.
        const uint8_t before = LiveRequestCount();
        // Seven words, 28 bytes, in the order the command reads them. The times go in as float
        // bits, and each -1 as FF FF FF FF.
        std::vector<uint8_t> scene;
        Put(scene, 16);
        PutFloat(scene, 0.2f);
        Put(scene, uint32_t(-1));
        PutFloat(scene, 0.2f);
        Put(scene, uint32_t(-1));
        Put(scene, kCat);
        Put(scene, 0);
        Run(9, 1, scene);
        if (LiveRequestCount() != before + 1)
            Verdict(false, std::string("the emote-and-talk task does not count itself (queue ") +
                               (GetRequestQueue() != nullptr ? "present" : "absent") + ")");
        return;
    }
    if (cat == nullptr)
        Verdict(false, "cat 2140 left at frame " + std::to_string(frame));
    const CCharacterStatus& status = *cat->GetRef()->GetStatus();
    // Keeps the greatest distance in the x-z plane, not the last one, so a route that leads back
    // towards the start still counts as walked. Height is left out.
    s_cats.farthest = std::max(s_cats.farthest,
                               std::hypot(status.position[0] - s_cats.start[0], status.position[2] - s_cats.start[1]));
    if (frame < s_cats.firstFrame + kWatchedFrames)
        return;
    const CAiActorBrain* brain = Brain(cat);
    const bool onRoute = brain != nullptr && brain->IsRouteEnabled();
    // Ends the run either way. Here the live count has to be 0 outright, not just back to what it
    // was before the scene, and the message carries the route's state for a failed run.
    Verdict(onRoute && s_cats.farthest >= 2.0f && LiveRequestCount() == 0,
            std::string("route ") + (onRoute ? "on" : "off") + ", moved at most " + std::to_string(s_cats.farthest) +
                ", live requests " + std::to_string(LiveRequestCount()) + ", brain flags " +
                std::to_string(brain != nullptr ? brain->GetFlags() : 0u) + ", points " +
                std::to_string(brain != nullptr ? const_cast<CAiActorBrain*>(brain)->GetRoute().GetPoints().GetCount()
                                                : 0u));
}

// The same lookup as Cat for any character id; null when there is no manager.
CActor* CharacterOf(int32_t id)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->Resolve(EntityHandle(manager->FindHandleByCharacterId(id))) : nullptr;
}

// village_cats_script.txt: circle beside cat 2130 plays the event in its
// talk slot; at the talk's picture the cat faces the player while the talk
// shows, at the route's picture it walks walk route 3 in the character
// updates and has left its post. Square on the gust spot then queues the
// gust's emote-and-talk scene, which ends with its talk.
constexpr int32_t kGreeter = 2130;
// The x and z of the cat's post, from which the distance walked is measured.
constexpr float kPost[2] = {1.0f, 7.5f};
// These frame numbers are tied to the input script: a change in the script's timing has to be
// carried over here, or the checks look at the wrong moment.
constexpr uint64_t kTalkShot = 1475;
constexpr uint64_t kRouteShot = 1705;
constexpr uint64_t kGustStart = 1895;
constexpr uint64_t kGustShot = 1995;
constexpr uint64_t kEnd = 2085;
constexpr int32_t kGustTalk = 90005100;

void WatchGreeter(uint64_t frame)
{
    // Only five frames are looked at. The first four return when their checks hold, and kEnd falls
    // through to the verdict that ends the run.
    if (frame != kTalkShot && frame != kRouteShot && frame != kGustStart && frame != kGustShot && frame != kEnd)
        return;
    CActor* cat = CharacterOf(kGreeter);
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    if (cat == nullptr || player == nullptr || g_talkManager == nullptr || g_villageEventPlayer == nullptr)
        Verdict(false, "no cat 2130, player, talk manager or events at frame " + std::to_string(frame));
    const CCharacterStatus& status = *cat->GetRef()->GetStatus();
    const CCharacterStatus& me = *player->GetRef()->GetStatus();
    if (frame == kTalkShot) {
        // The x difference comes first, so heading 0 points along +z and a player straight towards
        // +x gives about 1.57, the same convention as rotation[1].
        const float toPlayer = std::atan2(me.position[0] - status.position[0], me.position[2] - status.position[2]);
        // Wraps the difference into half a turn either way. Headings of 3.1 and -3.1 differ by 6.2
        // but give about -0.08, which passes the 0.3 limit; without the wrap two nearly equal
        // headings would fail.
        const float off = std::remainder(status.rotation[1] - toPlayer, 2.0f * 3.14159265f);
        if (!g_talkManager->IsBusy() || std::fabs(off) > 0.3f)
            Verdict(false, std::string("during the talk: talk ") + (g_talkManager->IsBusy() ? "busy" : "idle") +
                               ", the cat turned " + std::to_string(off) + " away from the player");
        return;
    }
    if (frame == kRouteShot) {
        const CAiActorBrain* brain = Brain(cat);
        // An enabled route is not enough: bits 1 and 2 of the brain's flags must both be clear as
        // well.
        const bool onRoute = brain != nullptr && brain->IsRouteEnabled() && (brain->GetFlags() & 0x6u) == 0;
        const float moved = std::hypot(status.position[0] - kPost[0], status.position[2] - kPost[1]);
        const bool updated = (status.flags & 0x8000) != 0;
        if (!onRoute || !updated || moved < 2.0f || g_talkManager->IsBusy() || LiveRequestCount() != 0)
            Verdict(false, std::string("after the talk: route ") + (onRoute ? "on" : "off") + ", flag 15 " +
                               (updated ? "set" : "clear") + ", moved " + std::to_string(moved) + ", talk " +
                               (g_talkManager->IsBusy() ? "busy" : "idle") + ", live requests " +
                               std::to_string(LiveRequestCount()));
        return;
    }
    // The gust spot's emote-and-talk scene: after the morning news the
    // task goes straight to its talk, and counts itself until it has ended.
    const CEventInstance* spot = g_villageEventPlayer->FindEvent(0, 1500, 23);
    // An event that is not found counts as not done, so the checks below report it instead of
    // following a null pointer.
    const bool done = spot != nullptr && spot->IsDone();
    if (frame == kGustStart) {
        // Under the morning news the screen was staged already: no black-out.
        if (!done || !IsFadeClear(0) || g_talkManager->GetLastOpenedTalkId() != kGustTalk)
            Verdict(false, std::string("the gust's start: spot event ") + (done ? "done" : "not done") + ", fade " +
                               (IsFadeClear(0) ? "clear" : "not clear") + ", last talk " +
                               std::to_string(g_talkManager->GetLastOpenedTalkId()));
        return;
    }
    if (frame == kGustShot) {
        // The middle of the scene: its talk is open and it is the one live request. The same two
        // readings must have gone back to idle and 0 by kEnd.
        if (!done || LiveRequestCount() != 1 || !g_talkManager->IsBusy() ||
            g_talkManager->GetLastOpenedTalkId() != kGustTalk)
            Verdict(false, std::string("at the gust: spot event ") + (done ? "done" : "not done") + ", live requests " +
                               std::to_string(LiveRequestCount()) + ", last talk " +
                               std::to_string(g_talkManager->GetLastOpenedTalkId()));
        return;
    }
    Verdict(!g_talkManager->IsBusy() && LiveRequestCount() == 0,
            std::string("after the gust: talk ") + (g_talkManager->IsBusy() ? "busy" : "idle") + ", live requests " +
                std::to_string(LiveRequestCount()));
}

TEST(VillageCatsTest, TalkingToCat2130PlaysItsTalkEventAndSendsItOnItsRoute)
{
    // In this style the child process runs the test binary afresh up to this statement, so it does
    // not inherit the state of a test process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only if the child exits with code 0 and its error output matches the text; a crash or
    // a run ended with another code fails.
    EXPECT_EXIT(RunGame("village_cats_script.txt", &WatchGreeter), testing::ExitedWithCode(0), "village run ok");
}

// village_walk_script.txt into the village; at the first frame of play
// cat 3012 is made an applicant with cat 2131 and the newcomer commands run
// on its live character: offered, accepted (a resident, shown), dismissed
// (hidden again with the mood it had).
constexpr int32_t kApplicant = 3012;

// Does all its work in the first frame that passes the checks below, then ends the run, so it
// needs no state between frames.
void WatchNewcomer(uint64_t frame)
{
    const CMapAreaScene* area = RunningMapArea();
    CActor* cat = CharacterOf(kApplicant);
    CGameData* data = GetGameData();
    if (area == nullptr || area->GetMapNumber() != 100 || area->Step() != kMapAreaPlayStep || cat == nullptr ||
        g_villageEventPlayer == nullptr || g_talkManager == nullptr || data == nullptr) {
        if (frame > 1395)
            Verdict(false, "the village was not in play with cat 3012 by frame 1395");
        return;
    }
    CCatRoster& roster = data->GetCurrentVillage()->GetRoster();
    for (int32_t id : {kApplicant, 2131}) {
        // This command takes the id as two bytes, low byte first: 3012 is 0x0BC4 and becomes C4
        // 0B.
        std::vector<uint8_t> who{uint8_t(id), uint8_t(id >> 8)};
        Run(11, 20, who);
    }
    std::vector<uint8_t> offer;
    for (uint32_t word : {90005200u, 90005210u, 0u})
        Put(offer, word);
    Run(1, 100, offer);
    // The cat's place among the five applicant slots, used below as the choice result; -1 if it is
    // in none of them.
    int32_t choice = -1;
    for (int32_t i = 0; i < 5; ++i)
        if (roster.GetApplicantId(i) == kApplicant)
            choice = i;
    // Two lines are expected, matching the two cats made applicants above.
    if (g_talkManager->GetExtraChoiceCount() != 2 || choice < 0)
        Verdict(false, "the offer made " + std::to_string(g_talkManager->GetExtraChoiceCount()) +
                           " choice lines, cat 3012 at " + std::to_string(choice));
    CActorRef& ref = *cat->GetRef();
    // Hidden on purpose first, so that finding it shown later proves the accepting command did it.
    ref.SetActive(false);
    // Read before the cat is accepted, as the value that both the held mood and the mood after
    // dismissal are compared with.
    const int32_t mood = roster.FindById(kApplicant)->GetMood();
    // Stands in for the player's answer, so it has to be set before command 1.101 runs.
    g_talkManager->SetChoiceResult(choice);
    Run(1, 101, {});
    // These three readings are taken between the two commands because the dismissal hides the cat
    // again and puts the held mood back to -1.
    const bool resident = roster.FindById(kApplicant)->GetState() == 3;
    const bool shown = ref.IsActive();
    const int32_t held = data->GetEventHeldCatMood();
    Run(1, 103, {});
    Verdict(resident && shown && held == mood && !ref.IsActive() && ref.GetMoodId() == mood &&
                data->GetEventHeldCatMood() == -1,
            std::string("accepted: ") + (resident ? "resident" : "not resident") + ", " + (shown ? "shown" : "hidden") +
                ", held mood " + std::to_string(held) + " of " + std::to_string(mood) +
                "; dismissed: " + (ref.IsActive() ? "shown" : "hidden") + ", mood " + std::to_string(ref.GetMoodId()) +
                ", held " + std::to_string(data->GetEventHeldCatMood()));
}

TEST(VillageCatsTest, TheChosenNewcomerIsAcceptedShownAndDismissedWithItsMood)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_walk_script.txt", &WatchNewcomer), testing::ExitedWithCode(0), "village run ok");
}

// Shares its script with the newcomer test but not its state: each run has its own process, so
// s_cats starts out zeroed.
TEST(VillageCatsTest, AnEventGivesTheWalkingCatANewRouteAndItsSceneTaskEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_walk_script.txt", &WatchCats), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
