/*
 * Holds what one racer carries through a race and the rules that change it. InitRacer marks the
 * record as pig or rider, SetupRace loads the race entry and param rows, and ResetRaceState then
 * derives the starting values from them. During the race, food, items, points, boost and contacts
 * work on those fields. Pigs alone report items and points to the race services and send point
 * messages, and remote racers skip the local gain and loss of points.
 */
#include "chr/kinds/RacerResource.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/RacerServices.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/util/RandomGenerator.h"
#include "multiplayer/NetSession.h"
#include "multiplayer/RacerSync.h"
#include "resource/ParamRowHelpers.h"
#include "sound/SePlayer.h"
#include "village/rules/SharedRules.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kItemSound = 720;
constexpr int32_t kPointsSound = 722;
constexpr int32_t kContactSound = 723;
constexpr int32_t kFullVolume = 127;
constexpr int32_t kMaxPoints = 999;

CParamRowView CommonRow() { return LookUpParamRow(kPigRaceCommonKey, 0); }

bool IsPigOrRider(const CCharacterStatus* status)
{
    return status != nullptr && status->HasAnyFlag(kStatusPig | kStatusRider);
}

int32_t ClampStat(int32_t value) { return std::clamp(value, 0, 10); }

}  // namespace

CRacerResource* GetRacerResource(CCharacterStatus* status) { return dynamic_cast<CRacerResource*>(status); }

const CRacerResource* GetRacerResource(const CCharacterStatus* status)
{
    return dynamic_cast<const CRacerResource*>(status);
}

bool CRacerResource::InitRacer(const char* name, const CCharacterSpawnParams& params)
{
    // Each racer starts as a local pig; the name test below may turn it into a rider.
    Begin(params, kStatusLocalPlayer | kStatusShown | kStatusRacer | kStatusPig,
          kStatusNetworkCopy | kStatusCombatant | kStatusRider);
    // A character wearing the player's model is a rider.
    const char* player = GetPlayerModelName();
    // The comparison runs over the length of name, so name matches when it is a prefix of the
    // player's model name.
    if (name != nullptr && player != nullptr && std::strncmp(name, player, std::strlen(name)) == 0) {
        // Rider replaces pig, so IsPig is false for a rider, and the item, counter and sound steps
        // that test it are skipped.
        flags = uint16_t((flags | kStatusFriendly | kStatusRider) & ~kStatusPig);
    }
    SetCharacterRow(params.characterId);
    return true;
}

bool CRacerResource::Init(const char* name, CHeap*, const CCharacterSpawnParams& params)
{
    return InitRacer(name, params);
}

bool CRaceAiRacerResource::Init(const char* name, CHeap*, const CCharacterSpawnParams& params)
{
    InitRacer(name, params);
    // This has to follow InitRacer, whose Begin call sets the local flag.
    flags = uint16_t(flags & ~kStatusLocalPlayer);
    return true;
}

bool CRaceRemoteRacerResource::Init(const char* name, CHeap*, const CCharacterSpawnParams& params)
{
    netObject.Reset();
    InitRacer(name, params);
    // Both bits are changed after InitRacer because Begin sets the local flag and clears the
    // network-copy one.
    flags = uint16_t((flags & ~kStatusLocalPlayer) | kStatusNetworkCopy);
    return true;
}

void CRacerResource::SetupRace(int32_t n)
{
    playerNumber = n;
    RacerEntryIds entry;
    // When the race has no entry n, the costume, pig and rider ids keep their earlier values.
    if (GetRacerServices().GetEntry(n, &entry)) {
        costumeKind = entry.challenge;
        pigId = uint16_t(entry.catId);
        riderId = uint16_t(entry.riderId);
    }
    playerRow = LookUpParamRow(kPigRacePlayerKey, uint32_t(pigId));
    const CParamRowView common = CommonRow();
    fatigueReduction = common.U8(37);
    smallBumpThreshold = common.U8(38);
    largeBumpThreshold = common.U8(39);
    fourthConstant = common.U8(40);
    const float start = common.F32(68);
    // NaN passes through std::clamp unchanged, and converting it to a byte is undefined, so it is
    // tested first. The fraction is dropped: 2.9 gives 2, and 300 gives 255.
    contactStartTime = uint8_t(std::isnan(start) ? 0.0f : std::clamp(start, 0.0f, 255.0f));
    raceConstant = common.F32(72);
    // The reset reads playerRow, so it comes after the lookup.
    ResetRaceState();
}

void CRacerResource::ResetRaceState()
{
    baseSpeed = RowF32(8);
    // Scales the speed set just above, so the two lines cannot be swapped.
    currentSpeed = baseSpeed * RowF32(28);
    boost = 0.0f;
    strideRate = 1.0f;
    meter = 0.0f;
    timers[0] = timers[1] = timers[2] = 0.0f;
    furtherA = furtherB = 0.0f;
    raceFlags = uint16_t(raceFlags & ~kRaceFlagsReset);
    for (int i = 0; i < 3; ++i)
        bumpDirection[i] = knockDirection[i] = 0.0f;
    bumpMotionId = 4560;
    foodMotionId = 4000;
    for (int i = 0; i < 4; ++i)
        stats[i] = int8_t(playerRow.U8(72 + uint32_t(i)));
    itemType = 0;
    itemUses = 0;
    courseBonus = 0;
    // Goes through SetPoints so that a pig's counter is also set to 0 when the race has item
    // events; the false keeps it from showing a gain.
    SetPoints(0, 0, false);
    scoreWeight = 0;
    finishRank = -1;
    secondRank = -1;
    screenValueA = screenValueB = 0;
}

bool CRacerResource::ApplyFood(int32_t foodId, int32_t choice)
{
    const CParamRowView food = foodId >= 0 ? LookUpParamRow(kPigRaceFoodKey, uint32_t(foodId)) : CParamRowView{};
    if (!food.IsValid())
        return false;
    int32_t s[4];
    // Food is applied to the row's stats, not the current ones, so a second food replaces the
    // effect of the first instead of adding to it.
    for (int i = 0; i < 4; ++i)
        s[i] = playerRow.U8(72 + uint32_t(i));
    foodMotionId = int16_t(int32_t(food.F32(16)));
    const int32_t value = int32_t(food.F32(8));
    const int32_t penalty = int32_t(food.F32(12));
    switch (food.U8(4)) {
    // For these kinds the kind number is also the index of the stat that is raised.
    case 0:
    case 1:
    case 2:
        s[food.U8(4)] += value;
        break;
    case 4:
        // Lowers stat 0 and raises two of the other three, picked by choice. With stats 3, 3, 3,
        // 3, value 2, penalty 1 and choice 1, the result is 2, 5, 3, 5.
        s[0] -= penalty;
        if (choice == 0) {
            s[1] += value;
            s[2] += value;
        } else if (choice == 1) {
            s[1] += value;
            s[3] += value;
        } else {
            s[2] += value;
            s[3] += value;
        }
        break;
    case 5:
        for (int32_t& stat : s)
            stat += value;
        break;
    default:
        break;
    }
    // Clamping waits until the sums are done in 32 bits, so 9 + 3 is stored as 10 and 0 - 1 as 0.
    for (int i = 0; i < 4; ++i)
        stats[i] = int8_t(ClampStat(s[i]));
    return true;
}

bool CRacerResource::UseItem()
{
    if (itemType == 0)
        return false;
    // An item with three uses goes to 2, then 1; the third use clears the type too, which frees
    // the slot for SetItem.
    if (--itemUses < 1)
        itemType = itemUses = 0;
    if (IsPig())
        GetRacerServices().SetItem(uint16_t(playerNumber), itemType, itemUses);
    return true;
}

bool CRacerResource::SetItem(int32_t type, bool playSound)
{
    if (type == 0)
        return false;
    // A held item is neither replaced nor refilled, yet the answer is true, so the caller cannot
    // tell from it whether the new item was taken.
    if (itemType != 0)
        return true;
    itemType = int8_t(type);
    // Types 15 to 18 can be used three times, the others once.
    itemUses = (type >= 15 && type <= 18) ? 3 : 1;
    if (IsPig()) {
        if (playSound)
            Sound(kItemSound);
        GetRacerServices().SetItem(uint16_t(playerNumber), itemType, itemUses);
    }
    return true;
}

// The score includes a random draw, so two calls can differ; a caller that needs one stable score
// has to keep the result.
int16_t CRacerResource::GetRaceScore() const
{
    const CParamRowView common = CommonRow();
    int16_t score = int16_t(points + scoreWeight * common.U8(41));
    // The upper bound is raised to the lower one if the row has them reversed, so the range is not
    // inverted.
    const int32_t low = common.U8(42), high = std::max<int32_t>(common.U8(43), low);
    return int16_t(score + RandomSourceRange(GetRandomGenerator(kRandomRaceCharacters), low, high));
}

int32_t CRacerResource::CourseBonusIn(int32_t shape, float regionX, float r, float x, int32_t maximum)
{
    // The test on r also keeps the division below from dividing by zero.
    if (shape != 4 || r <= 0.0f)
        return int32_t(float(maximum) * 0.5f);
    // t is the distance from the region's low x end. With regionX 100, r 5 and maximum 10, x = 95
    // gives 5, x = 100 gives 10, and x = 103 works out at 13 and is clamped to 10.
    const float t = std::fabs(x - (regionX - r));
    return std::clamp(int32_t(float(maximum) * (t + r) / (2.0f * r)), 0, maximum);
}

int32_t CRacerResource::UpdateCourseBonus()
{
    // Cleared first, so a racer outside the regions, or a race without the common row, gets 0.
    // GainPoints uses whatever value the last call left.
    courseBonus = 0;
    const CParamRowView common = CommonRow();
    if (!common.IsValid())
        return courseBonus;
    const CRacerServices& race = GetRacerServices();
    const int32_t maximum = common.U8(45);
    const Vector4 at{position[0], position[1], position[2], 1.0f};
    // The last region that holds the racer wins.
    for (int32_t i = 0; i < race.GetCourseRegionCount(); ++i) {
        const MsbPointEntry region = race.GetCourseRegion(i);
        if (MsbInRegion(region, at))
            courseBonus = int16_t(CourseBonusIn(region.GetShape(), region.GetPosition().x, region.GetShapeValue(0),
                                                position[0], maximum));
    }
    return courseBonus;
}

void CRacerResource::PackPointsMessage(int32_t value, int32_t player, bool gain, int32_t amount, uint8_t out[4])
{
    // Bits 0 to 9 hold the points (999 fits, the limit is 1023), bits 10 and 11 the player, and
    // bit 12 the gain flag; the low byte goes first. 300 points, player 2, a gain of 15 give
    // 0x192C, sent as 2C 19 0F 00.
    const uint16_t word = uint16_t((value & 0x3FF) | (player & 3) << 10 | (gain ? 1 : 0) << 12);
    out[0] = uint8_t(word);
    out[1] = uint8_t(word >> 8);
    out[2] = uint8_t(amount);
    out[3] = 0;
}

// Sends the current total along with the change, so points has to be updated before the call.
void CRacerResource::SendPoints(bool gain, int32_t amount) const
{
    if (!IsMultiplayerActive())
        return;
    uint8_t message[4];
    PackPointsMessage(points, playerNumber, gain, amount, message);
    NetSendOnChannel(kChannelCharacterEvent, 1, message, sizeof(message));
}

bool CRacerResource::GainPoints()
{
    if (IsRemote())
        return true;
    // The gain is held to a byte, the same size it has in the message.
    const int32_t gain = uint8_t(GetPickupPoints() + courseBonus);
    // Only the total is capped: 995 plus a gain of 10 stores 999, while the display and the
    // message still get 10.
    points = int16_t(std::min(points + gain, kMaxPoints));
    if (IsPig()) {
        if (GetRacerServices().HasItemEvents() && gain > 0)
            SetPoints(points, gain, true);
        SendPoints(true, gain);
    }
    return true;
}

bool CRacerResource::LosePoints()
{
    if (IsRemote())
        return true;
    const int32_t loss = CommonRow().U8(44);
    // The total stops at 0, but the message carries the full loss: 5 points less 20 stores 0 and
    // sends 20.
    points = int16_t(std::max(points - loss, 0));
    if (IsPig() && loss != 0) {
        // The negative change updates the counter without pushing a gain or playing the points
        // sound.
        SetPoints(points, -loss, true);
        SendPoints(false, loss);
    }
    return true;
}

void CRacerResource::SetPoints(int32_t value, int32_t change, bool show)
{
    // Stored before the early return, so riders and races without item events keep a correct total
    // too. value is the new total; change is used for display alone.
    points = int16_t(value);
    const CRacerServices& race = GetRacerServices();
    if (!race.HasItemEvents() || !IsPig())
        return;
    race.SetCounter(uint16_t(playerNumber), points);
    if (show && change > 0) {
        race.PushGain(uint16_t(playerNumber), int16_t(change));
        Sound(kPointsSound);
    }
}

void CRacerResource::StartFlag4()
{
    raceFlags |= kRaceFlag4;
    // Each timer goes with a flag: timers[2] with flag 4, timers[1] with the bump, timers[0] with
    // flag 1000. Raising the flag here restarts its timer.
    timers[2] = 0.0f;
}

// Store also zeroes timers[1] when it clears this bit.
bool CRacerResource::ClearBump() { return Store(kRaceFlagBump, false); }

void CRacerResource::SetFlag1000(bool on)
{
    Store(kRaceFlag1000, on);
    timers[0] = 0.0f;
}

// Turning this on also raises flag 1000, but turning it off leaves that flag set. As the race
// reset keeps flag 1000 as well, it takes SetFlag1000(false) to clear it.
bool CRacerResource::SetFlag100(bool on)
{
    Store(kRaceFlag100, on);
    if (on)
        SetFlag1000(true);
    return true;
}

int32_t CRacerResource::GetEffectiveStat2(bool raw) const
{
    // Held at 0 or above: a stat of 2 with a reduction of 3 gives 0.
    if (!raw && HasRaceFlag(kRaceFlagFatigue))
        return std::max(stats[2] - int32_t(fatigueReduction), 0);
    return stats[2];
}

int32_t CRacerResource::GetRowMotionId() const { return playerRow.IsValid() ? playerRow.S32(120) : 4600; }

int32_t CRacerResource::GetCostumeMotionIdA() const
{
    switch (costumeKind) {
    case 1:
        return 4930;
    case 3:
        return 4910;
    case 4:
        return 4920;
    case 6:
        return 4932;
    case 7:
        return 4934;
    case 8:
        return 4936;
    default:
        return 4900;
    }
}

// One above the A motion for each costume, except kind 4, which uses 4920 for both.
int32_t CRacerResource::GetCostumeMotionIdB() const
{
    switch (costumeKind) {
    case 1:
        return 4931;
    case 3:
        return 4911;
    case 4:
        return 4920;
    case 6:
        return 4933;
    case 7:
        return 4935;
    case 8:
        return 4937;
    default:
        return 4901;
    }
}

void CRacerResource::RefillBoost()
{
    const float cap = RowF32(56);
    // The cap is tested before the step, so boost can pass it for one call: with cap 100 and step
    // 30, 90 goes to 120 and then back to 100. DrainBoost can dip below 0 in the same way.
    boost = boost < cap ? boost + RowF32(52) : cap;
}

void CRacerResource::DrainBoost() { boost = boost <= 0.0f ? 0.0f : boost - RowF32(52); }

void CRacerResource::SetBoostLevel(int32_t level)
{
    const float cap = RowF32(56);
    // Levels 1 and 2 are fractions of the cap taken from the row; other levels empty the boost.
    boost = level == 1 ? cap * RowF32(112) : level == 2 ? cap * RowF32(116) : 0.0f;
}

float CRacerResource::GetAcceleration() const
{
    // Stats up to 3 add nothing. With 1.0 at offset 32 and 0.5 at offset 84, stat 3 gives 1.0 and
    // stat 5 gives 1.0 + 0.5 + 2 = 3.5.
    if (stats[0] < 4)
        return RowF32(32);
    return RowF32(32) + RowF32(84) + float(stats[0] - 3);
}

// Stat 3 is the neutral point, and lower stats count as well: with base 100 and step 10, stat 1
// gives 80 and stat 5 gives 120.
float CRacerResource::GetMeterThreshold() const { return RowF32(36) + RowF32(88) * float(stats[1] - 3); }

int16_t CRacerResource::GetPickupPoints() const { return int16_t(playerRow.S32(68) + stats[3] * playerRow.U16(82)); }

void CRacerResource::Sound(int32_t id) const
{
    const Vector4 at{position[0], position[1], position[2], 1.0f};
    PlaySe3d(id, kFullVolume, at, WorldSceneSeRange(false));
}

// The striker's current action decides the effect: 220 with motion 4551 can set flag 80, 216 can
// set flag 10, and 215 can cause a bump. A strike that fits none of these, or comes at the wrong
// moment, returns false and changes nothing.
bool CRacerResource::OnContact(CActor* other, const RaceContact& contact)
{
    CActorRef* ref = other != nullptr ? other->GetRef() : nullptr;
    const CRacerResource* them = ref != nullptr ? GetRacerResource(ref->GetStatus()) : nullptr;
    if (them == nullptr || !them->IsRacer())
        return false;
    const int32_t action = ref->GetActionStateId();
    CCharacterManager* manager = CCharacterManager::Get();
    // The record has no link to its own actor, so the actor is looked up by player number. If none
    // is found, the first two effects are skipped but a bump is still possible.
    CActor* mine = manager != nullptr ? manager->GetPlayerByNumber(playerNumber) : nullptr;
    CActorRef* mineRef = mine != nullptr ? mine->GetRef() : nullptr;
    const bool minePigOrRider = mineRef != nullptr && IsPigOrRider(mineRef->GetStatus());
    if (action == 220 && ref->GetMotionId() == 4551) {
        if (minePigOrRider && mineRef->IsRacerFreeRunning())
            return SetFlag80(true);
    }
    if (action == 216) {
        if (minePigOrRider && mineRef->IsRacerBumpable())
            return SetFlag10(true);
    }
    const CRacerServices& race = GetRacerServices();
    // Holds back bumps alone early in the race; the two effects above have already been handled.
    if (race.HasRace() && race.GetRaceTime() < float(contactStartTime))
        return false;
    if (action != 215)
        return false;
    const float frame = ref->GetMotionFrame();
    // The strike counts only within a span of the striker's motion frames, both ends included. The
    // span comes from this racer's own row, byte 111 for the start and 110 for the end.
    if (frame < float(playerRow.U8(111)) || frame > float(playerRow.U8(110)))
        return false;
    raceFlags |= kRaceFlagBump;
    timers[1] = 0.0f;
    // Negated, so the bump direction points from this racer back toward the striker. Height is
    // dropped and the rest scaled to length 1: (3, 7, 4) gives (-0.6, 0, -0.8). A purely vertical
    // contact has length 0 and gives zeros instead of a division by zero.
    const float x = -contact.direction[0], z = -contact.direction[2];
    const float length = std::sqrt(x * x + z * z);
    bumpDirection[0] = length > 0.0f ? x / length : 0.0f;
    bumpDirection[1] = 0.0f;
    bumpDirection[2] = length > 0.0f ? z / length : 0.0f;
    // The contact is weighed with fatigue applied.
    const int16_t d = int16_t(GetEffectiveStat2(false) - them->stats[2]);
    const int32_t size = std::abs(int32_t(d));
    // Only a weaker racer gets a stronger reaction. With thresholds 1 and 2, a difference of -1
    // plays 4560, -2 plays 4561 and -3 plays 4562, while a positive difference plays 4560 whatever
    // its size.
    if (size <= smallBumpThreshold)
        bumpMotionId = 4560;
    else if (size <= largeBumpThreshold)
        bumpMotionId = int16_t(d < 0 ? 4561 : 4560);
    else
        bumpMotionId = int16_t(d < 0 ? 4562 : 4560);
    if (IsPig())
        Sound(kContactSound);
    return true;
}
