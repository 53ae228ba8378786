/*
 * Turns the levels of ten facility kinds into what their village map shows. Two constant tables
 * drive it: kTraits holds the fixed properties of a kind, kLevelActions the day stamp, display ids
 * and open flag of a level. A level change in the base record calls ApplyLevel, which picks the
 * level the kind follows, looks up the action and writes it to the block and the item record.
 * CFacility3 keeps an upgrade list in its block, and the count of that list takes the place of the
 * level.
 */
#include "gamedata/facilities/FacilityKinds.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"

#include <cstring>

namespace {

using Follows = FacilityKindTraits::Follows;
using SystemForm = FacilityKindTraits::SystemForm;

constexpr int32_t kTypeCount = 10;
constexpr int32_t kLevelSteps = 7;
constexpr int32_t kNone = -1;

// The row index has to equal the type: the constructors and Validate index by it, and ApplyLevel
// uses the type to find the row of kLevelActions. Each object keeps a reference to its row, so the
// table must outlive it.
constexpr FacilityKindTraits kTraits[kTypeCount] = {
    {0, {1900, 1901, 1902}, 5, Follows::kLevel, 1, SystemForm::kBaseAndDisplay, false, false},
    {1, {1930, 1931, 1932}, 5, Follows::kLevel, 0, SystemForm::kBase, false, false},
    {2, {1950, 1951, 1952}, 5, Follows::kLevel, 0, SystemForm::kBase, true, true},
    {3, {1940, 1941, 1942}, 5, Follows::kUpgradeCount, 1, SystemForm::kUpgradeList, false, false},
    {4, {1920, 1921, 1922}, 5, Follows::kLevel, 0, SystemForm::kBase, true, false},
    {5, {1900, 1901, 1902}, 6, Follows::kLevel, 1, SystemForm::kNone, false, false},
    {6, {1930, 1931, 1932}, 6, Follows::kLevel, 0, SystemForm::kNone, false, false},
    {7, {1950, 1951, 1952}, 6, Follows::kLevel, 0, SystemForm::kNone, true, true},
    {8, {1950, 1951, 1952}, 6, Follows::kLevel, 0, SystemForm::kNone, true, true},
    {9, {1920, 1921, 1922}, 6, Follows::kHighestLevel, 4, SystemForm::kNone, true, false},
};

// What one level shows: a day stamp, the display ids and the open flag
// (kNone: none / unchanged).
struct LevelAction
{
    int32_t stamp = kNone;
    int32_t open = kNone;
    int32_t displays[4] = {kNone, kNone, kNone, kNone};
    // Tells "set the ids to -1" from "leave the ids alone", as kNone is itself a value to store.
    bool setsDisplays = false;
    bool acts = false;
};

// The empty braces make the displays 0, not kNone; setsDisplays being false keeps them from being
// used.
constexpr LevelAction Stamp(int32_t stamp, int32_t open = kNone) { return {stamp, open, {}, false, true}; }
constexpr LevelAction Open(int32_t open) { return {kNone, open, {}, false, true}; }
constexpr LevelAction Show(int32_t stamp, int32_t display, int32_t open = kNone)
{
    return {stamp, open, {display, kNone, kNone, kNone}, true, true};
}
constexpr LevelAction Show4(int32_t a, int32_t b, int32_t c, int32_t d, int32_t open = kNone)
{
    return {kNone, open, {a, b, c, d}, true, true};
}
constexpr LevelAction Nothing() { return {}; }

// By type and the level the map follows (0..6); a level past the table does
// nothing.
constexpr LevelAction kLevelActions[kTypeCount][kLevelSteps] = {
    {Show(kNone, 4105, 0), Show(8, 4100, 1), Show(9, 4101), Show(10, 4102), Show(11, 4103), Show(12, 4104), Nothing()},
    {Open(0), Stamp(18, 1), Stamp(19), Stamp(20), Stamp(21), Stamp(22), Nothing()},
    {Open(0), Stamp(23, 1), Stamp(24), Stamp(25), Stamp(26), Stamp(27), Nothing()},
    {Show(kNone, 4200, 0), Show(28, 4200, 1), Show(29, 4201), Show(30, 4202), Show(31, 4203), Show(32, 4204),
     Nothing()},
    {Open(0), Stamp(13, 1), Stamp(14), Stamp(15), Stamp(16), Stamp(17), Nothing()},
    {Open(0), Stamp(8, 1), Stamp(9), Stamp(10), Stamp(11), Stamp(12), Stamp(12)},
    {Open(0), Open(1), Nothing(), Nothing(), Nothing(), Nothing(), Nothing()},
    {Open(0), Stamp(23, 1), Nothing(), Nothing(), Nothing(), Nothing(), Nothing()},
    {Open(0), Stamp(28, 1), Stamp(29), Stamp(30), Stamp(31), Stamp(32), Stamp(32)},
    {Show4(kNone, kNone, kNone, kNone, 0), Show4(30100, 30110, 41000, 41001, 1), Show4(30120, 30130, 41000, 41001),
     Show4(30140, 30150, 41002, 41003), Show4(30160, 30170, 41002, 41003), Show4(30180, 30190, 41004, 41005),
     Show4(30200, 30210, 41004, 41005)},
};

// Does nothing without game data or a current village.
void MarkCurrentVillageDay(int32_t stamp)
{
    CGameData* data = GetGameData();
    if (CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr)
        village->GetProgress().MarkDay(stamp);
}

}  // namespace

CFacilityKind::CFacilityKind(const FacilityKindTraits& traits) : CFacilityRecord(traits.type), m_traits(traits)
{
    ClearKindBlock();
}

void CFacilityKind::ClearKindBlock()
{
    ZeroBlock();
    // 0 could pass for an id, so the display ids get -1 after the zeroing.
    for (int32_t i = 0; i < m_traits.displayCount; ++i)
        SetDisplayId(i, -1);
}

void CFacilityKind::ClearForVillage()
{
    // The base Clear leaves the block alone, so a kind without this flag keeps its block's
    // contents.
    if (m_traits.clearsBlockFirst)
        ClearKindBlock();
    Clear(m_traits.objects[0], m_traits.objects[1], m_traits.objects[2]);
}

// The block is cleared before the level is set because SetLevel already applies level 0: kind 3
// has to count an empty list by then, and the display id of kind 0 goes from -1 to 4105. The base
// NewGame zeroes the highest level, which CommitLevel would never lower.
void CFacilityKind::NewGame()
{
    ClearKindBlock();
    CFacilityRecord::NewGame();
    SetLevel(0);
    CommitLevel();
}

void CFacilityKind::Read(SaveSource source)
{
    CFacilityRecord::Read(source);
    // Only sets the flag; at level 0 the state left by the base read stays.
    if (m_traits.opensWhenBuilt && GetLevelByte() > 0)
        GetItemRecord().SetOpen(true);
}

void CFacilityKind::ReadSystemImage(SaveSource source)
{
    switch (m_traits.systemForm) {
    case SystemForm::kNone:
    case SystemForm::kUpgradeList:
        return;
    case SystemForm::kBase:
        ReadBaseSystem(source);
        if (m_traits.opensWhenBuilt && GetLevelByte() > 0)
            GetItemRecord().SetOpen(true);
        return;
    case SystemForm::kBaseAndDisplay:
        ReadBaseSystem(source);
        SetDisplayId(0, static_cast<int32_t>(LoadLe32(source.data() + kBaseSaveSize)));
        return;
    }
}

uint32_t CFacilityKind::GetSystemImageSize(int32_t type) { return type >= 0 && type <= 4 ? kSaveSize : 0; }

int32_t CFacilityKind::FollowedLevel() const
{
    switch (m_traits.follows) {
    case Follows::kUpgradeCount:
        // GetLevel is virtual and gives CFacility3's upgrade count, while the level byte there is
        // the number allowed.
        return GetLevel();
    case Follows::kHighestLevel:
        return GetHighestLevel();
    case Follows::kLevel:
    default:
        return GetLevelByte();
    }
}

// Runs the table action of the followed level. Kind 0 at level 2 marks day stamp 9 and stores
// display id 4101, and its open flag stays as it was because that entry has kNone. Without game
// data nothing changes, the display ids included.
void CFacilityKind::ApplyLevel()
{
    if (GetGameData() == nullptr)
        return;
    const int32_t level = FollowedLevel();
    if (level < 0 || level >= kLevelSteps)
        return;
    const LevelAction& action = kLevelActions[m_traits.type][level];
    if (!action.acts)
        return;
    if (action.stamp != kNone)
        MarkCurrentVillageDay(action.stamp);
    if (action.setsDisplays)
        for (int32_t i = 0; i < m_traits.displayCount; ++i)
            SetDisplayId(i, action.displays[i]);
    if (action.open != kNone)
        GetItemRecord().SetOpen(action.open != 0);
}

bool CFacilityKind::Validate(int32_t type, SaveSource image)
{
    if (type < 0 || type >= kTypeCount || !ValidateBase(image, kTraits[type].maxLevel))
        return false;
    if (type == 3)
        return CFacility3::IsBlockValid(image.subspan<kBaseSaveSize, kBlockSize>());
    if (type != 0)
        return true;
    const int32_t display = static_cast<int32_t>(LoadLe32(image.data() + kBaseSaveSize));
    // A block that was cleared but not yet given a level has display id -1 and fails.
    return display >= 4100 && display <= 4105;
}

int32_t CFacilityKind::GetDisplayId(int32_t index) const
{
    return index >= 0 && index < m_traits.displayCount ? BlockS32(4 * static_cast<uint32_t>(index)) : -1;
}

void CFacilityKind::SetDisplayId(int32_t index, int32_t id)
{
    if (index >= 0 && index < m_traits.displayCount)
        SetBlockS32(4 * static_cast<uint32_t>(index), id);
}

CFacility0::CFacility0() : CFacilityKind(kTraits[0]) {}
CFacility1::CFacility1() : CFacilityKind(kTraits[1]) {}
CFacility2::CFacility2() : CFacilityKind(kTraits[2]) {}
CFacility4::CFacility4() : CFacilityKind(kTraits[4]) {}
CFacility5::CFacility5() : CFacilityKind(kTraits[5]) {}
CFacility6::CFacility6() : CFacilityKind(kTraits[6]) {}
CFacility7::CFacility7() : CFacilityKind(kTraits[7]) {}
CFacility8::CFacility8() : CFacilityKind(kTraits[8]) {}
CFacility9::CFacility9() : CFacilityKind(kTraits[9]) {}

// A virtual call in the base constructor does not reach this class, so the clear runs again here
// to put -1 into the list and the upgrade in progress.
CFacility3::CFacility3() : CFacilityKind(kTraits[3]) { ClearKindBlock(); }

void CFacility3::ClearKindBlock()
{
    CFacilityKind::ClearKindBlock();
    for (int32_t i = 0; i < kListSize; ++i)
        SetUpgrade(i, -1);
    SetUpgradeInProgress(-1);
    SetCountdown(0);
}

void CFacility3::Read(SaveSource source)
{
    CFacilityKind::Read(source);
    // The base read updates the flag before the block is copied, when the count still comes from
    // the old list, so it is updated again.
    UpdateOpenFlag();
}

void CFacility3::ReadSystemImage(SaveSource source)
{
    ReadBaseSystem(source);
    // 17 bytes: the display id, five list entries, the upgrade in progress and the countdown. The
    // rest of the block keeps its contents.
    std::memcpy(BlockBytes(), source.data() + kBaseSaveSize, kCountdownOffset + 1);
    UpdateOpenFlag();
}

bool CFacility3::IsBlockValid(std::span<const uint8_t, kBlockSize> bytes)
{
    const uint8_t* block = bytes.data();
    const int32_t display = static_cast<int32_t>(LoadLe32(block));
    if (display < 4200 || display > 4204)
        return false;
    for (int32_t i = 0; i < kListSize; ++i) {
        const int32_t id = static_cast<int16_t>(LoadLe16(block + kListOffset + 2 * static_cast<uint32_t>(i)));
        if (id != -1 && id != kUpgradeB && (id < kFirstUpgradeA || id > kLastUpgradeA))
            return false;
    }
    const int32_t inProgress = static_cast<int16_t>(LoadLe16(block + kInProgressOffset));
    if (inProgress != -1 && inProgress != kInProgressA && inProgress != kInProgressB)
        return false;
    return block[kCountdownOffset] <= (kDaysA > kDaysB ? kDaysA : kDaysB);
}

// FinishUpgrade also takes this as the index of the next free entry, so the entries have to fill
// the list from 0 without gaps.
int32_t CFacility3::GetUpgradeCount() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < kListSize; ++i)
        if (GetUpgrade(i) > 0)
            ++count;
    return count;
}

int32_t CFacility3::GetUpgrade(int32_t index) const
{
    if (index < 0 || index >= kListSize)
        return -1;
    return static_cast<int16_t>(LoadLe16(Block().data() + kListOffset + 2 * static_cast<uint32_t>(index)));
}

void CFacility3::SetUpgrade(int32_t index, int32_t id)
{
    if (index >= 0 && index < kListSize)
        StoreLe16(BlockBytes() + kListOffset + 2 * static_cast<uint32_t>(index), static_cast<uint16_t>(id));
}

bool CFacility3::HasUpgrade(int32_t id) const
{
    for (int32_t i = 0; i < kListSize; ++i)
        if (GetUpgrade(i) == id)
            return true;
    return false;
}

int32_t CFacility3::GetUpgradeInProgress() const
{
    return static_cast<int16_t>(LoadLe16(Block().data() + kInProgressOffset));
}

void CFacility3::SetUpgradeInProgress(int32_t id)
{
    StoreLe16(BlockBytes() + kInProgressOffset, static_cast<uint16_t>(id));
}

// With a level byte of 2, one upgrade in the list leaves room for a second; two do not.
bool CFacility3::CanStartUpgradeA() const
{
    return GetCountdown() == 0 && GetUpgradeCount() < GetLevelByte() && !HasUpgrade(kLastUpgradeA);
}

bool CFacility3::CanStartUpgradeB() const
{
    return GetCountdown() == 0 && GetUpgradeCount() < GetLevelByte() && !HasUpgrade(kUpgradeB);
}

void CFacility3::StartUpgradeA()
{
    if (CanStartUpgradeA())
        ForceUpgradeA();
}

void CFacility3::StartUpgradeB()
{
    if (!CanStartUpgradeB())
        return;
    SetUpgradeInProgress(kInProgressB);
    SetCountdown(kDaysB);
}

void CFacility3::ForceUpgradeA()
{
    SetUpgradeInProgress(kInProgressA);
    SetCountdown(kDaysA);
}

// Gives the finished upgrade its id and stores it behind the others. Kind A ids follow the number
// of A upgrades already listed: with 3000 and 3010 in the list n is 2, and 2 + 2999 gives 3001.
void CFacility3::FinishUpgrade()
{
    const int32_t n = GetUpgradeCount();
    const int32_t inProgress = GetUpgradeInProgress();
    int32_t id = -1;
    if (inProgress == kInProgressB)
        id = kUpgradeB;
    else if (inProgress == kInProgressA)
        id = n + (HasUpgrade(kUpgradeB) ? kFirstUpgradeA - 1 : kFirstUpgradeA);
    // With nothing in progress id is still -1 and the list stays unchanged, but the level is
    // applied all the same.
    if (id == kUpgradeB || (id >= kFirstUpgradeA && id <= kLastUpgradeA))
        SetUpgrade(n, id);
    SetUpgradeInProgress(-1);
    // Comes last because the followed level is the count that SetUpgrade may just have raised.
    ApplyLevel();
}
