#include "screens/front/ProductTotalPopup.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"

void CProductTotalPopup::Update(float dt)
{
    if (UiFlagGet(GetFlag()) != 0 && UiValueGet(kKindValue) == kFacilityHarvest) {
        CGameData* data = GetGameData();
        CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
        if (CFacilityKind* facility =
                village != nullptr ? village->GetFacility(village->GetCurrentFacilityType()) : nullptr)
            for (int32_t i = 0; i < facility->StackCount(); ++i)
                if (const CItemStack* stack = facility->GetStack(i); stack != nullptr && !stack->IsEmpty())
                    facility->MoveStackToStorage(i);
    }
    CScreenStandIn::Update(dt);
}
