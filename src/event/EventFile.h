#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// Event script files (".evd"): a 32-byte header, a table of 16-byte event
// records, and three areas the records point into: steps (32 bytes each),
// conditions (16 bytes each) and argument blocks. All words little-endian;
// an offset of 0xFFFFFFFF means none.
//
// Header: +4 kind number (its leading decimal digit names the player kind),
// +12 event count, +16 event table offset (from the file start), +20/+24/+28
// the step, condition and argument area bases (from the file start).
// Offsets inside records count from their area's base. The image keeps its
// offsets: every record and block is resolved and bounds-checked on access.
inline constexpr uint32_t kEvdHeaderSize = 32;
inline constexpr uint32_t kEvdEventSize = 16;
inline constexpr uint32_t kEvdStepSize = 32;
inline constexpr uint32_t kEvdConditionSize = 16;
inline constexpr uint32_t kEvdNone = 0xFFFFFFFFu;
inline constexpr uint32_t kEvdMaxConditions = 9;

// Header word offsets.
inline constexpr uint32_t kEvdKindOffset = 4;
inline constexpr uint32_t kEvdEventCountOffset = 12;
inline constexpr uint32_t kEvdEventTableOffset = 16;
inline constexpr uint32_t kEvdStepBaseOffset = 20;
inline constexpr uint32_t kEvdConditionBaseOffset = 24;
inline constexpr uint32_t kEvdArgumentBaseOffset = 28;

// Step modes.
inline constexpr uint8_t kEvdStepRun = 0;
inline constexpr uint8_t kEvdStepTestOnly = 1;
inline constexpr uint8_t kEvdStepSkip = 2;

uint32_t EvdWord(const uint8_t* p);

// The records are views of the file bytes (only bytes, read little-endian).
struct EvdEventRecord
{
    uint8_t bytes[kEvdEventSize];

    int32_t Number() const { return static_cast<int32_t>(EvdWord(bytes)); }
    uint32_t StepCount() const { return EvdWord(bytes + 4); }
    uint32_t StepOffset() const { return EvdWord(bytes + 8); }
};

struct EvdStepRecord
{
    uint8_t bytes[kEvdStepSize];

    uint32_t ActionGroup() const { return EvdWord(bytes); }
    uint32_t ActionId() const { return EvdWord(bytes + 4); }
    uint32_t ArgumentOffset() const { return EvdWord(bytes + 8); }
    uint32_t ConditionCount() const { return EvdWord(bytes + 12); }
    uint32_t ConditionOffset() const { return EvdWord(bytes + 16); }
    uint16_t LogicKind() const { return static_cast<uint16_t>(bytes[20] | (bytes[21] << 8)); }
    bool Waits() const { return bytes[22] != 0; }
    uint8_t Mode() const { return bytes[23]; }
};

struct EvdConditionRecord
{
    uint8_t bytes[kEvdConditionSize];

    uint32_t Group() const { return EvdWord(bytes); }
    uint32_t Id() const { return EvdWord(bytes + 4); }
    uint32_t ArgumentOffset() const { return EvdWord(bytes + 8); }
    bool Negated() const { return bytes[12] != 0; }
};

static_assert(sizeof(EvdEventRecord) == 16 && sizeof(EvdStepRecord) == 32 && sizeof(EvdConditionRecord) == 16);
static_assert(alignof(EvdStepRecord) == 1);

// An argument block: from its start to the end of the image. Null when the
// record names none or its start lies outside the image. A handler tests
// Covers (the end of its layout) before it reads: a block the file cuts short
// makes the command do nothing.
struct EvdArgs : CParamRowView
{
    bool Covers(uint32_t bytes) const { return data != nullptr && size >= bytes; }
};

// Why an image is refused as a file of a player's kind.
enum class EvdCheck : uint8_t { kOk, kTooShort, kOtherKind, kEventTablePastEnd };
const char* EvdCheckText(EvdCheck check);

// The leading decimal digit of value (0 for 0).
uint32_t LeadingDigit(uint32_t value);
// A file is of a player's kind when it holds a header, the leading digits of
// its kind number and the player's kind agree, and its event table lies
// inside it.
EvdCheck CheckEventFile(const uint8_t* image, uint32_t size, uint32_t playerKind);

// The record accessors of one image. Every look-up returns null rather than
// fail: no image, an index past its count, an offset of none, a base of none,
// or a record that would reach past the end of the image.
class CEventFileView
{
public:
    CEventFileView() = default;
    CEventFileView(const uint8_t* image, uint32_t size) : m_image(image), m_size(size) {}

    const uint8_t* GetData() const { return m_image; }
    uint32_t GetDataSize() const { return m_size; }
    uint32_t GetEventCount() const;
    const EvdEventRecord* GetEvent(uint32_t index) const;
    const EvdStepRecord* GetStep(const EvdEventRecord* event, uint32_t index) const;
    const EvdConditionRecord* GetCondition(const EvdStepRecord* step, uint32_t index) const;
    EvdArgs GetArguments(const EvdStepRecord* step) const;
    EvdArgs GetArguments(const EvdConditionRecord* condition) const;
    void SetData(const uint8_t* image, uint32_t size)
    {
        m_image = image;
        m_size = size;
    }
    void ClearData() { SetData(nullptr, 0); }

private:
    // image + base + offset when both are given and count bytes from there
    // lie inside the image; else null.
    const uint8_t* Resolve(uint32_t baseWordOffset, uint32_t offset, uint64_t count) const;
    EvdArgs Arguments(uint32_t offset) const;

    const uint8_t* m_image = nullptr;
    uint32_t m_size = 0;
};
