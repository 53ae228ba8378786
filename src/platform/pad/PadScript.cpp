/*
 * Turns the pad's script verbs into Inject calls. PadHandleScriptEvent picks the verb, parses all
 * its arguments into locals and injects just when the whole line is good, so a bad word cannot
 * leave half an event applied. Its return value says whether the verb belongs to the pad, not
 * whether the arguments were accepted.
 */
#include <charconv>
#include <cstdio>

#include "platform/pad/Pad.h"

namespace plat {
namespace {

struct ButtonName
{
    std::string_view name;
    uint32_t mask;
};

constexpr ButtonName kButtonNames[] = {
    {"up", kPadButtonUp},
    {"down", kPadButtonDown},
    {"left", kPadButtonLeft},
    {"right", kPadButtonRight},
    {"circle", kPadButtonCircle},
    {"cross", kPadButtonCross},
    {"triangle", kPadButtonTriangle},
    {"square", kPadButtonSquare},
    {"l", kPadButtonL},
    {"r", kPadButtonR},
    {"select", kPadButtonSelect},
    {"start", kPadButtonStart},
    {"home", kPadButtonHome},
    {"hold", kPadButtonHold},
};

// Whole word as an unsigned number in `base`; false on any stray character.
bool ParseUnsigned(std::string_view word, int base, uint32_t* value)
{
    if (word.empty())
        return false;
    const char* end = word.data() + word.size();
    // from_chars takes no sign for an unsigned type and no 0x prefix, and reports overflow. It
    // stops at a stray character having already stored the digits before it, so "12a" writes 12
    // and returns false; callers must not use the value then.
    auto [ptr, ec] = std::from_chars(word.data(), end, *value, base);
    return ec == std::errc{} && ptr == end;
}

void ReportBadArguments(std::string_view verb)
{
    std::fprintf(stderr, "pad: bad arguments to '%.*s'\n", static_cast<int>(verb.size()), verb.data());
}

// All words must be buttons; the event is dropped whole otherwise.
bool ParseButtons(std::span<const std::string_view> words, uint32_t* mask)
{
    if (words.empty())
        return false;
    uint32_t all = 0;
    for (std::string_view word : words) {
        uint32_t one = 0;
        if (!PadParseButton(word, &one))
            return false;
        // Words combine: "up 0x20" gives 0x01 | 0x20 = 0x21.
        all |= one;
    }
    *mask = all;
    return true;
}

}  // namespace

bool PadParseButton(std::string_view word, uint32_t* mask)
{
    for (const ButtonName& entry : kButtonNames) {
        if (entry.name == word) {
            *mask = entry.mask;
            return true;
        }
    }
    // Names are matched first and case matters. The prefix is cut off here because ParseUnsigned
    // would stop at the x.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        return ParseUnsigned(word.substr(2), 16, mask);
    }
    return false;
}

bool PadHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args)
{
    if (verb == "press" || verb == "release") {
        uint32_t mask = 0;
        if (!ParseButtons(args, &mask)) {
            ReportBadArguments(verb);
        } else if (verb == "press") {
            PadInjectPress(mask);
        } else {
            PadInjectRelease(mask);
        }
        return true;
    }
    if (verb == "stick") {
        uint32_t x = 0;
        uint32_t y = 0;
        // The range is checked before narrowing to a byte, where 256 would wrap to 0.
        if (args.size() != 2 || !ParseUnsigned(args[0], 10, &x) || !ParseUnsigned(args[1], 10, &y) || x > 255 ||
            y > 255) {
            ReportBadArguments(verb);
        } else {
            PadInjectStick(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
        }
        return true;
    }
    if (verb == "nosample") {
        // Without an argument one read is missed.
        uint32_t reads = 1;
        if (args.size() > 1 || (args.size() == 1 && (!ParseUnsigned(args[0], 10, &reads) || reads == 0))) {
            ReportBadArguments(verb);
        } else {
            PadInjectNoSample(reads);
        }
        return true;
    }
    return false;
}

}  // namespace plat
