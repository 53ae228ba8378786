/*
 * Answers the numbered conditions that action files ask about a character: a table maps a kind to
 * a handler, and the handler returns 1 or 0. The handlers share one signature and draw on the
 * loader's status record, the parts, the holder's controller, the argument block, or global state
 * such as the stage and the race. Input that is missing normally fails the condition. Kinds 58 and
 * 132 also change state when they pass, and kind 3 draws a random number, so asking one of these
 * twice can give two answers.
 */
#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActionKinds.h"
#include "chr/combat/StatusGauge.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/kinds/RacerResource.h"
#include "chr/kinds/RacerServices.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/EmotionPart.h"
#include "chr/parts/EventSlotsPart.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "graphics/MotionController.h"
#include "resource/ParamManager.h"
#include "world/GameCameraControl.h"
#include "world/HitBody.h"
#include "world/Stage.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>

using namespace actionkinds;

namespace {

using Loader = CCharacterLoaderBase;
using Parts = CActorComponents;
using Holder = CKindDataHolder;

// A local player with one of these flags is not the village player and fails the village
// conditions.
constexpr uint16_t kNotVillagePlayer = kStatusCombatant | kStatusAnyRacer;

// Like the two lookups below, hands a null on, so a handler needs just one check on the result.
const CCharacterStatus* StatusOf(const Loader* loader) { return loader != nullptr ? loader->GetStatus() : nullptr; }

const CMotionController* MotionOf(const Parts* parts)
{
    return parts != nullptr ? parts->GetMotionController() : nullptr;
}

const CHitBody* BodyOf(const Parts* parts) { return parts != nullptr ? parts->GetHitBody() : nullptr; }

int32_t ViewFlags(const CCharacterStatus* status)
{
    // The cast gives null for a null status as well as for a record of another type; both read as
    // no view bits.
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
    return common != nullptr ? common->viewFlags : 0;
}

// The command-word tests of kind 1: w the word, c the code above bit 3.
bool CommandTest(int32_t test, uint32_t w)
{
    // Nothing masks the upper bits off, so a stray high bit spoils an exact code test. Example: w
    // = 0x1540 gives c = 0x154 = 340, which test 111 accepts.
    const uint32_t c = w >> 4;
    // The whole top byte has to match, while the bits outside the mask are ignored. Test 13 gives
    // i = 2: 0x02000100 passes and 0x03000100 does not; i = 0 needs a top byte of zero.
    auto masked = [w](uint32_t mask, uint32_t base, int32_t i) {
        static constexpr uint32_t kHigh[4] = {0, 0x1000000, 0x2000000, 0x4000000};
        return (w & mask) == (base | kHigh[i]);
    };
    auto inBand = [c](uint32_t low) { return c >= low && c <= low + 9; };
    switch (test) {
    case 0:
        return w == 0;
    case 1:
        return (w & 0x10) != 0;
    case 2:
        return (w & 0x20) != 0;
    case 11:
    case 12:
    case 13:
    case 14:
        return masked(0xFF000100, 0x100, test - 11);
    case 16:
    case 17:
    case 18:
    case 19:
        return masked(0xFF000200, 0x200, test - 16);
    case 41:
    case 42:
    case 43:
    case 44:
        return masked(0xFF001000, 0x1000, test - 41);
    case 51:
        return (w & 0x10000) != 0;
    case 52:
        return (w & 0x20000) != 0;
    case 106:
        return c >= 40 && c <= 43;
    case 111:
        return c == 340;
    case 121:
        return c >= 20 && c <= 27;
    case 201:
        return c == 300;
    case 501:
        return (w & 0x4) != 0;
    case 502:
        return (w & 0x8) != 0;
    default:
        break;
    }
    if (test >= 101 && test <= 104)
        return c == uint32_t(test - 100);
    // Single codes of the group that test 106 accepts as a whole: 107 wants 40 and 110 wants 43.
    // Tests 122 to 129 split the group of test 121 in the same way.
    if (test >= 107 && test <= 110)
        return c == uint32_t(test - 67);
    if (test >= 113 && test <= 118)
        return c == uint32_t(test - 63);
    if (test >= 122 && test <= 129)
        return c == uint32_t(test - 102);
    // Bands of ten codes, both ends included: test 133 gives low = 120 and takes 120 to 129.
    if (test >= 131 && test <= 135)
        return inBand(uint32_t(100 + (test - 131) * 10));
    if (test >= 141 && test <= 145)
        return inBand(uint32_t(200 + (test - 141) * 10));
    // One code out of a band: the test's last digit picks the band and the row picks the code in
    // it. Test 313 is row 1, so c must be 100 + (313 - 301 - 10) * 10 + 1 = 121. The test ranges
    // of the rows do not overlap, so returning on the first match is final.
    for (int32_t row = 0; row < 3; ++row) {
        if (test >= 301 + row * 10 && test <= 305 + row * 10)
            return c == uint32_t(100 + (test - 301 - row * 10) * 10 + row);
        if (test >= 401 + row * 10 && test <= 405 + row * 10)
            return c == uint32_t(200 + (test - 401 - row * 10) * 10 + row);
    }
    if (test >= 1010 && test <= 1013)
        return c == uint32_t(test - 1000);
    // The test number is the wanted code plus 1000, but only for codes in the list or from 550 to
    // 579. Test 1350 passes on c = 350; test 1340 never passes, since 340 is not listed.
    if (test >= 1301 && test <= 1700) {
        static constexpr int16_t kCodes[] = {301, 302, 310, 320, 330, 331, 332, 350, 351, 360, 361, 370, 371,
                                             400, 401, 402, 410, 411, 420, 430, 431, 432, 440, 441, 442, 450,
                                             460, 461, 462, 463, 464, 465, 470, 480, 500, 501, 600, 700};
        const int32_t code = test - 1000;
        const bool listed =
            std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes) || (code >= 550 && code <= 579);
        return listed && c == uint32_t(code);
    }
    // One bit each, whatever else the word holds: test 8003 reads 0x100 and ignores the top byte
    // that tests 11 to 14 also compare.
    static constexpr uint32_t kBits[7] = {0x2, 0x1, 0x100, 0x200, 0x400, 0x10, 0x20};
    if (test >= 8001 && test <= 8007)
        return (w & kBits[test - 8001]) != 0;
    return false;
}

int32_t Always(const CActionBlock&, Loader*, Parts*, Holder*, float) { return 1; }

int32_t Command(const CActionBlock& args, Loader*, Parts*, Holder* holder, float)
{
    int32_t test = 0;
    const CCharacterController* controller = holder != nullptr ? holder->Get() : nullptr;
    // Without a controller there is no command word, so even test 0, which passes on an empty
    // word, answers 0.
    if (controller == nullptr || !ReadS32(args, 0, &test))
        return 0;
    return CommandTest(test, controller->command) ? 1 : 0;
}

int32_t MotionFinished(const CActionBlock&, Loader*, Parts* parts, Holder*, float)
{
    const CMotionController* motion = MotionOf(parts);
    // A missing motion controller counts as not finished here, the opposite of EmotionOver.
    return motion != nullptr && motion->IsFinished() ? 1 : 0;
}

int32_t Chance(const CActionBlock& args, Loader*, Parts*, Holder*, float)
{
    float percent = 0.0f;
    if (!ReadF32(args, 0, &percent))
        return 0;
    // Clamped as a float, so a huge or NaN chance cannot overflow the
    // integer.
    const float scaled = std::isnan(percent) ? 0.0f : std::clamp(percent * 100.0f, 0.0f, 10000.0f);
    // Hundredths of a percent: 12.5 becomes 1250, and a draw from 0 to 9999 passes below that. A
    // chance under 0.01 truncates to 0 and never passes; 100 or more always does.
    const uint32_t p = uint32_t(scaled);
    return RandomNext() % 10000u < p ? 1 : 0;
}

int32_t MotionFrame(const CActionBlock& args, Loader*, Parts* parts, Holder*, float)
{
    int32_t frame = 0;
    const CMotionController* motion = MotionOf(parts);
    if (motion == nullptr || !ReadS32(args, 0, &frame))
        return 0;
    // Rounds to the nearest frame, so 9.5 already counts as frame 10. The comparison is "reached",
    // not "equal": an update that steps over the frame still passes.
    const float rounded = std::trunc(motion->GetFrame() + 0.5f);
    return rounded >= float(frame) ? 1 : 0;
}

int32_t FieldLayer(const CActionBlock&, Loader*, Parts*, Holder*, float)
{
    // Reads the field pad state and nothing of the character, so the answer does not depend on who
    // asks.
    return ReadFieldPadState().fieldLayerEnabled ? 1 : 0;
}

int32_t TimeInState(const CActionBlock& args, Loader*, Parts*, Holder*, float time)
{
    float seconds = 0.0f;
    // The read has to succeed first: comparing with the initial 0 would pass at once.
    return ReadF32(args, 0, &seconds) && time >= seconds ? 1 : 0;
}

const CCharacterStatus* StatusOfActor(const CActor* actor)
{
    return actor != nullptr && actor->GetLoader() != nullptr ? actor->GetLoader()->GetStatus() : nullptr;
}

// Sets found so that a real heading of 0 can be told from a controller type without one; the
// returned 0 means nothing while found is false.
float ControllerHeadingOf(const CCharacterController* controller, bool* found)
{
    if (const auto* player = dynamic_cast<const CVillagePlayerController*>(controller)) {
        *found = true;
        return player->heading;
    }
    if (const auto* villager = dynamic_cast<const CVillagerController*>(controller)) {
        *found = true;
        return villager->heading;
    }
    *found = false;
    return 0.0f;
}

// Tells to which side a target lies: passes when target heading minus own heading, wrapped, is
// negative. Argument 1 aims at the spawn heading, 2 at the controller's heading, 0 at the local
// player. Wrapping comes before the sign test because two nearly equal directions can differ by
// almost a full turn as raw numbers.
int32_t TurnSide(const CActionBlock& args, Loader* loader, Parts*, Holder* holder, float)
{
    const CCharacterStatus* status = StatusOf(loader);
    if (status == nullptr || !args.IsPresent())
        return 0;
    const float heading = status->rotation[1];
    switch (int8_t(args.GetU8(0))) {
    case 1:
        return WrapAngle(status->spawnHeading - heading) < 0.0f ? 1 : 0;
    case 2: {
        // The local player is refused before its controller is read, so this case serves the other
        // characters.
        if (status->HasFlags(kStatusLocalPlayer))
            return 0;
        bool found = false;
        const float target = ControllerHeadingOf(holder != nullptr ? holder->Get() : nullptr, &found);
        return found && WrapAngle(target - heading) < 0.0f ? 1 : 0;
    }
    case 0: {
        const CCharacterManager* manager = CCharacterManager::Get();
        // The first slot flagged as local player decides. When that is the asking character
        // itself, both differences are 0, atan2 gives 0, and the own heading is compared with 0.
        for (uint32_t i = 0; manager != nullptr && i < manager->GetSlotCount(); ++i) {
            const CCharacterStatus* other = StatusOfActor(manager->GetSlot(i));
            if (other == nullptr || !other->HasFlags(kStatusLocalPlayer))
                continue;
            // x goes first and z second, so heading 0 points along +z and grows towards +x. A
            // player at dx = 1, dz = 0 lies at about 1.57; with an own heading of 2.0 the
            // difference is about -0.43 and the condition passes.
            const float angle =
                std::atan2(other->position[0] - status->position[0], other->position[2] - status->position[2]);
            return WrapAngle(angle - heading) < 0.0f ? 1 : 0;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The transient emotion is over: none, or a motion that plays once and has
// finished; a looping one never is.
int32_t EmotionOver(const CActionBlock&, Loader*, Parts* parts, Holder*, float)
{
    const CEmotionPart* emotion = parts != nullptr ? parts->GetEmotion() : nullptr;
    // No emotion part means nothing to wait for, so missing parts pass here instead of failing.
    if (emotion == nullptr || emotion->GetEmotionId() == -1)
        return 1;
    if (emotion->GetTransientRow().GetLooping() != 0)
        return 0;
    // parts needs no further check: the emotion part was reached through it.
    const CMotionController* motion = parts->GetMotionController();
    return motion == nullptr || motion->IsFinished() ? 1 : 0;
}

// Null unless the status shows a local player without combatant or racer flags and the holder has
// a controller of the village type; callers take null as a failed condition.
CVillagePlayerController* VillagePlayerControllerOf(const Loader* loader, Holder* holder)
{
    const CCharacterStatus* status = StatusOf(loader);
    if (status == nullptr || !status->HasFlags(kStatusLocalPlayer) || status->HasAnyFlag(kNotVillagePlayer))
        return nullptr;
    return dynamic_cast<CVillagePlayerController*>(holder != nullptr ? holder->Get() : nullptr);
}

int32_t IdleLonger(const CActionBlock& args, Loader* loader, Parts*, Holder* holder, float)
{
    float seconds = 0.0f;
    const CVillagePlayerController* controller = VillagePlayerControllerOf(loader, holder);
    // Strictly longer, unlike TimeInState: an idle time just reset to 0 fails even a threshold of
    // 0.
    return controller != nullptr && ReadF32(args, 0, &seconds) && controller->idleTime > seconds ? 1 : 0;
}

int32_t IdleLongerThenReset(const CActionBlock& args, Loader* loader, Parts* parts, Holder* holder, float time)
{
    if (IdleLonger(args, loader, parts, holder, time) == 0)
        return 0;
    // The lookup cannot be null here, since IdleLonger passed on the same one. The reset makes the
    // condition pass once per stretch of idling, and it restarts the wait of kind 54 too, which
    // reads the same field.
    VillagePlayerControllerOf(loader, holder)->idleTime = 0.0f;
    return 1;
}

int32_t OnGroundKind11(const CActionBlock&, Loader* loader, Parts* parts, Holder*, float)
{
    const CCharacterStatus* status = StatusOf(loader);
    const CActor* owner = parts != nullptr ? parts->GetOwner() : nullptr;
    // The same status test as in VillagePlayerControllerOf, but no controller is needed: the
    // ground is asked through the owner's ref, which therefore must exist.
    if (status == nullptr || !status->HasFlags(kStatusLocalPlayer) || status->HasAnyFlag(kNotVillagePlayer) ||
        owner == nullptr || owner->GetRef() == nullptr)
        return 0;
    return owner->GetRef()->IsOnGroundKind11() ? 1 : 0;
}

// Kinds 56 and 57: the notice bits of flags2, of the character itself when
// it is the local player, else of the local player.
int32_t NoticeBits(const Loader* loader, uint16_t want)
{
    const CCharacterStatus* status = StatusOf(loader);
    // These tests apply to the asking character, even when the bits are then taken from the local
    // player's record.
    if (status == nullptr || status->HasFlags(kStatusNetworkCopy) || status->HasAnyFlag(kNotVillagePlayer))
        return 0;
    const CCharacterStatus* source = status;
    if (!status->HasFlags(kStatusLocalPlayer)) {
        const CCharacterManager* manager = CCharacterManager::Get();
        source = manager != nullptr ? StatusOfActor(manager->Resolve(manager->GetLocalPlayerHandle())) : nullptr;
        if (source == nullptr)
            return 0;
    }
    // Both bits are compared together, so the two kinds exclude each other: with both set, kind 57
    // passes and kind 56 fails.
    return (source->flags2 & (kStatus2Notice | kStatus2Costume)) == want ? 1 : 0;
}

int32_t NoticeOnly(const CActionBlock&, Loader* loader, Parts*, Holder*, float)
{
    return NoticeBits(loader, kStatus2Notice);
}

int32_t NoticeAndCostume(const CActionBlock&, Loader* loader, Parts*, Holder*, float)
{
    return NoticeBits(loader, kStatus2Notice | kStatus2Costume);
}

// Gives kinds 107 and 113 a callable entry that answers 0, where an unassigned kind has a null
// one.
int32_t Never(const CActionBlock&, Loader*, Parts*, Holder*, float) { return 0; }

int32_t HeadingPositive(const CActionBlock&, Loader* loader, Parts*, Holder*, float)
{
    const CCharacterStatus* status = StatusOf(loader);
    return status != nullptr && WrapAngle(status->rotation[1]) > 0.0f ? 1 : 0;
}

int32_t AtOrBelowFloor(const CActionBlock&, Loader* loader, Parts*, Holder*, float)
{
    const CCharacterStatus* status = StatusOf(loader);
    // The floor is the fixed height 0, not the ground below the character.
    return status != nullptr && status->position[1] <= 0.0f ? 1 : 0;
}

int32_t GroundedOrRising(const CActionBlock&, Loader* loader, Parts* parts, Holder*, float)
{
    const CCharacterStatus* status = StatusOf(loader);
    const CHitBody* body = BodyOf(parts);
    if (status == nullptr)
        return 0;
    // Without a hit body the height alone decides. Above height 0, a vertical speed of exactly 0
    // fails both this and GroundedOrFalling; at or below it both pass.
    return status->position[1] <= 0.0f || (body != nullptr && body->verticalSpeed > 0.0f) ? 1 : 0;
}

int32_t GroundedOrFalling(const CActionBlock&, Loader* loader, Parts* parts, Holder*, float)
{
    const CCharacterStatus* status = StatusOf(loader);
    const CHitBody* body = BodyOf(parts);
    if (status == nullptr)
        return 0;
    return status->position[1] <= 0.0f || (body != nullptr && body->verticalSpeed < 0.0f) ? 1 : 0;
}

// Without a counter no level matches, not even 0, although CActorRef::GetLevelCounterLevel answers
// 0 in that case.
template <int32_t Level>
int32_t LevelIs(const CActionBlock&, Loader*, Parts* parts, Holder*, float)
{
    const CLevelCounterPart* counter = parts != nullptr ? parts->GetLevelCounter() : nullptr;
    return counter != nullptr && counter->GetLevel() == Level ? 1 : 0;
}

int32_t HoldsListedItem(const CActionBlock&, Loader* loader, Parts*, Holder*, float)
{
    constexpr int32_t kItemTable = 7;
    const CCharacterStatus* status = StatusOf(loader);
    CParamManager* params = GetParamManager();
    // Negative ids must stop here: the cast below would turn -1 into row 4294967295.
    if (status == nullptr || params == nullptr || status->heldItemId < 0)
        return 0;
    // Being listed is the whole answer; the row's contents are not read.
    return params->GetRow(kItemTable, uint32_t(status->heldItemId)) != nullptr ? 1 : 0;
}

int32_t ViewBit17(const CActionBlock&, Loader* loader, Parts*, Holder*, float)
{
    // The same bit makes LeftOfScrollLimit fail.
    return (ViewFlags(StatusOf(loader)) & (1 << 17)) != 0 ? 1 : 0;
}

// Kind 101: an attack of the character landed this frame.
int32_t AttackLanded(const CActionBlock&, Loader*, Parts* parts, Holder*, float)
{
    const CEventSlotsPart* slots = parts != nullptr ? parts->GetEventSlots() : nullptr;
    return slots != nullptr && slots->AnyHitThisFrame() ? 1 : 0;
}

// Kind 102: beyond the view's side 1 (left) or 2 (right); side 0 passes
// while the character is in view. The party is judged by its position
// against the range's centre, the others by their whole extent against the
// range.
int32_t BeyondViewSide(const CActionBlock& args, Loader* loader, Parts*, Holder*, float)
{
    constexpr int32_t kPartyInView = 0x2;
    constexpr int32_t kOtherInView = 0x800;
    const CCharacterStatus* status = StatusOf(loader);
    if (status == nullptr || !args.IsPresent() || args.size < 1)
        return 0;
    const auto side = int8_t(args.GetU8(0));
    const bool party = status->HasFlags(kStatusFriendly);
    // The in-view bit settles the answer before the camera is asked: while it is set, sides 1 and
    // 2 fail whatever the position. While it is clear, side 0 runs on and fails, as no test below
    // accepts it.
    if ((ViewFlags(status) & (party ? kPartyInView : kOtherInView)) != 0)
        return side == 0 ? 1 : 0;
    const CStage* stage = CStage::Get();
    if (stage == nullptr)
        return 0;
    const CGameCameraControl& camera = stage->GetCameraControl();
    if (party) {
        const float x = status->position[0];
        const float centre = camera.GetVisibleCenter();
        // A member exactly at the centre is on neither side.
        return (side == 1 && x < centre) || (side == 2 && x > centre) ? 1 : 0;
    }
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
    if (common == nullptr)
        return 0;
    float left = 0.0f;
    float right = 0.0f;
    camera.GetVisibleRange(&left, &right);
    // The right end is held against the left edge and the left end against the right edge, so the
    // character must be wholly outside. With a range of 6 to 20, bounds 3 to 5 pass side 1 and
    // bounds 3 to 7 do not.
    return (side == 1 && common->stageBounds[1] < left) || (side == 2 && common->stageBounds[0] > right) ? 1 : 0;
}

// Kinds 125 to 127: the party bag holds item 4800, 4801 or 4802.
template <int32_t Which>
int32_t HasConsumable(const CActionBlock&, Loader*, Parts*, Holder*, float)
{
    CGameData* data = GetGameData();
    // The bag is asked by the index 0 to 2, not by the item number.
    return data != nullptr && data->GetPartyRecord().GetBag().HasConsumable(Which) ? 1 : 0;
}

// Kind 128: left behind the scroll window, unless the wide scroll still
// holds an end of the character.
int32_t LeftOfScrollLimit(const CActionBlock&, Loader* loader, Parts*, Holder*, float)
{
    const CCharacterStatus* status = StatusOf(loader);
    const CStage* stage = CStage::Get();
    if (status == nullptr || stage == nullptr || (ViewFlags(status) & (1 << 17)) != 0)
        return 0;
    // Judged by the position alone, without the extent.
    return status->position[0] < stage->GetCameraControl().GetScrollX() ? 1 : 0;
}

int32_t AlternativeAction(const CActionBlock&, Loader* loader, Parts*, Holder*, float)
{
    const auto* quest = dynamic_cast<const CQuestPlayerStatus*>(StatusOf(loader));
    // The local-player flag is needed besides the record type, since the type alone does not show
    // who drives the character.
    return quest != nullptr && quest->HasFlags(kStatusLocalPlayer) && quest->alternativeAction != 0 ? 1 : 0;
}

// Kinds 114 to 118, 120 to 124, 130 and 132: the gauge set's interrupt byte
// and on-word bits.
const CStatusGaugeSet* GaugesOf(Parts* parts) { return parts != nullptr ? parts->GetGaugeSet() : nullptr; }

int32_t GaugeInterrupt(const CActionBlock&, Loader*, Parts* parts, Holder*, float)
{
    const CStatusGaugeSet* gauges = GaugesOf(parts);
    // The byte is read and not cleared, so the condition keeps passing until other code resets it.
    return gauges != nullptr && gauges->interrupt != 0 ? 1 : 0;
}

template <int32_t N>
int32_t GaugeOn(const CActionBlock&, Loader*, Parts* parts, Holder*, float)
{
    const CStatusGaugeSet* gauges = GaugesOf(parts);
    return gauges != nullptr && gauges->TestOn(N) ? 1 : 0;
}

// Once per activation of gauge 18.
int32_t GaugeEighteenOnce(const CActionBlock&, Loader*, Parts* parts, Holder*, float)
{
    CStatusGaugeSet* gauges = parts != nullptr ? parts->GetGaugeSet() : nullptr;
    CStatusGauge* gauge = gauges != nullptr ? gauges->GetGauge(18) : nullptr;
    // The latch is tested together with the on bit, so a gauge that stays on passes just the first
    // time.
    if (gauge == nullptr || !gauges->TestOn(18) || gauge->latch != 0)
        return 0;
    // No handler here clears the latch; the condition can pass again only after it has gone back
    // to 0. Kind 130 tests the same gauge without touching it.
    gauge->latch = 1;
    return 1;
}

// The race positions of kinds 227, 229 and 238 for costume kind k, against
// the race's section limits less a quarter unit.
bool RacerAtSection(const CRacerResource& racer, int32_t kind)
{
    const CRacerServices& race = GetRacerServices();
    const int32_t k = racer.costumeKind;
    // These costume kinds, or the lack of a race, fail all three kinds before a limit is read.
    if (k == 0 || k == 5 || k == 9 || k == 10 || !race.HasRace())
        return false;
    const float x = racer.position[0];
    if (kind == 227) {
        // Costume kinds 1, 6 and 7 pass kind 227 at any position, while 2 and 3 have to reach the
        // goal approach: with a limit of 100 they pass from x = 99.75.
        if (k == 1 || k == 6 || k == 7)
            return true;
        return (k == 2 || k == 3) && x >= race.GetGoalApproachX() - 0.25f;
    }
    // Kind 229 belongs to costume kind 4 and kind 238 to 8; both share the start-run limit.
    return k == (kind == 229 ? 4 : 8) && x >= race.GetStartRunX() - 0.25f;
}

bool RacerCondition(const CRacerResource& r, int32_t kind)
{
    switch (kind) {
    case 201:
        return GetRacerServices().HasRace() && GetRacerServices().IsBeforeRace();
    case 202:
        return GetRacerServices().HasRace() && GetRacerServices().IsRacing();
    case 203:
        return r.finishRank >= 0;
    // Rank 0 already counts as finished; a negative value means no rank.
    case 206:
        return r.itemType != 0;
    case 207:
        return r.HasRaceFlag(kRaceFlag2);
    case 208:
        return r.HasRaceFlag(kRaceFlagBump);
    case 209:
        return r.HasRaceFlag(kRaceFlag40);
    case 210:
        return r.HasRaceFlag(kRaceFlagBit1);
    case 211:
        return r.IsMeterHalf();
    case 212:
        return r.IsMeterFull();
    case 213:
        return r.HasItemA();
    case 214:
        return r.HasItemB();
    case 215:
        return r.HasRaceFlag(kRaceFlag10);
    case 216:
        return r.HasRaceFlag(kRaceFlag100);
    case 217:
        return r.HasItemC();
    case 218:
        return r.IsMeterAt48();
    case 219:
        return r.HasRaceFlag(kRaceFlag200);
    case 220:
        return r.HasRaceFlag(kRaceFlagTrapHit);
    case 221:
        return r.HasRaceFlag(kRaceFlag80);
    case 222:
    case 223:
    case 224:
    case 225:
    case 226:
        // Kinds 222 to 226 stand for costume kinds 1 to 5, and 233 to 236 further down for 6 to 9.
        // Kinds 228 and 237 therefore ask the same as 225 and 235.
        return r.costumeKind == kind - 221;
    case 227:
    case 229:
    case 238:
        return RacerAtSection(r, kind);
    case 228:
        return r.costumeKind == 4;
    case 230:
        return r.HasRaceFlag(kRaceFlag800);
    case 231:
        return r.IsMeterAt40();
    case 232:
        // The one inverted flag test: it passes while the flag is clear.
        return !r.HasRaceFlag(kRaceFlag1000);
    case 233:
    case 234:
    case 235:
    case 236:
        return r.costumeKind == kind - 227;
    case 237:
        return r.costumeKind == 8;
    default:
        return false;  // 204, 205
    }
}

// Kinds 201 to 238 read the racer's record and the race state: a character
// that is no racer never passes them, whatever its action file says.
template <int32_t Kind>
int32_t Racer(const CActionBlock&, Loader* loader, Parts*, Holder*, float)
{
    const CRacerResource* racer = GetRacerResource(StatusOf(loader));
    // The racer check has to come before the condition: the inverted kind 232 would otherwise pass
    // on a record whose flags are all clear.
    return racer != nullptr && racer->IsRacer() && RacerCondition(*racer, Kind) ? 1 : 0;
}

// The handler signature has no room for the kind number, so each kind gets its own instantiation
// of Racer that carries it.
template <size_t... I>
constexpr void FillRacerKinds(std::array<ActionConditionHandler, kConditionKindCount>& t, std::index_sequence<I...>)
{
    ((t[201 + I] = &Racer<int32_t(201 + I)>), ...);
}

constexpr std::array<ActionConditionHandler, kConditionKindCount> BuildConditionTable()
{
    // Value-initialised, so kinds not assigned below, such as 7, 52 or 129, stay null; whoever
    // uses the table must test an entry before calling it.
    std::array<ActionConditionHandler, kConditionKindCount> t{};
    t[0] = Always;
    t[1] = Command;
    t[2] = MotionFinished;
    t[3] = Chance;
    t[4] = MotionFrame;
    t[5] = FieldLayer;
    t[6] = TimeInState;
    t[51] = TurnSide;
    t[53] = EmotionOver;
    t[54] = IdleLonger;
    t[55] = OnGroundKind11;
    t[56] = NoticeOnly;
    t[57] = NoticeAndCostume;
    t[58] = IdleLongerThenReset;
    t[101] = AttackLanded;
    t[102] = BeyondViewSide;
    t[107] = t[113] = Never;
    t[125] = HasConsumable<0>;
    t[126] = HasConsumable<1>;
    t[127] = HasConsumable<2>;
    t[128] = LeftOfScrollLimit;
    t[114] = GaugeInterrupt;
    // The gauge numbers do not follow the kind numbers: 115 to 117 read gauges 1 to 3, but 118
    // reads gauge 0.
    t[115] = GaugeOn<1>;
    t[116] = GaugeOn<2>;
    t[117] = GaugeOn<3>;
    t[118] = GaugeOn<0>;
    t[120] = GaugeOn<7>;
    t[121] = GaugeOn<17>;
    t[122] = GaugeOn<8>;
    t[123] = GaugeOn<9>;
    t[124] = GaugeOn<5>;
    t[130] = GaugeOn<18>;
    t[132] = GaugeEighteenOnce;
    t[103] = HeadingPositive;
    t[104] = AtOrBelowFloor;
    t[105] = GroundedOrRising;
    t[106] = GroundedOrFalling;
    t[108] = LevelIs<0>;
    t[109] = LevelIs<1>;
    t[110] = LevelIs<2>;
    t[111] = LevelIs<3>;
    t[112] = HoldsListedItem;
    t[119] = ViewBit17;
    t[131] = AlternativeAction;
    // Fills 201 to 238, including 204 and 205, which answer 0. The count 38 has to grow with any
    // racer kind added to RacerCondition's switch, and the table must have room for index 238.
    FillRacerKinds(t, std::make_index_sequence<38>{});
    return t;
}

}  // namespace

// constinit makes the compiler reject a table it cannot build as a constant, so the entries are in
// place before any dynamic initialiser runs. The array is not const, so entries can still be
// replaced at run time.
constinit std::array<ActionConditionHandler, kConditionKindCount> ActionConditionTable = BuildConditionTable();
