#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The logic-program assembler: a readable program source becomes a
// "com%04d.stm" image the logic runner reads. Each state is written with its
// option block (interrupt flag at 4), its 32-byte action and 16-byte
// transition records; every action, transition and condition gets its
// 16-byte option block (chain flag and negate flag at 12) and its argument
// block. Little-endian.
//
// Source, one item a line ('#' starts a comment):
//   state NAME [interrupt]
//   action ID|NAME [size=N] FIELD...     an action of the last state
//   go STATE [chain]                     a transition to a state by name or number
//   if ID|NAME [not] [size=N] FIELD...   a condition of the last action or go
// FIELD is TYPE@OFFSET=VALUE, TYPE one of u8 s8 u16 s16 s32 u32 f32; the
// argument block is as long as the command reads, the fields' end or size=N,
// whichever is largest.
namespace logicasm {

struct Command
{
    int32_t id = 0;
    bool negate = false;
    std::vector<uint8_t> args;
};

struct Action
{
    Command command;
    std::vector<Command> conditions;
};

struct Transition
{
    uint32_t target = 0;
    bool chain = false;
    std::vector<Command> conditions;
};

struct State
{
    std::string name;
    bool interrupt = false;
    std::vector<Action> actions;
    std::vector<Transition> transitions;
};

struct Program
{
    std::vector<State> states;
};

// The command ids of the assembler's names; -1 for an unknown name.
int32_t ActionIdOf(const std::string& name);
int32_t ConditionIdOf(const std::string& name);

// False with *error naming the line: unknown words, names or states,
// malformed fields, and every refusal of Check.
bool Parse(const std::string& text, Program* out, std::string* error);

// Refuses ids without a handler in the game's command sets, targets beyond
// the states, argument blocks shorter than their command reads, more than
// 255 actions, transitions or conditions of one record and more than 65,535
// states.
bool Check(const Program& program, std::string* error);

// Empty with *error set when Check refuses.
std::vector<uint8_t> Assemble(const Program& program, std::string* error);

}  // namespace logicasm
