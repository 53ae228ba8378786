#include "ai/AiLogicCommands.h"

#include "ai/AiRandom.h"

#include "foundation/util/LittleEndian.h"
#include "resource/KeyedDataResource.h"

#include <bit>
#include <climits>
#include <cmath>

namespace {

constexpr uint32_t kArgsField = 12;
constexpr uint32_t kOptionField = 8;

int32_t S32(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }
int16_t S16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }
float F32(const uint8_t* p) { return std::bit_cast<float>(LoadLe32(p)); }

CAiLogicRunner* RunnerOf(CAiLogicContext* context) { return context != nullptr ? context->GetRunner() : nullptr; }

// 794: go to a program's state.
void ActGoto(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 8);
    CAiLogicRunner* runner = RunnerOf(context);
    int32_t out = 0;
    if (args != nullptr && runner != nullptr)
        runner->GotoProgram(S32(args), S32(args + 4), &out);
}

// 796: the running program may be replaced.
void ActInterruptible(int32_t*, const CAiLogicRecord&, CAiPerception*, CAiLogicContext* context)
{
    if (CAiLogicRunner* runner = RunnerOf(context))
        runner->SetInterruptible(true);
}

// 797: go to a program and forget every call.
void ActJump(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 8);
    CAiLogicRunner* runner = RunnerOf(context);
    if (args == nullptr || runner == nullptr)
        return;
    int32_t out = 0;
    runner->GotoProgram(S32(args), S32(args + 4), &out);
    runner->ClearCallStack();
    context->SetReturnValue(-1);
}

// 798: call a program and hand it up to eight variables.
void ActCall(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 8 + 8 * 12);
    CAiLogicRunner* runner = RunnerOf(context);
    if (args == nullptr || runner == nullptr)
        return;
    int32_t out = 0;
    runner->CallProgram(S32(args), S32(args + 4), &out);
    for (uint32_t slot = 0; slot < 8; ++slot) {
        const uint8_t* entry = args + 8 + slot * 12;
        const int32_t key = S32(entry);
        const int32_t type = S32(entry + 4);
        if (key < 0 || type == -1)
            continue;
        if (type == 1)
            context->SetFloat(key, F32(entry + 8));
        else if (type == 0)
            context->SetInt(key, S32(entry + 8));
    }
    context->SetReturnValue(-1);
}

// 799: return, leaving a value for condition 799.
void ActReturn(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 4);
    CAiLogicRunner* runner = RunnerOf(context);
    if (args == nullptr || runner == nullptr)
        return;
    int32_t out = 0;
    runner->ReturnFromProgram(&out);
    context->SetReturnValue(S32(args));
}

// 657-659: timers; an index outside 0-4 does nothing.
template <int kKind>
void ActTimer(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 4);
    if (args == nullptr || context == nullptr)
        return;
    const int32_t index = S32(args);
    if (index < 0 || index >= CAiLogicContext::kTimerCount)
        return;
    if (kKind == 0)
        context->StartTimer(index);
    else if (kKind == 1)
        context->StopTimer(index);
    else
        context->ResetTimer(index);
}

// Float bounds clamped before any integer conversion (NaN gives 0).
int32_t TruncateClamped(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::fmax(-2147483520.0f, std::fmin(value, 2147483520.0f)));
}

int32_t ClampWide(int64_t value)
{
    return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : value));
}

// 602, 604, 606, 607: fixed codes.
template <int32_t kCode>
void ActCode(int32_t* code, const CAiLogicRecord&, CAiPerception*, CAiLogicContext*)
{
    *code = kCode;
}

// 610: one of two codes, or the code as it was.
void ActChoice(int32_t* code, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext*)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 2);
    if (args == nullptr)
        return;
    if (S16(args) == 0)
        *code = 5920;
    else if (S16(args) == 1)
        *code = 5936;
}

// 660: a group weighted by the party's stock, else the fallback.
void ActStockGroup(int32_t* code, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 16);
    if (args == nullptr || context == nullptr)
        return;
    int32_t group = context->ChooseByStock(S32(args), S32(args + 4), S32(args + 8));
    if (group < 0)
        group = S32(args + 12);
    *code = ClampWide(int64_t{group} * 16);
}

// 650: a random variable; high below low takes low.
void ActRandomVariable(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 16);
    if (args == nullptr || context == nullptr)
        return;
    const int32_t key = S32(args);
    const float high = F32(args + 8);
    const float low = F32(args + 12);
    if (S32(args + 4) == 0) {
        const int32_t lo = TruncateClamped(low);
        const int32_t hi = TruncateClamped(high);
        context->SetInt(key, hi < lo ? lo : AiRandomIntRange(lo, hi));
    } else if (S32(args + 4) == 1) {
        context->SetFloat(key, AiRandomRange(low, high));
    }
}

// 651: set a variable.
void ActSetVariable(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 12);
    if (args == nullptr || context == nullptr)
        return;
    if (S32(args + 4) == 0)
        context->SetInt(S32(args), S32(args + 8));
    else if (S32(args + 4) == 1)
        context->SetFloat(S32(args), F32(args + 8));
}

// Adds delta to an existing variable, keeping its type.
void AddToVariable(CAiLogicContext* context, int32_t key, float delta)
{
    const CAiCallFrame::Variable* v = context->FindVariable(key);
    if (v == nullptr)
        return;
    if (v->type == 0)
        context->SetInt(key, ClampWide(int64_t{v->value.i} + TruncateClamped(delta)));
    else if (v->type == 1)
        context->SetFloat(key, v->value.f + delta);
}

// 652, 653: step by one; 654, 655: by an amount.
template <int kSign, bool kAmount>
void ActStepVariable(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, kAmount ? 12 : 4);
    if (args == nullptr || context == nullptr)
        return;
    const float amount = kAmount ? F32(args + 8) : 1.0f;
    AddToVariable(context, S32(args), kSign * amount);
}

void ActNothing(int32_t*, const CAiLogicRecord&, CAiPerception*, CAiLogicContext*) {}

// 660, 661: a variable at least / less than a value.
template <bool kLess>
bool CondVariableCompare(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(condition, kArgsField, 8);
    if (args == nullptr || context == nullptr)
        return false;
    const CAiCallFrame::Variable* v = context->FindVariable(S32(args));
    if (v == nullptr)
        return ApplyNegate(false, condition);
    const float value = F32(args + 4);
    bool atLeast = false;
    if (v->type == 0) {
        // Clamped as a float first: NaN or 1e10 must not reach the conversion.
        const float bounded = std::isnan(value) ? 0.0f : std::fmax(-2147483520.0f, std::fmin(value, 2147483520.0f));
        atLeast = v->value.i >= static_cast<int32_t>(bounded);
    } else if (v->type == 1) {
        atLeast = v->value.f >= value;
    } else {
        return false;
    }
    return ApplyNegate(kLess ? !atLeast : atLeast, condition);
}

// 662: a variable equals a value; a float within less than 1 of it.
bool CondVariableEquals(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(condition, kArgsField, 8);
    if (args == nullptr || context == nullptr)
        return false;
    const CAiCallFrame::Variable* v = context->FindVariable(S32(args));
    if (v == nullptr)
        return ApplyNegate(false, condition);
    const int32_t value = S32(args + 4);
    if (v->type == 0)
        return ApplyNegate(v->value.i == value, condition);
    if (v->type == 1) {
        const float difference = v->value.f - static_cast<float>(value);
        return ApplyNegate(std::fabs(difference) < 1.0f, condition);
    }
    return false;
}

// 609: time in state past the seconds.
bool CondTimeInState(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(condition, kArgsField, 4);
    if (args == nullptr || context == nullptr)
        return false;
    return ApplyNegate(context->GetTimeInState() > F32(args), condition);
}

// 624: time in state past a random limit held for the state.
bool CondTimeInStateRandom(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(condition, kArgsField, 8);
    if (args == nullptr || context == nullptr)
        return false;
    return ApplyNegate(context->GetTimeInState() > context->GetHeldRandom(F32(args + 4), F32(args)), condition);
}

// 673 at least, 674 below, 675 within 1 of a value; a timer index outside
// 0-4 is false.
template <int kKind>
bool CondTimer(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(condition, kArgsField, 8);
    if (args == nullptr || context == nullptr)
        return false;
    const int32_t index = S32(args + 4);
    if (index < 0 || index >= CAiLogicContext::kTimerCount)
        return false;
    const float timer = context->GetTimer(index);
    const float value = F32(args);
    bool result = false;
    if (kKind == 0)
        result = timer >= value;
    else if (kKind == 1)
        result = timer < value;
    else
        result = std::fabs(timer - value) < 1.0f;  // NaN compares false
    return ApplyNegate(result, condition);
}

// 799: mode 0 asks for any return value, others for the value.
bool CondReturnValue(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(condition, kArgsField, 4);
    if (args == nullptr || context == nullptr)
        return false;
    const int32_t returned = context->GetReturnValue();
    const bool result = S16(args) == 0 ? returned != -1 : returned == S16(args + 2);
    return ApplyNegate(result, condition);
}

// 998: a constant; a true one ignores the negate flag.
bool CondConstant(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext*)
{
    const uint8_t* args = AiLogicBlock(condition, kArgsField, 4);
    if (args == nullptr)
        return false;
    return S32(args) != 0 ? true : ApplyNegate(false, condition);
}

}  // namespace

const uint8_t* AiLogicBlock(const CAiLogicRecord& record, uint32_t field, uint32_t size)
{
    if (record.program == nullptr)
        return nullptr;
    const uint8_t* block = record.program->Resolve(record.record, field);
    if (block == nullptr)
        return nullptr;
    const uint64_t offset = static_cast<uint64_t>(block - record.program->GetData());
    return offset + size <= record.program->GetSize() ? block : nullptr;
}

bool ApplyNegate(bool result, const CAiLogicRecord& condition)
{
    const uint8_t* option = AiLogicBlock(condition, kOptionField, 16);
    const bool negate = option != nullptr && LoadLe32(option + 12) != 0;
    return negate ? !result : result;
}

int32_t AiActionLayout(int32_t id)
{
    switch (id) {
    case 602:
    case 604:
    case 606:
    case 607:
    case 795:
    case 796:
    case 999:
        return 0;
    case 603:
    case 610:
        return 2;
    case 605:
    case 652:
    case 653:
    case 656:
    case 657:
    case 658:
    case 659:
    case 661:
    case 799:
        return 4;
    case 611:
    case 612:
    case 613:
    case 614:
        return 6;
    case 620:
    case 621:
    case 630:
    case 631:
    case 794:
    case 797:
        return 8;
    case 601:
    case 608:
    case 609:
        return 10;
    case 651:
    case 654:
    case 655:
        return 12;
    case 622:
    case 623:
    case 624:
    case 632:
    case 633:
    case 634:
        return 14;
    case 650:
    case 660:
        return 16;
    case 798:
        return 8 + 8 * 12;
    default:
        return -1;
    }
}

int32_t AiConditionLayout(int32_t id)
{
    switch (id) {
    case 610:
    case 611:
    case 612:
    case 613:
    case 620:
    case 621:
    case 622:
    case 623:
    case 626:
    case 629:
    case 639:
    case 654:
    case 655:
    case 681:
    case 686:
        return 0;
    case 601:
    case 602:
    case 603:
    case 604:
    case 628:
    case 630:
    case 631:
    case 632:
    case 633:
    case 638:
    case 656:
    case 682:
    case 683:
    case 687:
    case 688:
        return 2;
    case 605:
    case 606:
    case 609:
    case 614:
    case 615:
    case 625:
    case 627:
    case 634:
    case 635:
    case 636:
    case 637:
    case 640:
    case 649:
    case 651:
    case 652:
    case 663:
    case 664:
    case 665:
    case 670:
    case 671:
    case 672:
    case 676:
    case 677:
    case 678:
    case 679:
    case 680:
    case 684:
    case 689:
    case 799:
    case 998:
    case 999:
        return 4;
    case 607:
    case 608:
        return 6;
    case 616:
    case 624:
    case 650:
    case 653:
    case 660:
    case 661:
    case 662:
    case 667:
    case 668:
    case 669:
    case 673:
    case 674:
    case 675:
        return 8;
    case 666:
        return 12;
    case 618:
    case 619:
        return 16;
    default:
        return -1;
    }
}

bool AiHasArguments(const CAiLogicRecord& record, int32_t layout)
{
    return layout <= 0 || AiLogicBlock(record, kArgsField, static_cast<uint32_t>(layout)) != nullptr;
}

int32_t AiCountShortBlocks(const CStmDataResource& program)
{
    int32_t shortBlocks = 0;
    auto conditions = [&](const uint8_t* record, uint32_t countAt, uint32_t tableAt) {
        const uint8_t* table = program.Resolve(record, tableAt);
        for (uint32_t i = 0; table != nullptr && i < record[countAt]; ++i) {
            const uint8_t* condition = table + i * CStmDataResource::kCRecordSize;
            if (!AiHasArguments({&program, condition}, AiConditionLayout(S32(condition))))
                ++shortBlocks;
        }
    };
    for (int32_t s = 0; s < program.GetStateCount(); ++s) {
        for (int32_t a = 0; a < program.GetACount(s); ++a) {
            const uint8_t* action = program.GetA(s, a);
            if (!AiHasArguments({&program, action}, AiActionLayout(S32(action))))
                ++shortBlocks;
            conditions(action, 6, 16);
        }
        for (int32_t b = 0; b < program.GetBCount(s); ++b)
            conditions(program.GetB(s, b), 2, 8);
    }
    return shortBlocks;
}

// Ids of the sets not listed here have no handler yet.
AiActionHandler AiCommandHandlerA(int32_t id)
{
    switch (id) {
    case 602:
    case 604:
        return ActCode<0>;
    case 606:
        return ActCode<4800>;
    case 607:
        return ActCode<5440>;
    case 610:
        return ActChoice;
    case 650:
        return ActRandomVariable;
    case 651:
        return ActSetVariable;
    case 652:
        return ActStepVariable<1, false>;
    case 653:
        return ActStepVariable<-1, false>;
    case 654:
        return ActStepVariable<1, true>;
    case 655:
        return ActStepVariable<-1, true>;
    case 657:
        return ActTimer<0>;
    case 658:
        return ActTimer<1>;
    case 659:
        return ActTimer<2>;
    case 660:
        return ActStockGroup;
    case 794:
        return ActGoto;
    case 796:
        return ActInterruptible;
    case 797:
        return ActJump;
    case 798:
        return ActCall;
    case 799:
        return ActReturn;
    case 999:
        return ActNothing;
    default:
        return nullptr;
    }
}

AiConditionHandler AiCommandHandlerB(int32_t id)
{
    switch (id) {
    case 609:
        return CondTimeInState;
    case 624:
        return CondTimeInStateRandom;
    case 660:
        return CondVariableCompare<false>;
    case 661:
        return CondVariableCompare<true>;
    case 662:
        return CondVariableEquals;
    case 673:
        return CondTimer<0>;
    case 674:
        return CondTimer<1>;
    case 675:
        return CondTimer<2>;
    case 799:
        return CondReturnValue;
    case 998:
        return CondConstant;
    default:
        return nullptr;
    }
}
