#include "chr/items/ItemNoticeFlow.h"

#include "chr/items/CultureShockRecord.h"
#include "chr/actor/Actor.h"
#include "chr/manager/CharacterManager.h"
#include "chr/CharacterFieldServices.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "menu/UiSystem.h"
#include "resource/ParamRowHelpers.h"
#include "save/PlayerProfile.h"
#include "sound/SePlayer.h"

namespace {

constexpr int32_t kItemTable = 7;
constexpr uint32_t kItemCultureShockOffset = 94;

CItemNoticeFlow* g_itemNoticeFlow = nullptr;

// False (the flow ends) when the item has no row.
bool RecordItemShock(int32_t item)
{
    const CParamRowView row = item >= 0 ? LookUpParamRow(kItemTable, uint32_t(item)) : CParamRowView{};
    if (!row)
        return false;
    const CCharacterManager* manager = CCharacterManager::Get();
    const uint32_t player = manager != nullptr ? uint32_t(manager->GetLocalPlayerHandle()) : uint32_t(kNoHandle);
    RecordCultureShock(player, kCultureShockItemTable, row.S16(kItemCultureShockOffset));
    return true;
}

CFacilityKind* CurrentFacility()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? village->GetFacility(village->GetCurrentFacilityType()) : nullptr;
}

bool StacksEmpty(CFacilityKind& facility)
{
    for (int32_t i = 0; i < facility.StackCount(); ++i)
        if (const CItemStack* stack = facility.GetStack(i); stack != nullptr && !stack->IsEmpty())
            return false;
    return true;
}

}  // namespace

bool CItemNoticeFlow::Create()
{
    if (g_itemNoticeFlow == nullptr)
        g_itemNoticeFlow = NewInHeap<CItemNoticeFlow>(kHeapGameResource);
    return g_itemNoticeFlow != nullptr;
}

void CItemNoticeFlow::Destroy()
{
    DeleteInHeap(g_itemNoticeFlow);
    g_itemNoticeFlow = nullptr;
}

void CItemNoticeFlow::Start()
{
    const CCharacterFieldServices& field = GetCharacterFieldServices();
    if (!field.HasTalk())
        return;
    PlaySe(kChimeSound, 127);
    field.StartTalk(kSingleTalk, 1, -1);
    m_state = kSingle;
}

void CItemNoticeFlow::StartList()
{
    const CCharacterFieldServices& field = GetCharacterFieldServices();
    if (!field.HasTalk())
        return;
    PlaySe(kChimeSound, 127);
    field.StartTalk(kListTalk, 1, -1);
    m_state = kList;
}

void CItemNoticeFlow::StartFacility()
{
    UiFlagSet(kScreenFlag, 1);
    UiValueSet(kScreenValue, kObtainedScreen);
    m_state = kFacility;
}

void CItemNoticeFlow::Update(float)
{
    switch (m_state) {
    case kSingle:
    case kList: {
        const CPlayerProfile* profile = GameDataPlayer();
        if (profile == nullptr) {
            m_state = kIdle;
            return;
        }
        if (!GetCharacterFieldServices().IsTalkIdle())
            return;
        if (m_state == kSingle) {
            RecordItemShock(profile->GetValue20());
        } else {
            for (int32_t k = 0; k < CPlayerProfile::kRewardEntryCount; ++k) {
                const int16_t item = profile->GetRewardEntry(k).item;
                if (item >= 0)
                    RecordItemShock(item);
            }
        }
        m_state = kIdle;
        return;
    }
    case kFacility: {
        CFacilityKind* facility = CurrentFacility();
        if (facility == nullptr || StacksEmpty(*facility)) {
            m_state = kIdle;
            return;
        }
        if (UiFlagGet(kScreenFlag) != 0)
            return;
        for (int32_t i = 0; i < facility->StackCount(); ++i) {
            CItemStack* stack = facility->GetStack(i);
            if (stack == nullptr || stack->IsEmpty())
                continue;
            const int32_t item = stack->GetItem().GetNumber();
            stack->Clear();
            if (!RecordItemShock(item)) {
                m_state = kIdle;
                return;
            }
        }
        return;
    }
    default:
        return;
    }
}

CItemNoticeFlow* GetItemNoticeFlow() { return g_itemNoticeFlow; }
