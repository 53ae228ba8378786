/*
 * Turns a line-based text description of states, actions and transitions into a Program, and a
 * Program into one little-endian byte block whose links are offsets from the block's start. Parse
 * reads the text word by word, collects each command's argument bytes, and resolves transition
 * targets once every state is known. It ends with Check, which Assemble runs again, so a Program
 * built directly in code meets the same limits. Assemble lays the result out through Writer, which
 * reserves the fixed-size tables first and fills in their offsets as the blocks behind them are
 * appended.
 */
#include "stm/LogicAssembler.h"

#include "ai/AiLogicCommands.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace logicasm {

namespace {

// One source word and the command id it stands for. Actions and conditions need separate tables
// because their ids overlap: 601 is "move" as an action but "in_reach" as a condition.
struct Name
{
    const char* name;
    int32_t id;
};

constexpr Name kActionNames[] = {
    {"move", 601},         {"stop", 602},          {"idle", 603},        {"rank", 605},         {"fixed_300", 606},
    {"fixed_340", 607},    {"move_toward", 608},   {"move_away", 609},   {"choice", 610},       {"group_10", 611},
    {"group_11", 612},     {"turn", 613},          {"turn_group", 614},  {"target_group", 620}, {"directed_group", 622},
    {"group_toward", 623}, {"group_away", 624},    {"random_var", 650},  {"set_var", 651},      {"inc_var", 652},
    {"dec_var", 653},      {"add_var", 654},       {"sub_var", 655},     {"clear_mark", 656},   {"timer_start", 657},
    {"timer_stop", 658},   {"timer_reset", 659},   {"stock_group", 660}, {"action_mode", 661},  {"goto", 794},
    {"unseparate", 795},   {"interruptible", 796}, {"jump", 797},        {"call", 798},         {"return", 799},
    {"nothing", 999},
};

constexpr Name kConditionNames[] = {
    {"in_reach", 601},   {"out_of_reach", 602},   {"has_target", 603},   {"no_target", 604},    {"near", 605},
    {"far", 606},        {"nearer", 607},         {"farther", 608},      {"time", 609},         {"time_random", 624},
    {"status", 649},     {"message", 650},        {"faces_target", 656}, {"var_at_least", 660}, {"var_below", 661},
    {"var_equals", 662}, {"timer_at_least", 673}, {"timer_below", 674},  {"timer_equals", 675}, {"returned", 799},
    {"always", 998},     {"character", 999},
};

// Exact, case-sensitive linear search. -1 can signal "not found" because no id in either table is
// negative.
template <size_t N>
int32_t IdOf(const Name (&names)[N], const std::string& name)
{
    for (const Name& n : names) {
        if (name == n.name)
            return n.id;
    }
    return -1;
}

// A decimal id, or a name of the set.
template <size_t N>
bool ReadId(const std::string& word, const Name (&names)[N], int32_t* out)
{
    // Ids are read in base 10 only, so "0x10" stops at the 'x' and is then looked up as a name. A
    // numeric id need not be in the name table; CheckCommand later decides whether it has a
    // handler.
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (!word.empty() && *end == '\0' && value >= 0 && value <= 0x7FFFFFFF) {
        *out = static_cast<int32_t>(value);
        return true;
    }
    *out = IdOf(names, word);
    // A failed lookup leaves -1 in *out, so callers must use the id only when the result is true.
    return *out >= 0;
}

// Both bounds are inclusive. Base 0 accepts prefixes: "0x1F" is 31 and "010" is octal 8. The whole
// text must be consumed, and the empty check is needed because strtoll would read "" as 0 with
// nothing left over. *out is written only on success.
bool ReadInteger(const std::string& text, int64_t low, int64_t high, int64_t* out)
{
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// Writes the low width bytes of value, lowest first, so 0x1234 with width 2 becomes 34 12. The
// block grows with zeros when needed: a 4-byte store at 4 into an empty block makes it 8 bytes
// long, with bytes 0 to 3 zero. Fields may therefore come in any order, and a later one overwrites
// an earlier one at the same offset.
void Store(std::vector<uint8_t>& block, uint32_t at, uint32_t value, uint32_t width)
{
    if (block.size() < at + width)
        block.resize(at + width, 0);
    for (uint32_t i = 0; i < width; ++i)
        block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// TYPE@OFFSET=VALUE into the block; false with *error on a malformed field.
bool ReadField(const std::string& word, std::vector<uint8_t>& block, std::string* error)
{
    const size_t at = word.find('@');
    const size_t eq = word.find('=');
    // The '=' must follow the '@', or the length passed to substr for the offset would wrap
    // around.
    if (at == std::string::npos || eq == std::string::npos || eq < at) {
        *error = "malformed field '" + word + "'";
        return false;
    }
    const std::string type = word.substr(0, at);
    int64_t offset = 0;
    if (!ReadInteger(word.substr(at + 1, eq - at - 1), 0, 4096, &offset)) {
        *error = "bad field offset in '" + word + "'";
        return false;
    }
    const std::string text = word.substr(eq + 1);
    const auto o = static_cast<uint32_t>(offset);
    int64_t value = 0;
    bool ok = true;
    if (type == "f32") {
        char* end = nullptr;
        const float f = std::strtof(text.c_str(), &end);
        ok = !text.empty() && *end == '\0';
        if (ok)
            Store(block, o, std::bit_cast<uint32_t>(f), 4);
    } else if (type == "u8" || type == "s8") {
        // The range check runs on the signed 64-bit value before it is narrowed. "s8@3=-1" passes,
        // becomes 0xFFFFFFFF as uint32_t, and Store keeps only its low byte, 0xFF.
        ok = ReadInteger(text, type == "u8" ? 0 : -128, type == "u8" ? 255 : 127, &value);
        if (ok)
            Store(block, o, static_cast<uint32_t>(value), 1);
    } else if (type == "u16" || type == "s16") {
        ok = ReadInteger(text, type == "u16" ? 0 : -32768, type == "u16" ? 65535 : 32767, &value);
        if (ok)
            Store(block, o, static_cast<uint32_t>(value), 2);
    } else if (type == "u32" || type == "s32") {
        ok = ReadInteger(text, type == "u32" ? 0 : INT32_MIN, type == "u32" ? UINT32_MAX : INT32_MAX, &value);
        if (ok)
            Store(block, o, static_cast<uint32_t>(value), 4);
    } else {
        *error = "unknown field type '" + type + "'";
        return false;
    }
    if (!ok)
        *error = "bad value in '" + word + "'";
    return ok;
}

// The words after the id: [not] [size=N] fields.
bool ReadCommand(std::istringstream& words, bool conditionWords, Command* command, std::string* error)
{
    std::string word;
    uint32_t size = 0;
    while (words >> word) {
        // "not" is a keyword only for conditions; on an action it falls through to ReadField and
        // is refused as a malformed field. Repeating it does not cancel it.
        if (conditionWords && word == "not") {
            command->negate = true;
        } else if (word.rfind("size=", 0) == 0) {
            int64_t value = 0;
            if (!ReadInteger(word.substr(5), 0, 4096, &value)) {
                *error = "bad size '" + word + "'";
                return false;
            }
            size = static_cast<uint32_t>(value);
        } else if (!ReadField(word, command->args, error)) {
            return false;
        }
    }
    // The block the command reads, unless the source asks for more.
    const int32_t layout = conditionWords ? AiConditionLayout(command->id) : AiActionLayout(command->id);
    // The block ends up as long as the largest of three lengths: what the fields reached, size=,
    // and the command's layout. With a layout of 12, a lone u8@2 field still gives 12 bytes, while
    // a u32@16 field gives 20. A layout of zero or less adds no minimum.
    const uint32_t wanted = std::max(size, layout > 0 ? static_cast<uint32_t>(layout) : 0u);
    if (command->args.size() < wanted)
        command->args.resize(wanted, 0);
    // An explicit size below the layout is an error rather than being silently raised. size=0
    // counts as no size given.
    if (size != 0 && layout > 0 && size < static_cast<uint32_t>(layout)) {
        *error = "size=" + std::to_string(size) + " is shorter than command " + std::to_string(command->id) +
                 " reads (" + std::to_string(layout) + ")";
        return false;
    }
    return true;
}

// Requires a handler for the id and an argument block at least as long as the layout. ReadCommand
// already pads blocks that come from text, so the length test matters for a Program filled in by
// other code.
bool CheckCommand(const Command& command, bool condition, std::string* error)
{
    const std::string what = std::string(condition ? "condition " : "action ") + std::to_string(command.id);
    if (condition ? AiCommandHandlerB(command.id) == nullptr : AiCommandHandlerA(command.id) == nullptr) {
        *error = what + " has no handler";
        return false;
    }
    const int32_t layout = condition ? AiConditionLayout(command.id) : AiActionLayout(command.id);
    if (layout > 0 && command.args.size() < static_cast<uint32_t>(layout)) {
        *error = what + ": argument block of " + std::to_string(command.args.size()) + " bytes, it reads " +
                 std::to_string(layout);
        return false;
    }
    return true;
}

bool CheckConditions(const std::vector<Command>& conditions, std::string* error)
{
    // The count is stored in a single byte of the action or transition record.
    if (conditions.size() > 255) {
        *error = "more than 255 conditions";
        return false;
    }
    for (const Command& c : conditions) {
        if (!CheckCommand(c, true, error))
            return false;
    }
    return true;
}

// Append-only output buffer. Positions are handed out as offsets, not pointers, because each
// append may move the bytes; an offset stays valid for the Writer's lifetime.
class Writer
{
public:
    // Returns the start of a new zero-filled range. A size of 0 adds nothing and returns the
    // current end, which is also where the next block will start, so an empty table is recognised
    // by its count and not by its offset.
    uint32_t Reserve(size_t size)
    {
        const auto at = static_cast<uint32_t>(m_bytes.size());
        m_bytes.resize(m_bytes.size() + size, 0);
        return at;
    }
    void Put32(uint32_t at, uint32_t value) { Store(m_bytes, at, value, 4); }
    void Put16(uint32_t at, uint32_t value) { Store(m_bytes, at, value, 2); }
    // Unlike Put32 and Put16, this does not grow the buffer, so the position must already be
    // reserved.
    void Put8(uint32_t at, uint32_t value) { m_bytes[at] = static_cast<uint8_t>(value); }
    uint32_t Block(const std::vector<uint8_t>& bytes)
    {
        const uint32_t at = Reserve(bytes.size());
        std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + at);
        return at;
    }
    // A 16-byte option block with the word at 12.
    uint32_t Option(uint32_t word12)
    {
        const uint32_t at = Reserve(16);
        Put32(at + 12, word12);
        return at;
    }
    // A condition table and its conditions' blocks.
    uint32_t Conditions(const std::vector<Command>& conditions)
    {
        // The whole table is reserved before any option or argument block, which keeps the 16-byte
        // records contiguous. Each record holds the id at 0, the option offset at 8 and the
        // argument offset at 12; bytes 4 to 7 stay zero.
        const uint32_t table = Reserve(16 * conditions.size());
        for (size_t i = 0; i < conditions.size(); ++i) {
            const uint32_t option = Option(conditions[i].negate ? 1 : 0);
            const uint32_t args = Block(conditions[i].args);
            const auto record = static_cast<uint32_t>(table + 16 * i);
            Put32(record, static_cast<uint32_t>(conditions[i].id));
            Put32(record + 8, option);
            Put32(record + 12, args);
        }
        return table;
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace

int32_t ActionIdOf(const std::string& name) { return IdOf(kActionNames, name); }
int32_t ConditionIdOf(const std::string& name) { return IdOf(kConditionNames, name); }

bool Check(const Program& program, std::string* error)
{
    // The state count goes into a 16-bit header field.
    if (program.states.size() > 0xFFFF) {
        *error = "more than 65535 states";
        return false;
    }
    for (const State& state : program.states) {
        const std::string where = "state '" + state.name + "': ";
        std::string why;
        bool ok = state.actions.size() <= 255 && state.transitions.size() <= 255;
        if (!ok)
            why = "more than 255 actions or transitions";
        // The ok test in both loop conditions stops at the first failure, so why still describes
        // that one when the state's name is put in front.
        for (size_t a = 0; ok && a < state.actions.size(); ++a)
            ok = CheckCommand(state.actions[a].command, false, &why) &&
                 CheckConditions(state.actions[a].conditions, &why);
        for (size_t t = 0; ok && t < state.transitions.size(); ++t) {
            // Targets are zero-based: with 3 states, 0 to 2 are accepted and 3 is refused.
            if (state.transitions[t].target >= program.states.size()) {
                why = "transition to state " + std::to_string(state.transitions[t].target) + " of " +
                      std::to_string(program.states.size());
                ok = false;
            } else {
                ok = CheckConditions(state.transitions[t].conditions, &why);
            }
        }
        if (!ok) {
            *error = where + why;
            return false;
        }
    }
    return true;
}

// Returns an empty vector, with *error set by Check, when the program is refused. A program
// without states still yields the 24-byte header.
std::vector<uint8_t> Assemble(const Program& program, std::string* error)
{
    if (!Check(program, error))
        return {};
    Writer w;
    const uint32_t header = w.Reserve(24);
    w.Put32(header + 8, 1);
    w.Put16(header + 16, static_cast<uint32_t>(program.states.size()));
    // The state table directly follows the header, and each state's blocks come after the whole
    // table. With two states the table covers 24 to 55, the first state's option block starts at
    // 56 and its action records at 64.
    const uint32_t table = w.Reserve(16 * program.states.size());
    w.Put32(header + 20, table);
    for (size_t s = 0; s < program.states.size(); ++s) {
        const State& state = program.states[s];
        const auto record = static_cast<uint32_t>(table + 16 * s);
        const uint32_t option = w.Reserve(8);
        w.Put32(option + 4, state.interrupt ? 1 : 0);
        // Action and transition records are reserved before their options, arguments and
        // conditions are appended, so each kind forms an unbroken array that the state's count and
        // offset can describe.
        const uint32_t actions = w.Reserve(32 * state.actions.size());
        const uint32_t transitions = w.Reserve(16 * state.transitions.size());
        w.Put8(record + 2, static_cast<uint32_t>(state.actions.size()));
        w.Put8(record + 3, static_cast<uint32_t>(state.transitions.size()));
        w.Put32(record + 4, option);
        w.Put32(record + 8, actions);
        w.Put32(record + 12, transitions);
        for (size_t a = 0; a < state.actions.size(); ++a) {
            const Action& action = state.actions[a];
            const auto at = static_cast<uint32_t>(actions + 32 * a);
            const uint32_t actionOption = w.Option(0);
            const uint32_t args = w.Block(action.command.args);
            const uint32_t conditions = w.Conditions(action.conditions);
            w.Put32(at, static_cast<uint32_t>(action.command.id));
            w.Put8(at + 6, static_cast<uint32_t>(action.conditions.size()));
            w.Put32(at + 8, actionOption);
            w.Put32(at + 12, args);
            w.Put32(at + 16, conditions);
        }
        for (size_t t = 0; t < state.transitions.size(); ++t) {
            const Transition& transition = state.transitions[t];
            const auto at = static_cast<uint32_t>(transitions + 16 * t);
            const uint32_t transitionOption = w.Option(transition.chain ? 1 : 0);
            const uint32_t conditions = w.Conditions(transition.conditions);
            w.Put16(at, transition.target);
            w.Put8(at + 2, static_cast<uint32_t>(transition.conditions.size()));
            w.Put32(at + 4, transitionOption);
            w.Put32(at + 8, conditions);
        }
    }
    // Bytes returns a reference to the member, so without the move the whole buffer would be
    // copied.
    return std::move(w.Bytes());
}

bool Parse(const std::string& text, Program* out, std::string* error)
{
    Program program;
    // A "go" may name a state that appears further down, so its target is resolved after the last
    // line. The transition is remembered by indices because both vectors can reallocate as parsing
    // continues.
    struct PendingTarget
    {
        size_t state;
        size_t transition;
        std::string name;
        int line;
    };
    std::vector<PendingTarget> targets;
    // Where the next "if" goes: the conditions of the latest action or transition. Adding another
    // action or transition may reallocate the vector that holds it, so both branches set it anew
    // right after push_back.
    std::vector<Command>* conditions = nullptr;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures number by reference, so the message names whichever line is current at the time of
    // the call.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        // Counted before blank and comment-only lines are skipped, to match the line numbers of
        // the source text.
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb))
            continue;
        if (verb == "state") {
            State state;
            std::string flag;
            if (!(words >> state.name))
                return fail("a state needs a name");
            // Names must be unique because transitions find their state by name.
            for (const State& other : program.states) {
                if (other.name == state.name)
                    return fail("state '" + state.name + "' twice");
            }
            while (words >> flag) {
                if (flag != "interrupt")
                    return fail("unknown state flag '" + flag + "'");
                state.interrupt = true;
            }
            program.states.push_back(std::move(state));
            // An "if" directly after a "state" line has nothing to attach to and must not reach
            // the previous state's conditions.
            conditions = nullptr;
            continue;
        }
        if (program.states.empty())
            return fail("'" + verb + "' before any state");
        State& state = program.states.back();
        if (verb == "action") {
            std::string id;
            Action action;
            if (!(words >> id) || !ReadId(id, kActionNames, &action.command.id))
                return fail("unknown action '" + id + "'");
            std::string why;
            if (!ReadCommand(words, false, &action.command, &why))
                return fail(why);
            state.actions.push_back(std::move(action));
            conditions = &state.actions.back().conditions;
        } else if (verb == "go") {
            std::string target;
            std::string flag;
            Transition transition;
            if (!(words >> target))
                return fail("'go' needs a state");
            while (words >> flag) {
                if (flag != "chain")
                    return fail("unknown transition flag '" + flag + "'");
                transition.chain = true;
            }
            state.transitions.push_back(std::move(transition));
            targets.push_back({program.states.size() - 1, state.transitions.size() - 1, target, number});
            conditions = &state.transitions.back().conditions;
        } else if (verb == "if") {
            std::string id;
            Command condition;
            if (conditions == nullptr)
                return fail("'if' without an action or transition");
            if (!(words >> id) || !ReadId(id, kConditionNames, &condition.id))
                return fail("unknown condition '" + id + "'");
            std::string why;
            if (!ReadCommand(words, true, &condition, &why))
                return fail(why);
            conditions->push_back(std::move(condition));
        } else {
            return fail("unknown word '" + verb + "'");
        }
    }
    for (const PendingTarget& t : targets) {
        // Makes fail report the line of the "go" instead of the last line read.
        number = t.line;
        uint32_t index = 0;
        bool found = false;
        for (size_t s = 0; s < program.states.size() && !found; ++s) {
            if (program.states[s].name == t.name) {
                index = static_cast<uint32_t>(s);
                found = true;
            }
        }
        int64_t value = 0;
        // A name wins over a number: "go 2" leads to a state called "2" if there is one, otherwise
        // to the state at index 2. Whether that index exists is left to Check.
        if (!found && ReadInteger(t.name, 0, 0xFFFF, &value)) {
            index = static_cast<uint32_t>(value);
            found = true;
        }
        if (!found)
            return fail("no state '" + t.name + "'");
        program.states[t.state].transitions[t.transition].target = index;
    }
    // *out is assigned only after this passes, so a failed parse leaves the caller's program
    // untouched.
    if (!Check(program, error))
        return false;
    *out = std::move(program);
    return true;
}

}  // namespace logicasm
