/*
 * Reads a little-endian action image in place and hands out small views of its records. Check
 * walks header, state records, transitions and conditions and names the first problem it meets;
 * afterwards a caller goes by index from the table to a state, its transitions and their
 * conditions. The views hold plain pointers into the image, so it must outlive them. A negative
 * stored offset means an absent block.
 */
#include "chr/action/StateTableView.h"

#include "foundation/util/LittleEndian.h"

#include <cstring>

namespace {

constexpr uint32_t kVersionOffset = 4;
constexpr uint32_t kTableBCountOffset = 24;
constexpr uint32_t kStateCountOffset = 26;
constexpr uint32_t kNamedStatesOffset = 28;
constexpr uint32_t kStatesOffset = 36;

// Offsets are read as signed, so stored bytes of FFFFFFFF become -1 and count as absent.
int32_t LoadOffset(const uint8_t* p) { return int32_t(LoadLe32(p)); }
int16_t LoadS16(const uint8_t* p) { return int16_t(LoadLe16(p)); }

// Whether bytes [offset, offset + bytes) lie in the image; an absent
// (negative) offset always fits.
bool Fits(int32_t offset, uint64_t bytes, uint32_t size) { return offset < 0 || uint64_t(offset) + bytes <= size; }

// A block of its reader's own layout must at least start inside the image.
bool Starts(int32_t offset, uint32_t size) { return offset < 0 || uint32_t(offset) < size; }

// The block's own length is not known here, so its size runs to the image's end: offset 100 in a
// 260-byte image gives 160 bytes.
CActionBlock BlockAt(const uint8_t* image, uint32_t size, int32_t offset)
{
    if (image == nullptr || offset < 0 || uint32_t(offset) >= size)
        return {};
    return {image + offset, size - uint32_t(offset)};
}

// Answers null when nothing is wrong, else the reason. The count is tested before the offset, so a
// transition with no conditions may carry an offset that is not looked at. Three conditions at
// offset 100 take 48 bytes, so the image must hold at least 148.
const char* CheckConditions(const uint8_t* image, uint32_t size, int32_t offset, int16_t count)
{
    if (count < 0)
        return "negative condition count";
    if (count == 0)
        return nullptr;
    if (offset < 0)
        return "conditions without their block";
    if (!Fits(offset, uint64_t(count) * CStateConditionRef::kSize, size))
        return "conditions past the end";
    for (int32_t i = 0; i < count; ++i) {
        // The Fits test above covers the whole list, so reading at c + 4 and c + 8 stays inside
        // the image.
        const uint8_t* c = image + offset + i * CStateConditionRef::kSize;
        if (!Starts(LoadOffset(c + 4), size))
            return "condition flags past the end";
        if (!Starts(LoadOffset(c + 8), size))
            return "condition arguments past the end";
    }
    return nullptr;
}

// The caller must already have shown that the 32 bytes at state lie in the image. Attributes have
// a fixed size and must fit whole; the length of the parameters depends on their reader, so their
// start alone is tested.
const char* CheckState(const uint8_t* image, uint32_t size, const uint8_t* state)
{
    if (!Fits(LoadOffset(state + 4), CStateAttributes::kSize, size))
        return "attributes past the end";
    if (!Starts(LoadOffset(state + 8), size))
        return "parameters past the end";
    const uint16_t transitionCount = LoadLe16(state + 2);
    const int32_t transitions = LoadOffset(state + 12);
    if (transitionCount == 0)
        return nullptr;
    if (transitions < 0)
        return "transitions without their block";
    if (!Fits(transitions, uint64_t(transitionCount) * CStateTransitionRef::kSize, size))
        return "transitions past the end";
    // A block shared by several states is checked once for each; nothing is
    // written, so sharing needs no care beyond that.
    for (uint32_t t = 0; t < transitionCount; ++t) {
        const uint8_t* tr = image + transitions + t * CStateTransitionRef::kSize;
        if (!Starts(LoadOffset(tr + 4), size))
            return "transition extra block past the end";
        if (const char* why = CheckConditions(image, size, LoadOffset(tr + 8), LoadS16(tr + 2)))
            return why;
    }
    return nullptr;
}

}  // namespace

int16_t CStateAttributes::GetActionNumber() const { return m_record != nullptr ? LoadS16(m_record + 2) : 0; }
int16_t CStateAttributes::GetBlendFrames() const { return m_record != nullptr ? LoadS16(m_record + 4) : 0; }
int16_t CStateAttributes::GetStartFrame() const { return m_record != nullptr ? LoadS16(m_record + 6) : 0; }

float CStateAttributes::GetSpeed() const
{
    // An absent record answers 1 here, where the other attribute reads answer 0.
    if (m_record == nullptr)
        return 1.0f;
    const uint32_t bits = LoadLe32(m_record + 8);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Makes no range test on field: the record must lie whole inside the image, which GetState,
// GetTransition and GetCondition test before they build a view.
int16_t CActionRecordRef::S16(uint32_t field, int16_t fallback) const
{
    return m_image != nullptr ? LoadS16(m_image + m_offset + field) : fallback;
}

uint16_t CActionRecordRef::U16(uint32_t field) const
{
    return m_image != nullptr ? LoadLe16(m_image + m_offset + field) : 0;
}

CActionBlock CActionRecordRef::Block(uint32_t field) const
{
    return m_image != nullptr ? BlockAt(m_image, m_size, LoadOffset(m_image + m_offset + field)) : CActionBlock{};
}

bool CActionRecordRef::EntryAt(uint32_t field, int32_t index, uint32_t entrySize, uint32_t* at) const
{
    if (m_image == nullptr)
        return false;
    const int32_t list = LoadOffset(m_image + m_offset + field);
    // Worked in 64 bits so that index times size cannot wrap. A list at 200 with 16-byte entries
    // puts index 2 at 232 and needs an image of 248 bytes. A negative list turns huge in the cast,
    // but the test below rejects it by its sign.
    const uint64_t entry = uint64_t(list) + uint64_t(index) * entrySize;
    if (list < 0 || entry + entrySize > m_size)
        return false;
    *at = uint32_t(entry);
    return true;
}

int16_t CStateConditionRef::GetKind() const { return S16(0, 0); }
CActionBlock CStateConditionRef::GetFlags() const { return Block(4); }
CActionBlock CStateConditionRef::GetArguments() const { return Block(8); }

int16_t CStateTransitionRef::GetTargetState() const { return S16(0, -1); }
int16_t CStateTransitionRef::GetConditionCount() const { return S16(2, 0); }
CActionBlock CStateTransitionRef::GetExtra() const { return Block(4); }

bool CStateTransitionRef::GetCondition(int32_t index, CStateConditionRef* out) const
{
    uint32_t at = 0;
    if (index < 0 || index >= GetConditionCount() || !EntryAt(8, index, CStateConditionRef::kSize, &at))
        return false;
    *out = CStateConditionRef(m_image, m_size, at);
    return true;
}

int16_t CStateRecordRef::GetActionKind() const { return S16(0, 0); }
uint16_t CStateRecordRef::GetTransitionCount() const { return U16(2); }
int16_t CStateRecordRef::GetMotionId() const { return S16(18, -1); }

CStateAttributes CStateRecordRef::GetAttributes() const
{
    if (m_image == nullptr)
        return {};
    // The attribute view carries no size, so its 26 bytes must fit before it is built; its reads
    // test for null and nothing else.
    const int32_t offset = LoadOffset(m_image + m_offset + 4);
    if (offset < 0 || uint64_t(offset) + CStateAttributes::kSize > m_size)
        return {};
    return CStateAttributes(m_image + offset);
}

CActionBlock CStateRecordRef::GetParameters() const { return Block(8); }

bool CStateRecordRef::GetTransition(int32_t index, CStateTransitionRef* out) const
{
    uint32_t at = 0;
    if (index < 0 || index >= GetTransitionCount() || !EntryAt(12, index, CStateTransitionRef::kSize, &at))
        return false;
    *out = CStateTransitionRef(m_image, m_size, at);
    return true;
}

bool CStateTableView::IsValidImage(const uint8_t* image, uint32_t size)
{
    return image != nullptr && size >= kVersionOffset + 2 && LoadLe16(image + kVersionOffset) == kVersion;
}

const char* CStateTableView::Check(const uint8_t* image, uint32_t size)
{
    if (image == nullptr || size < kVersionOffset + 2)
        return "too short for its version";
    if (LoadLe16(image + kVersionOffset) != kVersion)
        return "version is not 104";
    // Must come before the reads below, which reach up to the last byte of the 40-byte header.
    if (size < kHeaderSize)
        return "header past the end";
    if (!Fits(LoadOffset(image + kNamedStatesOffset), kNamedStateCount * 2u, size))
        return "named-state list past the end";
    const int32_t states = LoadOffset(image + kStatesOffset);
    const uint16_t stateCount = LoadLe16(image + kStateCountOffset);
    // Without state records the stored count does not matter, because GetStateCount answers 0 for
    // such a table.
    if (states < 0)
        return nullptr;
    if (!Fits(states, uint64_t(stateCount) * CStateRecordRef::kSize, size))
        return "state records past the end";
    for (uint32_t i = 0; i < stateCount; ++i)
        if (const char* why = CheckState(image, size, image + states + i * CStateRecordRef::kSize))
            return why;
    return nullptr;
}

int32_t CStateTableView::GetStateCount() const
{
    if (m_image == nullptr || m_size < kHeaderSize || LoadOffset(m_image + kStatesOffset) < 0)
        return 0;
    return LoadLe16(m_image + kStateCountOffset);
}

bool CStateTableView::GetState(int32_t index, CStateRecordRef* out) const
{
    if (index < 0 || index >= GetStateCount())
        return false;
    // GetStateCount has already ruled out a null image, a short header and a negative offset, so
    // the offset can be widened as it stands.
    const uint64_t at = uint64_t(LoadOffset(m_image + kStatesOffset)) + uint64_t(index) * CStateRecordRef::kSize;
    if (at + CStateRecordRef::kSize > m_size)
        return false;
    *out = CStateRecordRef(m_image, m_size, uint32_t(at));
    return true;
}

int16_t CStateTableView::GetNamedState(int32_t n) const
{
    if (m_image == nullptr || m_size < kHeaderSize || n < 0 || n >= kNamedStateCount)
        return -1;
    const int32_t list = LoadOffset(m_image + kNamedStatesOffset);
    // Tests up to the end of entry n and no further: n = 24 needs 50 bytes from the list's start.
    // The number is returned as stored; GetState refuses it if it names no record.
    if (list < 0 || uint64_t(list) + uint64_t(n + 1) * 2 > m_size)
        return -1;
    return LoadS16(m_image + list + n * 2);
}

uint16_t CStateTableView::GetTableBCount() const
{
    return m_image != nullptr && m_size >= kHeaderSize ? LoadLe16(m_image + kTableBCountOffset) : 0;
}
