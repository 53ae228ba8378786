#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

class CHeap;
class CResidentActivityList;

// The roles of a scene's cast files, sorted: order key 1 ascending, then key
// 2 ascending, then key 3 descending; equal keys keep the order they came in.
// Its storage (kCapacity roles) comes from the heap once per selection.
class CCastRoleList
{
public:
    static constexpr uint32_t kCapacity = 900;

    struct Role
    {
        int32_t slot;
        int32_t rowId;
        uint8_t key1;
        uint8_t key2;
        uint8_t key3;
    };

    explicit CCastRoleList(CHeap* heap);
    ~CCastRoleList();
    CCastRoleList(const CCastRoleList&) = delete;
    CCastRoleList& operator=(const CCastRoleList&) = delete;

    // False when the heap had no room; such a list takes no roles.
    bool IsReady() const { return m_roles != nullptr; }
    // Inserts the role at its place; false (dropped) when the list is full.
    bool Insert(const Role& role);
    uint32_t Count() const { return m_count; }
    const Role& At(uint32_t index) const { return m_roles[index]; }

private:
    Role* m_roles = nullptr;
    uint32_t m_count = 0;
};

// Cast file rows (offsets within a row of the slot's file).
namespace cast_row {
constexpr uint32_t kSpot = 0;  // map id x 1000 + point
constexpr uint32_t kConditionKinds = 52;
constexpr uint32_t kDayFilter = 57;
constexpr uint32_t kEntryByte = 58;
constexpr uint32_t kConditionParams = 60;
constexpr uint32_t kKey1 = 85;
constexpr uint32_t kKey2 = 86;
constexpr uint32_t kRequiredCount = 87;
constexpr uint32_t kRoleGroupKey = 88;
constexpr uint32_t kKey3 = 92;
constexpr uint32_t kBehaviourByte = 95;
constexpr uint32_t kUnfilledMark = 112;  // -1 for a role that is filled
constexpr int32_t kConditionCount = 5;
}  // namespace cast_row

// Appends the roles of bank slot's cast file to roles in file order, leaving
// out the rows whose day filter (not -1) differs from the current village's
// day counter modulo 5. Nothing without game data or with an empty slot.
void AddCastRows(CResidentActivityList& list, int32_t slot, CCastRoleList& roles);

// The cat for one cast row: -1 none, 0 the player's own character, else the
// chosen cat's id (the candidate left with the lowest fatigue, the first in
// roster order on ties). -1 without game data or row, for order key 2 of 2
// or 3 and for a row whose byte 112 is not -1.
int32_t EvaluateCastConditions(CResidentActivityList& list, const CParamRowView& row);

// Gives the roles of the scene kind's cast files to cats: kind 0 the day's
// files (slots 0 then 2), 1 the dinner's or celebration's (slot 7), 2 the
// shared-play day's (slot 8), 3 slot 9, 4 the boot's test cast (slot 10);
// other kinds nothing. A first pass fills the role groups; the second casts
// the roles whose group is complete, within each map's cat limit, and the
// cast list is written into the cat records.
void SelectCast(CResidentActivityList& list, int32_t sceneKind);
