#pragma once

#include <cstdint>
#include <span>

class CCatRoster;
class CVillageCore;

// The role groups that today's cast selection filled: cast rows that belong
// together (a scene for two or three cats) and are played by all of their
// cats or by none. A view over the village core's saved form, whose fields
// it reads and writes in place.
//
// Form (656 bytes): u32 group count (0..10) at 0, then ten groups of 64
// bytes from 16: 10 x i32 cast row ids (-1 empty), i32 filled count at 40,
// i32 key at 44, i32 required count at 48.
class CCastRoleTable
{
public:
    static constexpr uint32_t kSaveSize = 656;
    static constexpr uint32_t kCompactSize = 656;
    static constexpr int32_t kGroupCount = 10;
    static constexpr int32_t kRowsPerGroup = 10;
    using Bytes = std::span<uint8_t, kSaveSize>;
    using ConstBytes = std::span<const uint8_t, kSaveSize>;

    explicit CCastRoleTable(Bytes bytes) : m_bytes(bytes) {}
    explicit CCastRoleTable(CVillageCore& core);

    // Every byte 0 and every row id -1.
    void Clear();
    // Group count 0 and every filled count 0; row ids, keys and required
    // counts stay until they are overwritten.
    void Reset();
    // Appends the row to the group of key (at most ten rows; the required
    // count is set anew) or makes a new group; nothing once ten groups exist.
    void AddRoleRow(int32_t key, int32_t required, int32_t rowId);
    // The group's filled count reached its required count; false without a
    // group of that key.
    bool IsComplete(int32_t key) const;
    // Row n (0..9) of the group, or its row 0 when row n is -1; 0 without a
    // group of that key or for n outside 0..9.
    int32_t GetRoleRow(int32_t key, int32_t n) const;
    int32_t GetGroupCount() const;

    // The system form (same layout): the group count and each group's row
    // ids, filled count, key and required count; the reserved bytes stay.
    void ReadCompact(ConstBytes bytes);
    // Every one of the 100 row ids is -1 or more.
    static bool IsValidSaved(ConstBytes bytes);

private:
    // The group of key among the first group-count groups; -1 when none.
    int32_t FindGroup(int32_t key) const;
    int32_t Field(int32_t group, uint32_t offset) const;
    void SetField(int32_t group, uint32_t offset, int32_t value);

    Bytes m_bytes;
};

// The cat groups of Character.param (families and teams: the row's int at 144
// is the group 1..29, its int at 148 the member 0..9) with the cast marks
// that one selection sets. A view over the village core's saved form and its
// unsaved marks-valid byte.
//
// Form (1,920 bytes): 30 groups of 64 bytes: u8[10] marks at 0, 10 x i32
// member cat ids (-1 empty) at 16.
class CCatGroupGrid
{
public:
    static constexpr uint32_t kSaveSize = 1920;
    static constexpr int32_t kGroupCount = 30;
    static constexpr int32_t kMemberCount = 10;
    static constexpr uint32_t kGroupOffset = 144;
    static constexpr uint32_t kMemberOffset = 148;

    explicit CCatGroupGrid(CVillageCore& core);

    // All marks 0 and every member id -1 (the marks-valid byte stays).
    void Reset();
    // Member (group, member) = cat id for every used record of roster whose
    // Character row names a group 1..29 and a member 0..9.
    void Fill(const CCatRoster& roster);
    void ResetForNewGame(const CCatRoster& roster);
    // Marks valid 0 and all marks 0.
    void ClearMarks();
    // Nothing for a group outside 0..29 or a member outside 0..9.
    void SetMark(int32_t group, int32_t member);
    // More than one of the group's marks is set; false outside 0..29.
    bool HasSeveralMarks(int32_t group) const;
    bool AreMarksValid() const { return m_marksValid != 0; }
    void SetMarksValid() { m_marksValid = 1; }
    // The member's cat id; -1 outside the grid.
    int32_t GetMemberId(int32_t group, int32_t member) const;
    // The first group (ascending) listing the id; -1 when none.
    int32_t FindGroupOfCat(int32_t catId) const;
    // The first member whose cat the roster holds with the master flag; -1
    // for a group outside 0..29 or none.
    int32_t FindMasterMember(const CCatRoster& roster, int32_t group) const;
    // The member's cat is in the roster and a master.
    bool IsMemberMaster(const CCatRoster& roster, int32_t group, int32_t member) const;

private:
    std::span<uint8_t, kSaveSize> m_bytes;
    uint8_t& m_marksValid;
};
