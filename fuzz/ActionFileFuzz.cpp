// The character action file reader: the cache's check, then every view the
// runner and the player read, a few updates of a runner over it, and every
// state's action kind and every condition's kind over the parameter and
// argument blocks the file gives them.
#include "FuzzEnvironment.h"
#include "chr/action/StateTableRunner.h"
#include "chr/action/StateTableView.h"
#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActionWorkArea.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "foundation/memory/HeapManager.h"

#include <cstddef>
#include <cstdint>

namespace {

// Runs a state table from raw input through the reader and the action code. The entry point drops
// what the table's own check rejects, then walks states, transitions and conditions, adding up
// bytes so that each view is really read. A FuzzRunner next plays the table for eight frames, with
// its condition answers taken from the file. Last, RunKinds sends every readable state and
// condition to the action dispatch for three sets of status flags, and the heaps must be back at
// their earlier level afterwards.
class FuzzRunner final : public CStateTableRunner
{
public:
    void Begin(const CStateTableView& table)
    {
        // The table is started before a state is requested from it; named state 0 serves as the
        // entry point.
        Start(table);
        SetRequestedState(table.GetNamedState(0));
    }

protected:
    bool TestCondition(const CStateConditionRef& c, float) override
    {
        const CActionBlock flags = c.GetFlags();
        const CActionBlock args = c.GetArguments();
        // Passes when the lowest bits of the two first bytes differ, so the input itself steers
        // the transitions. Arguments 3 against flags 2 give 3 ^ 2 = 1 and pass; 5 against 1 give
        // 4, whose low bit is 0, and fail. Without a flags block the condition fails.
        return flags.IsPresent() && ((args.GetU8(0) ^ flags.GetU8(0)) & 1) != 0;
    }
    // Only the low 8 bits of the kind survive the cast.
    uint8_t ConditionValue(const CStateConditionRef& c) override { return uint8_t(c.GetKind()); }
    void OnEnterState(const CStateRecordRef& s) override { m_sum += s.GetParameters().GetU8(0); }
    bool OnUpdateState(const CStateRecordRef& s, float) override { return s.GetActionKind() == 112; }

private:
    uint32_t m_sum = 0;
};

// A character of a status record, a work area and a controller only: the
// kinds read their blocks and answer what they can without the other parts.
class FuzzLoader final : public CCharacterLoaderBase
{
public:
    FuzzLoader(CCharacterStatus* status, CActionWorkArea* work)
    {
        m_status = status;
        m_workArea = work;
    }
    ~FuzzLoader() override
    {
        // Both objects belong to RunKinds. Clearing the pointers here means the base destructor,
        // which runs next, finds null and not objects this loader does not own.
        m_status = nullptr;
        m_workArea = nullptr;
    }
    bool CreateStatus(const char*, CHeap*, const CCharacterSpawnParams&) override { return false; }

protected:
    int32_t GetActionId(const CCharacterSpawnParams&) const override { return -1; }
};

// Plays one character over the whole table. Status, holder and loader live for the full call, so
// what one state changes in them is seen by the next; the work area alone is cleared per state.
void RunKinds(const CStateTableView& view, uint16_t flags, uint32_t command)
{
    // Status and work area are declared before the loader that points to them, so they are
    // destroyed after it.
    CVillagerStatus status;
    status.flags = flags;
    CActionWorkArea work;
    FuzzLoader loader(&status, &work);
    CKindDataHolder holder(GetHeap(kHeapGameResource));
    // An exact comparison, not a bit test: one further flag already selects kind 0. Of the three
    // calls below, only the first gets kind 2.
    holder.SetKind(flags == kStatusMatrixFromRecord ? 2 : 0);
    if (holder.Get() != nullptr)
        holder.Get()->command = command;
    for (int32_t i = 0; i < view.GetStateCount(); ++i) {
        CStateRecordRef state;
        if (!view.GetState(i, &state))
            continue;
        const CActionBlock params = state.GetParameters();
        work.Clear();
        // Begin, update and end follow each other on the same parameter block, with a single step
        // of 1/30 s between begin and end. The state's conditions are tried after its end.
        DispatchActionBegin(state.GetActionKind(), params, &loader, nullptr, &holder);
        DispatchActionUpdate(state.GetActionKind(), params, &loader, nullptr, &holder, 1.0f / 30);
        DispatchActionEnd(state.GetActionKind(), params, &loader, nullptr, &holder);
        for (int32_t t = 0; t < state.GetTransitionCount(); ++t) {
            CStateTransitionRef transition;
            if (!state.GetTransition(t, &transition))
                continue;
            for (int32_t c = 0; c < transition.GetConditionCount(); ++c) {
                CStateConditionRef condition;
                if (transition.GetCondition(c, &condition))
                    DispatchActionCondition(condition.GetKind(), condition.GetArguments(), &loader, nullptr, &holder,
                                            1.0f);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::Init();
    // The size test comes first, so the casts to 32 bits cannot cut anything off. Exactly 1 MiB is
    // still accepted, and a non-null answer from Check means the table is refused.
    if (size > 1u << 20 || CStateTableView::Check(data, uint32_t(size)) != nullptr)
        return 0;
    const CStateTableView view(data, uint32_t(size));
    uint32_t sum = 0;
    for (int32_t n = 0; n < CStateTableView::kNamedStateCount; ++n)
        sum += uint32_t(view.GetNamedState(n));
    for (int32_t i = 0; i < view.GetStateCount(); ++i) {
        CStateRecordRef state;
        if (!view.GetState(i, &state))
            continue;
        const CStateAttributes a = state.GetAttributes();
        sum += uint32_t(a.GetActionNumber() + a.GetBlendFrames() + a.GetLock() + a.GetCommandReactionD());
        sum += state.GetParameters().GetU8(0) + uint32_t(state.GetMotionId());
        for (int32_t t = 0; t < state.GetTransitionCount(); ++t) {
            CStateTransitionRef transition;
            if (!state.GetTransition(t, &transition))
                continue;
            sum += uint32_t(transition.GetTargetState()) + transition.GetExtra().GetU8(0);
            for (int32_t c = 0; c < transition.GetConditionCount(); ++c) {
                CStateConditionRef condition;
                if (transition.GetCondition(c, &condition))
                    sum += condition.GetFlags().GetU8(0) + condition.GetArguments().GetU8(0);
            }
        }
    }
    FuzzRunner runner;
    runner.Begin(view);
    for (int frame = 0; frame < 8; ++frame)
        runner.Update(1.0f / 30);
    // Taken after the runner has played, so the comparison at the end covers the RunKinds calls
    // alone.
    const uint64_t heapsBefore = fuzzenv::HeapsUsed();
    // A villager, a quest player and a local village player.
    RunKinds(view, kStatusMatrixFromRecord, 0x2B0);
    // The added flags move the character from kind 2 to kind 0, here and in the call after it.
    RunKinds(view, kStatusMatrixFromRecord | kStatusCombatant | kStatusFriendly | kStatusLocalPlayer, 0x13);
    RunKinds(view, kStatusMatrixFromRecord | kStatusLocalPlayer, 0x10);
    fuzzenv::CheckHeapsBack(heapsBefore, "action kinds");
    // Always 0, the value libFuzzer expects, while still using sum.
    return int(sum & 0);
}
