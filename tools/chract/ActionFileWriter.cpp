/*
 * Turns a line-based source text into a binary action file in two stages. Parse fills an
 * ActionFile, with each statement acting on the last state or transition added, and Write lays
 * that description out as fixed records followed by the blocks they point to. Write works through
 * an Image, which hands out the offset of each appended block so that the record can be patched
 * afterwards. BuildFromSourceFile runs both stages and adds the path to a parse error.
 */
#include "chract/ActionFileWriter.h"

#include "foundation/util/LittleEndian.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace chract {

namespace {

// A growing byte buffer addressed by offsets. Append may move the storage, so callers keep offsets
// and never pointers into it. The Put methods do not grow it: the place they write must already be
// reserved, by the constructor or by an Append of zeros.
class Image
{
public:
    explicit Image(uint32_t size) : m_bytes(size, 0) {}
    // Appends a block (4-byte aligned) and answers its offset.
    int32_t Append(const std::vector<uint8_t>& bytes)
    {
        // With 93 bytes in the image three zeros are added and the block starts at 96. An empty
        // block also gets an offset, which keeps it distinct from an absent one at -1.
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
        const int32_t at = int32_t(m_bytes.size());
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return at;
    }
    void Put16(uint32_t at, uint16_t v) { StoreLe16(m_bytes.data() + at, v); }
    void Put32(uint32_t at, uint32_t v) { StoreLe32(m_bytes.data() + at, v); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Packs the attributes into a 28-byte block. Bytes 1, 12 to 15, 19, 26 and 27 have no field and
// stay 0.
std::vector<uint8_t> AttributeBytes(const Attributes& a)
{
    std::vector<uint8_t> b(28, 0);
    b[0] = uint8_t(a.loopMode);
    StoreLe16(&b[2], uint16_t(a.actionNumber));
    StoreLe16(&b[4], uint16_t(a.blendFrames));
    StoreLe16(&b[6], uint16_t(a.startFrame));
    uint32_t bits;
    // Copies the bit pattern of the float instead of converting its value: a speed of 1.0 is
    // stored as 00 00 80 3F.
    std::memcpy(&bits, &a.speed, sizeof bits);
    StoreLe32(&b[8], bits);
    const int8_t bytes[] = {a.lock,     a.gravity,  a.fallSuppress, 0,         a.hitReaction, a.ailmentReaction,
                            a.commandA, a.commandB, a.commandC,     a.commandD};
    // The order of the array is the file layout from byte 16 on; the literal 0 in it holds byte 19
    // free, so removing it would shift the hit reaction and all that follows.
    for (size_t i = 0; i < sizeof bytes; ++i)
        b[16 + i] = uint8_t(bytes[i]);
    return b;
}

int32_t WriteTransitions(Image& image, const std::vector<Transition>& transitions)
{
    if (transitions.empty())
        return -1;
    // All records of the list are reserved before any condition is appended, because they must lie
    // next to each other while the condition blocks land behind them. The same holds for the
    // condition records below.
    const int32_t block = image.Append(std::vector<uint8_t>(transitions.size() * 16, 0));
    for (size_t t = 0; t < transitions.size(); ++t) {
        const Transition& tr = transitions[t];
        int32_t conditions = -1;
        if (!tr.conditions.empty()) {
            conditions = image.Append(std::vector<uint8_t>(tr.conditions.size() * 16, 0));
            for (size_t c = 0; c < tr.conditions.size(); ++c) {
                const Condition& cond = tr.conditions[c];
                // Absent flags or arguments are stored as -1, while an argument list that is
                // present but empty still gets a real offset.
                const int32_t flags = cond.hasFlags ? image.Append({cond.negate, 0, 0, 0}) : -1;
                const int32_t args = cond.arguments ? image.Append(*cond.arguments) : -1;
                const uint32_t at = uint32_t(conditions) + uint32_t(c) * 16;
                image.Put16(at, uint16_t(cond.kind));
                image.Put32(at + 4, uint32_t(flags));
                image.Put32(at + 8, uint32_t(args));
            }
        }
        const uint32_t at = uint32_t(block) + uint32_t(t) * 16;
        image.Put16(at, uint16_t(tr.target));
        image.Put16(at + 2, uint16_t(tr.conditions.size()));
        image.Put32(at + 4, 0xFFFFFFFFu);
        image.Put32(at + 8, uint32_t(conditions));
    }
    return block;
}

}  // namespace

bool Write(const ActionFile& file, std::vector<uint8_t>* out, std::string* error)
{
    const uint32_t stateCount = uint32_t(file.states.size());
    // The fixed part is 92 bytes plus 32 for each state, so three states put the first appended
    // block at 188.
    Image image(kStateRecordsOffset + stateCount * kStateRecordSize);
    image.Put16(4, 104);
    image.Put16(24, 0);
    image.Put16(26, uint16_t(stateCount));
    image.Put32(28, kNamedListOffset);
    image.Put32(32, 0xFFFFFFFFu);
    image.Put32(36, stateCount != 0 ? kStateRecordsOffset : 0xFFFFFFFFu);
    // The 25 numbers fill 50 of the 52 bytes before the state records; the last two stay 0. An
    // unused name is -1, stored as 0xFFFF.
    for (uint32_t n = 0; n < file.named.size(); ++n)
        image.Put16(kNamedListOffset + 2 * n, uint16_t(file.named[n]));

    // The block offset of each state handled so far, kept so that a later state can point at the
    // same block.
    std::vector<int32_t> attributes(stateCount, -1), transitions(stateCount, -1);
    for (uint32_t i = 0; i < stateCount; ++i) {
        const State& s = file.states[i];
        const uint32_t at = kStateRecordsOffset + i * kStateRecordSize;
        // Offsets exist only for states already written, so state 2 may share with 0 or 1 but not
        // with itself or 3. A negative number means no sharing and passes.
        for (int32_t shared : {s.sharesAttributesOf, s.sharesTransitionsOf})
            if (shared >= int32_t(i)) {
                *error = "state " + std::to_string(i) + " shares a block of a later state";
                return false;
            }
        // Sharing wins over attributes the state has itself. If the earlier state has no block,
        // its -1 is taken over.
        attributes[i] = s.sharesAttributesOf >= 0 ? attributes[size_t(s.sharesAttributesOf)]
                        : s.attributes            ? image.Append(AttributeBytes(*s.attributes))
                                                  : -1;
        const int32_t parameters = s.parameters ? image.Append(*s.parameters) : -1;
        uint16_t transitionCount = uint16_t(s.transitions.size());
        // Transitions of a state that shares are not written to the file.
        if (s.sharesTransitionsOf >= 0) {
            transitions[i] = transitions[size_t(s.sharesTransitionsOf)];
            transitionCount = uint16_t(file.states[size_t(s.sharesTransitionsOf)].transitions.size());
        } else
            transitions[i] = WriteTransitions(image, s.transitions);
        image.Put16(at, uint16_t(s.actionKind));
        image.Put16(at + 2, transitionCount);
        image.Put32(at + 4, uint32_t(attributes[i]));
        image.Put32(at + 8, uint32_t(parameters));
        image.Put32(at + 12, uint32_t(transitions[i]));
        image.Put16(at + 18, uint16_t(s.motionId));
    }
    *out = std::move(image.Bytes());
    return true;
}

namespace {

// Base 0 accepts decimal, 0x and octal forms: 0x1F is 31, 010 is 8. The whole word must be used,
// so "12a" fails, as does a number too large for long; out is then left alone.
bool Number(const std::string& word, long* out)
{
    try {
        size_t used = 0;
        const long v = std::stol(word, &used, 0);
        if (used != word.size())
            return false;
        *out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Takes every word left on the line, so nothing else can follow a byte list. Signed and unsigned
// spellings both fit: -1 and 255 give the same byte 0xFF. No words at all is a valid, empty list.
bool Bytes(std::istringstream& in, std::vector<uint8_t>* out)
{
    std::string word;
    while (in >> word) {
        long v;
        if (!Number(word, &v) || v < -128 || v > 255)
            return false;
        out->push_back(uint8_t(v));
    }
    return true;
}

bool SetAttribute(Attributes& a, const std::string& key, const std::string& value)
{
    if (key == "speed") {
        try {
            a.speed = std::stof(value);
            return true;
        } catch (...) {
            return false;
        }
    }
    long v;
    if (!Number(value, &v))
        return false;
    // Each row sets exactly one of the two pointers, which tells the loop below how wide the field
    // is. A new key needs only a new row.
    struct Field
    {
        const char* name;
        int8_t* byte;
        int16_t* word;
    };
    const Field fields[] = {{"loop", &a.loopMode, nullptr},
                            {"number", nullptr, &a.actionNumber},
                            {"blend", nullptr, &a.blendFrames},
                            {"start", nullptr, &a.startFrame},
                            {"lock", &a.lock, nullptr},
                            {"gravity", &a.gravity, nullptr},
                            {"fallsuppress", &a.fallSuppress, nullptr},
                            {"hit", &a.hitReaction, nullptr},
                            {"ailment", &a.ailmentReaction, nullptr},
                            {"a", &a.commandA, nullptr},
                            {"b", &a.commandB, nullptr},
                            {"c", &a.commandC, nullptr},
                            {"d", &a.commandD, nullptr}};
    for (const Field& f : fields) {
        if (key != f.name)
            continue;
        if (f.byte != nullptr)
            *f.byte = int8_t(v);
        else
            *f.word = int16_t(v);
        return true;
    }
    return false;
}

}  // namespace

// Adds to whatever file already holds, so callers pass a fresh ActionFile. On false it keeps the
// statements read up to the error.
bool Parse(const std::string& text, ActionFile* file, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Returns false so that a branch can report and leave in one statement; it reads lineNumber by
    // reference and so names the current line.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        // Fetched anew for every line, since adding a state can move the vector and leave an older
        // pointer dangling.
        State* state = file->states.empty() ? nullptr : &file->states.back();
        long a = 0, b = 0;
        std::string wa, wb;
        if (word == "named") {
            // The entry number is checked because it indexes an array of 25. The state number is
            // not compared with the states read so far, so a named line may come before the state
            // it refers to.
            if (!(in >> wa >> wb) || !Number(wa, &a) || !Number(wb, &b) || a < 0 || a > 24)
                return fail("named N STATE with N 0 to 24");
            file->named[size_t(a)] = int16_t(b);
        } else if (word == "state") {
            if (!(in >> wa >> wb) || !Number(wa, &a) || !Number(wb, &b))
                return fail("state KIND MOTION");
            State s;
            s.actionKind = int16_t(a);
            s.motionId = int16_t(b);
            file->states.push_back(s);
        } else if (state == nullptr) {
            return fail("'" + word + "' before the first state");
        } else if (word == "attr") {
            // Further attr lines of a state add to the same block. Keys not mentioned keep their
            // defaults, and a bare "attr" yields a block of defaults.
            if (!state->attributes)
                state->attributes = Attributes{};
            while (in >> wa) {
                const size_t eq = wa.find('=');
                if (eq == std::string::npos || !SetAttribute(*state->attributes, wa.substr(0, eq), wa.substr(eq + 1)))
                    return fail("unknown attribute '" + wa + "'");
            }
        } else if (word == "share-attr" || word == "share-transitions") {
            if (!(in >> wa) || !Number(wa, &a))
                return fail(word + " STATE");
            (word == "share-attr" ? state->sharesAttributesOf : state->sharesTransitionsOf) = int32_t(a);
        } else if (word == "param") {
            // A later param or paramf line replaces the block instead of extending it; without
            // values the block is present but empty.
            state->parameters.emplace();
            if (!Bytes(in, &*state->parameters))
                return fail("param takes bytes");
        } else if (word == "paramf") {
            state->parameters.emplace();
            while (in >> wa) {
                float f;
                try {
                    f = std::stof(wa);
                } catch (...) {
                    return fail("paramf takes floats");
                }
                uint8_t b[4];
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                StoreLe32(b, bits);
                state->parameters->insert(state->parameters->end(), b, b + 4);
            }
        } else if (word == "to") {
            if (!(in >> wa) || !Number(wa, &a))
                return fail("to TARGET");
            state->transitions.push_back(Transition{int16_t(a), {}});
        } else if (word == "cond") {
            if (state->transitions.empty())
                return fail("cond outside a transition");
            if (!(in >> wa) || !Number(wa, &a))
                return fail("cond KIND");
            Condition c;
            c.kind = int16_t(a);
            // The words are handled from left to right and args swallows the rest of the line, so
            // negate and noflags must stand before it. argf and argi take a single word, and a
            // second argument word replaces the first.
            while (in >> wb) {
                if (wb == "negate")
                    c.negate = 1;
                else if (wb == "noflags")
                    c.hasFlags = false;
                else if (wb == "args") {
                    c.arguments.emplace();
                    if (!Bytes(in, &*c.arguments))
                        return fail("args takes bytes");
                } else if (wb == "argf" || wb == "argi") {
                    // One little-endian f32 or s32 argument.
                    std::string value;
                    uint32_t bits = 0;
                    try {
                        // The throw sends a missing value to the same handler as one that does not
                        // convert.
                        if (!(in >> value))
                            throw 0;
                        if (wb == "argf") {
                            const float f = std::stof(value);
                            std::memcpy(&bits, &f, sizeof bits);
                        } else {
                            // Negative numbers keep their two's complement bits: -2 is stored as
                            // FE FF FF FF.
                            bits = uint32_t(int32_t(std::stol(value, nullptr, 0)));
                        }
                    } catch (...) {
                        return fail(wb + " takes a number");
                    }
                    uint8_t b[4];
                    StoreLe32(b, bits);
                    c.arguments.emplace(b, b + 4);
                } else
                    return fail("unknown condition word '" + wb + "'");
            }
            // Added only once the whole line has been accepted, and to the most recent "to" line.
            state->transitions.back().conditions.push_back(c);
        } else {
            return fail("unknown statement '" + word + "'");
        }
    }
    return true;
}

bool BuildFromSourceFile(const std::string& path, std::vector<uint8_t>* out, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    ActionFile file;
    if (!Parse(text.str(), &file, error)) {
        *error = path + ": " + *error;
        return false;
    }
    // An empty source reaches this point with no states and gives a file of 92 bytes.
    return Write(file, out, error);
}

}  // namespace chract
