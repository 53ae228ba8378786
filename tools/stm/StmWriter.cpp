/*
 * Turns record-level text into the bytes of a state-machine image in two separate steps. Parse
 * builds a tree of states and nested records, checking only words, value counts and the 32-bit
 * range. Write then walks that tree twice: the first walk adds up sizes and notes where each array
 * will start, the second fills a zeroed buffer at those offsets. A change to a record size or to
 * the order of arrays has to be made in both walks. Array lengths and targets are checked in
 * Write, since the image size is known only there.
 */
#include "stm/StmWriter.h"

#include <sstream>

namespace stm {

namespace {

constexpr uint32_t kHeaderSize = 24;

// Does no bounds check: at + 3 must lie inside out. Shifting gives little-endian bytes whatever
// the host's byte order.
void Put32(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> Write(const Image& image, std::string* error)
{
    // The caller may pass a null error and still see the failure from the empty vector.
    auto fail = [error](const char* message) {
        if (error != nullptr)
            *error = message;
        return std::vector<uint8_t>{};
    };
    // The count is stored in the two bytes at 16 and 17, so 65,535 is the largest that fits.
    if (image.states.size() > 0xFFFF)
        return fail("more than 65535 states");
    // Lay the records out first: offsets of every array.
    uint64_t end = kHeaderSize + 16 * image.states.size();
    // Array offsets of one state, kept from the first walk for the second. c runs parallel to the
    // state's A records and d to its B records, so an entry is pushed even for an empty array.
    struct Place
    {
        uint32_t a = 0, b = 0;
        std::vector<uint32_t> c, d;
    };
    std::vector<Place> places(image.states.size());
    for (size_t s = 0; s < image.states.size(); ++s) {
        const State& state = image.states[s];
        if (state.a.size() > 255 || state.b.size() > 255)
            return fail("more than 255 A or B records in a state");
        Place& place = places[s];
        if (!state.a.empty())
            place.a = static_cast<uint32_t>(end);
        // All A records of a state come first and their C arrays after them, which keeps the A
        // records at a fixed 32-byte step. With two states the records start at 24 + 32 = 56; one
        // A record with two C records then takes 56 to 87 and 88 to 119, and the B records start
        // at 120.
        end += 32 * state.a.size();
        for (const ARecord& a : state.a) {
            if (a.c.size() > 255)
                return fail("more than 255 C records in an A record");
            place.c.push_back(a.c.empty() ? 0 : static_cast<uint32_t>(end));
            end += 16 * a.c.size();
        }
        if (!state.b.empty())
            place.b = static_cast<uint32_t>(end);
        end += 16 * state.b.size();
        for (const BRecord& b : state.b) {
            if (b.d.size() > 255)
                return fail("more than 255 D records in a B record");
            place.d.push_back(b.d.empty() ? 0 : static_cast<uint32_t>(end));
            end += 16 * b.d.size();
        }
    }
    end += image.pad;
    // The sum is kept in 64 bits so that it cannot wrap before this test. Offsets narrowed to 32
    // bits above are used only once it has passed.
    if (end > 0xFFFFFFFFu)
        return fail("image too large");
    uint32_t size = static_cast<uint32_t>(end);
    // A target equal to the size is accepted and points just past the last byte: a 40-byte image
    // takes 40 and refuses 41.
    auto targetOk = [size](uint32_t target) { return target <= size; };

    // Zero fill supplies the pad and every header or record byte that is not stored below.
    std::vector<uint8_t> out(size, 0);
    Put32(out, 8, image.version);
    out[16] = static_cast<uint8_t>(image.states.size());
    out[17] = static_cast<uint8_t>(image.states.size() >> 8);
    Put32(out, 20, kHeaderSize);
    for (size_t s = 0; s < image.states.size(); ++s) {
        const State& state = image.states[s];
        const Place& place = places[s];
        uint32_t at = kHeaderSize + static_cast<uint32_t>(16 * s);
        if (!targetOk(state.target4))
            return fail("a state target lies past the image");
        out[at + 2] = static_cast<uint8_t>(state.a.size());
        out[at + 3] = static_cast<uint8_t>(state.b.size());
        Put32(out, at + 4, state.target4);
        Put32(out, at + 8, place.a);
        Put32(out, at + 12, place.b);
        for (size_t i = 0; i < state.a.size(); ++i) {
            const ARecord& a = state.a[i];
            uint32_t record = place.a + static_cast<uint32_t>(32 * i);
            if (!targetOk(a.target8) || !targetOk(a.target12))
                return fail("an A target lies past the image");
            out[record + 6] = static_cast<uint8_t>(a.c.size());
            Put32(out, record + 8, a.target8);
            Put32(out, record + 12, a.target12);
            // The offset is 0 for an A record without C records; the loop below then does not run,
            // so nothing is written through that 0.
            Put32(out, record + 16, place.c[i]);
            for (size_t k = 0; k < a.c.size(); ++k) {
                uint32_t leaf = place.c[i] + static_cast<uint32_t>(16 * k);
                if (!targetOk(a.c[k].target8) || !targetOk(a.c[k].target12))
                    return fail("a C target lies past the image");
                Put32(out, leaf + 8, a.c[k].target8);
                Put32(out, leaf + 12, a.c[k].target12);
            }
        }
        for (size_t i = 0; i < state.b.size(); ++i) {
            const BRecord& b = state.b[i];
            uint32_t record = place.b + static_cast<uint32_t>(16 * i);
            if (!targetOk(b.target4))
                return fail("a B target lies past the image");
            out[record + 2] = static_cast<uint8_t>(b.d.size());
            Put32(out, record + 4, b.target4);
            Put32(out, record + 8, place.d[i]);
            for (size_t k = 0; k < b.d.size(); ++k) {
                uint32_t leaf = place.d[i] + static_cast<uint32_t>(16 * k);
                if (!targetOk(b.d[k].target8) || !targetOk(b.d[k].target12))
                    return fail("a D target lies past the image");
                Put32(out, leaf + 8, b.d[k].target8);
                Put32(out, leaf + 12, b.d[k].target12);
            }
        }
    }
    return out;
}

// Works on a local image and moves it to *out at the end, so a malformed source leaves *out as it
// was.
bool Parse(const std::string& text, Image* out, std::string* error)
{
    Image image;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) {
        if (error != nullptr)
            *error = "line " + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, which keeps the number in messages equal to the line
        // in the source.
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        std::vector<uint32_t> values;
        long long value;
        while (words >> value) {
            // Reading into a signed 64-bit value lets a negative number be refused here instead of
            // wrapping into a large unsigned one.
            if (value < 0 || value > 0xFFFFFFFFLL)
                return fail("value out of range");
            values.push_back(static_cast<uint32_t>(value));
        }
        // A word that is no number stops the loop before the end of the line, so eof stays unset:
        // "state 5x" reads 5 and then stops at x.
        if (!words.eof())
            return fail("not a number");
        // A wrong count makes the branch conditions fail, so "a 4" falls through to the last
        // branch and its message.
        auto need = [&](size_t count) { return values.size() == count; };
        if (word == "version" && need(1)) {
            image.version = values[0];
        } else if (word == "pad" && need(1)) {
            image.pad = values[0];
        } else if (word == "state" && need(1)) {
            image.states.push_back(State{values[0], {}, {}});
        } else if (word == "a" && need(2)) {
            if (image.states.empty())
                return fail("\"a\" before any state");
            image.states.back().a.push_back(ARecord{values[0], values[1], {}});
        } else if (word == "b" && need(1)) {
            if (image.states.empty())
                return fail("\"b\" before any state");
            image.states.back().b.push_back(BRecord{values[0], {}});
        } else if (word == "c" && need(2)) {
            // The states test must come first, because back() on an empty vector is undefined.
            // Only the last state is looked at, so a "c" cannot attach to an A record of an
            // earlier state.
            if (image.states.empty() || image.states.back().a.empty())
                return fail("\"c\" before any A record of the state");
            image.states.back().a.back().c.push_back(Leaf{values[0], values[1]});
        } else if (word == "d" && need(2)) {
            if (image.states.empty() || image.states.back().b.empty())
                return fail("\"d\" before any B record of the state");
            image.states.back().b.back().d.push_back(Leaf{values[0], values[1]});
        } else {
            return fail("unknown record or wrong value count: " + word);
        }
    }
    *out = std::move(image);
    return true;
}

}  // namespace stm
