#include "app/GameVillageServices.h"

#include "app/PadFocus.h"
#include "app/flow/GameFlowRequests.h"

uint32_t CGameVillageServices::GetPadHeld(int32_t layer) const { return GetPadFocus().GetHeld(layer); }

uint32_t CGameVillageServices::GetPadPressed(int32_t layer) const { return GetPadFocus().GetPressed(layer); }

int32_t CGameVillageServices::GetPadAnalogX(int32_t layer) const { return GetPadFocus().GetAnalogX(layer); }

int32_t CGameVillageServices::GetPadAnalogY(int32_t layer) const { return GetPadFocus().GetAnalogY(layer); }

bool CGameVillageServices::IsFieldLayerEnabled() const { return GetPadFocus().IsFieldLayerEnabled(); }

bool CGameVillageServices::IsNetworkPlayDay() const { return ::IsNetworkPlayDay(); }
