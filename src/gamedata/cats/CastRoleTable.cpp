/*
 * Two views that keep their data in the village core's bytes as little-endian words, so each
 * change lands directly in the saved form. The role table collects cast rows under a key until a
 * group has as many as it requires. The group grid maps a group and member to a cat id, filled
 * from the roster and the character rows, and holds a mark byte for each member. Both views refer
 * to the core's storage, so the core must outlive them.
 */
#include "gamedata/cats/CastRoleTable.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageCore.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"

#include <algorithm>

namespace {

// Ten groups after the header give 16 + 10 * 64 = 656 bytes, the whole form.
constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kGroupSize = 64;
// The ten 4-byte row ids take bytes 0 to 39 of a group, so the filled count follows directly.
constexpr uint32_t kFilledOffset = 40;
constexpr uint32_t kKeyOffset = 44;
constexpr uint32_t kRequiredOffset = 48;

// The grid has no header: group g starts at 64 * g, and its member ids take bytes 16 to 55 of the
// group.
constexpr uint32_t kGridGroupSize = 64;
constexpr uint32_t kGridMembersOffset = 16;

bool InGrid(int32_t group, int32_t member)
{
    return group >= 0 && group < CCatGroupGrid::kGroupCount && member >= 0 && member < CCatGroupGrid::kMemberCount;
}

}  // namespace

CCastRoleTable::CCastRoleTable(CVillageCore& core) : m_bytes(core.GetCastRoleBytes()) {}

void CCastRoleTable::Clear()
{
    std::fill(m_bytes.begin(), m_bytes.end(), uint8_t{0});
    for (int32_t g = 0; g < kGroupCount; ++g)
        for (int32_t n = 0; n < kRowsPerGroup; ++n)
            SetField(g, 4 * static_cast<uint32_t>(n), -1);
}

void CCastRoleTable::Reset()
{
    // A count of 0 hides all groups from FindGroup, so the keys and rows left behind are not
    // matched.
    StoreLe32(m_bytes.data(), 0);
    for (int32_t g = 0; g < kGroupCount; ++g)
        SetField(g, kFilledOffset, 0);
}

int32_t CCastRoleTable::GetGroupCount() const
{
    // A stored count past ten (a damaged save) reads as ten.
    return static_cast<int32_t>(std::min<uint32_t>(LoadLe32(m_bytes.data()), kGroupCount));
}

int32_t CCastRoleTable::Field(int32_t group, uint32_t offset) const
{
    // The key of group 2 is at 16 + 64 * 2 + 44 = 188. There is no range check here, so callers
    // must pass a group from 0 to 9.
    return static_cast<int32_t>(LoadLe32(m_bytes.data() + kHeaderSize + kGroupSize * uint32_t(group) + offset));
}

void CCastRoleTable::SetField(int32_t group, uint32_t offset, int32_t value)
{
    StoreLe32(m_bytes.data() + kHeaderSize + kGroupSize * uint32_t(group) + offset, static_cast<uint32_t>(value));
}

int32_t CCastRoleTable::FindGroup(int32_t key) const
{
    // The search stops at the stored count, because groups beyond it may still hold keys from
    // before a Reset.
    const int32_t count = GetGroupCount();
    for (int32_t g = 0; g < count; ++g)
        if (Field(g, kKeyOffset) == key)
            return g;
    return -1;
}

void CCastRoleTable::AddRoleRow(int32_t key, int32_t required, int32_t rowId)
{
    if (const int32_t g = FindGroup(key); g >= 0) {
        const int32_t filled = Field(g, kFilledOffset);
        // The filled count comes from saved bytes, so both ends are tested. Without the upper
        // test, a count of 10 would write the row id at offset 40, over the filled count itself.
        if (filled >= 0 && filled < kRowsPerGroup) {
            SetField(g, 4 * static_cast<uint32_t>(filled), rowId);
            SetField(g, kFilledOffset, filled + 1);
        }
        // Set even when the group is full and the row was dropped.
        SetField(g, kRequiredOffset, required);
        return;
    }
    // Groups are packed from 0, so the count is also the index of the next free group: with 3
    // groups, the new one is group 3 and the count becomes 4.
    const int32_t g = GetGroupCount();
    if (g >= kGroupCount)
        return;
    SetField(g, 0, rowId);
    SetField(g, kFilledOffset, 1);
    SetField(g, kKeyOffset, key);
    SetField(g, kRequiredOffset, required);
    StoreLe32(m_bytes.data(), static_cast<uint32_t>(g + 1));
}

bool CCastRoleTable::IsComplete(int32_t key) const
{
    const int32_t g = FindGroup(key);
    // Rows beyond the required count keep the group complete: with 2 required, 2 or 3 filled both
    // pass.
    return g >= 0 && Field(g, kFilledOffset) >= Field(g, kRequiredOffset);
}

int32_t CCastRoleTable::GetRoleRow(int32_t key, int32_t n) const
{
    const int32_t g = FindGroup(key);
    if (g < 0 || n < 0 || n >= kRowsPerGroup)
        return 0;
    const int32_t row = Field(g, 4 * static_cast<uint32_t>(n));
    return row != -1 ? row : Field(g, 0);
}

bool CCastRoleTable::IsValidSaved(ConstBytes bytes)
{
    // Looks at all 100 row ids, including those of groups beyond the count. The count itself is
    // not judged here, as GetGroupCount limits it at each read.
    for (uint32_t g = 0; g < kGroupCount; ++g)
        for (uint32_t n = 0; n < kRowsPerGroup; ++n)
            if (static_cast<int32_t>(LoadLe32(bytes.data() + kHeaderSize + kGroupSize * g + 4 * n)) < -1)
                return false;
    return true;
}

CCatGroupGrid::CCatGroupGrid(CVillageCore& core)
    : m_bytes(core.GetCatGroupGridBytes()), m_marksValid(core.CatGroupMarksValid())
{
}

void CCatGroupGrid::Reset()
{
    // Zeroes the marks and the unused bytes too; the member ids are then overwritten with -1,
    // because 0 can be a cat's id.
    std::fill(m_bytes.begin(), m_bytes.end(), uint8_t{0});
    for (uint32_t g = 0; g < kGroupCount; ++g)
        for (uint32_t m = 0; m < kMemberCount; ++m)
            StoreLe32(m_bytes.data() + kGridGroupSize * g + kGridMembersOffset + 4 * m, 0xFFFFFFFFu);
}

void CCatGroupGrid::Fill(const CCatRoster& roster)
{
    // Fill writes places but never empties one, so an earlier cat stays unless another takes its
    // place. When two records name the same place, the later one in the roster wins.
    for (uint32_t i = 0; i < roster.GetUsedCount(); ++i) {
        const CCatRecord* record = roster.GetByIndexConst(static_cast<int32_t>(i));
        if (record == nullptr || record->GetId() < 0)
            continue;
        const CCharacterRow row(static_cast<uint32_t>(record->GetId()));
        const int32_t group = row.GetRow().S32(kGroupOffset);
        const int32_t member = row.GetRow().S32(kMemberOffset);
        // Group 0 is no group; rows naming a place outside the grid have none.
        if (group <= 0 || !InGrid(group, member))
            continue;
        // Group 3, member 2 is written at 64 * 3 + 16 + 4 * 2 = 216.
        StoreLe32(m_bytes.data() + kGridGroupSize * uint32_t(group) + kGridMembersOffset + 4 * uint32_t(member),
                  static_cast<uint32_t>(record->GetId()));
    }
}

void CCatGroupGrid::ResetForNewGame(const CCatRoster& roster)
{
    // Must run before Fill, or members from the previous game would remain in places the new
    // roster does not use.
    Reset();
    Fill(roster);
}

void CCatGroupGrid::ClearMarks()
{
    m_marksValid = 0;
    // Clears bytes 0 to 9 of each group and leaves the member ids from byte 16 on alone.
    for (uint32_t g = 0; g < kGroupCount; ++g)
        std::fill_n(m_bytes.data() + kGridGroupSize * g, kMemberCount, uint8_t{0});
}

void CCatGroupGrid::SetMark(int32_t group, int32_t member)
{
    // Leaves the marks-valid byte alone; SetMarksValid has to be called separately.
    if (InGrid(group, member))
        m_bytes[kGridGroupSize * uint32_t(group) + uint32_t(member)] = 1;
}

bool CCatGroupGrid::HasSeveralMarks(int32_t group) const
{
    if (group < 0 || group >= kGroupCount)
        return false;
    const uint8_t* marks = m_bytes.data() + kGridGroupSize * uint32_t(group);
    // Any byte other than 0 counts as a mark; one mark gives false, two give true.
    return std::count_if(marks, marks + kMemberCount, [](uint8_t mark) { return mark != 0; }) > 1;
}

int32_t CCatGroupGrid::GetMemberId(int32_t group, int32_t member) const
{
    if (!InGrid(group, member))
        return -1;
    return static_cast<int32_t>(
        LoadLe32(m_bytes.data() + kGridGroupSize * uint32_t(group) + kGridMembersOffset + 4 * uint32_t(member)));
}

int32_t CCatGroupGrid::FindGroupOfCat(int32_t catId) const
{
    for (int32_t g = 0; g < kGroupCount; ++g)
        for (int32_t m = 0; m < kMemberCount; ++m)
            if (GetMemberId(g, m) == catId)
                return g;
    return -1;
}

void CCastRoleTable::ReadCompact(ConstBytes bytes)
{
    std::copy_n(bytes.data(), 4, m_bytes.data());
    for (int32_t g = 0; g < kGroupCount; ++g) {
        const uint32_t group = kHeaderSize + kGroupSize * uint32_t(g);
        // Copies bytes 0 to 51 of each group, up to the end of the required count. Both forms
        // share one layout, so the words need no conversion.
        std::copy_n(bytes.data() + group, kRequiredOffset + 4, m_bytes.data() + group);
    }
}

bool CCatGroupGrid::IsMemberMaster(const CCatRoster& roster, int32_t group, int32_t member) const
{
    const int32_t id = GetMemberId(group, member);
    // An empty place and a position outside the grid both arrive as -1 and skip the roster lookup.
    const CCatRecord* cat = id >= 0 ? roster.FindByIdConst(id) : nullptr;
    return cat != nullptr && cat->IsMaster();
}

int32_t CCatGroupGrid::FindMasterMember(const CCatRoster& roster, int32_t group) const
{
    if (group < 0 || group >= kGroupCount)
        return -1;
    // Goes up from member 0, so with masters at 2 and 5 the result is 2.
    for (int32_t member = 0; member < kMemberCount; ++member) {
        if (IsMemberMaster(roster, group, member))
            return member;
    }
    return -1;
}
