/*
 * Answers the quest event conditions about the stage, the party's position, the roster cats and
 * the tutorial. Tests with arguments read them through a CEventArgReader, and a short block makes
 * them fail. The answers come from the stage camera, the character manager, the game data, the UI
 * flags and the quest event player, none of which is changed here. AnyMember is the party loop
 * behind the region and distance tests, and an "all" test is built on it by looking for a member
 * that fails. The Fill functions bind the tests to ids, one table per group.
 */
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventPlayer.h"
#include "event/EventWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemId.h"
#include "graphics/FadeSet.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "world/GameCameraControl.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/Stage.h"

#include <cmath>

namespace {

// Party members are the first list's characters with status bit 0x2.
constexpr uint16_t kPartyMemberBit = 0x2;
constexpr uint16_t kRosterCatBit = 0x40;

// Bound to an id whose condition never passes.
int32_t False(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return 0; }

// Points to a part of the stage itself, so tests ask for it anew on each call and don't keep it.
const CGameCameraControl* StageCamera()
{
    const CStage* stage = CStage::Get();
    return stage != nullptr ? &stage->GetCameraControl() : nullptr;
}

// Group 1.
int32_t IsFadeRunning(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return IsFading(0); }

int32_t IsStageScrollFrozen(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CGameCameraControl* camera = StageCamera();
    return camera != nullptr && camera->IsScrollLocked();
}

// Not simply the opposite of IsStageScrollFrozen: without a stage both tests fail.
int32_t IsStageScrollFree(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CGameCameraControl* camera = StageCamera();
    return camera != nullptr && !camera->IsScrollLocked();
}

int32_t IsStageLost(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CStage* stage = CStage::Get();
    return stage != nullptr && stage->IsLost();
}

int32_t IsStageCleared(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CStage* stage = CStage::Get();
    return stage != nullptr && stage->IsCleared();
}

int32_t IsScrollInRegion(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    const CGameCameraControl* camera = StageCamera();
    return in.Ok() && camera != nullptr && camera->IsScrollInRegion(key);
}

// Passes at 0 and below. Missing game data isn't taken for an empty gauge, so the test fails then.
int32_t IsPartyGaugeEmpty(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    return data != nullptr && data->GetPartyRecord().GetBag().GetGauge() <= 0;
}

int32_t IsPartyInView(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CGameCameraControl* camera = StageCamera();
    const CCharacterManager* manager = CCharacterManager::Get();
    if (camera == nullptr || manager == nullptr)
        return 0;
    // Walks the whole first list without testing the party member bit, unlike AnyMember. One actor
    // without a status or outside the view fails the test, and an empty list passes.
    for (const CActor* actor : manager->GetParty()) {
        const CCharacterStatus* status = EventStatusOf(actor);
        if (status == nullptr || !camera->IsInView(EventPositionOf(*status)))
            return 0;
    }
    return 1;
}

int32_t IsRoutePointPassed(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t id = in.U16();
    const CGameCameraControl* camera = StageCamera();
    return in.Ok() && camera != nullptr && camera->IsRouteEntryPassed(id);
}

// The route's "current" bit is the one the stage calls blocked.
int32_t IsRoutePointCurrent(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t id = in.U16();
    const CGameCameraControl* camera = StageCamera();
    return in.Ok() && camera != nullptr && camera->IsRouteEntryBlocked(id);
}

int32_t IsHostOrAlone(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    // Passes for a single player without looking at the index. In multiplayer just the player with
    // index 0 passes.
    return !IsMultiplayerActive() || GameDataPlayerIndex() == 0;
}

int32_t HasPartyItem(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t number = in.S16();
    const uint8_t n = in.U8();
    CGameData* data = GetGameData();
    // Carrying exactly n is enough: with n = 3, three items pass and two fail. With n = 0 the test
    // passes even if none is carried.
    return in.Ok() && data != nullptr && data->GetPartyRecord().GetBag().CountItem(CItemId(int32_t{number})) >= n;
}

int32_t HasPartyItemKind(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t kind = in.S16();
    const uint8_t n = in.U8();
    CGameData* data = GetGameData();
    // Counts items of a kind rather than one item number, with the same "at least n" rule as
    // HasPartyItem.
    return in.Ok() && data != nullptr && data->GetPartyRecord().GetBag().CountItemKind(kind) >= n;
}

// Compares the quest event player's count for one enemy id with n. At n = 5 the fifth makes the
// test pass.
int32_t HasEnemyCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t id = in.S16();
    const uint8_t n = in.U8();
    return in.Ok() && g_questEventPlayer != nullptr &&
           static_cast<uint32_t>(g_questEventPlayer->GetEnemyCount(id)) >= n;
}

int32_t HasEnemyFamilyCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t family = in.S16();
    const uint8_t n = in.U8();
    // The family's count is a sum, so enemies with different ids can reach n together.
    return in.Ok() && g_questEventPlayer != nullptr &&
           static_cast<uint32_t>(g_questEventPlayer->SumEnemyCountOfFamily(family)) >= n;
}

// The quest map's region test: the first type-4 point carrying the id
// answers; no such point fails.
const CMsbMap* QuestMap()
{
    if (g_questEventPlayer == nullptr)
        return nullptr;
    // The cast isn't checked at run time: it relies on the quest player's map holder being a
    // CMapStudioMap, and a holder of another type must not be put there.
    const auto* holder = static_cast<const CMapStudioMap*>(g_questEventPlayer->GetMapHolder());
    return holder != nullptr ? holder->GetMsbMap() : nullptr;
}

bool InQuestRegion(const CMsbMap& map, int32_t regionId, const CCharacterStatus& status)
{
    return QuestRegionContains(map, regionId, EventPositionOf(status));
}

// Calls test on every party member until one answers stop; the result is
// whether one did.
template <typename Test>
bool AnyMember(Test test, bool stop)
{
    // False also means that there was nobody to ask: no manager, an empty party or no member with
    // the bit. The "all" tests negate this result, so they pass in those cases.
    const CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr)
        return false;
    for (const CActor* actor : manager->GetParty()) {
        const CCharacterStatus* status = EventStatusOf(actor);
        // Actors without a status or without the member bit are skipped, so they can neither
        // satisfy an "any" test nor spoil an "all" test.
        if (status != nullptr && (status->flags & kPartyMemberBit) != 0 && test(*status) == stop)
            return true;
    }
    return false;
}

// Group 21.
int32_t IsAnyMemberInRegion(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t region = in.S32();
    const CMsbMap* map = QuestMap();
    // Without a map both region tests fail. For the "all" test this exit matters, since the
    // negated loop would have no region to ask about.
    if (!in.Ok() || map == nullptr)
        return 0;
    return AnyMember([&](const CCharacterStatus& s) { return InQuestRegion(*map, region, s); }, true);
}

int32_t AreAllMembersInRegion(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t region = in.S32();
    const CMsbMap* map = QuestMap();
    if (!in.Ok() || map == nullptr)
        return 0;
    // All are inside when nobody is found outside. With members inside, inside and outside, the
    // loop stops at the third and returns true, and the negation makes the answer 0.
    return !AnyMember([&](const CCharacterStatus& s) { return InQuestRegion(*map, region, s); }, false);
}

// Hands on the x positions and the cat's rotation about the second axis, so differences in the
// other coordinates have no influence.
bool FacingDistancePasses(int32_t mode, const CCharacterStatus& cat, const CCharacterStatus& member, float minimum,
                          float maximum)
{
    return MemberFacingDistancePasses(mode, cat.position[0], cat.rotation[1], member.position[0], minimum, maximum);
}

bool SpanPasses(const CCharacterStatus& cat, const CCharacterStatus& member, float minimum, float maximum)
{
    return MemberSpanPasses(cat.position[0], member.position[0], minimum, maximum);
}

// With All false one member within the range is enough; with All true a single member outside it
// fails the test.
template <bool All>
int32_t MembersNearCat(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t mode = in.S32();
    const int32_t key = in.S32();
    const float minimum = in.F32();
    const float maximum = in.F32();
    // The lookup also runs after a short block, but the Ok() test that follows discards what it
    // found.
    const CCharacterStatus* cat = EventStatusOf(EventFindRosterCat(key));
    if (!in.Ok() || cat == nullptr)
        return 0;
    // For any other mode no distance is measured: the "any" form fails and the "all" form passes.
    // MemberFacingDistancePasses treats everything but 0 alike, so without this exit a mode of 2
    // would act as 1.
    if (mode != 0 && mode != 1)
        return All;
    auto test = [&](const CCharacterStatus& m) { return FacingDistancePasses(mode, *cat, m, minimum, maximum); };
    // The stop value matches the question: the "all" form looks for a failing member and negates,
    // the "any" form looks for a passing one.
    return All ? !AnyMember(test, false) : AnyMember(test, true);
}

// The counterpart of MembersNearCat without a mode: the distance counts the same on both sides of
// the cat, so its facing isn't needed.
template <bool All>
int32_t MembersWithinSpan(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t key = in.S32();
    const float minimum = in.F32();
    const float maximum = in.F32();
    const CCharacterStatus* cat = EventStatusOf(EventFindRosterCat(key));
    if (!in.Ok() || cat == nullptr)
        return 0;
    auto test = [&](const CCharacterStatus& m) { return SpanPasses(*cat, m, minimum, maximum); };
    return All ? !AnyMember(test, false) : AnyMember(test, true);
}

// Group 22.
int32_t IsRosterCatDown(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    const CCharacterStatus* cat = in.Ok() ? EventStatusOf(EventFindRosterCat(key)) : nullptr;
    // A cat that can't be found isn't down. The test needs a cat that is present with a stamina of
    // 0 or less.
    return cat != nullptr && cat->stamina <= 0;
}

int32_t IsRosterGroupDown(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t group = in.U16();
    const CCharacterManager* manager = CCharacterManager::Get();
    if (!in.Ok() || manager == nullptr)
        return 0;
    // Tells a group that is down from one with no cats in the list. Without it, an unused group
    // key would pass.
    bool found = false;
    for (const CActor* actor : manager->GetOthers()) {
        // The group key belongs to CEnemyStatus, so the status has to be of that type. The cast
        // gives null for another type and for a null status, and both are skipped.
        const auto* status = dynamic_cast<const CEnemyStatus*>(EventStatusOf(actor));
        if (status == nullptr || (status->flags & kRosterCatBit) == 0 || status->groupKey != group)
            continue;
        // One cat still standing decides the answer: with stamina 0, 0 and 12 the third ends the
        // loop with 0.
        if (status->stamina > 0)
            return 0;
        found = true;
    }
    return found;
}

int32_t CompareRosterCatActionMode(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    const uint16_t code = in.U16();
    const int16_t value = in.S16();
    const CActor* cat = in.Ok() ? EventFindRosterCat(key) : nullptr;
    const CActorRef* ref = cat != nullptr ? cat->GetRef() : nullptr;
    // The code selects the comparison, with the cat's action mode as the left value and the
    // block's number as the right one.
    return ref != nullptr && CompareByCode(code, ref->GetActionMode(), value);
}

int32_t IsRosterCatInRegion(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    // Here the region id has 16 bits and is widened for the shared region test, so this condition
    // reaches ids up to 65535. The party's region tests read 32 bits.
    const uint16_t region = in.U16();
    const CCharacterStatus* cat = in.Ok() ? EventStatusOf(EventFindRosterCat(key)) : nullptr;
    const CMsbMap* map = QuestMap();
    return cat != nullptr && map != nullptr && InQuestRegion(*map, region, *cat);
}

int32_t IsCurrentQuestListed(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    // This test also covers missing game data, since village is null then, so data can be used
    // below without a test of its own.
    if (village == nullptr)
        return 0;
    const int32_t quest = data->GetPartyRecord().GetStock().GetQuestId();
    const CQuestProgress& progress = village->GetProgress().GetQuestProgress();
    // Looks for the party's current quest among the village's tagged quests; a match in one slot
    // is enough.
    for (uint32_t slot = 0; slot < CQuestProgress::kTagCount; ++slot)
        if (progress.GetTaggedQuest(slot) == quest)
            return 1;
    return 0;
}

int32_t TestRosterCatStatusBit(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    const uint16_t bit = in.U16();
    const CActor* cat = in.Ok() ? EventFindRosterCat(key) : nullptr;
    const CActorRef* ref = cat != nullptr ? cat->GetRef() : nullptr;
    return ref != nullptr && ref->TestStatusBit(bit);
}

// Group 51.
int32_t IsTutorialClosed(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return UiFlagGet(6) == 0; }

}  // namespace

bool QuestRegionContains(const CMsbMap& map, int32_t regionId, const Vector4& position)
{
    const int32_t count = map.GetPointCount(4);
    for (int32_t i = 0; i < count; ++i) {
        const MsbPointEntry point = map.GetPointOfType(4, i);
        // An entry that tests false is passed over before its id is read. The first point with the
        // right id decides, even if the position lies outside it and a later point has the same
        // id.
        if (point && point.GetId() == regionId)
            return MsbInRegion(point, position);
    }
    return false;
}

// Measures a signed distance along x: mode 0 counts the side the cat faces as positive, mode 1 the
// side behind it. A cat at 10 with heading 1.5 faces right, so a member at 14 gives 4 in mode 0
// and -4 in mode 1. With heading -1.5 the two results swap. A heading of exactly 0 counts as
// facing left.
bool MemberFacingDistancePasses(int32_t mode, float catX, float catHeading, float memberX, float minimum, float maximum)
{
    const float ahead = memberX - catX;
    const bool facesRight = catHeading > 0.0f;
    const float d = (mode == 0) == facesRight ? ahead : -ahead;
    // The minimum belongs to the range and the maximum doesn't, so of the ranges 0 to 5 and 5 to
    // 10 just the second accepts 5. Equal limits accept nothing.
    return minimum <= d && d < maximum;
}

bool MemberSpanPasses(float catX, float memberX, float minimum, float maximum)
{
    // The sign is dropped, so for a cat at 10 members at 4 and at 16 are both 6 away. The limits
    // then work as in MemberFacingDistancePasses.
    const float d = std::fabs(memberX - catX);
    return minimum <= d && d < maximum;
}

void FillStageConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsFadeRunning);
    table.SetTest(11, IsStageScrollFrozen);
    table.SetTest(12, IsStageScrollFree);
    table.SetTest(13, False);
    table.SetTest(16, IsStageLost);
    table.SetTest(17, IsStageCleared);
    table.SetTest(21, IsScrollInRegion);
    table.SetTest(31, IsPartyGaugeEmpty);
    table.SetTest(32, IsPartyInView);
    table.SetTest(33, IsRoutePointPassed);
    table.SetTest(34, IsRoutePointCurrent);
    table.SetTest(41, IsHostOrAlone);
    table.SetTest(42, HasPartyItem);
    table.SetTest(43, HasPartyItemKind);
    table.SetTest(44, HasEnemyCount);
    table.SetTest(45, HasEnemyFamilyCount);
}

// The distance ids come in pairs of "any" and "all": 20 with 22 by facing, 23 with 24 on both
// sides.
void FillPartyPositionConditions(CEventConditionTable& table)
{
    table.SetTest(10, IsAnyMemberInRegion);
    table.SetTest(11, AreAllMembersInRegion);
    table.SetTest(20, MembersNearCat<false>);
    table.SetTest(22, MembersNearCat<true>);
    table.SetTest(23, MembersWithinSpan<false>);
    table.SetTest(24, MembersWithinSpan<true>);
}

void FillQuestCatConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsRosterCatDown);
    table.SetTest(2, IsRosterGroupDown);
    table.SetTest(11, CompareRosterCatActionMode);
    table.SetTest(21, IsRosterCatInRegion);
    // Stands among the cat conditions but reads no block and asks about the quest, not a cat.
    table.SetTest(31, IsCurrentQuestListed);
    table.SetTest(41, TestRosterCatStatusBit);
}

// Passes while UI flag 6 is 0, so it also passes if no tutorial has been shown yet. An event that
// waits for the closing has to raise the flag first, through the tutorial command.
void FillQuestScreenConditions(CEventConditionTable& table) { table.SetTest(1, IsTutorialClosed); }
