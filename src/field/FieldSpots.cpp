/*
 * Works out, from the region points of a village map, what the player's position and buttons lead
 * to. TrySpots walks the points in section order, tests shape and facing, and hands a match to a
 * step; a step answers 1 or 0 to end the walk, -1 to let the next point try, and -2 to give up the
 * frame. Prompts are set before the buttons are tested, so they show while the player merely
 * stands there. Exits and flag regions have walks of their own: TryExit leaves its result in the
 * scene requests, and the flag regions feed presence, block and count queries. Facilities, stocks
 * and plots come from the current village record, while items are handed over by the pickup
 * sequence.
 */
#include "field/FieldSpots.h"

#include "app/flow/SceneRequests.h"
#include "chr/items/CollectPointManager.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "foundation/memory/FileBuffer.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/progress/EventTimer.h"
#include "gamedata/records/VillageCardSet5.h"
#include "menu/KeyGuideCodes.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ParamRowServices.h"
#include "fs/FileSync.h"
#include "save/PlayerProfile.h"
#include "sound/SePlayer.h"
#include "village/FacilityStates.h"
#include "village/Lottery.h"
#include "village/rules/SharedRules.h"
#include "world/MsbFacing.h"
#include "world/MsbMap.h"

#include <cstdio>

namespace {

// The numbers are the point types stored in the map. The type also decides how a point's parameter
// block is laid out, so the same offset means different things from one type to the next.
enum RegionType : int32_t {
    kExitType = 1,
    kSpotType = 3,
    kFlagType = 6,
    kWorkSpotType = 13,
    kCounterType = 15,
    kShelfType = 19,
    kEventSpotType = 21,
};
constexpr int32_t kEntryPointType = 2;
constexpr uint32_t kPadCircle = 0x10;
constexpr uint32_t kPadTriangle = 0x40;
constexpr uint32_t kPadSquare = 0x80;
constexpr int32_t kPromptCounter = 7;
constexpr int32_t kBaitFacility = 4;
constexpr int32_t kRodFacility = 9;
constexpr int32_t kEventSpotFacility = 7;
constexpr int32_t kKeeperStockFacility = 3;
constexpr int32_t kSmithyFacility = 8;
constexpr int32_t kShelfScreenFlag = 62;
constexpr int32_t kShelfSlotValue = 112;
constexpr int32_t kShelfModeValue = 111;
constexpr int32_t kShelfTalk = 95090220;
constexpr int32_t kShelfSound = 16;
constexpr int32_t kCatKind3 = 3;
constexpr int32_t kFirstMapNumber = 100;
constexpr int32_t kRefusalSound = 16;
constexpr int32_t kBoxShape = 4;
constexpr int32_t kCollectTableKind = 3;
constexpr int32_t kGatherRowKey = 76;
constexpr uint32_t kGatherTableOffset = 4;
constexpr int32_t kGatherDiscoveryKey = 5;
constexpr int32_t kPlotGroup = 4;
constexpr int32_t kPlantingModeValue = 54;
constexpr int32_t kKeeperEmotion = 2020;
// The event timer's prompts: stop the stopwatch, press on.
constexpr int32_t kPromptStopwatch = 3;
constexpr int32_t kPromptMash = 7;

// Both hooks start out null and stay optional: without the first a counter is still marked used,
// and without the second an exit is taken as leading to a place that exists.
CounterActivityHook g_counterActivity = nullptr;
ExitTargetCheck g_exitTargetCheck = nullptr;

// The bytes each region type reads from its parameter block.
uint32_t NeededBytes(int32_t type)
{
    // Each size is the end of the furthest field read for the type: an exit reads a 4-byte word at
    // 12, hence 16, and a work spot a byte at 8, hence 9. A read further into a block needs its
    // size raised here, or short blocks would be read past their end.
    switch (type) {
    case kExitType:
        return 16;
    case kSpotType:
        return 12;
    case kFlagType:
        return 8;
    case kWorkSpotType:
        return 9;
    case kCounterType:
        return 3;
    case kShelfType:
        return 1;
    case kEventSpotType:
        return 9;
    default:
        // Zero marks a type that has no action here; TrySpots uses it to skip such points before
        // testing their shape.
        return 0;
    }
}

bool HasFields(const MsbPointEntry& point)
{
    // The order matters: the entry is tested before its block is fetched, and the block before its
    // length is compared.
    return point && point.GetTypeData() != nullptr && point.GetTypeDataBytes() >= NeededBytes(point.GetType());
}

// Null without a village as well as for a facility the village does not give, so callers test only
// the pointer.
CFacilityKind* Facility(int32_t type)
{
    CVillageData* village = GameDataVillage();
    return village != nullptr ? village->GetFacility(type) : nullptr;
}

// Reads only after HasFields passed.
uint8_t DataByte(const MsbPointEntry& point, uint32_t offset) { return point.GetTypeData()[offset]; }

int32_t DataS32(const MsbPointEntry& point, uint32_t offset)
{
    const uint8_t* data = point.GetTypeData() + offset;
    // Put together byte by byte, lowest first, so the block needs no alignment and the host's byte
    // order does not matter. The bytes 62 02 00 00 (hex) give 610, and four FF bytes give -1,
    // which the id fields use for none.
    return static_cast<int32_t>(static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                                static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24);
}

Vector4 PositionOf(const CFieldCharacterView& player)
{
    return {player.position[0], player.position[1], player.position[2], 1.0f};
}

bool Holds(const MsbPointEntry& point, const CFieldCharacterView& player)
{
    // Checks the block as well as the shape: once this has passed, the fields of the point's type
    // may be read without another length test.
    return HasFields(point) && MsbInRegion(point, PositionOf(player));
}

bool Faces(const MsbPointEntry& point, const CFieldCharacterView& player, uint8_t mustFace, int32_t mode)
{
    // A zero byte in the map means the spot works from any direction; the heading is compared only
    // for the others.
    return mustFace == 0 || MsbFacesRegion(point, PositionOf(player), player.heading, mode);
}

int32_t LocalPlayerNumber()
{
    if (!IsMultiplayerActive())
        return 0;
    // The slot tells the players of a session apart. Offline, or while the session has no own
    // member yet, the player counts as number 0.
    const CNetMember* self = NetGetSelfMember();
    return self != nullptr ? self->slot : 0;
}

// Only a box turns the player: to its own heading.
void FaceRegion(const MsbPointEntry& point)
{
    if (point.GetShape() == kBoxShape)
        GetTalkWorld().SetLocalPlayerHeading(point.GetRotation().y);
}

void ResetTalkSounds()
{
    if (g_talkManager != nullptr)
        g_talkManager->ResetTalkSoundCount();
}

bool StartSpotEvent(int32_t event)
{
    CTalkWorld& world = GetTalkWorld();
    // The event number holds two parts, split at the fifth digit from the right: 61000345 starts
    // event 345 of group 610. Without a village event player nothing starts and the answer is
    // false.
    return world.HasVillageEventPlayer() && world.StartVillageEvent(event / 100000, event % 100000, -1);
}

void Talk(int32_t talkId)
{
    // Without a talk manager the request is dropped silently, and callers go on as if the line had
    // been spoken.
    if (g_talkManager != nullptr)
        g_talkManager->StartTalk(talkId, 1, -1);
}

// Actions 2, 3, 4 and 6 differ only in prompt and button: 6 is on square, the others on circle,
// with 3 showing its own prompt. The event number is the word at 8.
bool SpotEventAction(const MsbPointEntry& point, int32_t action, uint32_t pressed)
{
    uint32_t button = kPadCircle;
    if (action == 6) {
        ActionKeyGuideSet60(3);
        button = kPadSquare;
    } else {
        ActionKeyGuideSet59(action == 3 ? 2 : 3);
    }
    if ((pressed & button) == 0)
        return false;
    ResetTalkSounds();
    // The event is started before the player is turned, so a start that is refused leaves the
    // heading as it was.
    if (!StartSpotEvent(DataS32(point, 8)))
        return false;
    FaceRegion(point);
    return true;
}

bool SpotMenuAction(const MsbPointEntry& point, uint32_t pressed)
{
    // The false reaches the walk as 0, not -1: in multiplayer a menu spot shows no prompt, yet it
    // still ends the frame's walk.
    if (IsMultiplayerActive())
        return false;
    ActionKeyGuideSet61(1);
    if ((pressed & kPadTriangle) == 0)
        return false;
    if (DataByte(point, 3) != 0)
        FaceRegion(point);
    UiFlagSet(64, 1);
    UiValueSet(34, 1);
    return true;
}

bool SpotEventByTriangle(const MsbPointEntry& point, uint32_t pressed)
{
    ActionKeyGuideSet61(1);
    if ((pressed & kPadTriangle) == 0)
        return false;
    ResetTalkSounds();
    // The press counts as handled even when the event does not start; only the turn depends on the
    // start. SpotEventAction answers false in that case.
    if (StartSpotEvent(DataS32(point, 8)))
        FaceRegion(point);
    return true;
}

int32_t EmotionVariant(int32_t emotion) { return GetParamRowServices().PickEmotionVariant(emotion); }

// Draws of the village collect-point table (TableVillCollectPoint).
CLotteryTable CollectTable(int32_t rowId) { return CLotteryTable(kCollectTableKind, rowId); }

// Takes one gather from the stock and passes one item to the pickup. The count goes down only at
// the end, so a missing row or an empty draw table costs nothing.
bool GatherAction(const MsbPointEntry& point, CItemHolder88& stock, uint32_t pressed)
{
    if (stock.GetGathersLeft() <= 0)
        return false;
    ActionKeyGuideSet60(3);
    CVillagePickupSequence* pickup = GetVillagePickupSequence();
    if ((pressed & kPadSquare) == 0 || pickup == nullptr)
        return false;
    FaceRegion(point);
    // The stock's own id is the row key. The row's first word is the emotion to play, and the word
    // at 4 the draw table.
    const CParamRowView row = LookUpParamRow(kGatherRowKey, static_cast<uint32_t>(stock.GetId()));
    if (!row)
        return false;
    const int32_t emotion = EmotionVariant(row.S32(0));
    // The discovery roll comes first and replaces the normal draw when it succeeds. Either way one
    // gather is used up.
    if (RollItemDiscovery(kGatherDiscoveryKey)) {
        pickup->GiveItemByKey(kGatherDiscoveryKey, emotion);
    } else {
        // An override of 0 or more on the stock wins over the row's table, so 0 counts as a table
        // id and only a negative value means none.
        const CLotteryTable table =
            CollectTable(stock.GetDrawOverride() >= 0 ? stock.GetDrawOverride() : row.S32(kGatherTableOffset));
        if (!table.HasRow())
            return false;
        pickup->GiveItemFromLottery(table, emotion);
    }
    stock.SetGathersLeft(stock.GetGathersLeft() - 1);
    return true;
}

// A planting plot (village slot holder): its crop goes to the pickup on
// square when it holds one, else square opens the planting screen with the
// put reserved for the plot.
bool PlotAction(const MsbPointEntry& point, int32_t number, CItemHolder& plot, uint32_t pressed)
{
    CVillagePickupSequence* pickup = GetVillagePickupSequence();
    const bool ready = plot.HasItems();
    // The prompt tells the two cases apart before the press: 2 for a plot with a crop, 1 for an
    // empty one.
    ActionKeyGuideSet60(ready ? 2 : 1);
    if ((pressed & kPadSquare) == 0 || pickup == nullptr)
        return false;
    FaceRegion(point);
    if (ready) {
        pickup->TakeFromHolder(kPlotGroup, number);
    } else {
        UiValueSet(kPlantingModeValue, 2);
        UiFlagSet(CVillagePickupSequence::kItemSelectionFlag, 1);
        pickup->RequestPut(kPlotGroup, number);
    }
    return true;
}

// The talk a work spot whose storage is short gives, by the facility type
// and whether its companion holds anything; 0 for a type without one.
int32_t ShortStorageTalk(int32_t type, bool companionHolds)
{
    // Both tables are indexed by facility type. Type 1 gives 95002400 when its companion holds
    // something and 90001460 when not. For types 5 to 7 the two tables agree, so the companion
    // makes no difference there.
    static const int32_t kHolding[] = {95002200, 95002400, 95002100, 95002300, 0, 95002200, 95002400, 95002100};
    static const int32_t kEmpty[] = {90001456, 90001460, 90001454, 90001458, 0, 95002200, 95002400, 95002100};
    if (type < 0 || type > 7)
        return 0;
    return companionHolds ? kHolding[type] : kEmpty[type];
}

int32_t CompanionFacility(int32_t type)
{
    // Types 0 to 2 pair with 5 to 7, and 5 to 7 stand for themselves, matching the order of the
    // talk tables. Type 3 pairs with the smithy, 8.
    switch (type) {
    case 0:
    case 5:
        return 5;
    case 1:
    case 6:
        return 6;
    case 2:
    case 7:
        return 7;
    case 3:
        return 8;
    default:
        return -1;
    }
}

// A facility whose row names result events gives its work as a harvest
// (its draws and its result event) rather than one item.
bool IsBatchFacility(const CParamRowView& row)
{
    // One non-zero event among the four is enough; a row with all four at zero hands out single
    // items.
    for (const uint32_t offset : {CFacilityRecord::kRowHighEvent, CFacilityRecord::kRowMiddleEvent,
                                  CFacilityRecord::kRowLowEvent, CFacilityRecord::kRowClosedEvent})
        if (row.S32(offset) != 0)
            return true;
    return false;
}

// The player's profile keeps the village day of the last work.
void NoteWorkDay()
{
    CPlayerProfile* player = GameDataPlayer();
    const CVillageData* village = GameDataVillage();
    if (player != nullptr && village != nullptr)
        player->SetLastWorkDay(static_cast<int16_t>(village->GetDayCounter()));
}

// The discovery key a work spot of the type rolls first; -1 none.
int32_t WorkDiscoveryKey(int32_t type) { return type == 0 ? 2 : type == 1 ? 7 : -1; }

// Two facilities take part: the one of the given type does the work and has its use counted, while
// the supplier named in its row holds the units that are spent. The work is paid for last, after
// the pickup has been given something.
bool WorkSpotAction(const MsbPointEntry& point, int32_t type, uint32_t pressed)
{
    const CParamRowView row = CFacilityRecord::RowOf(type);
    CFacilityKind* facility = Facility(type);
    // A missing row leaves the storage null, so the test below also guards the later reads of the
    // row.
    CFacilityKind* storage = row ? Facility(row.U8(CFacilityRecord::kRowSupplier)) : nullptr;
    if (facility == nullptr || storage == nullptr)
        return false;
    ActionKeyGuideSet60(3);
    if ((pressed & kPadSquare) == 0)
        return false;
    // Having exactly the cost is enough: with a cost of 3, 3 units work and 2 bring the refusal.
    // The refusal returns true because the press has been answered.
    if (storage->GetTotalUnits() < row.U8(CFacilityRecord::kRowUseCost)) {
        const CFacilityKind* companion = Facility(CompanionFacility(type));
        if (companion == nullptr)
            return false;
        // The companion's level stands for the stored value the talk asks.
        Talk(ShortStorageTalk(type, companion->GetLevel() > 0));
        PlaySe(kRefusalSound, 127);
        return true;
    }
    // Counted before the pickup and the draw table are looked at, so the count follows accepted
    // presses rather than items handed out.
    facility->CountUse();
    CVillagePickupSequence* pickup = GetVillagePickupSequence();
    if (pickup == nullptr)
        return false;
    if (DataByte(point, 2) != 0)
        FaceRegion(point);
    const int32_t emotion = EmotionVariant(DataS32(point, 4));
    const int32_t key = WorkDiscoveryKey(type);
    // A key of -1 skips the roll altogether. A discovery takes the place of the harvest or the
    // draw, but the units below are still spent.
    if (key >= 0 && RollItemDiscovery(key)) {
        pickup->GiveItemByKey(key, emotion);
    } else {
        const bool batch = IsBatchFacility(row);
        const int32_t slot = DataByte(point, 1);
        // A batch facility draws by its level. Others use the value set for the spot's slot and,
        // when that is negative, the row one past the slot: slot 2 with -1 falls back to draw row
        // 3.
        int32_t tableId = batch ? FacilityLotteryRowId(type, facility->GetLevel()) : facility->GetSlotValue(slot);
        if (!batch && tableId < 0)
            tableId = FacilityLotteryRowId(type, slot + 1);
        const CLotteryTable table = CollectTable(tableId);
        if (!table.HasRow())
            return false;
        if (batch)
            pickup->HarvestFacility(table, type);
        else
            pickup->GiveItemFromLottery(table, emotion);
    }
    // The units come off the supplier, but the type passed is that of the facility that worked,
    // since the cost belongs to the user.
    storage->ConsumeUnits(type);
    storage->SetUsed(true);
    NoteWorkDay();
    return true;
}

// A display shelf's slot (1-based): its ready card is offered on circle,
// which makes the slot current and talks of it without ending the walk;
// the shelf screen on triangle, which does.
bool ShelfAction(const MsbPointEntry& point, uint32_t pressed)
{
    CVillageData* village = GameDataVillage();
    if (village == nullptr)
        return false;
    CVillageCardSet5& shelf = village->GetCardSet();
    if (!shelf.IsEnabled())
        return false;
    const int32_t number = DataByte(point, 0);
    // The map numbers slots from 1 and the card set from 0, so slot 1 asks for card 0. A ratio
    // below 1.0 leaves out the circle offer but not the screen on triangle.
    if (shelf.ExchangeRatio(number - 1) >= 1.0f) {
        ActionKeyGuideSet59(2);
        if (g_fieldInteraction != nullptr)
            g_fieldInteraction->OfferShelfFocus(number);
        // There is no return here: the code goes on to the triangle part, so both prompts can show
        // in the same frame and a circle press does not end the walk.
        if ((pressed & kPadCircle) != 0) {
            shelf.Select(number - 1);
            Talk(kShelfTalk);
            PlaySe(kShelfSound, 127);
        }
    }
    // Once multiplayer play has started the shelf screen is withheld, while the card offer above
    // still works.
    if (IsMultiplayerActive() && IsMultiplayerPlayStarted())
        return false;
    ActionKeyGuideSet61(1);
    if ((pressed & kPadTriangle) == 0)
        return false;
    UiValueSet(kShelfSlotValue, number - 1);
    UiValueSet(kShelfModeValue, 0);
    UiFlagSet(kShelfScreenFlag, 1);
    return true;
}

// The keepers' refusal while facility 3 holds nothing: the smithy's level
// stands for the value the talk asks, as at the work spots.
bool KeeperNoStockTalk()
{
    const CFacilityKind* smithy = Facility(kSmithyFacility);
    if (g_talkManager == nullptr || smithy == nullptr)
        return false;
    // Type 3 picks the line: 95002300 with a smithy level above 0, else 90001458. Without a talk
    // manager the function has already answered false, with no sound.
    Talk(ShortStorageTalk(kKeeperStockFacility, smithy->GetLevel() > 0));
    PlaySe(kRefusalSound, 127);
    return true;
}

// The facility counter's walk step: false and -1 when it is passed over, -2
// when the whole walk ends with false.
int32_t CounterStep(const CMsbMap& regions, const MsbPointEntry& point, uint32_t pressed)
{
    if (GetFacilityStates() == nullptr)
        return -1;
    const int32_t counter = DataByte(point, 0);
    // The map decides which facility must have the counter open: 9 on map 610, 4 elsewhere. The
    // units CounterAction checks are those of facility 4 on either map.
    const int32_t type = regions.GetMapNumber() == 610 ? kRodFacility : kBaitFacility;
    // The byte at 2 assigns the counter to one player number, so members of a session do not share
    // one. Offline only counters marked 0 are offered.
    if (!IsFacilityFeatureOpen(type, counter) || DataByte(point, 2) != LocalPlayerNumber())
        return -1;
    const Vector4 at = point.GetPosition();
    const Vector4 turn = point.GetRotation();
    const float where[3] = {at.x, at.y, at.z};
    const float rotation[3] = {turn.x, turn.y, turn.z};
    return CounterAction(counter, where, rotation, pressed) ? 1 : 0;
}

// A spot's walk step: 1 or 0 when it decides the frame, -1 when it is
// passed over, -2 when the whole walk ends with false.
int32_t SpotStep(const MsbPointEntry& point, uint32_t pressed)
{
    CVillageData* village = GameDataVillage();
    const int32_t kind = DataByte(point, 0);
    const int32_t action = DataByte(point, 2);
    const int32_t id = DataS32(point, 4);
    // A spot without an id has no condition, and without a village record the condition counts as
    // met.
    const bool stateSet = id < 0 || village == nullptr || village->IsPointEnabled(id);
    switch (action) {
    case 2:
    case 3:
    case 4:
    case 6:
        // The bool turns into 1 or 0, so a spot whose prompt is up ends the walk even without a
        // press. Only a spot whose point is switched off lets later points try.
        return stateSet ? SpotEventAction(point, action, pressed) : -1;
    case 5:
        return SpotMenuAction(point, pressed);
    case 7:
        return stateSet ? SpotEventByTriangle(point, pressed) : -1;
    case 1: {
        if (id < 0)
            return -1;
        // An id with no stock behind it stops the whole walk, whereas a stock that is merely
        // disabled or unavailable is passed over. A stock with no gathers left answers 0 and so
        // also ends the walk.
        CItemHolder88* stock = village != nullptr ? village->GetStock88(id) : nullptr;
        if (stock == nullptr)
            return -2;
        return stock->IsEnabled() && stock->IsAvailable() ? GatherAction(point, *stock, pressed) : -1;
    }
    case 0: {
        // Of the collection kinds only the planting plots offer something here.
        if (id < 0 || CollectPointTypeGroup(kind) != kPlotGroup)
            return -1;
        CItemHolder* plot = village != nullptr ? village->GetHolder68(id) : nullptr;
        return plot != nullptr && plot->IsEnabled() ? PlotAction(point, id, *plot, pressed) : -1;
    }
    default:
        return -1;
    }
}

}  // namespace

void SetCounterActivityHook(CounterActivityHook hook) { g_counterActivity = hook; }

CounterActivityHook GetCounterActivityHook() { return g_counterActivity; }

void SetExitTargetCheck(ExitTargetCheck check) { g_exitTargetCheck = check; }

ExitTargetCheck GetExitTargetCheck() { return g_exitTargetCheck; }

// Loads the target map just to look for the entry point, reading the file synchronously, so the
// caller waits for it.
ExitTarget ExitTargetOnDisc(int32_t map, int32_t entry)
{
    char path[64];
    // The number is padded to four digits: map 610 becomes m0610.msb.
    std::snprintf(path, sizeof path, "game:/MapStudio/m%04d.msb", static_cast<int>(map));
    // Declared before the map that is attached to its bytes, so it is destroyed after it.
    CFileBuffer file(GetHeap(kHeapTemporary));
    if (LoadFileSync(file, path, false) <= 0)
        return ExitTarget::kNoMap;
    CMsbMap target;
    if (!target.Attach(static_cast<const uint8_t*>(file.GetData()), file.GetSize()))
        return ExitTarget::kNoMap;
    const int32_t points = target.GetPointCount(kEntryPointType);
    for (int32_t i = 0; i < points; ++i)
        if (target.GetPointOfType(kEntryPointType, i).GetId() == entry)
            return ExitTarget::kFound;
    return ExitTarget::kNoEntryPoint;
}

bool CounterAction(int32_t counter, const float position[3], const float rotation[3], uint32_t pressed)
{
    CFacilityKind* bait = Facility(kBaitFacility);
    if (bait == nullptr)
        return false;
    ActionKeyGuideSet60(kPromptCounter);
    if ((pressed & kPadSquare) == 0)
        return false;
    // Units are only checked here, not subtracted; one is enough to begin. With none, the press
    // ends in a talk and the refusal sound and still counts as handled.
    if (bait->GetTotalUnits() < 1) {
        // The rod shop's level stands for the value the no-bait talk asks.
        const CFacilityKind* rod = Facility(kRodFacility);
        Talk(rod != nullptr && rod->GetLevel() > 0 ? 95002000 : 90001452);
        PlaySe(kRefusalSound, 127);
        return true;
    }
    if (g_counterActivity != nullptr)
        g_counterActivity(counter, position, rotation);
    bait->SetUsed(true);
    return true;
}

// Returns true only when a press led to something. False covers both no spot and a spot that is
// just showing its prompt.
bool TrySpots(const CMsbMap* regions, const CFieldCharacterView& player, uint32_t pressed)
{
    // While a talk is running no spot is offered, so the talk's buttons cannot also set off a
    // spot.
    if (regions == nullptr || (g_talkManager != nullptr && g_talkManager->IsBusy()))
        return false;
    const int32_t count = regions->GetSectionEntryCount(kMsbSectionPoint);
    for (int32_t i = 0; i < count; ++i) {
        const MsbPointEntry point = regions->GetPoint(i);
        const int32_t type = point.GetType();
        // Exits and flag regions have their own walks and are left out here. Holds comes last and
        // makes the field reads in the cases below valid.
        if (NeededBytes(type) == 0 || type == kExitType || type == kFlagType || !Holds(point, player))
            continue;
        int32_t step = -1;
        switch (type) {
        case kSpotType:
            if (Faces(point, player, DataByte(point, 3), 1))
                step = SpotStep(point, pressed);
            break;
        case kWorkSpotType: {
            const int32_t facilityType = DataByte(point, 0);
            const CFacilityKind* facility = Facility(facilityType);
            // The byte at 8 is the lowest level that offers the spot: with 3 there, a level 2
            // facility is passed over without a prompt.
            if (Faces(point, player, DataByte(point, 2), 1) && facility != nullptr &&
                facility->GetLevel() >= DataByte(point, 8) && IsFacilityFeatureOpen(facilityType, DataByte(point, 1)))
                step = WorkSpotAction(point, facilityType, pressed);
            break;
        }
        case kCounterType:
            if (Faces(point, player, DataByte(point, 1), 0))
                step = CounterStep(*regions, point, pressed);
            break;
        case kShelfType:
            // A false from the shelf keeps the step at -1, unlike the other kinds: its prompts may
            // be up and later points still get their turn.
            if (ShelfAction(point, pressed))
                step = 1;
            break;
        case kEventSpotType: {
            const CVillageData* village = GameDataVillage();
            const CFacilityKind* spotFacility = Facility(kEventSpotFacility);
            // The village record holds no event-spot block byte: the spots are
            // never blocked.
            if (Faces(point, player, DataByte(point, 8), 0) && village != nullptr && spotFacility != nullptr &&
                spotFacility->GetLevel() >= DataS32(point, 4)) {
                ActionKeyGuideSet60(3);
                // Set before the button test, so the prompt alone already claims the frame.
                step = 0;
                if ((pressed & kPadSquare) != 0) {
                    ResetTalkSounds();
                    step = StartSpotEvent(DataS32(point, 0)) ? 1 : 0;
                }
            }
            break;
        }
        default:
            break;
        }
        if (step == -2)
            return false;
        // The first point to decide wins. Where two spots overlap, the one earlier in the point
        // section is offered and the other stays silent.
        if (step >= 0)
            return step == 1;
    }
    return false;
}

// Returns the map number when the player leaves, else -1. The change itself is only requested
// through the scene requests. The block holds the target map, the entry key, the state id and the
// prompt, in that order.
int32_t TryExit(const CMsbMap* regions, const CFieldCharacterView& player, uint32_t pressed)
{
    if (regions == nullptr)
        return -1;
    const CVillageData* village = GameDataVillage();
    const int32_t exits = regions->GetPointCount(kExitType);
    for (int32_t i = 0; i < exits; ++i) {
        const MsbPointEntry point = regions->GetPointOfType(kExitType, i);
        // The cast placements are type-1 points too, their first word a small
        // cast id: only a map number makes an exit.
        if (!Holds(point, player) || DataS32(point, 0) < kFirstMapNumber)
            continue;
        const int32_t state = DataS32(point, 8);
        // A negative state means the exit has no condition. A closed exit is passed over, so
        // another one on the same ground can still be offered.
        if (state >= 0 && village != nullptr && !village->IsExitEnabled(state))
            continue;
        ActionKeyGuideSet59(DataS32(point, 12));
        // The first open exit around the player ends the search whether or not circle is down, so
        // one prompt is set at most.
        if ((pressed & kPadCircle) == 0)
            return -1;
        const int32_t target = DataS32(point, 0);
        const int32_t entry = DataS32(point, 4);
        const ExitTarget found = g_exitTargetCheck != nullptr ? g_exitTargetCheck(target, entry) : ExitTarget::kFound;
        if (found == ExitTarget::kNoMap) {
            std::fprintf(stderr, "field: the exit's map %d is not on the disc\n", static_cast<int>(target));
            return -1;
        }
        // An entry key that finds no point places the player at the map's
        // start place: the way still leads there.
        if (found == ExitTarget::kNoEntryPoint)
            std::fprintf(stderr, "field: warning: the exit to map %d has no entry point %d there\n",
                         static_cast<int>(target), static_cast<int>(entry));
        g_sceneRequests.mapAreaRequest = target;
        g_sceneRequests.entryPoint = entry;
        // Each session member gets an entry point of their own: entry 3 becomes 20003 for slot 2,
        // and slot 0 keeps 3. Entry 0 is left unchanged for everyone.
        if (IsMultiplayerActive() && entry != 0)
            if (const CNetMember* self = NetGetSelfMember())
                g_sceneRequests.entryPoint = entry + self->slot * 10000;
        if (g_overlayManager != nullptr)
            g_overlayManager->HoldFileErrors(2);
        return target;
    }
    return -1;
}

void UpdatePresenceFlags(const CMsbMap* regions, const CFieldCharacterView& player)
{
    CVillageData* village = GameDataVillage();
    if (regions == nullptr || village == nullptr)
        return;
    // Entering and leaving wait while the player cannot act: a menu or a
    // window is up, or a request owns the player.
    const bool free = CVillageCore::CanPlayerAct() && (player.statusFlags & 0x100) == 0;
    const int32_t count = regions->GetPointCount(kFlagType);
    for (int32_t i = 0; i < count; ++i) {
        const MsbPointEntry point = regions->GetPointOfType(kFlagType, i);
        // The first byte sorts flag regions: 0 counts, 1 tracks presence, 2 blocks. Only the block
        // is checked here, not the shape, because the village must also hear that the player is
        // outside.
        if (HasFields(point) && DataByte(point, 0) == 1)
            village->UpdateRegionPresence(DataS32(point, 4), MsbInRegion(point, PositionOf(player)), free);
    }
}

bool IsInBlockRegion(const CMsbMap* regions, const CFieldCharacterView& player)
{
    if (regions == nullptr)
        return false;
    const CVillageData* village = GameDataVillage();
    const int32_t count = regions->GetPointCount(kFlagType);
    for (int32_t i = 0; i < count; ++i) {
        const MsbPointEntry point = regions->GetPointOfType(kFlagType, i);
        if (!Holds(point, player) || DataByte(point, 0) != 2)
            continue;
        const int32_t id = DataS32(point, 4);
        // A block region holds unless its id is known to be switched off: a negative id or a
        // missing village record both mean blocked. A region that is off does not end the search,
        // as another may still apply.
        if (id < 0 || village == nullptr || village->IsRegionEnabled(id))
            return true;
    }
    return false;
}

int32_t CountInCountRegions(const CMsbMap* regions, const float (*positions)[3], int32_t count)
{
    if (regions == nullptr || positions == nullptr)
        return 0;
    int32_t total = 0;
    const int32_t regionCount = regions->GetPointCount(kFlagType);
    for (int32_t i = 0; i < regionCount; ++i) {
        const MsbPointEntry point = regions->GetPointOfType(kFlagType, i);
        if (!HasFields(point) || DataByte(point, 0) != 0)
            continue;
        // Counts pairs of region and position, so a position inside two overlapping regions adds
        // 2.
        for (int32_t c = 0; c < count; ++c)
            total += MsbInRegion(point, {positions[c][0], positions[c][1], positions[c][2], 1.0f}) ? 1 : 0;
    }
    return total;
}

// Recounts from scratch and stores the result in the village, zero included. When the regions or
// the village are missing it returns 0 and leaves the stored total alone.
int32_t CountKind3InCountRegions(const CMsbMap* regions)
{
    CVillageData* village = GameDataVillage();
    if (regions == nullptr || village == nullptr)
        return 0;
    CTalkWorld& world = GetTalkWorld();
    int32_t total = 0;
    const uint32_t characters = world.GetCharacterCount();
    for (uint32_t i = 0; i < characters; ++i) {
        CFieldCharacterView c;
        // Ids below 0 are dropped before the unsigned cast, which would otherwise turn them into
        // huge row keys.
        if (!world.GetCharacter(i, &c) || c.id < 0)
            continue;
        const CCharacterRow row(static_cast<uint32_t>(c.id));
        if (row.IsValid() && row.GetRow().S32(0) == kCatKind3)
            total += CountInCountRegions(regions, &c.position, 1);
    }
    village->SetCountRegionTotal(total);
    return total;
}

bool KeeperAction(int32_t characterId, uint32_t pressed)
{
    const bool keeper = characterId >= 3000 && characterId <= 3003;
    if (!keeper && characterId != 3720)
        return false;
    // The smith needs the smithy open at its present level; the four keepers have no such
    // condition.
    if (characterId == 3720) {
        const CFacilityKind* smithy = Facility(kSmithyFacility);
        if (smithy == nullptr || !IsFacilityFeatureOpen(kSmithyFacility, smithy->GetLevel()))
            return false;
    }
    ActionKeyGuideSet60(3);
    if ((pressed & kPadSquare) == 0)
        return false;
    CFacilityKind* stock = Facility(kKeeperStockFacility);
    // Smith and keepers alike live off the stock of facility 3, and a single unit is enough to be
    // served.
    if (stock == nullptr || stock->GetTotalUnits() < 1)
        return KeeperNoStockTalk();
    CVillagePickupSequence* pickup = GetVillagePickupSequence();
    if (pickup == nullptr)
        return false;
    // The smith (3720) hands out the smithy's draw at its level; the keepers
    // the type-3 slot value of their number, else its draw a step further.
    CFacilityKind* used = stock;
    int32_t tableId = -1;
    int32_t emotion = EmotionVariant(kKeeperEmotion);
    if (characterId == 3720) {
        used = Facility(kSmithyFacility);
        if (used == nullptr)
            return false;
        tableId = FacilityLotteryRowId(kSmithyFacility, used->GetLevel());
        emotion = kKeeperEmotion;
    } else {
        // Keeper 3000 reads slot 1 and 3003 slot 4. When the slot value is negative the draw row
        // is one higher, so 3000 falls back to row 2 and 3003 to row 5.
        tableId = stock->GetSlotValue(characterId - 2999);
        if (tableId < 0)
            tableId = FacilityLotteryRowId(kKeeperStockFacility, characterId - 2998);
    }
    const CLotteryTable table = CollectTable(tableId);
    if (!table.HasRow())
        return false;
    // Nothing is counted or spent until the draw table is known to exist, so the failures above
    // leave both facilities unchanged.
    used->CountUse();
    pickup->GiveItemFromLottery(table, emotion);
    // The units come off facility 3 in both cases; the type passed tells it whether the smithy or
    // the keepers' own facility used them.
    stock->ConsumeUnits(characterId == 3720 ? kSmithyFacility : kKeeperStockFacility);
    stock->SetUsed(true);
    NoteWorkDay();
    return true;
}

// Answers true as long as the event timer runs, pressed or not, so the caller can tell that circle
// belongs to the timer. A mode other than these two shows no prompt but still answers true.
bool PendingActivityAction(uint32_t pressed)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        return false;
    CEventTimer& timer = village->GetProgress().GetEventTimer();
    if (timer.GetState() != CEventTimer::kRunning)
        return false;
    const bool circle = (pressed & kPadCircle) != 0;
    if (timer.GetMode() == CEventTimer::kStopwatch) {
        ActionKeyGuideSet59(kPromptStopwatch);
        if (circle)
            timer.StopByPlayer();
    } else if (timer.GetMode() == CEventTimer::kMashCounter) {
        ActionKeyGuideSet59(kPromptMash);
        if (circle)
            timer.AddPress();
    }
    return true;
}
