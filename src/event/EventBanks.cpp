/*
 * Stores and resolves the flags and variables that event commands address by a scope and an index.
 * The banks work on memory owned elsewhere, while the game and trigger accessors hold no state and
 * find the current village on each call. The reference functions pick the bank from the scope: the
 * event itself, its player, the village's progress, or the event box chosen by the trigger source.
 * Bad references are absorbed here: flags read false, writes are dropped and variables come back
 * as an empty EventVarRef, which callers can test.
 */
#include "event/EventBanks.h"

#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventSlot.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"

#include <cstring>

void CEventFlagBank::Set(uint32_t n, int32_t value) const
{
    // A bank without storage reports a count of 0, so this one check also covers null bytes.
    if (n >= GetFlagCount())
        return;
    // Flag 10, for example, lives in byte 10 / 8 = 1 under the mask 1 << 2 = 4; the other seven
    // flags of that byte keep their values.
    const uint8_t bit = static_cast<uint8_t>(1u << (n % 8));
    // Only the low byte decides, so 256 (0x100) clears the flag and 257 sets it.
    if ((value & 0xFF) != 0)
        m_bytes[n / 8] = static_cast<uint8_t>(m_bytes[n / 8] | bit);
    else
        m_bytes[n / 8] = static_cast<uint8_t>(m_bytes[n / 8] & ~bit);
}

// The range check has to stand first, since it is what prevents reading outside the bytes or
// through null.
bool CEventFlagBank::Test(uint32_t n) const { return n < GetFlagCount() && (m_bytes[n / 8] & (1u << (n % 8))) != 0; }

void CEventFlagBank::ClearAll() const
{
    // memset must not be given a null pointer, even for zero bytes.
    if (m_bytes != nullptr)
        std::memset(m_bytes, 0, m_byteCount);
}

void CEventVariableBank::ClearAll() const
{
    // The count is in variables, so it is scaled by four bytes each; 256 variables clear 1,024
    // bytes.
    if (m_values != nullptr)
        std::memset(m_values, 0, sizeof(int32_t) * m_count);
}

int32_t EventVarRef::Get() const
{
    if (m_word != nullptr)
        return *m_word;
    // Record bytes are assembled as little-endian whatever the host order, then reinterpreted as
    // signed: FF FF FF FF reads as -1. An empty reference reads 0, the same as a stored zero, so
    // callers that care test the reference itself.
    return m_bytes != nullptr ? static_cast<int32_t>(LoadLe32(m_bytes)) : 0;
}

// Writes straight through to the bank or record the reference was resolved from; an empty
// reference drops the value.
void EventVarRef::Set(int32_t value) const
{
    if (m_word != nullptr)
        *m_word = value;
    else if (m_bytes != nullptr)
        StoreLe32(m_bytes, static_cast<uint32_t>(value));
}

namespace {

CVillageData* CurrentVillageData()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

CItemHolder180* EventBox(int32_t t)
{
    // The sign is tested before the cast, because -1 as unsigned would be 4294967295. Valid boxes
    // are 0 to 31.
    if (t < 0 || uint32_t(t) >= CTriggerFlagAccess::kRecordCount)
        return nullptr;
    CVillageData* village = CurrentVillageData();
    return village != nullptr ? village->GetStock180(t) : nullptr;
}

}  // namespace

void CGameFlagAccess::Set(uint32_t n, int32_t value) const
{
    // The value is reduced to a bool by its low byte, matching CEventFlagBank::Set, so a command's
    // value means the same in every scope.
    if (CVillageData* village = CurrentVillageData())
        village->GetProgress().GetFlags().Set(n, (value & 0xFF) != 0);
}

bool CGameFlagAccess::Test(uint32_t n) const
{
    const CVillageData* village = CurrentVillageData();
    return village != nullptr && village->GetProgress().GetFlags().Test(n);
}

EventVarRef CGameVariableAccess::ValueAt(uint32_t n) const
{
    CVillageData* village = CurrentVillageData();
    return village != nullptr ? EventVarRef(village->GetProgress().GetFlags().ValueAt(n)) : EventVarRef();
}

void CTriggerFlagAccess::Set(uint32_t n, int32_t value, int32_t t) const
{
    // Both the box and the flag number are checked before the holder is touched: flag 8 is ignored
    // even in an existing box.
    if (CItemHolder180* box = EventBox(t); box != nullptr && n < kFlagCount)
        box->SetFlag(n, (value & 0xFF) != 0);
}

bool CTriggerFlagAccess::Test(uint32_t n, int32_t t) const
{
    const CItemHolder180* box = EventBox(t);
    return box != nullptr && n < kFlagCount && box->TestFlag(n);
}

// The result refers to the box's own storage, not to a copy, so Set on it changes the village's
// data.
EventVarRef CTriggerVariableAccess::ValueAt(uint32_t n, int32_t t) const
{
    CItemHolder180* box = EventBox(t);
    if (box == nullptr || n >= kValueCount)
        return {};
    return EventVarRef(box->RegisterAt(n));
}

bool TestFlagRef(uint16_t scope, uint16_t index, const CEventInstance* event)
{
    if (event == nullptr)
        return false;
    CEventPlayer* player = event->GetPlayer();
    switch (scope) {
    case 0:
        // Scope 0 needs no player; the other scopes read false without one.
        return event->GetFlags().Test(index);
    case 1:
        return player != nullptr && player->GetPlayerFlags().Test(index);
    case 2:
        return player != nullptr && player->GetGameFlagAccess().Test(index);
    case 3: {
        // The access object is optional, so its absence is treated like a missing player. The
        // trigger source then selects the box, and the same index can mean a different flag for
        // each trigger.
        const CTriggerFlagAccess* access = player != nullptr ? player->GetTriggerFlagAccess() : nullptr;
        return access != nullptr && access->Test(index, event->GetTriggerSource());
    }
    default:
        return false;
    }
}

// Mirrors the scopes of TestFlagRef; a scope added to one must be added to the other, or a flag
// could be written and not read back.
void SetFlagRef(uint16_t scope, uint16_t index, const CEventInstance* event, int32_t value)
{
    if (event == nullptr)
        return;
    CEventPlayer* player = event->GetPlayer();
    switch (scope) {
    case 0:
        event->GetFlags().Set(index, value);
        break;
    case 1:
        if (player != nullptr)
            player->GetPlayerFlags().Set(index, value);
        break;
    case 2:
        if (player != nullptr)
            player->GetGameFlagAccess().Set(index, value);
        break;
    case 3:
        if (const CTriggerFlagAccess* access = player != nullptr ? player->GetTriggerFlagAccess() : nullptr)
            access->Set(index, value, event->GetTriggerSource());
        break;
    default:
        break;
    }
}

EventVarRef ResolveVariableRef(uint16_t scope, uint16_t index, const CEventInstance* event)
{
    if (event == nullptr)
        return {};
    CEventPlayer* player = event->GetPlayer();
    switch (scope) {
    case 0:
        // An index past the bank yields a null word, which makes the reference false.
        // CEventArgReader::Variable then fails, unlike a flag out of range, which just reads as
        // clear.
        return EventVarRef(event->GetVariables().ValueAt(index));
    case 1:
        return player != nullptr ? EventVarRef(player->GetPlayerVariables().ValueAt(index)) : EventVarRef();
    case 2:
        return player != nullptr ? player->GetGameVariableAccess().ValueAt(index) : EventVarRef();
    case 3: {
        const CTriggerVariableAccess* access = player != nullptr ? player->GetTriggerVariableAccess() : nullptr;
        return access != nullptr ? access->ValueAt(index, event->GetTriggerSource()) : EventVarRef();
    }
    default:
        return {};
    }
}

CEventSlot* FindEventSlotRef(uint16_t number, const CEventInstance* event)
{
    CEventPlayer* player = event != nullptr ? event->GetPlayer() : nullptr;
    // The timer pool is checked apart from the player, since a player may have none. Null from
    // here is what fails the argument reader's timer lookups.
    return player != nullptr && player->GetTimers() != nullptr ? player->GetTimers()->Get(number) : nullptr;
}
