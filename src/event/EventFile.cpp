/*
 * Checks an event file image and hands out views of its records without copying them. A caller
 * goes from event to step to condition, and from a step or condition to its argument block; a
 * look-up returns null, or an empty block, when the target does not fit in the image.
 * CheckEventFile looks only at the header and the event table, so steps, conditions and arguments
 * rely on the checks made at access.
 */
#include "event/EventFile.h"

#include "foundation/util/LittleEndian.h"

uint32_t EvdWord(const uint8_t* p) { return LoadLe32(p); }

const char* EvdCheckText(EvdCheck check)
{
    switch (check) {
    case EvdCheck::kOk:
        return "ok";
    case EvdCheck::kTooShort:
        return "shorter than its header";
    case EvdCheck::kOtherKind:
        return "kind of another player";
    case EvdCheck::kEventTablePastEnd:
        return "event table past the end";
    }
    return "?";
}

uint32_t LeadingDigit(uint32_t value)
{
    // 4207 becomes 420, then 42, then 4.
    while (value >= 10)
        value /= 10;
    return value;
}

EvdCheck CheckEventFile(const uint8_t* image, uint32_t size, uint32_t playerKind)
{
    if (image == nullptr || size < kEvdHeaderSize)
        return EvdCheck::kTooShort;
    if (LeadingDigit(LoadLe32(image + kEvdKindOffset)) != LeadingDigit(playerKind))
        return EvdCheck::kOtherKind;
    const uint32_t count = LoadLe32(image + kEvdEventCountOffset);
    const uint32_t table = LoadLe32(image + kEvdEventTableOffset);
    // The sum is done in 64 bits: a count of 0x10000000 times 16 would wrap to 0 in 32 bits and
    // pass. A file with no events or no table is accepted.
    if (count != 0 && table != kEvdNone && uint64_t(table) + uint64_t(count) * kEvdEventSize > size)
        return EvdCheck::kEventTablePastEnd;
    return EvdCheck::kOk;
}

const uint8_t* CEventFileView::Resolve(uint32_t baseWordOffset, uint32_t offset, uint64_t count) const
{
    if (m_image == nullptr || m_size < kEvdHeaderSize || offset == kEvdNone)
        return nullptr;
    const uint32_t base = LoadLe32(m_image + baseWordOffset);
    if (base == kEvdNone)
        return nullptr;
    const uint64_t at = uint64_t(base) + offset;
    // Testing at first keeps m_size - at from wrapping. With a count of 0, a start exactly at the
    // end of the image still resolves.
    if (at > m_size || m_size - at < count)
        return nullptr;
    return m_image + at;
}

uint32_t CEventFileView::GetEventCount() const
{
    return m_image != nullptr && m_size >= kEvdHeaderSize ? LoadLe32(m_image + kEvdEventCountOffset) : 0;
}

const EvdEventRecord* CEventFileView::GetEvent(uint32_t index) const
{
    if (index >= GetEventCount())
        return nullptr;
    const uint32_t table = LoadLe32(m_image + kEvdEventTableOffset);
    if (table == kEvdNone)
        return nullptr;
    const uint64_t at = uint64_t(table) + uint64_t(index) * kEvdEventSize;
    if (at > m_size || m_size - at < kEvdEventSize)
        return nullptr;
    return reinterpret_cast<const EvdEventRecord*>(m_image + at);
}

const EvdStepRecord* CEventFileView::GetStep(const EvdEventRecord* event, uint32_t index) const
{
    if (event == nullptr || index >= event->StepCount() || event->StepOffset() == kEvdNone)
        return nullptr;
    // Asks for the whole run from the first record through this one: index 2 needs 96 bytes and
    // returns first + 64. The index is below a 32-bit count, so index + 1 cannot wrap.
    const uint8_t* first = Resolve(kEvdStepBaseOffset, event->StepOffset(), uint64_t(index + 1) * kEvdStepSize);
    return first != nullptr ? reinterpret_cast<const EvdStepRecord*>(first + uint64_t(index) * kEvdStepSize) : nullptr;
}

const EvdConditionRecord* CEventFileView::GetCondition(const EvdStepRecord* step, uint32_t index) const
{
    if (step == nullptr || index >= step->ConditionCount() || step->ConditionOffset() == kEvdNone)
        return nullptr;
    const uint8_t* first =
        Resolve(kEvdConditionBaseOffset, step->ConditionOffset(), uint64_t(index + 1) * kEvdConditionSize);
    return first != nullptr ? reinterpret_cast<const EvdConditionRecord*>(first + uint64_t(index) * kEvdConditionSize)
                            : nullptr;
}

EvdArgs CEventFileView::Arguments(uint32_t offset) const
{
    EvdArgs args;
    // Records give an offset but no length, so only the start is checked and the size is what
    // remains: a block at 900 in a 1000-byte image gets 100.
    if (const uint8_t* block = Resolve(kEvdArgumentBaseOffset, offset, 0)) {
        args.data = block;
        args.size = static_cast<uint32_t>(m_image + m_size - block);
    }
    return args;
}

EvdArgs CEventFileView::GetArguments(const EvdStepRecord* step) const
{
    return step != nullptr ? Arguments(step->ArgumentOffset()) : EvdArgs{};
}

EvdArgs CEventFileView::GetArguments(const EvdConditionRecord* condition) const
{
    return condition != nullptr ? Arguments(condition->ArgumentOffset()) : EvdArgs{};
}
