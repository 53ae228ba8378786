/*
 * Converts layout files between an indented source text and their binary chunk image, both ways.
 * For writing, Parse turns the text into a Source tree whose values are still strings, and CWriter
 * turns those into numbers while filling one byte buffer per chunk, then joins the buffers. For
 * dumping, RelocateDrb prepares a copy of the image and CDumper prints its records in the same
 * source form. Errors in the source are thrown as Failure with a line number and caught in
 * WriteFromText. FindChunk and PokeWord work directly on a finished image.
 */
#include "drb/DrbWriter.h"

#include "layout/DrbFile.h"
#include "TextEncoding.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

// Shape fields by type (rect=l,t,r,b on every type but "DialogCollect"):
//   Null
//   MonoFrame, MonoRect        blend line index colour
//   GouraudFrame, GouraudRect  blend line colours=c0,c1,c2,c3
//   Sprite                     uv=l,t,r,b texture flags blend index colour
//   GouraudSprite              uv texture flags blend colours
//   FormSprite, Dialog         dialog value index colour [rotation=px,py,radians] [extra-kind]
//   DialogCollect              dialogs=d0,d1,...
//   Mask                       target word
//   Text, ScrollText           blend param index colour font align source=text|message|buffer|N
//                              text="..." | message=file,id | capacity=N
//                              [scroll=l,t,r,b,a,b] [style=spacing,line] [shadow=flags,c,colour,a,b]
// Control fields: Button id group up down left right check; Cursor group;
// every other type rows entries orientation (the list parameters).
// A texture is named by its "texture" name or given as a number (set
// texture keys); a dialog by its name or number.

namespace drbtool {

namespace {

bool IsAscii(const std::string& text)
{
    // The cast matters where char is signed: a byte from 0x80 up would otherwise be negative and
    // pass as ASCII.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// A layout's own text is Shift-JIS on the disc and UTF-8 in its source; a
// text that is no UTF-8 stays as its bytes.
std::string ShiftJisOfSource(const std::string& text)
{
    std::string sjis;
    return !IsAscii(text) && ConvertText("CP932", "UTF-8", text, &sjis) ? sjis : text;
}

// The source form of a Shift-JIS text: UTF-8 when it converts there and
// back to the same bytes, else its bytes.
std::string SourceOfShiftJis(const std::string& text)
{
    std::string utf8;
    // The way back is tried as well, because several Shift-JIS codes can map to one character; a
    // text that would return as other bytes is kept raw.
    if (IsAscii(text) || !ConvertText("UTF-8", "CP932", text, &utf8) || ShiftJisOfSource(utf8) != text)
        return text;
    return utf8;
}

// The one exception type WriteFromText turns into an error message; anything else thrown passes
// through it.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Being noreturn, it can end a function that returns a value, as in IndexOf, without a dummy
// return after it.
[[noreturn]] void Fail(int line, const std::string& message)
{
    throw Failure("line " + std::to_string(line) + ": " + message);
}

// One statement's words after its kind: the bare ones in args, the key=value ones in values. The
// values stay text until CWriter reads them, and line is kept so that those later errors can still
// name their place.
struct Fields
{
    int line = 0;
    std::vector<std::string> args;
    std::map<std::string, std::string> values;

    // Presence alone can change the record written: "rotation" or "style" makes it longer whatever
    // the value is.
    bool Has(const char* key) const { return values.count(key) != 0; }
    const std::string* Find(const char* key) const
    {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
};

// A shape or control statement. While given is false the type is empty, and WriteShape or
// WriteControl puts a default type in its place.
struct Part
{
    std::string type;
    Fields fields;
    bool given = false;
};

struct Item
{
    Fields fields;
    Part shape, control;
};

// args[0] of fields is the dialog's name. Its own shape and control come before its items' in the
// written records, so the order of items decides their record numbers.
struct Dialog
{
    Fields fields;
    Part shape, control;
    std::vector<Item> items;
};

// Shared form of an animation's track and a schedule's target: one name or kind in fields.args[0]
// and the keys in source order.
struct Keyed
{
    Fields fields;
    std::vector<Fields> keys;
};

struct Animation
{
    Fields fields;
    std::vector<Keyed> tracks;
};

struct Schedule
{
    Fields fields;
    std::vector<Keyed> targets;
};

// The position in each vector is the record index in the image, and references by number count
// from it.
struct Source
{
    std::vector<Fields> textures;
    std::vector<Dialog> dialogs;
    std::vector<Animation> animations;
    std::vector<Schedule> schedules;
};

// ---- reading the source ----

std::vector<std::string> Tokens(const std::string& text, int line)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= text.size())
            break;
        std::string token;
        // A quote may open in the middle of a token, so text="a b" is one token with the value a
        // b. The quotes themselves are dropped.
        bool quoted = false;
        while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
            const char c = text[i++];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == '\\' && quoted && i < text.size()) {
                // A backslash escapes the next character only inside quotes; outside it is an
                // ordinary character.
                token += text[i++];
            } else {
                token += c;
            }
        }
        // Quotes cannot span lines, since the caller hands over one line at a time.
        if (quoted)
            Fail(line, "unterminated quote");
        tokens.push_back(token);
    }
    return tokens;
}

// Splits the tokens from first on into names and fields. Names must come before the first field,
// so a stray word after one is reported instead of being taken as a name.
Fields ParseFields(const std::vector<std::string>& tokens, size_t first, int line)
{
    Fields fields;
    fields.line = line;
    for (size_t i = first; i < tokens.size(); ++i) {
        // Only the first '=' splits, so a value may contain more of them. A token that starts with
        // '=' counts as a name.
        const size_t eq = tokens[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            if (!fields.values.empty())
                Fail(line, "'" + tokens[i] + "' after the fields");
            fields.args.push_back(tokens[i]);
        } else {
            // A key given twice keeps its last value.
            fields.values[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
        }
    }
    return fields;
}

// Builds the tree from indentation alone. A statement's parent is the nearest earlier one with a
// smaller indent, and the kinds of both decide where it is stored; any other pairing fails.
Source Parse(const std::string& text)
{
    Source source;
    struct Open
    {
        size_t indent;
        std::string kind;
    };
    // The chain of open statements, with indents strictly growing from bottom to top.
    std::vector<Open> stack;
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    while (std::getline(lines, raw)) {
        ++line;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // A tab counts as one column, just like a space.
        size_t indent = 0;
        while (indent < raw.size() && (raw[indent] == ' ' || raw[indent] == '\t'))
            ++indent;
        // Only a '#' at the start of a statement makes a comment. Later in the line it is data,
        // because colours begin with it.
        if (indent == raw.size() || raw[indent] == '#')
            continue;
        const std::vector<std::string> tokens = Tokens(raw.substr(indent), line);
        // Equal indent closes the earlier statement too, which makes siblings: a shape indented
        // like the item before it belongs to the dialog, not to that item.
        while (!stack.empty() && stack.back().indent >= indent)
            stack.pop_back();
        const std::string parent = stack.empty() ? "" : stack.back().kind;
        const std::string& kind = tokens[0];
        // The count is checked here so that the writer can use args[0], and args[1] of a texture,
        // without testing the size.
        const auto named = [&](size_t count) {
            Fields fields = ParseFields(tokens, 1, line);
            if (fields.args.size() != count)
                Fail(line, "'" + kind + "' takes " + std::to_string(count) + " name(s)");
            return fields;
        };
        if (parent.empty() && kind == "texture") {
            source.textures.push_back(named(2));
        } else if (parent.empty() && kind == "dialog") {
            source.dialogs.push_back(Dialog{named(1), {}, {}, {}});
        } else if (parent.empty() && kind == "animation") {
            source.animations.push_back(Animation{named(1), {}});
        } else if (parent.empty() && kind == "schedule") {
            source.schedules.push_back(Schedule{named(1), {}});
        } else if (parent == "dialog" && kind == "item") {
            source.dialogs.back().items.push_back(Item{named(1), {}, {}});
        } else if ((parent == "dialog" || parent == "item") && (kind == "shape" || kind == "control")) {
            // The open dialog or item is the one added last, so back() is the parent. The same
            // holds for tracks and targets below.
            Dialog& dialog = source.dialogs.back();
            Part& part = parent == "item" ? (kind == "shape" ? dialog.items.back().shape : dialog.items.back().control)
                                          : (kind == "shape" ? dialog.shape : dialog.control);
            if (part.given)
                Fail(line, "second " + kind);
            part.fields = named(1);
            part.type = part.fields.args[0];
            part.given = true;
        } else if (parent == "animation" && kind == "track") {
            source.animations.back().tracks.push_back(Keyed{named(1), {}});
        } else if (parent == "schedule" && kind == "target") {
            source.schedules.back().targets.push_back(Keyed{named(1), {}});
        } else if (parent == "track" && kind == "key") {
            source.animations.back().tracks.back().keys.push_back(named(0));
        } else if (parent == "target" && kind == "key") {
            source.schedules.back().targets.back().keys.push_back(named(0));
        } else {
            Fail(line, "'" + kind + "' does not belong " + (parent.empty() ? "at the top" : "under " + parent));
        }
        // Statements that take no children are pushed as well, so a line indented under a key or
        // shape is refused instead of joining an outer parent.
        stack.push_back({indent, kind});
    }
    return source;
}

// ---- field values ----

int64_t ParseInt(const std::string& text, int line)
{
    if (text.empty())
        Fail(line, "empty number");
    size_t used = 0;
    int64_t value = 0;
    try {
        // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0, so 010 is 8.
        value = std::stoll(text, &used, 0);
    } catch (const std::exception&) {
        Fail(line, "bad number '" + text + "'");
    }
    // stoll stops at the first character it cannot use; comparing the length refuses input such as
    // 12px.
    if (used != text.size())
        Fail(line, "bad number '" + text + "'");
    return value;
}

float ParseFloat(const std::string& text, int line)
{
    size_t used = 0;
    float value = 0;
    try {
        value = std::stof(text, &used);
    } catch (const std::exception&) {
        Fail(line, "bad number '" + text + "'");
    }
    if (used != text.size())
        Fail(line, "bad number '" + text + "'");
    return value;
}

// Keeps empty parts: "a,,b" gives three and an empty text gives one. Callers that need a fixed
// number of values therefore check the size of the result.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // At the last part comma is npos, and the huge length is cut to the end of the text.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// The native colour word (red low, alpha high) of #AARRGGBB.
uint32_t ParseColor(const std::string& text, int line)
{
    if (text.size() != 9 || text[0] != '#')
        Fail(line, "colour '" + text + "' is not #AARRGGBB");
    // The text puts red above blue and the native word puts blue above red: #80FF4020 becomes
    // 0x802040FF.
    const uint32_t argb = static_cast<uint32_t>(ParseInt("0x" + text.substr(1), line));
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return a << 24 | b << 16 | g << 8 | r;
}

// Inverse of ParseColor: 0x802040FF prints as #80FF4020.
std::string ColorText(uint32_t native)
{
    char text[16];
    const uint32_t a = native >> 24, b = (native >> 16) & 0xFF, g = (native >> 8) & 0xFF, r = native & 0xFF;
    std::snprintf(text, sizeof(text), "#%02X%02X%02X%02X", a, r, g, b);
    return text;
}

// Names for the alignment byte of text shapes. Codes 3 and 7 have no name and are read and printed
// as numbers.
struct Alignment
{
    const char* name;
    uint8_t code;
};
constexpr Alignment kAlignments[] = {
    {"top-left", 0},      {"top-right", 1},   {"top-centre", 2},   {"bottom-left", 4}, {"bottom-right", 5},
    {"bottom-centre", 6}, {"middle-left", 8}, {"middle-right", 9}, {"centre", 10},
};

struct Named
{
    const char* name;
    int32_t value;
};
// These tables serve both directions, so a name added here is accepted by the writer and printed
// by the dumper.
constexpr Named kTrackKinds[] = {{"position", 0}, {"scale", 1}, {"colour", 2}, {"rotation", 3}, {"orbit", 100}};
constexpr Named kCurves[] = {{"hold", 0}, {"linear", 1}, {"bezier", 2}};
constexpr Named kKeyKinds[] = {{"schedule", 0}, {"animation", 1}};
constexpr Named kPlayTypes[] = {{"repeat", 0}, {"stretch", 1}, {"loop", 2}};
constexpr Named kSources[] = {{"text", 0}, {"message", 1}, {"buffer", 2}};

// A word outside the table is read as a number, so codes without a name can still be written.
template <size_t N>
int64_t ParseNamed(const Named (&table)[N], const std::string& text, int line)
{
    for (const Named& row : table)
        if (text == row.name)
            return row.value;
    return ParseInt(text, line);
}

// Prints the number when no row matches, which ParseNamed reads back.
template <size_t N>
std::string NamedText(const Named (&table)[N], int64_t value)
{
    for (const Named& row : table)
        if (row.value == value)
            return row.name;
    return std::to_string(value);
}

// ---- writing ----

struct Bytes
{
    // One growing buffer. Places in it are kept as offsets, not pointers, because growth can move
    // the storage; the setters need their bytes reserved beforehand.
    std::vector<uint8_t> data;

    uint32_t Size() const { return static_cast<uint32_t>(data.size()); }
    // The new bytes are zero, so a field the writer leaves out is stored as 0.
    uint32_t Reserve(uint32_t size)
    {
        const uint32_t at = Size();
        data.resize(data.size() + size, 0);
        return at;
    }
    // Rounds the size up to a multiple of 4 with zero bytes: 23 becomes 24, and 24 stays.
    void Align() { data.resize((data.size() + 3) & ~size_t{3}, 0); }
    void U8(uint32_t at, int64_t value) { data[at] = static_cast<uint8_t>(value); }
    // Keeps the low 16 bits, so -1 is stored as FF FF and comes back as -1 through S16.
    void U16(uint32_t at, int64_t value) { StoreLe16(&data[at], static_cast<uint16_t>(value)); }
    void U32(uint32_t at, int64_t value) { StoreLe32(&data[at], static_cast<uint32_t>(value)); }
    void F32(uint32_t at, float value)
    {
        // The float's bits are copied unchanged, then stored little-endian like any other word.
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(at, bits);
    }
    // A colour as layout files store it: alpha, blue, green, red.
    void Color(uint32_t at, uint32_t native)
    {
        data[at] = static_cast<uint8_t>(native >> 24);
        data[at + 1] = static_cast<uint8_t>(native >> 16);
        data[at + 2] = static_cast<uint8_t>(native >> 8);
        data[at + 3] = static_cast<uint8_t>(native);
    }
};

// Fills the chunk buffers from a Source and joins them. Links between records are offsets from the
// start of the target chunk's data. The buffers only grow, so an instance serves a single Write.
class CWriter
{
public:
    explicit CWriter(const Source& source) : m_source(source) {}
    std::vector<uint8_t> Write();

private:
    // Returns the text's offset in the string chunk. Equal texts share one NUL-terminated copy, so
    // a type name used by many shapes is stored once.
    uint32_t Intern(const std::string& text)
    {
        auto it = m_strings.find(text);
        if (it != m_strings.end())
            return it->second;
        const uint32_t at = m_str.Size();
        m_str.data.insert(m_str.data.end(), text.begin(), text.end());
        m_str.data.push_back(0);
        m_strings[text] = at;
        return at;
    }

    // A missing key gives the fallback, but a key that is present with a bad or empty number
    // fails.
    int64_t Int(const Fields& f, const char* key, int64_t fallback = 0) const
    {
        const std::string* v = f.Find(key);
        return v != nullptr ? ParseInt(*v, f.line) : fallback;
    }
    // A missing key gives count zeros; a present one must have exactly count values.
    std::vector<int64_t> Ints(const Fields& f, const char* key, size_t count) const
    {
        std::vector<int64_t> values(count, 0);
        const std::string* v = f.Find(key);
        if (v == nullptr)
            return values;
        const std::vector<std::string> parts = Split(*v);
        if (parts.size() != count)
            Fail(f.line, std::string(key) + " takes " + std::to_string(count) + " values");
        for (size_t i = 0; i < count; ++i)
            values[i] = ParseInt(parts[i], f.line);
        return values;
    }
    // Opaque white when the key is absent.
    uint32_t Color(const Fields& f, const char* key) const
    {
        const std::string* v = f.Find(key);
        return v != nullptr ? ParseColor(*v, f.line) : 0xFFFFFFFFu;
    }
    void Rect(Bytes& b, uint32_t at, const std::vector<int64_t>& r)
    {
        for (uint32_t i = 0; i < 4; ++i)
            b.U16(at + 2 * i, r[i]);
    }
    // Finds a record by name, the first one when names repeat. Names are tried before numbers, so
    // a record whose name is all digits can still be reached by it.
    int64_t IndexOf(const std::string& text, int line, const std::vector<std::string>& names, const char* what) const
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == text)
                return static_cast<int64_t>(i);
        // A number is returned as given, without comparing it with the count of records.
        if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
            return ParseInt(text, line);
        Fail(line, std::string("no ") + what + " '" + text + "'");
    }

    uint32_t ShapeParams(const Part& part, const std::vector<int64_t>& defaultRect);
    uint32_t ControlParams(const Part& part);
    void WriteShape(const Part& part, const std::vector<int64_t>& defaultRect);
    void WriteControl(const Part& part);
    void WriteAnimations();
    void WriteSchedules();

    // Held by reference, so the Source must outlive the writer.
    const Source& m_source;
    std::vector<std::string> m_textureNames, m_dialogNames, m_animationNames, m_scheduleNames;
    // Offset of each text already in m_str.
    std::map<std::string, uint32_t> m_strings;
    Bytes m_str, m_intp, m_anip, m_scdp, m_shpr, m_ctpr;
    // Record chunks; the buffers on the line above hold the strings and the variable-size
    // parameters they point to.
    Bytes m_texi, m_shap, m_ctrl, m_dlgo, m_dlg, m_anik, m_anio, m_anim, m_scdk, m_scdo, m_scdl;
    // Size of one animation record, widened by WriteAnimations before the first is written if any
    // animation has a pivot.
    uint32_t m_animStride = drb::kAnimSize;
};

// Appends one shape's parameter block and returns its offset. The type name alone sets the layout,
// which CDumper::Shape reads back at the same offsets, so a change to one needs the same change in
// the other.
uint32_t CWriter::ShapeParams(const Part& part, const std::vector<int64_t>& defaultRect)
{
    const Fields& f = part.fields;
    const std::string& type = part.type;
    Bytes& b = m_shpr;
    const uint32_t at = b.Size();
    // defaultRect is the rectangle of the enclosing dialog, for the shapes of its items too.
    std::vector<int64_t> rect = f.Has("rect") ? Ints(f, "rect", 4) : defaultRect;
    // Writes four corner colours at offset within this block; without the field all four are
    // opaque white.
    const auto colors = [&](uint32_t offset) {
        const std::string* v = f.Find("colours");
        std::vector<std::string> parts = v != nullptr ? Split(*v) : std::vector<std::string>(4, "#FFFFFFFF");
        if (parts.size() != 4)
            Fail(f.line, "colours takes 4 colours");
        for (uint32_t i = 0; i < 4; ++i)
            b.Color(at + offset + 4 * i, ParseColor(parts[i], f.line));
    };
    const auto texture = [&]() {
        const std::string* v = f.Find("texture");
        return v != nullptr ? IndexOf(*v, f.line, m_textureNames, "texture") : 0;
    };
    if (type == "Null") {
        b.Reserve(8);
        Rect(b, at, rect);
    } else if (type == "MonoFrame" || type == "MonoRect" || type == "GouraudFrame" || type == "GouraudRect") {
        const bool gouraud = type[0] == 'G';
        // Both forms share the first 12 bytes. Four colours add 16, an index and one colour add 8.
        b.Reserve(gouraud ? 28 : 20);
        Rect(b, at, rect);
        b.U8(at + 8, Int(f, "blend"));
        b.U8(at + 11, Int(f, "line"));
        if (gouraud) {
            colors(12);
        } else {
            b.U32(at + 12, Int(f, "index"));
            b.Color(at + 16, Color(f, "colour"));
        }
    } else if (type == "Sprite" || type == "GouraudSprite") {
        const bool gouraud = type[0] == 'G';
        // 20 shared bytes, then four colours for 36 or an index and one colour for 28.
        b.Reserve(gouraud ? 36 : 28);
        Rect(b, at, rect);
        Rect(b, at + 8, Ints(f, "uv", 4));
        b.U16(at + 16, texture());
        b.U8(at + 18, Int(f, "flags"));
        b.U8(at + 19, Int(f, "blend"));
        if (gouraud) {
            colors(20);
        } else {
            b.U32(at + 20, Int(f, "index"));
            b.Color(at + 24, Color(f, "colour"));
        }
    } else if (type == "FormSprite" || type == "Dialog") {
        // Either field makes the block 12 bytes longer. The kind is then 1 unless given, and a
        // missing rotation stays all zero.
        const bool extra = f.Has("rotation") || f.Has("extra-kind");
        b.Reserve(extra ? 32 : 20);
        Rect(b, at, rect);
        const std::string* dialog = f.Find("dialog");
        b.U16(at + 8, dialog != nullptr ? IndexOf(*dialog, f.line, m_dialogNames, "dialog") : 0);
        b.U8(at + 10, Int(f, "value"));
        b.U32(at + 12, Int(f, "index"));
        b.Color(at + 16, Color(f, "colour"));
        if (extra) {
            // Marks that the longer form follows; the dumper reads past byte 20 only when this
            // byte is set.
            b.U8(at + 11, 1);
            b.U8(at + 20, Int(f, "extra-kind", 1));
            if (const std::string* v = f.Find("rotation")) {
                const std::vector<std::string> parts = Split(*v);
                if (parts.size() != 3)
                    Fail(f.line, "rotation takes x,y,radians");
                b.U16(at + 24, ParseInt(parts[0], f.line));
                b.U16(at + 26, ParseInt(parts[1], f.line));
                b.F32(at + 28, ParseFloat(parts[2], f.line));
            }
        }
    } else if (type == "DialogCollect") {
        const std::string* v = f.Find("dialogs");
        const std::vector<std::string> names = v != nullptr ? Split(*v) : std::vector<std::string>{};
        // A 16-bit count and one 16-bit index per dialog: two dialogs take 6 bytes, which the
        // final Align makes 8. This type stores no rectangle.
        b.Reserve(2 + 2 * static_cast<uint32_t>(names.size()));
        b.U16(at, static_cast<int64_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            b.U16(at + 2 + 2 * static_cast<uint32_t>(i), IndexOf(names[i], f.line, m_dialogNames, "dialog"));
    } else if (type == "Mask") {
        b.Reserve(23);
        Rect(b, at, rect);
        const std::string* target = f.Find("target");
        // A target left out or given as "-" leaves the word 0, which the dumper takes as no
        // target.
        if (target != nullptr && *target != "-")
            b.U32(at + 8, Intern(*target));
        b.U8(at + 12, Int(f, "word"));
    } else if (type == "Text" || type == "ScrollText") {
        const std::string* sourceText = f.Find("source");
        // The value picks the meaning of the word at 28: a string offset for 0, the first message
        // number for 1, a capacity for 2. Other numbers leave it 0.
        const int64_t source = sourceText != nullptr ? ParseNamed(kSources, *sourceText, f.line) : 0;
        // Style and shadow share one flag, so a shadow without a style still writes a style of 0,0
        // ahead of it.
        const bool styled = f.Has("style") || f.Has("shadow");
        // A message needs two words, at 28 and 32, which moves the optional blocks from 32 to 36.
        b.Reserve(source == 1 ? 36 : 32);
        Rect(b, at, rect);
        b.U8(at + 8, Int(f, "blend", 1));
        b.U8(at + 9, styled ? 1 : 0);
        b.U16(at + 10, Int(f, "param"));
        b.U32(at + 12, Int(f, "index"));
        b.Color(at + 16, Color(f, "colour"));
        b.U16(at + 20, Int(f, "font"));
        int64_t align = 0;
        if (const std::string* v = f.Find("align")) {
            bool found = false;
            for (const Alignment& row : kAlignments)
                if (*v == row.name) {
                    align = row.code;
                    found = true;
                }
            // A word that is no known name must be a number, so unnamed codes pass through.
            if (!found)
                align = ParseInt(*v, f.line);
        }
        b.U8(at + 22, align);
        b.U8(at + 23, source);
        if (source == 0) {
            const std::string* text = f.Find("text");
            b.U32(at + 28, Intern(text != nullptr ? ShiftJisOfSource(*text) : ""));
        } else if (source == 1) {
            const std::vector<int64_t> message = Ints(f, "message", 2);
            b.U32(at + 28, message[0]);
            b.U32(at + 32, message[1]);
        } else if (source == 2) {
            b.U32(at + 28, Int(f, "capacity"));
        }
        // The optional blocks have no offsets of their own. They must follow in this order,
        // scroll, style, shadow, because the dumper finds each by adding up the sizes before it.
        if (source < 3) {
            if (type == "ScrollText") {
                const uint32_t s = b.Reserve(12);
                const std::vector<int64_t> scroll = Ints(f, "scroll", 6);
                for (uint32_t i = 0; i < 6; ++i)
                    b.U16(s + 2 * i, scroll[i]);
            }
            // For a ScrollText with text source the scroll block fills 32 to 43 and the style
            // starts at 44; for a plain Text the style starts at 32.
            if (styled) {
                const uint32_t s = b.Reserve(4);
                const std::vector<int64_t> style = Ints(f, "style", 2);
                b.U16(s, style[0]);
                b.U16(s + 2, style[1]);
                if (const std::string* v = f.Find("shadow")) {
                    const std::vector<std::string> parts = Split(*v);
                    if (parts.size() != 5)
                        Fail(f.line, "shadow takes flags,c,colour,a,b");
                    const uint32_t h = b.Reserve(12);
                    // Bit 0 tells the dumper that a shadow follows, so it is set whatever the
                    // source says: flags 4 is stored as 5.
                    b.U16(h, ParseInt(parts[0], f.line) | 1);
                    b.U16(h + 2, ParseInt(parts[1], f.line));
                    b.U32(h + 4, ParseColor(parts[2], f.line));  // as stored: the native word
                    b.U16(h + 8, ParseInt(parts[3], f.line));
                    b.U16(h + 10, ParseInt(parts[4], f.line));
                } else {
                    b.Reserve(2);  // no shadow: a zero flags word
                }
            }
        }
    }
    // Some blocks end off a word boundary, such as Mask with 23 bytes; padding here starts the
    // next shape's block on a multiple of 4.
    b.Align();
    return at;
}

// Appends one control's parameter block and returns its offset. The sizes are 28, 4 and 16, all
// multiples of 4, so no padding is needed.
uint32_t CWriter::ControlParams(const Part& part)
{
    const Fields& f = part.fields;
    Bytes& b = m_ctpr;
    const uint32_t at = b.Size();
    if (part.type == "Button") {
        b.Reserve(28);
        const char* keys[] = {"id", "group", "up", "down", "left", "right"};
        // The four direction entries default to -1, id and group to 0.
        for (uint32_t i = 0; i < 6; ++i)
            b.U32(at + 4 * i, Int(f, keys[i], i >= 2 ? -1 : 0));
        b.U8(at + 24, Int(f, "check"));
    } else if (part.type == "Cursor") {
        b.Reserve(4);
        b.U32(at, Int(f, "group"));
    } else {
        // Any other type name gets the list form, including the default Static; its first word
        // stays 0.
        b.Reserve(16);
        b.U32(at + 4, Int(f, "rows"));
        b.U32(at + 8, Int(f, "entries"));
        b.U32(at + 12, Int(f, "orientation"));
    }
    return at;
}

// Appends exactly one shape record, even for a shape that was not given. Write relies on this when
// it works out record numbers by counting.
void CWriter::WriteShape(const Part& part, const std::vector<int64_t>& defaultRect)
{
    // A copy, because the Source is const and the default type is filled in here.
    Part shape = part;
    if (!shape.given)
        shape.type = "Null";
    const uint32_t type = Intern(shape.type);
    const uint32_t params = ShapeParams(shape, defaultRect);
    const uint32_t at = m_shap.Reserve(drb::kShapSize);
    m_shap.U32(at, type);
    m_shap.U32(at + 4, params);
}

// Counterpart of WriteShape: one control record per call, so that a dialog or item has the same
// index in both chunks.
void CWriter::WriteControl(const Part& part)
{
    Part control = part;
    if (!control.given)
        control.type = "Static";
    const uint32_t type = Intern(control.type);
    const uint32_t params = ControlParams(control);
    const uint32_t at = m_ctrl.Reserve(drb::kCtrlSize);
    m_ctrl.U32(at, type);
    m_ctrl.U32(at + 4, params);
}

void CWriter::WriteAnimations()
{
    // The records lie in one array with a single stride, so one pivot anywhere widens them all.
    // This must be settled before the first record is reserved.
    for (const Animation& a : m_source.animations)
        if (a.fields.Has("pivot"))
            m_animStride = drb::kAnimPivotSize;
    for (const Animation& a : m_source.animations) {
        const Fields& f = a.fields;
        // Taken before the tracks are added. Nothing else appends to this chunk meanwhile, so
        // offset and count describe one unbroken run; firstKey works the same way for keys.
        const uint32_t firstTrack = m_anio.Size();
        for (const Keyed& track : a.tracks) {
            const int64_t kind = ParseNamed(kTrackKinds, track.fields.args[0], track.fields.line);
            const uint32_t firstKey = m_anik.Size();
            for (const Fields& key : track.keys) {
                const uint32_t k = m_anik.Reserve(drb::kAnikSize);
                m_anik.U32(k + 4, Int(key, "frame"));
                m_anik.U8(k + 8, Int(key, "mode"));
                const std::string* curveText = key.Find("curve");
                // A key without a curve is linear. Only the bezier curve, code 2, gets a parameter
                // block; the others leave that offset 0.
                const int64_t curve = curveText != nullptr ? ParseNamed(kCurves, *curveText, key.line) : 1;
                m_anik.U8(k + 9, curve);
                if (curve == 2) {
                    const uint32_t p = m_intp.Reserve(16);
                    const std::string* v = key.Find("bezier");
                    const std::vector<std::string> parts = v != nullptr ? Split(*v) : std::vector<std::string>{};
                    if (parts.size() != 4)
                        Fail(key.line, "a bezier key takes bezier=x1,y1,x2,y2");
                    for (uint32_t i = 0; i < 4; ++i)
                        m_intp.F32(p + 4 * i, ParseFloat(parts[i], key.line));
                    m_anik.U32(k + 12, p);
                }
                Bytes& v = m_anip;
                // The size and form of the value depend on the track's kind. A kind given as a
                // number that matches no branch stores no value and keeps offset 0.
                uint32_t value = 0;
                if (kind == drb::kTrackPosition || kind == drb::kTrackScale) {
                    value = v.Reserve(4);
                    const std::vector<int64_t> xy = Ints(key, "value", 2);
                    v.U16(value, xy[0]);
                    v.U16(value + 2, xy[1]);
                } else if (kind == drb::kTrackOrbit) {
                    value = v.Reserve(4);
                    const std::string* text = key.Find("value");
                    v.F32(value, text != nullptr ? ParseFloat(*text, key.line) : 0.0f);
                } else if (kind == drb::kTrackRotation) {
                    // A 16-bit type, two zero bytes, then the angle as a float at offset 4.
                    value = v.Reserve(8);
                    v.U16(value, Int(key, "type"));
                    const std::string* text = key.Find("value");
                    v.F32(value + 4, text != nullptr ? ParseFloat(*text, key.line) : 0.0f);
                } else if (kind == drb::kTrackColor) {
                    const int64_t type = Int(key, "type");
                    // Type 3 holds four colours after the 4-byte start, 4 + 16 = 20 bytes; the
                    // others use 8, with either an alpha byte or one colour at offset 4.
                    value = v.Reserve(type == 3 ? 20 : 8);
                    v.U16(value, type);
                    if (type == 0) {
                        v.U8(value + 4, Int(key, "alpha", 255));
                    } else if (type == 3) {
                        const std::string* text = key.Find("colours");
                        const std::vector<std::string> parts =
                            text != nullptr ? Split(*text) : std::vector<std::string>{};
                        if (parts.size() != 4)
                            Fail(key.line, "a type-3 colour key takes colours=c0,c1,c2,c3");
                        for (uint32_t i = 0; i < 4; ++i)
                            v.Color(value + 4 + 4 * i, ParseColor(parts[i], key.line));
                    } else {
                        v.Color(value + 4, Color(key, "colour"));
                    }
                }
                m_anik.U32(k + 16, value);
            }
            // The track record is added after its keys, once their count and first offset are
            // known. Its own offset is still firstTrack plus its place in the animation.
            const uint32_t t = m_anio.Reserve(drb::kAnioSize);
            m_anio.U32(t, kind);
            m_anio.U32(t + 4, static_cast<int64_t>(track.keys.size()));
            m_anio.U32(t + 8, firstKey);
        }
        const uint32_t r = m_anim.Reserve(m_animStride);
        m_anim.U32(r, Intern(f.args[0]));
        m_anim.U32(r + 4, static_cast<int64_t>(a.tracks.size()));
        m_anim.U32(r + 8, firstTrack);
        m_anim.U32(r + 12, Int(f, "length"));
        m_anim.U32(r + 16, Int(f, "scale-anchor"));
        m_anim.U32(r + 20, Int(f, "position-anchor"));
        m_anim.U32(r + 24, Int(f, "rotation-anchor"));
        // Once any animation has a pivot, the first record is marked too, with 0,0 if it has none
        // itself; a dump then shows pivot=0,0 there. Later records without a pivot keep the mark
        // at 0.
        if (m_animStride == drb::kAnimPivotSize && (f.Has("pivot") || r == 0)) {
            m_anim.U8(r + 28, 1);
            const std::vector<int64_t> pivot = Ints(f, "pivot", 2);
            m_anim.U16(r + 32, pivot[0]);
            m_anim.U16(r + 34, pivot[1]);
        }
    }
}

// Works from the inside out like WriteAnimations: keys first, then the target that points to their
// run, then the schedule that points to its targets.
void CWriter::WriteSchedules()
{
    for (const Schedule& s : m_source.schedules) {
        const uint32_t firstTarget = m_scdo.Size();
        for (const Keyed& target : s.targets) {
            const uint32_t firstKey = m_scdk.Size();
            for (const Fields& key : target.keys) {
                const uint32_t k = m_scdk.Reserve(drb::kScdkSize);
                m_scdk.U32(k + 4, Int(key, "start"));
                const std::string* kindText = key.Find("kind");
                // A key without a kind plays an animation.
                const int64_t kind = kindText != nullptr ? ParseNamed(kKeyKinds, *kindText, key.line) : 1;
                m_scdk.U32(k + 8, kind);
                const std::string* play = key.Find("play");
                m_scdk.U32(k + 12, play != nullptr ? ParseNamed(kPlayTypes, *play, key.line) : 0);
                m_scdk.U32(k + 20, Int(key, "length"));
                // Only kinds 0 and 1 take a target and a parameter block; a key of another kind
                // keeps a params offset of 0.
                if (kind == 0 || kind == 1) {
                    const std::string* t = key.Find("target");
                    if (t == nullptr)
                        Fail(key.line, "a key takes target=");
                    const uint32_t p = m_scdp.Reserve(drb::kScdpSize);
                    // The kind decides which list the name is looked up in, so an animation and a
                    // schedule may share a name.
                    m_scdp.U32(p, IndexOf(*t, key.line, kind == 1 ? m_animationNames : m_scheduleNames,
                                          kind == 1 ? "animation" : "schedule"));
                    m_scdp.U32(p + 4, Int(key, "reversed"));
                    m_scdk.U32(k + 16, p);
                }
            }
            const uint32_t t = m_scdo.Reserve(drb::kScdoSize);
            m_scdo.U32(t, Intern(target.fields.args[0]));
            m_scdo.U32(t + 4, static_cast<int64_t>(target.keys.size()));
            m_scdo.U32(t + 8, firstKey);
        }
        const uint32_t r = m_scdl.Reserve(drb::kScdlSize);
        m_scdl.U32(r, Intern(s.fields.args[0]));
        m_scdl.U32(r + 4, static_cast<int64_t>(s.targets.size()));
        m_scdl.U32(r + 8, firstTarget);
        m_scdl.U32(r + 12, Int(s.fields, "length"));
    }
}

std::vector<uint8_t> CWriter::Write()
{
    // All names are gathered before any record is written, so a reference may point to something
    // defined further down the source.
    for (const Fields& t : m_source.textures)
        m_textureNames.push_back(t.args[0]);
    for (const Dialog& d : m_source.dialogs)
        m_dialogNames.push_back(d.fields.args[0]);
    for (const Animation& a : m_source.animations)
        m_animationNames.push_back(a.fields.args[0]);
    for (const Schedule& s : m_source.schedules)
        m_scheduleNames.push_back(s.fields.args[0]);

    for (const Fields& t : m_source.textures) {
        const uint32_t at = m_texi.Reserve(drb::kTexiSize);
        m_texi.U32(at, Intern(t.args[0]));
        m_texi.U32(at + 4, Intern(t.args[1]));
    }
    // Shapes and controls: each dialog's own, then its items', in order.
    for (const Dialog& d : m_source.dialogs) {
        const std::vector<int64_t> rect = Ints(d.fields, "rect", 4);
        WriteShape(d.shape, rect);
        WriteControl(d.control);
        for (const Item& item : d.items) {
            WriteShape(item.shape, rect);
            WriteControl(item.control);
        }
    }
    // Works out the record numbers again by counting in the order of the loop above, so both loops
    // must visit dialogs and items alike. A first dialog with two items has records 0, 1 and 2,
    // and the next dialog starts at 3.
    uint32_t shape = 0;
    for (const Dialog& d : m_source.dialogs) {
        const uint32_t own = shape++;
        const uint32_t firstItem = m_dlgo.Size();
        for (const Item& item : d.items) {
            const uint32_t at = m_dlgo.Reserve(drb::kDlgoSize);
            m_dlgo.U32(at, Intern(item.fields.args[0]));
            m_dlgo.U32(at + 4, shape * drb::kShapSize);
            m_dlgo.U32(at + 8, shape * drb::kCtrlSize);
            ++shape;
        }
        const uint32_t at = m_dlg.Reserve(drb::kDlgSize);
        m_dlg.U32(at, Intern(d.fields.args[0]));
        m_dlg.U32(at + 4, own * drb::kShapSize);
        m_dlg.U32(at + 8, own * drb::kCtrlSize);
        m_dlg.U32(at + 32, static_cast<int64_t>(d.items.size()));
        // A dialog without items stores offset 0, not the end of the item chunk.
        m_dlg.U32(at + 36, d.items.empty() ? 0 : firstItem);
        const std::vector<int64_t> rect = Ints(d.fields, "rect", 4);
        Rect(m_dlg, at + 40, rect);
        const std::string* refs = d.fields.Find("schedules");
        // Without the field all five references are empty. With it, unused places must be written
        // as "-".
        const std::vector<std::string> parts = refs != nullptr ? Split(*refs) : std::vector<std::string>(5, "-");
        if (parts.size() != 5)
            Fail(d.fields.line, "schedules takes 5 references");
        for (uint32_t i = 0; i < 5; ++i) {
            std::string ref = parts[i];
            // 0x7FFF stands for no schedule, and bit 15 is kept for the '~' mark. "~3" is stored
            // as 0x8003, "-" as 0x7FFF.
            int64_t value = 0x7FFF;
            const bool reversed = !ref.empty() && ref[0] == '~';
            if (reversed)
                ref = ref.substr(1);
            if (ref != "-")
                value = IndexOf(ref, d.fields.line, m_scheduleNames, "schedule");
            // A larger index, or a negative one, would run into the reversed bit.
            if (value < 0 || value > 0x7FFF)
                Fail(d.fields.line, "schedule reference out of range");
            m_dlg.U16(at + 48 + 2 * i, value | (reversed ? 0x8000 : 0));
        }
    }
    WriteAnimations();
    WriteSchedules();

    Bytes image;
    // Appends a header and the padded data to the image. The header holds the padded size, which
    // lets FindChunk step from one chunk to the next.
    const auto chunk = [&](uint32_t tag, const Bytes& data, uint32_t recordSize) {
        // Empty chunks are left out, apart from the opening and closing marks, which never carry
        // data.
        if (tag != kDrbTagRaw && tag != kDrbTagEnd && data.data.empty())
            return;
        Bytes padded = data;
        padded.Align();
        const uint32_t at = image.Reserve(kDrbChunkHeaderSize);
        image.U32(at, tag);
        image.U32(at + 4, padded.Size());
        // Chunks without fixed-size records, passed with size 0, get a count of 0.
        image.U32(at + 8, recordSize != 0 ? padded.Size() / recordSize : 0);
        image.data.insert(image.data.end(), padded.data.begin(), padded.data.end());
    };
    // The order puts a chunk after those its offsets point into: strings first, parameters next,
    // then records from the inside out, so items precede dialogs and keys precede tracks.
    chunk(kDrbTagRaw, {}, 0);
    m_str.Align();
    chunk(DrbChunkTag(DrbChunk::Str), m_str, 0);
    chunk(DrbChunkTag(DrbChunk::Intp), m_intp, 0);
    chunk(DrbChunkTag(DrbChunk::Anip), m_anip, 0);
    chunk(DrbChunkTag(DrbChunk::Scdp), m_scdp, 0);
    chunk(DrbChunkTag(DrbChunk::Shpr), m_shpr, 0);
    chunk(DrbChunkTag(DrbChunk::Ctpr), m_ctpr, 0);
    chunk(DrbChunkTag(DrbChunk::Texi), m_texi, drb::kTexiSize);
    chunk(DrbChunkTag(DrbChunk::Shap), m_shap, drb::kShapSize);
    chunk(DrbChunkTag(DrbChunk::Ctrl), m_ctrl, drb::kCtrlSize);
    chunk(DrbChunkTag(DrbChunk::Dlgo), m_dlgo, drb::kDlgoSize);
    chunk(DrbChunkTag(DrbChunk::Dlg), m_dlg, drb::kDlgSize);
    chunk(DrbChunkTag(DrbChunk::Anik), m_anik, drb::kAnikSize);
    chunk(DrbChunkTag(DrbChunk::Anio), m_anio, drb::kAnioSize);
    chunk(DrbChunkTag(DrbChunk::Anim), m_anim, m_animStride);
    chunk(DrbChunkTag(DrbChunk::Scdk), m_scdk, drb::kScdkSize);
    chunk(DrbChunkTag(DrbChunk::Scdo), m_scdo, drb::kScdoSize);
    chunk(DrbChunkTag(DrbChunk::Scdl), m_scdl, drb::kScdlSize);
    chunk(kDrbTagEnd, {}, 0);
    return image.data;
}

// ---- dumping ----

std::string Quote(const std::string& text)
{
    // An empty text must be quoted, or its token would vanish from the line. Spaces and tabs would
    // split a token, so they need quotes as well.
    bool plain = !text.empty();
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '=' || c == '#' || c == ',')
            plain = false;
    if (plain)
        return text;
    // Escapes only the quote and the backslash, the two characters Tokens treats specially inside
    // quotes.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string FloatText(float value)
{
    char text[32];
    // Nine significant digits are enough to bring a finite float back to the same bits.
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

float LoadF32(const uint8_t* p)
{
    const uint32_t bits = LoadLe32(p);
    float value;
    // Copying the bits avoids reading a float through a pointer of another type.
    std::memcpy(&value, &bits, 4);
    return value;
}

// Signed readers for fields that can be negative; a stored FF FF gives -1.
int16_t S16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }
// Inverse of Bytes::Color, with the highest byte first: 80 20 40 FF gives 0x802040FF. A shadow's
// colour is little-endian instead and is read with LoadLe32.
uint32_t StoredColor(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Prints a relocated file as source text. The name lists and the output stream only grow, so an
// instance serves a single Dump.
class CDumper
{
public:
    explicit CDumper(const CDrbFile& file) : m_file(file) {}
    std::string Dump();

private:
    // The name when it designates index (the first record of that name),
    // else the number.
    static std::string RefText(const std::vector<std::string>& names, int64_t index)
    {
        // An index past the list is printed as a number, so the reference still appears in the
        // source.
        if (index < 0 || static_cast<size_t>(index) >= names.size())
            return std::to_string(index);
        const std::string& name = names[static_cast<size_t>(index)];
        // These names would be misread in a reference: a digit or '-' looks like a number or an
        // empty place, and '~' is the reversed mark.
        if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' || name[0] == '~')
            return std::to_string(index);
        // IndexOf picks the first record of a name, so a later one needs its number: with "menu"
        // at 1 and 4, index 4 prints as 4.
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<int64_t>(i) == index ? Quote(name) : std::to_string(index);
        return std::to_string(index);
    }
    std::string Rect(const uint8_t* p) const
    {
        return std::to_string(S16(p)) + "," + std::to_string(S16(p + 2)) + "," + std::to_string(S16(p + 4)) + "," +
               std::to_string(S16(p + 6));
    }
    void Shape(const uint8_t* shap, const std::string& indent);
    void Control(const uint8_t* ctrl, const std::string& indent);
    void Key(const uint8_t* key, int32_t kind);

    const CDrbFile& m_file;
    std::ostringstream m_out;
    std::vector<std::string> m_textureNames, m_dialogNames, m_animationNames, m_scheduleNames;
};

// Reads the parameter block in the layout ShapeParams writes for the same type name. Byte fields
// are cast to int because a stream would print them as characters.
void CDumper::Shape(const uint8_t* shap, const std::string& indent)
{
    const std::string type = m_file.Name(shap, drb::kShapType);
    const uint8_t* p = m_file.Ref(shap, drb::kShapParams, DrbChunk::Shpr);
    std::ostringstream& o = m_out;
    o << indent << "shape " << Quote(type);
    const auto colors = [&](const uint8_t* c) {
        o << " colours=" << ColorText(StoredColor(c)) << "," << ColorText(StoredColor(c + 4)) << ","
          << ColorText(StoredColor(c + 8)) << "," << ColorText(StoredColor(c + 12));
    };
    const auto texture = [&](uint16_t index) { o << " texture=" << RefText(m_textureNames, index); };
    if (type == "Null") {
        o << " rect=" << Rect(p);
    } else if (type == "MonoFrame" || type == "MonoRect" || type == "GouraudFrame" || type == "GouraudRect") {
        o << " rect=" << Rect(p) << " blend=" << int(p[8]) << " line=" << int(p[11]);
        if (type[0] == 'G')
            colors(p + 12);
        else
            o << " index=" << S32(p + 12) << " colour=" << ColorText(StoredColor(p + 16));
    } else if (type == "Sprite" || type == "GouraudSprite") {
        o << " rect=" << Rect(p) << " uv=" << Rect(p + 8);
        texture(LoadLe16(p + 16));
        o << " flags=" << int(static_cast<int8_t>(p[18])) << " blend=" << int(p[19]);
        if (type[0] == 'G')
            colors(p + 20);
        else
            o << " index=" << S32(p + 20) << " colour=" << ColorText(StoredColor(p + 24));
    } else if (type == "FormSprite" || type == "Dialog") {
        o << " rect=" << Rect(p) << " dialog=" << RefText(m_dialogNames, LoadLe16(p + 8)) << " value=" << int(p[10])
          << " index=" << S32(p + 12) << " colour=" << ColorText(StoredColor(p + 16));
        // The kind is printed only when it differs from 1, the writer's default; the rotation is
        // printed whenever the longer form is present and is enough to make the writer produce
        // that form again.
        if (p[11] > 0) {
            if (p[20] != 1)
                o << " extra-kind=" << int(p[20]);
            o << " rotation=" << S16(p + 24) << "," << S16(p + 26) << "," << FloatText(LoadF32(p + 28));
        }
    } else if (type == "DialogCollect") {
        const uint16_t count = LoadLe16(p);
        if (count > 0) {
            o << " dialogs=";
            for (uint16_t i = 0; i < count; ++i)
                o << (i > 0 ? "," : "") << RefText(m_dialogNames, LoadLe16(p + 2 + 2 * i));
        }
    } else if (type == "Mask") {
        o << " rect=" << Rect(p);
        const uint32_t target = LoadLe32(p + drb::kMaskTarget);
        if (target != 0)
            o << " target=" << Quote(m_file.StringAt(target));
        o << " word=" << int(static_cast<int8_t>(p[12]));
    } else if (type == "Text" || type == "ScrollText") {
        const uint8_t source = p[23];
        o << " rect=" << Rect(p) << " blend=" << int(p[8]) << " param=" << S16(p + 10) << " index=" << S32(p + 12)
          << " colour=" << ColorText(StoredColor(p + 16)) << " font=" << LoadLe16(p + 20);
        // Starts as the number and is replaced if the code has a name.
        std::string align = std::to_string(p[22]);
        for (const Alignment& row : kAlignments)
            if (row.code == p[22])
                align = row.name;
        o << " align=" << align << " source=" << NamedText(kSources, source);
        // Running offset of the optional blocks: they start at 32, or at 36 after a message's
        // second word, and each block moves it on by its size.
        uint32_t at = 32;
        if (source == 0) {
            o << " text=" << Quote(SourceOfShiftJis(m_file.StringAt(LoadLe32(p + 28))));
        } else if (source == 1) {
            o << " message=" << LoadLe32(p + 28) << "," << LoadLe32(p + 32);
            at = 36;
        } else if (source == 2) {
            o << " capacity=" << LoadLe32(p + 28);
        }
        if (source < 3) {
            if (type == "ScrollText") {
                o << " scroll=";
                for (uint32_t i = 0; i < 6; ++i)
                    o << (i > 0 ? "," : "") << S16(p + at + 2 * i);
                at += 12;
            }
            if (p[9] > 0) {
                o << " style=" << S16(p + at) << "," << LoadLe16(p + at + 2);
                at += 4;
                // Without bit 0 only the flags word belongs to this shape, so nothing after it is
                // read.
                if ((LoadLe16(p + at) & 1) != 0) {
                    const uint8_t* h = p + at;
                    o << " shadow=" << LoadLe16(h) << "," << S16(h + 2) << "," << ColorText(LoadLe32(h + 4)) << ","
                      << S16(h + 8) << "," << S16(h + 10);
                }
            }
        }
    }
    o << "\n";
}

// Prints nothing for a null record. If such a dump is written again, the missing line makes the
// writer fill in a Static control.
void CDumper::Control(const uint8_t* ctrl, const std::string& indent)
{
    if (ctrl == nullptr)
        return;  // a dialog's unread control reference
    const std::string type = m_file.Name(ctrl, drb::kCtrlType);
    const uint8_t* p = m_file.Ref(ctrl, drb::kCtrlParams, DrbChunk::Ctpr);
    m_out << indent << "control " << Quote(type);
    if (type == "Button") {
        m_out << " id=" << S32(p) << " group=" << S32(p + 4) << " up=" << S32(p + 8) << " down=" << S32(p + 12)
              << " left=" << S32(p + 16) << " right=" << S32(p + 20) << " check=" << int(p[24]);
    } else if (type == "Cursor") {
        m_out << " group=" << S32(p);
    } else if (m_file.Room(DrbChunk::Ctpr, p) >= 16) {
        // Printed only when Room reports at least 16 for this block, the size ControlParams writes
        // for list controls; otherwise the type stands alone.
        m_out << " rows=" << S32(p + 4) << " entries=" << S32(p + 8) << " orientation=" << S32(p + 12);
    }
    m_out << "\n";
}

// The kind comes from the track, since the key itself does not store it, and without it the value
// could not be decoded.
void CDumper::Key(const uint8_t* key, int32_t kind)
{
    std::ostringstream& o = m_out;
    const uint8_t curve = key[drb::kAnikCurve];
    o << "    key frame=" << S32(key + 4) << " mode=" << int(key[8]) << " curve=" << NamedText(kCurves, curve);
    if (curve == 2) {
        const uint8_t* b = m_file.Ref(key, drb::kAnikParams, DrbChunk::Intp);
        o << " bezier=" << FloatText(LoadF32(b)) << "," << FloatText(LoadF32(b + 4)) << "," << FloatText(LoadF32(b + 8))
          << "," << FloatText(LoadF32(b + 12));
    }
    // A kind for which the value size is 0 has no value to follow, so its offset is not used.
    if (drb::AnipValueSize(kind, 0) != 0) {
        const uint8_t* v = m_file.Ref(key, drb::kAnikValue, DrbChunk::Anip);
        if (kind == drb::kTrackPosition || kind == drb::kTrackScale) {
            o << " value=" << S16(v) << "," << S16(v + 2);
        } else if (kind == drb::kTrackOrbit) {
            o << " value=" << FloatText(LoadF32(v));
        } else if (kind == drb::kTrackRotation) {
            o << " type=" << S16(v) << " value=" << FloatText(LoadF32(v + 4));
        } else {
            // The colour form: type 0 has an alpha byte, type 3 four colours, any other a single
            // colour, as WriteAnimations stores them.
            const int16_t type = S16(v);
            o << " type=" << type;
            if (type == 0)
                o << " alpha=" << int(v[4]);
            else if (type == 3)
                o << " colours=" << ColorText(StoredColor(v + 4)) << "," << ColorText(StoredColor(v + 8)) << ","
                  << ColorText(StoredColor(v + 12)) << "," << ColorText(StoredColor(v + 16));
            else
                o << " colour=" << ColorText(StoredColor(v + 4));
        }
    }
    o << "\n";
}

// Gathers the names first and prints afterwards, because shapes and keys may refer to records that
// come later. The output lists textures, dialogs, animations, then schedules, in record order.
std::string CDumper::Dump()
{
    std::ostringstream& o = m_out;
    const CDrbFile& f = m_file;
    // A texture name that yields no string becomes empty, so the index of each entry still matches
    // its record.
    for (uint32_t i = 0; i < f.Count(DrbChunk::Texi); ++i)
        m_textureNames.push_back(f.StringAt(LoadLe32(f.TextureRecord(i))) ? f.StringAt(LoadLe32(f.TextureRecord(i)))
                                                                          : "");
    for (uint32_t i = 0; i < f.Count(DrbChunk::Dlg); ++i)
        m_dialogNames.push_back(f.Name(f.DialogRecord(i), drb::kDlgName));
    for (uint32_t i = 0; i < f.Count(DrbChunk::Anim); ++i)
        m_animationNames.push_back(f.Name(f.AnimationRecord(i), drb::kAnimName));
    for (uint32_t i = 0; i < f.Count(DrbChunk::Scdl); ++i)
        m_scheduleNames.push_back(f.Name(f.ScheduleRecord(i), drb::kScdlName));

    for (uint32_t i = 0; i < f.Count(DrbChunk::Texi); ++i)
        o << "texture " << Quote(m_textureNames[i]) << " " << Quote(f.Name(f.TextureRecord(i), drb::kTexiFile)) << "\n";
    for (uint32_t i = 0; i < f.Count(DrbChunk::Dlg); ++i) {
        const uint8_t* d = f.DialogRecord(i);
        o << "dialog " << Quote(m_dialogNames[i]) << " rect=" << Rect(d + drb::kDlgRect) << " schedules=";
        for (uint32_t s = 0; s < 5; ++s) {
            // Bit 15 prints as '~' and the low 15 bits are the index: 0x8003 gives '~' and the
            // reference to schedule 3, 0xFFFF gives "~-".
            const uint16_t ref = LoadLe16(d + drb::kDlgSchedules + 2 * s);
            o << (s > 0 ? "," : "") << ((ref & 0x8000) != 0 ? "~" : "");
            o << ((ref & 0x7FFF) == 0x7FFF ? std::string("-") : RefText(m_scheduleNames, ref & 0x7FFF));
        }
        o << "\n";
        Shape(f.Ref(d, drb::kDlgShape, DrbChunk::Shap), "  ");
        Control(f.Ref(d, drb::kDlgControl, DrbChunk::Ctrl), "  ");
        // With a count of 0 the loop does not run, so the item offset of an empty dialog is not
        // followed.
        const int32_t count = S32(d + drb::kDlgItemCount);
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* item = f.Ref(d, drb::kDlgItems, DrbChunk::Dlgo) + k * drb::kDlgoSize;
            o << "  item " << Quote(f.Name(item, drb::kDlgoName)) << "\n";
            Shape(f.Ref(item, drb::kDlgoShape, DrbChunk::Shap), "    ");
            Control(f.Ref(item, drb::kDlgoControl, DrbChunk::Ctrl), "    ");
        }
    }
    for (uint32_t i = 0; i < f.Count(DrbChunk::Anim); ++i) {
        const uint8_t* a = f.AnimationRecord(i);
        o << "animation " << Quote(m_animationNames[i]) << " length=" << S32(a + 12) << " scale-anchor=" << S32(a + 16)
          << " position-anchor=" << S32(a + 20) << " rotation-anchor=" << S32(a + 24);
        // The bytes from 28 on are read only when the records have the wider stride, and the pivot
        // is printed only where its mark is set.
        if (f.AnimationStride() == drb::kAnimPivotSize && static_cast<int8_t>(a[28]) > 0)
            o << " pivot=" << S16(a + 32) << "," << S16(a + 34);
        o << "\n";
        const int32_t tracks = S32(a + 4);
        for (int32_t t = 0; t < tracks; ++t) {
            const uint8_t* track = f.Ref(a, drb::kAnimTracks, DrbChunk::Anio) + t * drb::kAnioSize;
            const int32_t kind = S32(track);
            o << "  track " << NamedText(kTrackKinds, kind) << "\n";
            const int32_t keys = S32(track + 4);
            for (int32_t k = 0; k < keys; ++k)
                Key(f.Ref(track, drb::kAnioKeys, DrbChunk::Anik) + k * drb::kAnikSize, kind);
        }
    }
    for (uint32_t i = 0; i < f.Count(DrbChunk::Scdl); ++i) {
        const uint8_t* s = f.ScheduleRecord(i);
        o << "schedule " << Quote(m_scheduleNames[i]) << " length=" << S32(s + 12) << "\n";
        const int32_t targets = S32(s + 4);
        for (int32_t t = 0; t < targets; ++t) {
            const uint8_t* target = f.Ref(s, drb::kScdlTargets, DrbChunk::Scdo) + t * drb::kScdoSize;
            o << "  target " << Quote(f.Name(target, drb::kScdoName)) << "\n";
            const int32_t keys = S32(target + 4);
            for (int32_t k = 0; k < keys; ++k) {
                const uint8_t* key = f.Ref(target, drb::kScdoKeys, DrbChunk::Scdk) + k * drb::kScdkSize;
                const int32_t kind = S32(key + 8);
                o << "    key start=" << S32(key + 4) << " length=" << S32(key + 20)
                  << " kind=" << NamedText(kKeyKinds, kind) << " play=" << NamedText(kPlayTypes, S32(key + 12));
                // Other kinds have no parameter block, matching WriteSchedules.
                if (kind == 0 || kind == 1) {
                    const uint8_t* p = f.Ref(key, drb::kScdkParams, DrbChunk::Scdp);
                    o << " target=" << RefText(kind == 1 ? m_animationNames : m_scheduleNames, LoadLe32(p))
                      << " reversed=" << LoadLe32(p + 4);
                }
                o << "\n";
            }
        }
    }
    return o.str();
}

}  // namespace

// Image is assigned only when the whole source has been written; on a Failure it keeps its old
// content and error holds the message.
bool WriteFromText(const std::string& source, std::vector<uint8_t>* image, std::string* error)
{
    try {
        // Must stay alive until Write returns, since the writer only refers to it.
        const Source parsed = Parse(source);
        CWriter writer(parsed);
        *image = writer.Write();
        return true;
    } catch (const Failure& failure) {
        *error = failure.what();
        return false;
    }
}

bool WriteFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error)
{
    // Opened as binary so that the bytes arrive unchanged; Parse drops a carriage return at the
    // end of a line itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!WriteFromText(text.str(), image, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool Dump(const std::vector<uint8_t>& image, std::string* source, std::string* error)
{
    // RelocateDrb gets a writable buffer, so it works on a copy and the caller's image stays as it
    // was. The copy must live until the dump is finished.
    std::vector<uint8_t> copy = image;
    CDrbFile file;
    // The size is passed on as 32 bits, so a larger image is refused before the cast could shorten
    // it.
    if (copy.size() > UINT32_MAX || !RelocateDrb(file, copy.data(), static_cast<uint32_t>(copy.size()))) {
        *error = "not a well-formed layout file";
        return false;
    }
    CDumper dumper(file);
    *source = dumper.Dump();
    return true;
}

// Walks the chunk headers from the start and returns the offset of the data behind the first
// matching one, or -1. Chunks the writer left out for being empty are not found.
int64_t FindChunk(const std::vector<uint8_t>& image, const char* tag)
{
    char padded[4] = {};
    // Fills a tag shorter than four characters with zeros and ignores anything after the fourth;
    // the result is not used as a C string, so it needs no terminator.
    std::strncpy(padded, tag, 4);
    const uint32_t word = DrbTag(padded[0], padded[1], padded[2], padded[3]);
    // 64 bits wide, so that adding a 32-bit chunk length cannot wrap and the loop's bound check
    // stays valid.
    uint64_t at = 0;
    while (at + kDrbChunkHeaderSize <= image.size()) {
        const uint32_t tagWord = LoadLe32(&image[at]);
        // Compared before the test for the end mark, so the end chunk itself can be looked up.
        if (tagWord == word)
            return static_cast<int64_t>(at + kDrbChunkHeaderSize);
        if (tagWord == kDrbTagEnd)
            break;
        // Relies on the stored length counting the padding, as Write stores it.
        at += kDrbChunkHeaderSize + LoadLe32(&image[at + 4]);
    }
    return -1;
}

// Overwrites one little-endian word at an offset from the start of the image, for example one
// returned by FindChunk.
bool PokeWord(std::vector<uint8_t>* image, uint64_t offset, uint32_t value)
{
    // All four bytes must fit: in a 12-byte image offset 8 is accepted and 9 is refused.
    if (offset + 4 > image->size())
        return false;
    StoreLe32(image->data() + offset, value);
    return true;
}

}  // namespace drbtool
