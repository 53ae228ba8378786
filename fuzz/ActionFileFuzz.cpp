// The character action file reader: the cache's check, then every view the
// runner and the player read, and a few updates of a runner over it.
#include "chr/action/StateTableRunner.h"
#include "chr/action/StateTableView.h"

#include <cstddef>
#include <cstdint>

namespace {

class FuzzRunner final : public CStateTableRunner
{
public:
    void Begin(const CStateTableView& table)
    {
        Start(table);
        SetRequestedState(table.GetNamedState(0));
    }

protected:
    bool TestCondition(const CStateConditionRef& c, float) override
    {
        const CActionBlock flags = c.GetFlags();
        const CActionBlock args = c.GetArguments();
        return flags.IsPresent() && ((args.GetU8(0) ^ flags.GetU8(0)) & 1) != 0;
    }
    uint8_t ConditionValue(const CStateConditionRef& c) override { return uint8_t(c.GetKind()); }
    void OnEnterState(const CStateRecordRef& s) override { m_sum += s.GetParameters().GetU8(0); }
    bool OnUpdateState(const CStateRecordRef& s, float) override { return s.GetActionKind() == 112; }

private:
    uint32_t m_sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
    return int(sum & 0);
}
