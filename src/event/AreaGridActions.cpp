/*
 * Passes three event commands on to the AI facade: empty the area filter, add one key to it and
 * rebuild the grid; without a facade they do nothing.
 */
#include "ai/AiFacade.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"

namespace {

void ClearAreaFilter(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CAiFacade* facade = CAiFacade::Get())
        facade->ClearAreaFilter();
}

void AddAreaFilterKey(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t key = in.S32();
    CAiFacade* facade = CAiFacade::Get();
    if (in.Ok() && facade != nullptr)
        facade->AddAreaFilterKey(key);
}

void RebuildAreaGrid(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    // Neither filter command calls this, so a rebuild is a step of its own.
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
