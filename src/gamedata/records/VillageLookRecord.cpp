/*
 * Keeps the village's look in one byte block that is also its save form, so the accessors work on
 * fixed offsets. A stage is requested first; Update sees that it differs from the applied one,
 * takes it over and calls Apply, which marks a day stamp and sets display id 0. The festival
 * methods write ids 1..5 alone, so stage and festival changes don't disturb each other.
 */
#include "gamedata/records/VillageLookRecord.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"

#include <cstring>

namespace {

constexpr int32_t kMainDisplay = 5000;
constexpr int32_t kFirstFestivalDisplay = 40000;
constexpr int32_t kOtherFestivalDisplay = 40001;
constexpr int32_t kFirstStageStamp = 32;

bool IsValidDisplay(int32_t id)
{
    return id == -1 || (id >= kMainDisplay && id <= kMainDisplay + CVillageLookRecord::kMaxStage) ||
           id == kFirstFestivalDisplay || id == kOtherFestivalDisplay;
}

}  // namespace

void CVillageLookRecord::Clear()
{
    std::memset(m_bytes, 0, sizeof(m_bytes));
    for (int32_t i = 0; i < kDisplayCount; ++i) {
        SetDisplayId(i, -1);
        m_scratch[i] = -1;
    }
}

void CVillageLookRecord::NewGame()
{
    Clear();
    m_bytes[0] = 0;
    m_bytes[1] = 0;
    Apply();
}

void CVillageLookRecord::Apply()
{
    CGameData* data = GetGameData();
    const int32_t stage = GetRequestedStage();
    if (data == nullptr || stage < 0 || stage > kMaxStage)
        return;
    // Stage 0 has no stamp. Stage 2 marks 32 + 2 = 34, and its display id becomes 5002.
    if (stage > 0)
        if (CVillageData* village = data->GetCurrentVillage())
            village->GetProgress().MarkDay(kFirstStageStamp + stage);
    SetDisplayId(0, kMainDisplay + stage);
}

void CVillageLookRecord::Update()
{
    // Once the two stages match, later calls stop here, so a change is applied once.
    if (GetAppliedStage() == GetRequestedStage())
        return;
    m_bytes[1] = m_bytes[0];
    Apply();
}

void CVillageLookRecord::SetFestivalDisplays()
{
    SetDisplayId(1, kFirstFestivalDisplay);
    for (int32_t i = 2; i < kDisplayCount; ++i)
        SetDisplayId(i, kOtherFestivalDisplay);
}

void CVillageLookRecord::ClearFestivalDisplays()
{
    for (int32_t i = 1; i < kDisplayCount; ++i)
        SetDisplayId(i, -1);
}

int32_t CVillageLookRecord::GetDisplayId(int32_t i) const
{
    if (i < 0 || i >= kDisplayCount)
        return -1;
    return static_cast<int32_t>(LoadLe32(m_bytes + kDisplaysOffset + 4 * static_cast<uint32_t>(i)));
}

void CVillageLookRecord::SetDisplayId(int32_t i, int32_t id)
{
    // The index goes straight into the offset and must be 0..5; id 5 lies at byte 4 + 4 * 5 = 24.
    StoreLe32(m_bytes + kDisplaysOffset + 4 * static_cast<uint32_t>(i), static_cast<uint32_t>(id));
}

void CVillageLookRecord::WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }

void CVillageLookRecord::ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }

void CVillageLookRecord::ReadSystem(SaveSource source)
{
    m_bytes[0] = source[0];
    m_bytes[1] = source[1];
    // Four bytes cover display id 0 alone; ids 1..5 and the scratch ids keep their values.
    std::memcpy(m_bytes + kDisplaysOffset, source.data() + kDisplaysOffset, 4);
}

bool CVillageLookRecord::IsValidSaved(SaveSource source)
{
    // Read as signed, a byte of 0xFF becomes -1 and fails the lower bound.
    const int32_t requested = static_cast<int8_t>(source[0]);
    const int32_t applied = static_cast<int8_t>(source[1]);
    if (requested < 0 || requested > kMaxStage || applied < 0 || applied > kMaxStage)
        return false;
    for (int32_t i = 0; i < kDisplayCount; ++i)
        if (!IsValidDisplay(
                static_cast<int32_t>(LoadLe32(source.data() + kDisplaysOffset + 4 * static_cast<uint32_t>(i)))))
            return false;
    return true;
}
