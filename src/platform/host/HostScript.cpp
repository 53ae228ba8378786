/*
 * Turns script text into a list of events sorted by frame and looks up those of a given frame.
 * Load reads a file and hands its text to Parse, which fills the list or leaves it empty with an
 * error. EventsAt relies on the sorting for its binary searches.
 */
#include "platform/host/HostScript.h"

#include "platform/host/HostPaths.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace plat {

namespace {

// The words are views into line, so they hold only as long as the text behind it.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

bool HostScript::Parse(std::string_view text)
{
    m_events.clear();
    m_error.clear();
    uint32_t lineNumber = 0;
    size_t at = 0;
    // The bound is inclusive, so text ending in a newline yields one last empty line, which is
    // skipped; at then passes the size and the loop ends.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank and comment lines are skipped, so numbers match the file.
        ++lineNumber;

        // Cut before splitting, so a # inside a word ends it too: "5 press#x" leaves the verb
        // "press".
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty())
            continue;

        HostScriptEvent event;
        event.line = lineNumber;
        const std::string_view frame = words[0];
        auto [ptr, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), event.frame);
        // The pointer test refuses a number with anything after it, such as 12x; ec catches signs,
        // words and values too big for 64 bits.
        if (ec != std::errc() || ptr != frame.data() + frame.size()) {
            m_error = "line " + std::to_string(lineNumber) + ": frame '" + std::string(frame) + "' is not a number";
            m_events.clear();
            return false;
        }
        if (words.size() < 2) {
            m_error = "line " + std::to_string(lineNumber) + ": no verb after the frame";
            m_events.clear();
            return false;
        }
        // Verb and arguments are copied into strings, so events outlive the text.
        event.verb = words[1];
        for (size_t i = 2; i < words.size(); ++i)
            event.args.emplace_back(words[i]);
        m_events.push_back(std::move(event));
    }
    // Stable, so events of one frame stay in file order whatever order the frames were written in.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const HostScriptEvent& a, const HostScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool HostScript::Load(const std::string& path)
{
    m_events.clear();
    // Tested first because on Linux a folder can be opened as a stream and fails only when read.
    if (HostIsFolder(path)) {
        m_error = path + " is a folder, not a script";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        m_error = "cannot read " + path;
        return false;
    }
    return Parse(text.str());
}

std::span<const HostScriptEvent> HostScript::EventsAt(uint64_t frame) const
{
    // With frames 3, 5, 5, 9 and frame 5 asked for, first is the second event and last the fourth,
    // giving two. For frame 6 both stop at the 9 and the span is empty. The span points into
    // m_events, so the next Parse or Load invalidates it.
    auto first = std::lower_bound(m_events.begin(), m_events.end(), frame,
                                  [](const HostScriptEvent& e, uint64_t f) { return e.frame < f; });
    auto last = std::upper_bound(first, m_events.end(), frame,
                                 [](uint64_t f, const HostScriptEvent& e) { return f < e.frame; });
    return {first, last};
}

}  // namespace plat
