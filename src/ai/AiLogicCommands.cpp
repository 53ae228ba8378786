/*
 * Maps numeric command ids to the handlers through which a logic program steers an agent. Actions
 * write an action code or change the context's variables, timers and runner; conditions read the
 * perception, the context and the character services and answer a bool. Handlers with arguments
 * fetch their block through AiLogicBlock, which bounds it to the program, and do nothing or answer
 * false when it is short. The layout tables hold the byte count per id and must agree with the
 * offsets the handlers read. Most condition results pass through ApplyNegate last.
 */
#include "ai/AiLogicCommands.h"

#include "ai/AiCandidateCache.h"
#include "ai/AiCharacters.h"
#include "ai/AiLogicLibrary.h"
#include "ai/AiMailbox.h"
#include "ai/AiPartyMembers.h"
#include "ai/AiRandom.h"

#include "foundation/util/LittleEndian.h"
#include "resource/KeyedDataResource.h"

#include <bit>
#include <climits>
#include <cmath>

namespace {

// Byte offsets within a command record, where the references to its blocks lie; the command id is
// the record's first four bytes.
constexpr uint32_t kArgsField = 12;
constexpr uint32_t kOptionField = 8;

int32_t S32(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }
// Sign-extends, so the bytes FF FF read as -1, which many arguments rely on as a possible value.
int16_t S16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }
// Takes the bits as they are, so program data can yield a NaN; the integer conversions and some
// comparisons below guard against that.
float F32(const uint8_t* p) { return std::bit_cast<float>(LoadLe32(p)); }

// The argument block of a handler that works on its context: null when the
// block is short or there is no context, and the handler then does nothing.
const uint8_t* Args(const CAiLogicRecord& record, uint32_t size, const CAiLogicContext* context)
{
    return context != nullptr ? AiLogicBlock(record, kArgsField, size) : nullptr;
}

CAiLogicRunner* RunnerOf(CAiLogicContext* context) { return context != nullptr ? context->GetRunner() : nullptr; }

// 794: go to a program's state.
void ActGoto(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = AiLogicBlock(action, kArgsField, 8);
    CAiLogicRunner* runner = RunnerOf(context);
    // The call needs a place for its 100 or -100, which is not used here; a missing program leaves
    // the runner as it was.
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
    // The result is not tested: the saved calls and the return value are dropped for a missing
    // program too.
    runner->GotoProgram(S32(args), S32(args + 4), &out);
    runner->ClearCallStack();
    // -1 stands for no return value, so condition 799 in mode 0 stops passing on a value left by
    // an earlier return.
    context->SetReturnValue(-1);
}

// 798: call a program and hand it up to eight variables.
void ActCall(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    // The block is 104 bytes: program index, state, then eight entries of 12 bytes holding key,
    // type and value.
    const uint8_t* args = AiLogicBlock(action, kArgsField, 8 + 8 * 12);
    CAiLogicRunner* runner = RunnerOf(context);
    if (args == nullptr || runner == nullptr)
        return;
    int32_t out = 0;
    runner->CallProgram(S32(args), S32(args + 4), &out);
    // The variables are written after CallProgram, so they go into whatever variable set the
    // context holds once the call has been made. Moving this loop before the call could put them
    // into the caller's set.
    for (uint32_t slot = 0; slot < 8; ++slot) {
        const uint8_t* entry = args + 8 + slot * 12;
        const int32_t key = S32(entry);
        const int32_t type = S32(entry + 4);
        // A negative key or type -1 marks an unused entry. The loop goes on rather than ending, so
        // unused entries may lie between used ones; other unknown types set nothing.
        if (key < 0 || type == -1)
            continue;
        // The same four value bytes are read as a float or as an integer, depending on the type.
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
    // Stored after the return, and also when no call was saved, since the result is not tested. A
    // program returning -1 looks to condition 799 like one that left no value.
    context->SetReturnValue(S32(args));
}

// 657-659: timers; an index outside 0-4 does nothing.
template <int kKind>
void ActTimer(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = Args(action, 4, context);
    if (args == nullptr)
        return;
    const int32_t index = S32(args);
    // The context's timer methods index their arrays without a check, so this test is what keeps a
    // bad index out of them.
    if (index < 0 || index >= CAiLogicContext::kTimerCount)
        return;
    // Start and stop leave the elapsed time alone, so a stopped timer resumes where it was. Reset
    // zeroes the time but keeps the running flag: a running timer goes on counting from 0.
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
    // fmin and fmax answer their other argument for a NaN, so without this test a NaN would come
    // out as 2147483520.
    if (std::isnan(value))
        return 0;
    // 2147483520 is the largest float below 2^31; converting a greater one to int32_t is
    // undefined. The cast drops the fraction toward zero: 7.9 gives 7, -7.9 gives -7, and 1e12
    // gives 2147483520.
    return static_cast<int32_t>(std::fmax(-2147483520.0f, std::fmin(value, 2147483520.0f)));
}

int32_t ClampWide(int64_t value)
{
    // Saturates instead of wrapping: 2147483647 + 1, formed in 64 bits by the caller, stays
    // 2147483647.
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
    // Two bytes are enough, as the selector is the whole block.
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
    const uint8_t* args = Args(action, 16, context);
    if (args == nullptr)
        return;
    // The first three arguments are the candidates, the fourth the fallback. The context caches
    // the pick until ResetChoice, so running this action again keeps the group instead of drawing
    // anew.
    int32_t group = context->ChooseByStock(S32(args), S32(args + 4), S32(args + 8));
    // Covers the -1 for nothing in stock, and a candidate that is itself negative. A group of 300
    // then gives code 4800; the product is formed in 64 bits so that a huge group clamps rather
    // than overflows.
    if (group < 0)
        group = S32(args + 12);
    *code = ClampWide(int64_t{group} * 16);
}

// 650: a random variable; high below low takes low.
void ActRandomVariable(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = Args(action, 16, context);
    if (args == nullptr)
        return;
    // The block holds key, type, high, low: the upper bound comes before the lower one.
    const int32_t key = S32(args);
    const float high = F32(args + 8);
    const float low = F32(args + 12);
    if (S32(args + 4) == 0) {
        // The bounds are floats in the block even for an integer variable; 2.9 and 5.9 become 2
        // and 5.
        const int32_t lo = TruncateClamped(low);
        const int32_t hi = TruncateClamped(high);
        // The order is checked after truncation. With low 5 and high 2 the variable becomes 5 and
        // nothing is drawn.
        context->SetInt(key, hi < lo ? lo : AiRandomIntRange(lo, hi));
    } else if (S32(args + 4) == 1) {
        // The float bounds go to the draw as they stand, without the order check of the integer
        // case.
        context->SetFloat(key, AiRandomRange(low, high));
    }
}

// 651: set a variable.
void ActSetVariable(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = Args(action, 12, context);
    if (args == nullptr)
        return;
    // Type 0 reads the value as an integer, type 1 as a float; another type sets nothing.
    if (S32(args + 4) == 0)
        context->SetInt(S32(args), S32(args + 8));
    else if (S32(args + 4) == 1)
        context->SetFloat(S32(args), F32(args + 8));
}

// Adds delta to an existing variable, keeping its type.
void AddToVariable(CAiLogicContext* context, int32_t key, float delta)
{
    const CAiCallFrame::Variable* v = context->FindVariable(key);
    // A missing variable is not created, so a step has no effect until something has set the key.
    if (v == nullptr)
        return;
    // The delta is truncated before it is added: stepping an integer by 0.9 changes nothing, by
    // -1.5 subtracts 1. The sum clamps at the int32_t limits.
    if (v->type == 0)
        context->SetInt(key, ClampWide(int64_t{v->value.i} + TruncateClamped(delta)));
    else if (v->type == 1)
        context->SetFloat(key, v->value.f + delta);
}

// 652, 653: step by one; 654, 655: by an amount.
template <int kSign, bool kAmount>
void ActStepVariable(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    // The stepping forms read just the key, so their block may end after 4 bytes. The amount forms
    // need 12, of which bytes 4 to 7 are not read.
    const uint8_t* args = Args(action, kAmount ? 12 : 4, context);
    if (args == nullptr)
        return;
    const float amount = kAmount ? F32(args + 8) : 1.0f;
    // The sign comes from the command, so 655 with amount 3 adds -3 and with amount -3 adds 3.
    AddToVariable(context, S32(args), kSign * amount);
}

// Serves id 999. It exists so that the lookup can answer a handler for that id, where null would
// mean an unknown command.
void ActNothing(int32_t*, const CAiLogicRecord&, CAiPerception*, CAiLogicContext*) {}

// Looks the character up through the handle at each call. The answer is null when the handle is
// stale, so handlers that use it directly test it first.
CActor* Own(CAiLogicContext* context) { return context != nullptr ? context->GetCharacter() : nullptr; }

// The block of the command's layout (the runner checked it; a direct call
// may not have).
const uint8_t* ActionArgs(const CAiLogicRecord& record)
{
    // The size comes from the id in the record, not from the handler, so one handler can serve
    // several ids. An unknown id or one without arguments asks for size 0, which still needs a
    // reference that resolves inside the program.
    const int32_t layout = AiActionLayout(S32(record.record));
    return AiLogicBlock(record, kArgsField, layout > 0 ? static_cast<uint32_t>(layout) : 0);
}

const uint8_t* ActionArgs(const CAiLogicRecord& record, const CAiLogicContext* context)
{
    // For handlers that read the context's variables without testing the context again.
    return context != nullptr ? ActionArgs(record) : nullptr;
}

// 601: move by direction code.
void ActMoveDirected(int32_t* code, const CAiLogicRecord& action, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ActionArgs(action);
    if (args == nullptr)
        return;
    CActor* own = Own(context);
    // The direction code at +2 becomes 0, 1 or another value, which stands for no direction. The
    // same selection feeds ActRank and ActFixedGroup.
    const int32_t d = ailogic::SelectDirection(S16(args + 2), own);
    // The edge test comes first, so a blocked character gets code 0 even with a valid direction.
    // That 0 replaces a code set before, whereas a missing block leaves the earlier code in place.
    if (ailogic::IsBlockedByScreenEdge(d, own, perception, S16(args + 8)))
        *code = 0;
    else if (d == 0 || d == 1)
        *code = ailogic::MoveKindCode(S16(args + 4), S16(args), own, perception, context, d == 0);
    else
        *code = 0;
}

// 603: an idle group.
void ActIdle(int32_t* code, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext*)
{
    // The code is the group times 16, so a group of 3 gives 48.
    if (const uint8_t* args = ActionArgs(action))
        *code = ailogic::IdleGroup(S16(args)) * 16;
}

// 605: a rank code by direction code; no screen-edge stop.
void ActRank(int32_t* code, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ActionArgs(action);
    if (args == nullptr)
        return;
    CActor* own = Own(context);
    // Direction 0 takes the minus form and 1 the plus form; without a direction the code becomes
    // 0.
    const int32_t d = ailogic::SelectDirection(S16(args + 2), own);
    *code = d == 0 ? ailogic::RankCodeMinus(S16(args), own) : (d == 1 ? ailogic::RankCodePlus(S16(args), own) : 0);
}

// 608 approach, 609 keep away, with the move rules.
template <bool kKeepAway>
void ActMoveToward(int32_t* code, const CAiLogicRecord& action, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ActionArgs(action);
    if (args == nullptr)
        return;
    // The same call as in ActGroupToward, but the fields after the first lie four bytes earlier
    // because the first one is narrow and nothing is skipped. The function passed in builds the
    // code for the side that ApproachCode settles on.
    ailogic::ApproachCode(perception, S16(args + 6), Own(context), context, S16(args + 2), code, S16(args),
                          S16(args + 4), S16(args + 8), ailogic::MoveSideCode, kKeepAway);
}

// 611, 612: group 10 or 11 by direction code; no screen-edge stop.
template <int32_t kGroup>
void ActFixedGroup(int32_t* code, const CAiLogicRecord& action, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ActionArgs(action);
    if (args == nullptr)
        return;
    CActor* own = Own(context);
    const int32_t d = ailogic::SelectDirection(S16(args + 2), own);
    // The mode is the last field of the 6-byte block. Direction 0 then uses the mirrored facing
    // code, 1 the plain one, and anything else writes 0.
    const int32_t mode = S16(args + 4);
    *code = d == 0 ? ailogic::FacingCodeMirrored(kGroup, mode, own, perception)
                   : (d == 1 ? ailogic::FacingCode(kGroup, mode, own, perception) : 0);
}

// 613 with the move group, 614 with a checked group: a turn toward a side.
template <bool kGroup>
void ActTurn(int32_t* code, const CAiLogicRecord& action, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ActionArgs(action);
    if (args == nullptr)
        return;
    CActor* own = Own(context);
    const int32_t mode = S16(args);
    // Modes 2 and 3 name a side outright, mode 4 asks for the side of the target kind at +2. Any
    // other mode gives -1, and the code then stays as it was.
    const int32_t side =
        mode == 2 ? 0 : (mode == 3 ? 1 : (mode == 4 ? ailogic::TargetSide(own, perception, S16(args + 2)) : -1));
    // 614 takes the group number from the block and has it checked; 613 takes a move kind and maps
    // it to a group.
    const int32_t group = kGroup ? AiCheckActionGroup(S16(args + 4)) : ailogic::MoveGroup(S16(args + 4));
    // Side 0 is the minus x side and 1 the plus x side, as in CondFacesTarget, so a turn is needed
    // just when the character faces the other way.
    if (side == 0)
        ailogic::TurnCodeIfFacingPlusX(code, own, group);
    else if (side == 1)
        ailogic::TurnCodeIfFacingMinusX(code, own, group);
}

// 620, 621: a group at a target.
void ActTargetGroup(int32_t* code, const CAiLogicRecord& action, CAiPerception* perception, CAiLogicContext* context)
{
    // Bytes 4 and 5 belong to the 8-byte block but are not read; the kind of group field follows
    // at +6.
    if (const uint8_t* args = ActionArgs(action))
        ailogic::TargetGroupCode(code, Own(context), perception, S32(args), S16(args + 6));
}

// 622: a group by direction code.
void ActDirectedGroup(int32_t* code, const CAiLogicRecord& action, CAiPerception* perception, CAiLogicContext* context)
{
    // The fields read lie at +0, +6, +8 and +12; the 16-bit places at +4 and +10 are skipped. The
    // last one ends at 14, the size in AiActionLayout.
    if (const uint8_t* args = ActionArgs(action))
        ailogic::DirectedGroupCode(S16(args + 6), Own(context), perception, code, S32(args), S16(args + 8),
                                   S16(args + 12));
}

// 623 approach, 624 keep away, with a group.
template <bool kKeepAway>
void ActGroupToward(int32_t* code, const CAiLogicRecord& action, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ActionArgs(action);
    if (args == nullptr)
        return;
    // The 32-bit group is followed by an unread 16-bit place at +4, so the next fields start at
    // +6.
    ailogic::ApproachCode(perception, S16(args + 10), Own(context), context, S16(args + 6), code, S32(args),
                          S16(args + 8), S16(args + 12), ailogic::GroupSideCode, kKeepAway);
}

// The integer variables of keys; false when any is missing or not integer.
template <size_t N>
bool ReadKeys(CAiLogicContext* context, const int32_t (&keys)[N], int32_t (&values)[N])
{
    for (size_t i = 0; i < N; ++i) {
        // Values before the failing key are already overwritten at this point, so callers may use
        // the array only after a true answer.
        if (!context->GetInt(keys[i], &values[i]))
            return false;
    }
    return true;
}

// 630-634: the forms of 620, 622-624 whose arguments are variables.
template <int kKind>
void ActVariableForm(int32_t* code, const CAiLogicRecord& action, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ActionArgs(action, context);
    if (args == nullptr)
        return;
    CActor* own = Own(context);
    // Kinds 0 to 3 are 630/631, 632, 633 and 634. A key that is missing or holds a float leaves
    // the code unchanged.
    if (kKind == 0) {
        // The block holds variable keys where the plain form holds values. The variable at +4 is
        // not passed on, yet it must exist as an integer or the action does nothing; the same goes
        // for the two branches below.
        const int32_t keys[] = {S32(args), S16(args + 4), S16(args + 6)};
        int32_t v[3] = {};
        if (ReadKeys(context, keys, v))
            ailogic::TargetGroupCode(code, own, perception, v[0], v[2]);
    } else if (kKind == 1) {
        const int32_t keys[] = {S32(args), S16(args + 4), S16(args + 6), S16(args + 8)};
        int32_t v[4] = {};
        // The field at +12 is a plain value, not a key, here and in the approach forms.
        if (ReadKeys(context, keys, v))
            ailogic::DirectedGroupCode(v[2], own, perception, code, v[0], v[3], S16(args + 12));
    } else {
        const int32_t keys[] = {S32(args), S16(args + 4), S16(args + 6), S16(args + 8), S16(args + 10)};
        int32_t v[5] = {};
        // Kind 3 is the keep-away form, 634; it shares its keys with the approach form, 633.
        if (ReadKeys(context, keys, v))
            ailogic::ApproachCode(perception, v[4], own, context, v[2], code, v[0], v[3], S16(args + 12),
                                  ailogic::GroupSideCode, kKind == 3);
    }
}

// 656: clears a mark byte; the index's low byte, signed.
void ActClearMark(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ActionArgs(action);
    IAiCharacters* characters = GetAiCharacters();
    CActor* own = Own(context);
    // Little-endian order puts the low byte first, so 256 reads as index 0 and 255 as -1, which
    // the range test refuses. A missing block takes the same way out.
    const int32_t index = args != nullptr ? static_cast<int8_t>(args[0]) : -1;
    if (own != nullptr && characters != nullptr && index >= 0 && index <= 3)
        characters->ClearMarkByte(own, index);
}

// 661: the action mode.
void ActActionMode(int32_t*, const CAiLogicRecord& action, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ActionArgs(action);
    IAiCharacters* characters = GetAiCharacters();
    CActor* own = Own(context);
    if (args != nullptr && own != nullptr && characters != nullptr)
        characters->SetActionMode(own, S32(args));
}

// 795: the brain may separate the agent again.
void ActClearSeparated(int32_t*, const CAiLogicRecord&, CAiPerception*, CAiLogicContext* context)
{
    if (context != nullptr)
        context->SetSeparated(false);
}

// 660, 661: a variable at least / less than a value.
template <bool kLess>
bool CondVariableCompare(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = Args(condition, 8, context);
    if (args == nullptr)
        return false;
    const CAiCallFrame::Variable* v = context->FindVariable(S32(args));
    // A missing variable fails both 660 and 661 before the negate flag applies, so one is not
    // simply the inverse of the other.
    if (v == nullptr)
        return ApplyNegate(false, condition);
    const float value = F32(args + 4);
    bool atLeast = false;
    if (v->type == 0) {
        // An integer variable is compared with the truncated value: 2 counts as at least 2.9,
        // because 2.9 becomes 2.
        atLeast = v->value.i >= TruncateClamped(value);
    } else if (v->type == 1) {
        atLeast = v->value.f >= value;
    } else {
        // An unknown type is false whatever the negate flag says.
        return false;
    }
    // Less is formed as not at least, so a float comparison with a NaN on either side counts as
    // less.
    return ApplyNegate(kLess ? !atLeast : atLeast, condition);
}

// 662: a variable equals a value; a float within less than 1 of it.
bool CondVariableEquals(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = Args(condition, 8, context);
    if (args == nullptr)
        return false;
    const CAiCallFrame::Variable* v = context->FindVariable(S32(args));
    if (v == nullptr)
        return ApplyNegate(false, condition);
    // The value is an integer in the block, unlike the float that CondVariableCompare reads.
    const int32_t value = S32(args + 4);
    if (v->type == 0)
        return ApplyNegate(v->value.i == value, condition);
    if (v->type == 1) {
        // The tolerance is open on both sides: a variable of 4.5 equals both 4 and 5, while 5.0
        // does not equal 4.
        const float difference = v->value.f - static_cast<float>(value);
        return ApplyNegate(std::fabs(difference) < 1.0f, condition);
    }
    return false;
}

// 609: time in state past the seconds.
bool CondTimeInState(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = Args(condition, 4, context);
    if (args == nullptr)
        return false;
    // A strict comparison: at exactly the limit the condition does not hold yet.
    return ApplyNegate(context->GetTimeInState() > F32(args), condition);
}

// 624: time in state past a random limit held for the state.
bool CondTimeInStateRandom(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = Args(condition, 8, context);
    if (args == nullptr)
        return false;
    // The block holds the maximum first and the minimum second. The limit has to stay the same
    // between updates; a fresh draw at each test would let a low one end the state early. The
    // context holds a single value, so a condition with another range can replace it.
    return ApplyNegate(context->GetTimeInState() > context->GetHeldRandom(F32(args + 4), F32(args)), condition);
}

// 673 at least, 674 below, 675 within 1 of a value; a timer index outside
// 0-4 is false.
template <int kKind>
bool CondTimer(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = Args(condition, 8, context);
    if (args == nullptr)
        return false;
    // The value comes first in the block and the timer index second. A bad index answers false
    // without the negate flag.
    const int32_t index = S32(args + 4);
    if (index < 0 || index >= CAiLogicContext::kTimerCount)
        return false;
    const float timer = context->GetTimer(index);
    const float value = F32(args);
    bool result = false;
    // The three kinds partly overlap: with a value of 3, a timer at 3.5 passes both 673 and 675,
    // and one at 2.5 passes both 674 and 675.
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
    const uint8_t* args = Args(condition, 4, context);
    if (args == nullptr)
        return false;
    const int32_t returned = context->GetReturnValue();
    // The mode and the expected value are 16 bits each, so just return values from -32768 to 32767
    // can match. Outside mode 0 an expected -1 asks that no value was left.
    const bool result = S16(args) == 0 ? returned != -1 : returned == S16(args + 2);
    return ApplyNegate(result, condition);
}

// 998: a constant; a true one ignores the negate flag.
bool CondConstant(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext*)
{
    const uint8_t* args = AiLogicBlock(condition, kArgsField, 4);
    if (args == nullptr)
        return false;
    // A zero constant with the negate flag set is true as well, so the condition fails only for
    // zero without the flag.
    return S32(args) != 0 ? true : ApplyNegate(false, condition);
}

const uint8_t* ConditionArgs(const CAiLogicRecord& record)
{
    // Works as ActionArgs does, but with the condition table, since the same id can mean another
    // size there.
    const int32_t layout = AiConditionLayout(S32(record.record));
    return AiLogicBlock(record, kArgsField, layout > 0 ? static_cast<uint32_t>(layout) : 0);
}

const uint8_t* ConditionArgs(const CAiLogicRecord& record, const CAiLogicContext* context)
{
    return context != nullptr ? ConditionArgs(record) : nullptr;
}

// Answers 0 when there is no character or no service, which cannot be told from a real x of 0.
// Callers that measure distances therefore test the character themselves.
float OwnX(const CActor* own)
{
    float p[3] = {0.0f, 0.0f, 0.0f};
    if (IAiCharacters* characters = GetAiCharacters(); own != nullptr && characters != nullptr)
        characters->GetPosition(own, p);
    return p[0];
}

// The target's x minus own x; false without a position or own character.
bool TargetDx(const CAiPerception* perception, const CActor* own, int32_t kind, float* dx)
{
    float p[3] = {0.0f, 0.0f, 0.0f};
    // On false the output stays as the caller set it. A positive result means the target lies at
    // the greater x: target 300 and own 180 give 120.
    if (perception == nullptr || own == nullptr || !perception->GetTargetPosition(kind, p))
        return false;
    *dx = p[0] - OwnX(own);
    return true;
}

// 601: within own reach, in whole units of the distance.
bool InReach(CAiPerception* perception, CAiLogicContext* context, int32_t kind)
{
    CActor* own = Own(context);
    // The fraction of the distance is dropped before the comparison: 99.9 counts as 99 and is
    // inside a reach of 99.5. Being exactly at the reach is outside.
    float dx = 0.0f;
    // A NaN distance is no distance: false, not a truncated 0.
    return TargetDx(perception, own, kind, &dx) && !std::isnan(dx) &&
           static_cast<float>(TruncateClamped(std::fabs(dx))) < ailogic::RankReach(own);
}

// 601/602 and their variable forms 630/631; an opposite inverts the negated
// result.
template <bool kOpposite, bool kVariable>
bool CondReach(const CAiLogicRecord& condition, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    if (args == nullptr)
        return false;
    int32_t kind = S16(args);
    // In the variable form the argument is a key, and GetInt replaces it with the kind. If that
    // fails, the leftover key is not used as a kind, because found stops the test.
    const bool found = !kVariable || context->GetInt(S16(args), &kind);
    const bool result = ApplyNegate(found && InReach(perception, context, kind), condition);
    // Inverting after the negation means that a missing target or variable makes 602 and 631 true.
    // A short block is false for both forms, since it leaves earlier.
    return kOpposite ? !result : result;
}

// 603/604 and 632/633.
template <bool kOpposite, bool kVariable>
bool CondHasTarget(const CAiLogicRecord& condition, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    if (args == nullptr)
        return false;
    int32_t kind = S16(args);
    const bool found = !kVariable || context->GetInt(S16(args), &kind);
    // Without a perception there is no target, so the opposite forms 604 and 633 hold.
    const bool result = ApplyNegate(found && perception != nullptr && perception->HasTarget(kind), condition);
    return kOpposite ? !result : result;
}

// 605/606 by distance code, 607/608 by a float, 634-637 their variable
// forms: |dx| below (or above) the distance.
template <bool kAbove, int kForm>
bool CondDistance(const CAiLogicRecord& condition, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    if (args == nullptr)
        return false;
    float distance = 0.0f;
    int32_t kind = 0;
    bool found = true;
    // The four forms differ in where distance and kind come from: a code and a kind, a float and a
    // kind, two keys of integers, or a key of a float and a key of an integer.
    if (kForm == 0) {
        distance = ailogic::DistanceOfCode(S16(args));
        kind = S16(args + 2);
    } else if (kForm == 1) {
        distance = F32(args);
        kind = S16(args + 4);
    } else if (kForm == 2) {
        int32_t code = 0;
        // If the code's variable is missing, the code stays 0 and a distance is still formed, but
        // found keeps it from counting.
        found = context->GetInt(S16(args), &code) && context->GetInt(S16(args + 2), &kind);
        distance = ailogic::DistanceOfCode(code);
    } else {
        found = context->GetFloat(S16(args), &distance) && context->GetInt(S16(args + 2), &kind);
    }
    float dx = 0.0f;
    bool result = found && TargetDx(perception, Own(context), kind, &dx);
    // Without a target both below and above are false, and a distance exactly equal satisfies
    // neither, so 606 is not the inverse of 605. A dx of -120 against 100 passes the above form,
    // as the side does not matter.
    result = result && (kAbove ? std::fabs(dx) > distance : std::fabs(dx) < distance);
    return ApplyNegate(result, condition);
}

// 616: dx beyond the distance on a side.
bool CondSideDistance(const CAiLogicRecord& condition, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    if (args == nullptr)
        return false;
    float dx = 0.0f;
    const float distance = F32(args);
    const int32_t mode = S16(args + 4);
    bool result = TargetDx(perception, Own(context), S16(args + 6), &dx);
    // Here dx keeps its sign, unlike in CondDistance, and the distance is not mirrored for mode 1.
    // To ask for a target more than 50 away toward minus x, mode 1 needs a distance of -50. Other
    // modes are false.
    result = result && ((mode == 0 && dx > distance) || (mode == 1 && dx < distance));
    return ApplyNegate(result, condition);
}

// 656: own faces the target.
bool CondFacesTarget(const CAiLogicRecord& condition, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    if (args == nullptr)
        return false;
    CActor* own = Own(context);
    const int32_t side = ailogic::TargetSide(own, perception, S16(args));
    // Side 1 is the plus x side. When no side is known, -1, the character counts as not facing the
    // target, and the negate flag can turn that into true.
    return ApplyNegate(side != -1 && side == (ailogic::FacesPlusX(own) ? 1 : 0), condition);
}

// 638: time in state past a float variable.
bool CondTimeInStateVariable(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    if (args == nullptr)
        return false;
    float seconds = 0.0f;
    // GetFloat fails for an integer variable, so a limit stored as an integer counts as not
    // reached.
    return ApplyNegate(context->GetFloat(S16(args), &seconds) && context->GetTimeInState() > seconds, condition);
}

// 610, 611, 620, 639: always false, no negate.
bool CondFalse(const CAiLogicRecord&, CAiPerception*, CAiLogicContext*) { return false; }

// Own place by id: 614/615 from the start x, 651/652 height, 654/655
// heading side.
template <int kId>
bool CondOwnPlace(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition);
    CActor* own = Own(context);
    IAiCharacters* characters = GetAiCharacters();
    // 654 and 655 have no arguments, so a null block is acceptable for them; the other ids read
    // the block below and must have one.
    if (context == nullptr || (AiConditionLayout(kId) > 0 && args == nullptr))
        return false;
    float p[3] = {0.0f, 0.0f, 0.0f};
    const bool known = own != nullptr && characters != nullptr && characters->GetPosition(own, p);
    const float h = known ? ailogic::WrapHeading(characters->GetHeading(own)) : 0.0f;
    bool result = false;
    // With an unknown position each of these ids is false before negation, so 651 and 652 can both
    // fail.
    if (known) {
        switch (kId) {
        case 614:
            // Holds after moving toward minus x: start 500 and own x 380 give 120, which passes a
            // value of 100. 615 is the mirror image toward plus x.
            result = context->GetStartX() - p[0] > F32(args);
            break;
        case 615:
            result = p[0] - context->GetStartX() > F32(args);
            break;
        case 651:
            result = p[1] >= F32(args);
            break;
        case 652:
            result = p[1] < F32(args);
            break;
        case 654:
            result = h > 0.0f;
            break;
        default:
            // Serves 655. A heading of exactly 0 falls on this side, so with a known position one
            // of 654 and 655 holds.
            result = h <= 0.0f;
            break;
        }
    }
    return ApplyNegate(result, condition);
}

// 676-678: the height of target kind 0.
template <int kKind>
bool CondTargetHeight(const CAiLogicRecord& condition, CAiPerception* perception, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    if (args == nullptr)
        return false;
    float p[3] = {0.0f, 0.0f, 0.0f};
    // Target kind 0 is fixed here; without it all three ids are false before negation.
    bool result = perception != nullptr && perception->GetTargetPosition(0, p);
    if (result) {
        // The third kind accepts a height strictly within 1 of the value: 10 takes what lies above
        // 9 and below 11.
        const float height = F32(args);
        if (kKind == 0)
            result = p[1] >= height;
        else if (kKind == 1)
            result = p[1] < height;
        else
            result = std::fabs(p[1] - height) < 1.0f;  // truncates to 0; NaN is false
    }
    return ApplyNegate(result, condition);
}

// 682-684 against the camera focus, 687-689 its anchor: a float variable
// against camera x - own x. A missing variable is false, not negated.
template <bool kAnchor, int kKind>
bool CondCameraOffset(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    IAiQuestField* field = GetAiQuestField();
    if (args == nullptr)
        return false;
    float v = 0.0f;
    if (!context->GetFloat(S16(args), &v))
        return false;
    CActor* own = Own(context);
    bool result = false;
    if (field != nullptr && own != nullptr) {
        // Positive when the camera point lies at the greater x. With the camera at 300 and own x
        // 200 the offset is 100, so a variable of 80 passes 682 and fails 683.
        const float offset = (kAnchor ? field->GetAnchorX() : field->GetFocusX()) - OwnX(own);
        // Just the third kind reads the tolerance at +2, which is why 684 and 689 need 4 bytes and
        // the other ids 2. Its bound is inclusive.
        if (kKind == 0)
            result = v <= offset;
        else if (kKind == 1)
            result = v > offset;
        else
            result = std::fabs(offset - v) <= static_cast<float>(S16(args + 2));
    }
    return ApplyNegate(result, condition);
}

// 612: on screen for the AI; 613 its opposite.
template <bool kOpposite>
bool CondOnScreen(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    if (context == nullptr)
        return false;
    CActor* own = Own(context);
    IAiCharacters* characters = GetAiCharacters();
    IAiQuestField* field = GetAiQuestField();
    bool result = false;
    if (own != nullptr && characters != nullptr) {
        const uint32_t view = static_cast<uint32_t>(characters->GetViewFlags(own));
        // A companion needs its view flag and a hit circle that reaches into the view; other
        // characters go by their view flags alone.
        if (ailogic::IsCompanion(own)) {
            float centre[3] = {0.0f, 0.0f, 0.0f};
            const float r = characters->GetHitRadius(own);
            // One edge of the circle in view is enough: a centre at 100 with radius 20 tests x 80
            // and x 120.
            result = (view & 0x20000u) != 0 && field != nullptr && characters->GetSensorCentre(own, centre) &&
                     (field->IsInView(2, centre[0] - r) || field->IsInView(2, centre[0] + r));
        } else {
            // The mask holds two bits, and either one is enough.
            result = (view & 0x21000000u) != 0;
        }
    }
    result = ApplyNegate(result, condition);
    return kOpposite ? !result : result;
}

// Own state by id; see the lookup.
template <int kId>
bool CondOwnState(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition);
    // Ids with layout 0 may come without a block; their cases below must not read args.
    if (context == nullptr || (AiConditionLayout(kId) > 0 && args == nullptr))
        return false;
    CActor* own = Own(context);
    IAiCharacters* characters = GetAiCharacters();
    bool result = false;
    // Answered from the context alone, so 621 works without a character. The other ids stay false
    // before negation when there is none.
    if (kId == 621) {
        result = context->IsOrderAccepted();
    } else if (own != nullptr && characters != nullptr) {
        const uint16_t flags = characters->GetStatusFlags(own);
        const int32_t view = characters->GetViewFlags(own);
        switch (kId) {
        case 622:
            // Compares with the hit points noted in the context, so it holds when fewer are left
            // than at the snapshot.
            result = characters->GetHitPoints(own) < context->GetStatusSnapshot();
            break;
        case 623: {
            int32_t field = 0;
            // False for companions, and false when the row field cannot be read, so the unset
            // field is not compared.
            result = !ailogic::IsCompanion(own) && characters->GetRowField(own, 8, &field) &&
                     characters->GetHitPoints(own) < field;
            break;
        }
        case 625:
        case 640: {
            // 625 compares with this value directly; for 640 it is a variable key that GetInt
            // replaces.
            int32_t value = S32(args);
            const bool found = kId == 625 || context->GetInt(S32(args), &value);
            // A character without the local player flag has key -1 here, so a value of -1 matches
            // such characters.
            const int32_t key = (flags & kAiStatusLocalPlayer) != 0 ? characters->GetRosterKey(own) : -1;
            result = found && value == key;
            break;
        }
        case 626:
            result = characters->GetGaugeValue(own, 3) > context->GetGaugeValue();
            break;
        case 627:
            // The ratio is scaled to a percentage: 0.5 passes a value of 50.
            result = characters->GetGaugeRatio(own, 3) * 100.0f >= F32(args);
            break;
        case 628: {
            float percent = 0.0f;
            // The same test as 627, with the percentage taken from a float variable; a missing or
            // integer variable is false.
            result = context->GetFloat(S16(args), &percent) && characters->GetGaugeRatio(own, 3) * 100.0f >= percent;
            break;
        }
        case 629:
            result = (flags & kAiStatusLocalPlayer) != 0 && characters->GetRosterByteB(own) != 0;
            break;
        case 649:
            result = ailogic::TestStatusCode(own, S32(args));
            break;
        case 663:
            // 663 to 665 test the counter as at least, below and equal; 670 to 672 do the same
            // with the action mode.
            result = characters->GetAiCounter(own) >= S32(args);
            break;
        case 664:
            result = characters->GetAiCounter(own) < S32(args);
            break;
        case 665:
            result = characters->GetAiCounter(own) == S32(args);
            break;
        case 670:
            result = characters->GetActionMode(own) >= S32(args);
            break;
        case 671:
            result = characters->GetActionMode(own) < S32(args);
            break;
        case 672:
            result = characters->GetActionMode(own) == S32(args);
            break;
        case 680:
            result = ailogic::ActionStateInClass(S32(args), characters->GetActionState(own));
            break;
        case 681:
            result = (view & 8) != 0;
            break;
        case 686:
            result = (view & 2) != 0;
            break;
        case 999:
            result = characters->GetCharacterId(own) == S32(args);
            break;
        default:
            break;
        }
    }
    // The negate flag applies also to the false of a missing character, so a negated condition
    // holds without one.
    return ApplyNegate(result, condition);
}

// 667-669: a mark byte against a value; the index's low byte, signed, and
// outside 0-3 the byte reads 0.
template <int kKind>
bool CondMark(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    if (args == nullptr)
        return false;
    CActor* own = Own(context);
    IAiCharacters* characters = GetAiCharacters();
    // The value comes first and the index at +4, of which just the low byte counts.
    const int32_t index = static_cast<int8_t>(args[4]);
    // A missing character or service reads as 0 too, so 668 with a value of 1 holds without one.
    const int32_t mark =
        own != nullptr && characters != nullptr && index >= 0 && index <= 3 ? characters->GetMarkByte(own, index) : 0;
    const int32_t value = S32(args);
    const bool result = kKind == 0 ? mark >= value : (kKind == 1 ? mark < value : mark == value);
    return ApplyNegate(result, condition);
}

// 650: a message of the mailbox matches.
bool CondMessage(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    if (args == nullptr)
        return false;
    bool result = false;
    // No mailbox means no match. The walk just reads, so a matched message stays for later
    // conditions.
    if (const CAiMailbox* mailbox = context->GetMailbox()) {
        const CAiMailbox::List& messages = mailbox->GetMessages();
        for (auto* node = messages.First(); node != messages.End(); node = node->next) {
            // One match settles the result, so the rest of the list is not visited.
            if (ailogic::MessageMatches(node->value, S32(args), S32(args + 4))) {
                result = true;
                break;
            }
        }
    }
    return ApplyNegate(result, condition);
}

// The scans' side, visibility and life tests of a candidate.
bool ScanCandidate(const CActor* own, const CActor* candidate, int32_t characterClass)
{
    // Used without a null test: the caller must have checked the service and both characters, as
    // CondScan does.
    IAiCharacters* characters = GetAiCharacters();
    // Class 2 skips the side test. For other classes the candidate must be a companion exactly
    // when the own character passes the class test.
    if (characterClass != 2 && ailogic::IsCharacterClass(own, characterClass) != ailogic::IsCompanion(candidate))
        return false;
    // A character with the local player flag judges candidates by the view test, others by the
    // candidate's listed flag.
    if ((characters->GetStatusFlags(own) & kAiStatusLocalPlayer) != 0) {
        if (!IsTargetInView1(characters->GetHandle(candidate)))
            return false;
    } else if ((characters->GetViewFlags(candidate) & kAiViewListed) == 0) {
        return false;
    }
    return characters->GetHitPoints(candidate) > 0 && (characters->GetStatusFlags(candidate) & kAiStatusDisabled) == 0;
}

// 618/619 property, 666 hold state, 653 in front: true at the first
// character of the table that passes.
template <int kId>
bool CondScan(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    CActor* own = Own(context);
    IAiCharacters* characters = GetAiCharacters();
    if (args == nullptr)
        return false;
    bool result = false;
    if (own != nullptr && characters != nullptr) {
        const float ownX = OwnX(own);
        // A heading above 0 faces plus x, and 0 itself counts as minus x, as in CondOwnPlace.
        const bool plusX = ailogic::WrapHeading(characters->GetHeading(own)) > 0.0f;
        // The loop condition checks the result, so a continue after a hit also ends the scan.
        for (uint32_t i = 0; i < characters->GetSlotCount() && !result; ++i) {
            const CActor* c = characters->GetSlot(i);
            if (c == nullptr)
                continue;
            if (kId == 653) {
                // The other side only.
                if (ailogic::IsCompanion(own) == ailogic::IsCompanion(c) || !ScanCandidate(own, c, 2))
                    continue;
                // The block holds the far bound first and the near bound second.
                const float d = OwnX(c) - ownX;
                const float far = F32(args);
                const float near = F32(args + 4);
                // The window is mirrored with the facing, and its ends count. With near 10 and far
                // 50, facing plus x accepts dx from 10 to 50 and facing minus x from -50 to -10.
                result = plusX ? (near <= d && d <= far) : (-far <= d && d <= -near);
                continue;
            }
            if (!ScanCandidate(own, c, S32(args)))
                continue;
            // NaN ranges compare false: nobody is in range.
            const float range = F32(args + 4);
            const float d = std::fabs(ownX - OwnX(c));
            // The distance is truncated before the comparison, so 100.9 still lies within a range
            // of 100.
            if (std::isnan(d) || !(static_cast<float>(TruncateClamped(d)) <= range))
                continue;
            // 666 reads one argument after the range, 618 and 619 two, hence blocks of 12 and 16
            // bytes. 619 holds at the first character in range without the property; it does not
            // ask that nobody has it.
            if (kId == 666)
                result = ailogic::IsHoldState(c, S32(args + 8));
            else
                result = ailogic::TestCharacterProperty(c, S32(args + 8), S32(args + 12)) == (kId == 618);
        }
    }
    return ApplyNegate(result, condition);
}

// 679: every companion of the table is in the class; true with none.
bool CondCompanionsInClass(const CAiLogicRecord& condition, CAiPerception*, CAiLogicContext* context)
{
    const uint8_t* args = ConditionArgs(condition, context);
    IAiCharacters* characters = GetAiCharacters();
    if (args == nullptr)
        return false;
    // Starts true and is cleared by the first companion outside the class, so an empty table or a
    // missing service also gives true.
    bool result = true;
    for (uint32_t i = 0; characters != nullptr && i < characters->GetSlotCount() && result; ++i) {
        const CActor* c = characters->GetSlot(i);
        if (c != nullptr && ailogic::IsCompanion(c))
            result = ailogic::ActionStateInClass(S32(args), characters->GetActionState(c));
    }
    return ApplyNegate(result, condition);
}

}  // namespace

// The one gate to argument and option blocks: follows the reference at the field and answers null
// unless all size bytes lie in the program. Callers must not read beyond the size they asked for.
const uint8_t* AiLogicBlock(const CAiLogicRecord& record, uint32_t field, uint32_t size)
{
    if (record.program == nullptr)
        return nullptr;
    const uint8_t* block = record.program->Resolve(record.record, field);
    if (block == nullptr)
        return nullptr;
    // Offset and size are added in 64 bits, so the sum cannot wrap. In a program of 200 bytes a
    // block at 190 passes with size 8, ending at 198, and fails with size 16.
    const uint64_t offset = static_cast<uint64_t>(block - record.program->GetData());
    return offset + size <= record.program->GetSize() ? block : nullptr;
}

bool ApplyNegate(bool result, const CAiLogicRecord& condition)
{
    // The flag is the last of four 32-bit words. A missing or short option block counts as not
    // negated, so the plain result stands.
    const uint8_t* option = AiLogicBlock(condition, kOptionField, 16);
    const bool negate = option != nullptr && LoadLe32(option + 12) != 0;
    return negate ? !result : result;
}

// Bytes of the argument block per action id: 0 for none, -1 for an unknown id. A size is the end
// of the last field, so 601 with a 16-bit field at +8 needs 10. Change it together with the
// handler's offsets: too small a size would let reads pass the checked range, too large a one
// would refuse good blocks.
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
    // Two words and eight variable entries, 104 bytes, as ActCall reads them.
    case 798:
        return 8 + 8 * 12;
    default:
        return -1;
    }
}

// Condition ids are numbered apart from action ids, so the tables must not be mixed: 601 needs 10
// bytes as an action and 2 as a condition. The meaning of 0 and -1 is the same.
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
    // These read a single 32-bit argument or up to two 16-bit ones.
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
    // A float distance followed by a 16-bit target kind.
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

// True also for ids without arguments and for unknown ones, as layout 0 and -1 ask for nothing.
bool AiHasArguments(const CAiLogicRecord& record, int32_t layout)
{
    return layout <= 0 || AiLogicBlock(record, kArgsField, static_cast<uint32_t>(layout)) != nullptr;
}

// Counts commands whose block is shorter than their layout, over the actions of each state, the
// conditions of those actions and the conditions of the B records. It expects a program whose Load
// succeeded, since it walks the record tables without bounding them itself.
int32_t AiCountShortBlocks(const CStmDataResource& program)
{
    int32_t shortBlocks = 0;
    auto conditions = [&](const uint8_t* record, uint32_t countAt, uint32_t tableAt) {
        // The reference may resolve to null, and then there are no conditions to count. The number
        // of conditions is one byte of the record, so at most 255.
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
            // The condition count lies at byte 6 of an action record and its table reference at
            // 16; in a B record they lie at 2 and 8. Swapped offsets would read unrelated bytes as
            // a count.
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
    case 601:
        return ActMoveDirected;
    // Both ids write code 0, which replaces what an earlier action chose.
    case 602:
    case 604:
        return ActCode<0>;
    case 603:
        return ActIdle;
    case 605:
        return ActRank;
    case 608:
        return ActMoveToward<false>;
    case 609:
        return ActMoveToward<true>;
    case 611:
        return ActFixedGroup<10>;
    case 612:
        return ActFixedGroup<11>;
    case 613:
        return ActTurn<false>;
    case 614:
        return ActTurn<true>;
    case 620:
    case 621:
        return ActTargetGroup;
    case 622:
        return ActDirectedGroup;
    case 623:
        return ActGroupToward<false>;
    case 624:
        return ActGroupToward<true>;
    // The template number picks the argument form in ActVariableForm, and 3 alone turns on keep
    // away.
    case 630:
    case 631:
        return ActVariableForm<0>;
    case 632:
        return ActVariableForm<1>;
    case 633:
        return ActVariableForm<2>;
    case 634:
        return ActVariableForm<3>;
    case 656:
        return ActClearMark;
    case 661:
        return ActActionMode;
    case 795:
        return ActClearSeparated;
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
        // The first argument is the sign, the second tells whether an amount is read from the
        // block.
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
    // Null tells the caller that the id has no handler, unlike 999, which has one without effect.
    default:
        return nullptr;
    }
}

// Finds a condition's handler, or null for an id without one. Ids that differ in a comparison or
// in the source of an argument share one template, whose arguments must fit the size that
// AiConditionLayout gives for the id.
AiConditionHandler AiCommandHandlerB(int32_t id)
{
    switch (id) {
    case 601:
        // The first flag marks the opposite, the second the form that reads its target kind from a
        // variable.
        return CondReach<false, false>;
    case 602:
        return CondReach<true, false>;
    case 603:
        return CondHasTarget<false, false>;
    case 604:
        return CondHasTarget<true, false>;
    // The flag selects above instead of below, the number one of the four argument forms.
    case 605:
        return CondDistance<false, 0>;
    case 606:
        return CondDistance<true, 0>;
    case 607:
        return CondDistance<false, 1>;
    case 608:
        return CondDistance<true, 1>;
    case 610:
    case 611:
    case 620:
    case 639:
        return CondFalse;
    case 612:
        return CondOnScreen<false>;
    case 613:
        return CondOnScreen<true>;
    case 614:
        return CondOwnPlace<614>;
    case 615:
        return CondOwnPlace<615>;
    case 616:
        return CondSideDistance;
    case 618:
        return CondScan<618>;
    case 619:
        return CondScan<619>;
    case 621:
        // The template id must equal the case label: CondOwnState uses it both for the layout
        // check and to pick the test.
        return CondOwnState<621>;
    case 622:
        return CondOwnState<622>;
    case 623:
        return CondOwnState<623>;
    case 625:
        return CondOwnState<625>;
    case 626:
        return CondOwnState<626>;
    case 627:
        return CondOwnState<627>;
    case 628:
        return CondOwnState<628>;
    case 629:
        return CondOwnState<629>;
    case 630:
        return CondReach<false, true>;
    case 631:
        return CondReach<true, true>;
    case 632:
        return CondHasTarget<false, true>;
    case 633:
        return CondHasTarget<true, true>;
    case 634:
        return CondDistance<false, 2>;
    case 635:
        return CondDistance<true, 2>;
    case 636:
        return CondDistance<false, 3>;
    case 637:
        return CondDistance<true, 3>;
    case 638:
        return CondTimeInStateVariable;
    case 640:
        return CondOwnState<640>;
    case 649:
        return CondOwnState<649>;
    case 650:
        return CondMessage;
    case 651:
        return CondOwnPlace<651>;
    case 652:
        return CondOwnPlace<652>;
    case 653:
        return CondScan<653>;
    case 654:
        return CondOwnPlace<654>;
    case 655:
        return CondOwnPlace<655>;
    case 656:
        return CondFacesTarget;
    case 663:
        return CondOwnState<663>;
    case 664:
        return CondOwnState<664>;
    case 665:
        return CondOwnState<665>;
    case 666:
        return CondScan<666>;
    case 667:
        return CondMark<0>;
    case 668:
        return CondMark<1>;
    case 669:
        return CondMark<2>;
    case 670:
        return CondOwnState<670>;
    case 671:
        return CondOwnState<671>;
    case 672:
        return CondOwnState<672>;
    case 676:
        return CondTargetHeight<0>;
    case 677:
        return CondTargetHeight<1>;
    case 678:
        return CondTargetHeight<2>;
    case 679:
        return CondCompanionsInClass;
    case 680:
        return CondOwnState<680>;
    case 681:
        return CondOwnState<681>;
    case 682:
        // The flag selects the anchor instead of the focus, the number the comparison.
        return CondCameraOffset<false, 0>;
    case 683:
        return CondCameraOffset<false, 1>;
    case 684:
        return CondCameraOffset<false, 2>;
    case 686:
        return CondOwnState<686>;
    case 687:
        return CondCameraOffset<true, 0>;
    case 688:
        return CondCameraOffset<true, 1>;
    case 689:
        return CondCameraOffset<true, 2>;
    case 999:
        return CondOwnState<999>;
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
