/*
 * Turns raw fields of parameter rows into game values: random picks, bit tests and scaled factors.
 * The functions keep no state of their own; draws come from the source the caller passes in, and a
 * missing row mostly needs no special path because the view's reads then give their fallback.
 */
#include "resource/ParamRowHelpers.h"

#include "foundation/util/RandomGenerator.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowServices.h"

namespace {

// Talk ids in bit order of a TalkCondition row; -1 when the id has no bit.
int32_t TalkConditionBit(int32_t talkId)
{
    if (talkId >= 702 && talkId <= 777)
        return talkId - 702;
    switch (talkId) {
    case 800:
        return 76;
    case 810:
        return 77;
    case 820:
        return 78;
    case 825:
        return 79;
    case 826:
        // 826 comes after the 830..880 run, whose last id 880 has bit 130.
        return 131;
    default:
        break;
    }
    if (talkId >= 830 && talkId <= 880)
        return 80 + (talkId - 830);
    return -1;
}

}  // namespace

CParamRowView LookUpParamRow(int32_t key, uint32_t id)
{
    CParamManager* params = GetParamManager();
    return params == nullptr ? CParamRowView{} : params->GetRowView(key, id);
}

int32_t RandomSourceRange(CRandomGenerator& source, int32_t lo, int32_t hi)
{
    // Unsigned arithmetic lets the span wrap instead of overflowing: -3..3 gives 7, and a draw of
    // 9 then yields -3 + 2 = -1.
    const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
    const uint32_t draw = source.Next();
    if (span == 0)
        return static_cast<int32_t>(draw);
    return static_cast<int32_t>(static_cast<uint32_t>(lo) + draw % span);
}

int32_t GameRuleByte32(const CParamRowView& row, int32_t i) { return row.U8(static_cast<uint32_t>(32 + i)); }

int32_t GameRuleByte42(const CParamRowView& row, int32_t i) { return row.U8(static_cast<uint32_t>(42 + i)); }

int32_t GameRuleValue52(const CParamRowView& row, int32_t i) { return row.U16(static_cast<uint32_t>(52 + 2 * i)); }

int32_t FarmEstablishmentValue78(const CParamRowView& row, int32_t i)
{
    return row.U16(static_cast<uint32_t>(78 + 2 * i));
}

int32_t SeRowPickVariant(const CParamRowView& row, CRandomGenerator& source)
{
    int32_t count = 0;
    // The first id of 0 or below ends the list, so 5, 9, 0, 12 counts 2 and 12 is not drawn. A
    // missing row reads 0 and counts none.
    while (count < 8 && row.S16(static_cast<uint32_t>(2 * count)) > 0)
        ++count;
    if (count == 0)
        return -1;
    const uint32_t index = source.Next() % static_cast<uint32_t>(count);
    return row.S16(2 * index);
}

int32_t SeRowPickPitchOffset(const CParamRowView& row, CRandomGenerator& source)
{
    if (!row.IsValid())
        return 0;
    const int32_t lo = row.S8(18);
    const int32_t hi = row.S8(19);
    if (hi == 0 && lo >= 0)
        return row.S8(17);
    // Both ends are included: -5..5 spans 11, and a draw of 24 gives -5 + 2 = -3.
    const int32_t span = hi - lo + 1;
    int32_t offset = lo;
    // A top below the bottom would take a modulo of 0 or of a wrapped span.
    if (span > 0)
        offset = lo + static_cast<int32_t>(source.Next() % static_cast<uint32_t>(span));
    if (offset < -127)
        return -127;
    if (offset > 127)
        return 127;
    return offset;
}

bool TalkConditionAppliesTo(const CParamRowView& row, int32_t talkId)
{
    const int32_t bit = TalkConditionBit(talkId);
    if (bit < 0)
        return false;
    // Talk id 830 is bit 80, the lowest bit of byte 10. A byte outside the row reads 0, so the
    // condition does not apply.
    return ((row.U8(static_cast<uint32_t>(bit / 8)) >> (bit % 8)) & 1) != 0;
}

int32_t ResolveCollectPointEmotion(const CParamRowView& row)
{
    // A row too short for the field passes -1 on, not 0.
    return GetParamRowServices().PickEmotionVariant(row.Read<int32_t>(0, -1));
}

float PigRaceAiFactor(const CParamRowView& row, uint32_t offset)
{
    if (!row.IsValid())
        return 1.0f;
    // A byte of 50 gives 1.0, 0 gives 2.0 and 100 gives 0.0.
    return static_cast<float>(100 - row.U8(offset)) / 50.0f;
}
