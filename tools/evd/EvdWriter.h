#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes event script files (".evd") from a readable source, for the sample
// disc, the tests and the fuzz seeds.
//
// Source lines ('#' starts a comment):
//   kind <number>                       130 quest, 300 village (the default)
//   event <number>                      starts an event
//   step <action> [wait] [mode=run|test|skip] [logic=<kind>] [args=<fields>]
//   cond <condition> [not] [args=<fields>]   a condition of the last step
// An action or condition is a name of the groups the engine builds (the
// quest or village set by kind) or a raw "group.id"; a name that several
// groups of a set share is written "group.Name" (21.NoOp, 26.IsTalkIdle).
// Fields are
// <offset>:<type>:<value> separated by commas, type u8 s8 u16 s16 u32 s32 f32.
namespace evdtool {

struct Condition
{
    uint32_t group = 0;
    uint32_t id = 0;
    bool negate = false;
    std::vector<uint8_t> args;  // empty: none
};

struct Step
{
    uint32_t group = 0;
    uint32_t id = 0;
    bool wait = false;
    uint8_t mode = 0;
    uint16_t logic = 1;
    std::vector<uint8_t> args;
    std::vector<Condition> conditions;
};

struct Event
{
    int32_t number = 0;
    std::vector<Step> steps;
};

struct Source
{
    uint32_t kind = 300;
    std::vector<Event> events;
};

// Whether a step with count present conditions, all true, passes kind.
bool LogicKindCanPass(uint16_t kind, size_t count);
// False with a reason for more than nine conditions, a kind that cannot
// pass, or a repeated event number.
bool Validate(const Source& source, std::string* error);
// The file: header, event table, step, condition and argument areas.
std::vector<uint8_t> Write(const Source& source);
bool Parse(const std::string& text, Source* source, std::string* error);
bool WriteFromText(const std::string& text, std::vector<uint8_t>* image, std::string* error);
bool WriteFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error);
// The names known for a kind (for tests): (group, id) of name; false when
// unknown.
bool LookUpAction(uint32_t kind, const std::string& name, uint32_t* group, uint32_t* id);
bool LookUpCondition(uint32_t kind, const std::string& name, uint32_t* group, uint32_t* id);

}  // namespace evdtool
