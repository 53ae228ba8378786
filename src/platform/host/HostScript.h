#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// One line of a host script: at the start of frame `frame` (0 = before the
// first frame), the platform module that owns `verb` receives it with its
// arguments.
struct HostScriptEvent
{
    uint64_t frame = 0;
    uint32_t line = 0;
    std::string verb;
    std::vector<std::string> args;
};

// A host script: text, one event a line, "<frame> <verb> [args...]", blanks
// and tabs between words; "#" starts a comment that runs to the end of the
// line; empty lines are skipped. Events are kept ordered by frame, lines of
// one frame in file order.
class HostScript
{
public:
    // Replaces the events with those of text. False, with Error() naming the
    // line, for a line whose frame is not a decimal number or that has no verb;
    // the script is then empty.
    bool Parse(std::string_view text);
    // Parse of a file's contents. False when it cannot be read (a folder
    // included) or parsed.
    bool Load(const std::string& path);
    const std::string& Error() const { return m_error; }

    // The events of one frame, in file order (empty when none).
    std::span<const HostScriptEvent> EventsAt(uint64_t frame) const;
    // Every event, ordered by frame.
    std::span<const HostScriptEvent> Events() const { return m_events; }
    size_t Count() const { return m_events.size(); }
    // The last frame that has an event (0 for an empty script).
    uint64_t LastFrame() const { return m_events.empty() ? 0 : m_events.back().frame; }

private:
    std::vector<HostScriptEvent> m_events;
    std::string m_error;
};

}  // namespace plat
