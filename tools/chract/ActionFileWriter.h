#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writer of character action files (".ca2") from a description or a
// readable source. Layout: the 40-byte header (u16 104 at 4), the 25 named
// states, the state records, then the attribute, parameter, transition,
// condition, flag and argument blocks; offsets from the file start, -1 for
// an absent block, zeros in every byte nothing reads.
namespace chract {

struct Condition
{
    int16_t kind = 0;
    bool hasFlags = true;  // a condition without its flag block never passes
    uint8_t negate = 0;
    std::optional<std::vector<uint8_t>> arguments;
};

struct Transition
{
    int16_t target = 0;
    std::vector<Condition> conditions;
};

struct Attributes
{
    int8_t loopMode = 0;
    int16_t actionNumber = 0;
    int16_t blendFrames = 0;
    int16_t startFrame = 0;
    float speed = 1.0f;
    int8_t lock = 0;
    int8_t gravity = 0;
    int8_t fallSuppress = 0;
    int8_t hitReaction = 0;
    int8_t ailmentReaction = 0;
    int8_t commandA = 0;
    int8_t commandB = 0;
    int8_t commandC = 0;
    int8_t commandD = 0;
};

struct State
{
    int16_t actionKind = 0;
    int16_t motionId = -1;
    std::optional<Attributes> attributes;
    std::optional<std::vector<uint8_t>> parameters;
    std::vector<Transition> transitions;
    // When 0 or more: this state points at that earlier state's block
    // instead of its own.
    int32_t sharesAttributesOf = -1;
    int32_t sharesTransitionsOf = -1;
};

struct ActionFile
{
    ActionFile() { named.fill(-1); }
    std::array<int16_t, 25> named;
    std::vector<State> states;
};

// Byte offsets of the header fields and record sizes, for tests that bend a
// written file.
constexpr uint32_t kHeaderSize = 40;
constexpr uint32_t kNamedListOffset = 40;
constexpr uint32_t kStateRecordsOffset = kNamedListOffset + 52;
constexpr uint32_t kStateRecordSize = 32;

// False, with error set, when a shared block names a state that is not an
// earlier one.
bool Write(const ActionFile& file, std::vector<uint8_t>* out, std::string* error);

// The readable source, one statement a line ('#' starts a comment):
//   named N STATE                 entry N (0-24) of the named-state list
//   state KIND MOTION             the next state (indices follow the order)
//   attr KEY=VALUE ...            loop number blend start speed lock gravity
//                                 fallsuppress hit ailment a b c d
//   share-attr STATE / share-transitions STATE
//   param BYTE ...                the parameter block (decimal or 0x.. bytes)
//   paramf FLOAT ...              the parameter block as little-endian floats
//   to TARGET                     a transition of the current state
//   cond KIND [negate] [noflags] [args BYTE ... | argf FLOAT | argi INT]
//                                 argf/argi: one little-endian f32/s32 argument
bool Parse(const std::string& text, ActionFile* file, std::string* error);
bool BuildFromSourceFile(const std::string& path, std::vector<uint8_t>* out, std::string* error);

}  // namespace chract
