#include "ai/AiFacade.h"
#include "event/EventCommands.h"

namespace {

void ClearAreaFilter(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CAiFacade* facade = CAiFacade::Get())
        facade->ClearAreaFilter();
}

void AddAreaFilterKey(const EvdStepRecord*, const EvdArgs& args, CEventInstance*)
{
    CAiFacade* facade = CAiFacade::Get();
    if (facade != nullptr && args.Covers(4))
        facade->AddAreaFilterKey(args.S32(0));
}

void RebuildAreaGrid(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CAiFacade* facade = CAiFacade::Get())
        facade->RebuildAreaGrid();
}

}  // namespace

void FillAreaGridActions(CEventCommandTable& table)
{
    table.Set(1, ClearAreaFilter);
    table.Set(2, AddAreaFilterKey);
    table.Set(3, RebuildAreaGrid);
}
