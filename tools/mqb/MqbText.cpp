/*
 * Turns a line-based scene description into a File tree and, through Write, into the bytes of an
 * image. Run splits the source into lines, and each line into a verb, bare words and key=value
 * fields. Handle then picks the method for the verb, which checks the line and appends to the
 * tree. Keys, noise and params attach to whatever line came last, so line order carries the
 * structure and the parser's state has to move with it. The first failure ends the run with a
 * message, and the caller's output is left as it was.
 */
#include "mqb/MqbText.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace mqbw {
namespace {

constexpr size_t kCastBytes = 16;

// One source line after splitting. Run replaces the whole struct for each line, so no field or
// flag carries over to the next one.
struct Line
{
    int number = 0;
    std::string verb;
    std::vector<std::string> words;  // after the verb, not key=value
    // A key given twice on one line keeps its last value, because the entry is overwritten.
    std::map<std::string, std::string> fields;
    std::vector<std::string> flags;  // bare words that name switches
};

// Base 0 lets the text choose its notation: "16", "0x10" and "020" all give 16. The end pointer
// must reach the terminator, so "12x" fails. Empty text would pass that test too, hence the
// separate check. Numbers too large for 64 bits saturate, and the callers' range checks then
// refuse them.
bool ParseInt(const std::string& text, int64_t* value)
{
    char* end = nullptr;
    *value = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && *end == 0;
}

// Same whole-text rule as ParseInt: "1.5" passes, while "1.5m" and empty text fail. The value is
// written even on failure, so callers must go by the result.
bool ParseFloat(const std::string& text, float* value)
{
    char* end = nullptr;
    *value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == 0;
}

// An empty item in the middle is kept, so "1,,2" gives three items and the empty one fails later
// as a number. getline yields nothing after a final comma, so "1,2," gives two, and empty text
// gives none.
std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ','))
        items.push_back(item);
    return items;
}

// Holds the tree under construction and the position within it. An object serves one Run, since
// nothing resets the tree or the names between runs.
class CParser
{
public:
    bool Run(const std::string& source, File* out, std::string* error);

private:
    // Returns false so that a check can report and leave in one statement. The line number comes
    // from m_line, which Run sets before Handle is called.
    bool Fail(const std::string& message)
    {
        m_error = "line " + std::to_string(m_line.number) + ": " + message;
        return false;
    }
    bool Handle();
    bool ResourceLine();
    bool CutLine();
    bool BindingLine();
    bool TrackLine();
    bool Key(bool target);
    bool FloatKey();
    bool NoiseLine();
    bool AmplitudeKey();
    bool ParamLine();

    bool Int(const std::string& name, int64_t* value, bool required, int64_t low, int64_t high);
    bool Float(const std::string& name, float* value);
    bool Triple(const std::string& name, float value[3]);
    bool Items(const std::string& text, std::vector<uint8_t>* bytes);
    bool OnlyFields(std::initializer_list<const char*> names);
    int32_t ResourceIndex(const std::string& name) const;
    int32_t BindingIndex(const std::string& name) const;
    mqbw::Track* CurrentTrack();

    // Which kind of line the next param belongs to. Key, target, float, noise and amplitude lines
    // leave it alone, so a param after a track's keys still goes to that track.
    enum class Owner { None, Scene, Resource, Cut, Binding, Track };

    File m_file;
    Line m_line;
    std::string m_error;
    Owner m_owner = Owner::None;
    // Runs parallel to m_file.resources: entry i names resource i, so both must grow together.
    std::vector<std::string> m_resourceNames;
    std::vector<std::string> m_bindingNames;  // of the current cut
    // Points into a noise vector inside m_file. Adding a cut or track can move that storage, so
    // CutLine and TrackLine clear it, and NoiseLine takes it afresh after each push.
    NoiseChannel* m_lastNoise = nullptr;
    bool m_sceneGiven = false;
};

// A missing optional field leaves *value alone, so callers preset the default. The bounds are
// inclusive and must fit the type the caller narrows to, because the later casts do no checking.
bool CParser::Int(const std::string& name, int64_t* value, bool required, int64_t low, int64_t high)
{
    const auto it = m_line.fields.find(name);
    if (it == m_line.fields.end())
        return !required || Fail("no " + name + "=");
    if (!ParseInt(it->second, value) || *value < low || *value > high)
        return Fail("bad " + name + " '" + it->second + "'");
    return true;
}

// Fields read this way are optional: without the field the value keeps its default, and only text
// that does not parse is an error.
bool CParser::Float(const std::string& name, float* value)
{
    const auto it = m_line.fields.find(name);
    if (it == m_line.fields.end())
        return true;
    return ParseFloat(it->second, value) || Fail("bad " + name + " '" + it->second + "'");
}

// Needs exactly three parts when the field is present and leaves the default when it is not. A bad
// second or third number fails after earlier ones were stored, which does no harm as callers drop
// the record.
bool CParser::Triple(const std::string& name, float value[3])
{
    const auto it = m_line.fields.find(name);
    if (it == m_line.fields.end())
        return true;
    const std::vector<std::string> parts = SplitCommas(it->second);
    if (parts.size() != 3)
        return Fail(name + " needs three numbers");
    for (int i = 0; i < 3; ++i)
        if (!ParseFloat(parts[size_t(i)], &value[i]))
            return Fail("bad " + name + " '" + it->second + "'");
    return true;
}

// Appends each item as little-endian bytes without padding, so "s16:-2,u8:5" gives FE FF 05. Items
// before a bad one are already in the vector on failure, and callers discard it then.
bool CParser::Items(const std::string& text, std::vector<uint8_t>* bytes)
{
    for (const std::string& item : SplitCommas(text)) {
        const size_t colon = item.find(':');
        const std::string type = item.substr(0, colon);
        // Without a colon the number is empty, so a bare "s32" is refused by the parse below
        // rather than read as zero.
        const std::string number = colon == std::string::npos ? "" : item.substr(colon + 1);
        int64_t value = 0;
        uint32_t bits = 0;
        size_t size = 4;
        if (type == "f32") {
            float f;
            if (!ParseFloat(number, &f))
                return Fail("bad item '" + item + "'");
            // Copies the float's bit pattern, so that the byte loop below serves floats and
            // integers alike: f32:1 gives 00 00 80 3F.
            std::memcpy(&bits, &f, 4);
        } else if (type == "s32" || type == "u32" || type == "s16" || type == "u8") {
            const int64_t low = type == "s32" ? INT32_MIN : type == "s16" ? INT16_MIN : 0;
            const int64_t high = type == "s32"   ? INT32_MAX
                                 : type == "u32" ? UINT32_MAX
                                 : type == "s16" ? INT16_MAX
                                                 : 255;
            if (!ParseInt(number, &value) || value < low || value > high)
                return Fail("bad item '" + item + "'");
            // Negative values wrap to two's complement here, and the loop below then keeps only
            // the low `size` bytes.
            bits = uint32_t(value);
            size = type == "s16" ? 2 : type == "u8" ? 1 : 4;
        } else {
            return Fail("unknown item '" + item + "'");
        }
        for (size_t i = 0; i < size; ++i)
            bytes->push_back(uint8_t(bits >> (8 * i)));
    }
    return true;
}

// Refuses a misspelt key, which would otherwise be ignored and leave a default in its place
// without notice.
bool CParser::OnlyFields(std::initializer_list<const char*> names)
{
    for (const auto& [name, value] : m_line.fields) {
        bool known = false;
        for (const char* allowed : names)
            known = known || name == allowed;
        if (!known)
            return Fail("unknown field " + name + "=");
    }
    return true;
}

// Returns the resource's own index value, not its place in the list: after "resource hat index=7"
// a track on hat stores 7. ResourceLine refuses negative indices, so -1 can only mean that the
// name is unknown.
int32_t CParser::ResourceIndex(const std::string& name) const
{
    for (size_t i = 0; i < m_resourceNames.size(); ++i)
        if (m_resourceNames[i] == name)
            return m_file.resources[i].index;
    return -1;
}

// Here the place in the current cut's list is the index, unlike for resources. The names are
// cleared at each cut line, so a binding of an earlier cut is not found.
int32_t CParser::BindingIndex(const std::string& name) const
{
    for (size_t i = 0; i < m_bindingNames.size(); ++i)
        if (m_bindingNames[i] == name)
            return int32_t(i);
    return -1;
}

// Null until the last cut has a track, so keys right after a new cut line are refused instead of
// landing in the cut before. Use the pointer at once: adding a track or cut may move it.
mqbw::Track* CParser::CurrentTrack()
{
    if (m_file.cuts.empty() || m_file.cuts.back().tracks.empty())
        return nullptr;
    return &m_file.cuts.back().tracks.back();
}

// The name is added to m_resourceNames only after the parent lookup, so a resource cannot be its
// own parent and must follow the one it names.
bool CParser::ResourceLine()
{
    if (m_line.words.size() != 1)
        return Fail("resource needs a name");
    if (!OnlyFields({"kind", "index", "parent", "path"}))
        return false;
    if (ResourceIndex(m_line.words[0]) >= 0)
        return Fail("resource '" + m_line.words[0] + "' given twice");
    mqbw::Resource resource;
    resource.name = m_line.words[0];
    // Without index= a resource gets its place in the list, so the third one gets 2.
    int64_t kind = 0, index = int64_t(m_file.resources.size());
    if (!Int("kind", &kind, true, INT32_MIN, INT32_MAX) || !Int("index", &index, false, 0, INT32_MAX))
        return false;
    resource.kind = int32_t(kind);
    resource.index = int32_t(index);
    if (const auto it = m_line.fields.find("parent"); it != m_line.fields.end()) {
        resource.parent = ResourceIndex(it->second);
        if (resource.parent < 0)
            return Fail("no resource '" + it->second + "'");
    }
    // Each byte becomes one 16-bit unit with no UTF-8 decoding, so ASCII paths come through as
    // written.
    if (const auto it = m_line.fields.find("path"); it != m_line.fields.end())
        resource.path.assign(it->second.begin(), it->second.end());
    m_file.resources.push_back(resource);
    m_resourceNames.push_back(resource.name);
    m_owner = Owner::Resource;
    return true;
}

bool CParser::CutLine()
{
    if (m_line.words.size() != 1)
        return Fail("cut needs a name");
    if (!OnlyFields({"first", "last"}))
        return false;
    mqbw::Cut cut;
    cut.name = m_line.words[0];
    int64_t first = 0, last = 0;
    if (!Int("first", &first, true, 0, UINT32_MAX) || !Int("last", &last, true, 0, UINT32_MAX))
        return false;
    cut.firstFrame = uint32_t(first);
    cut.lastFrame = uint32_t(last);
    m_file.cuts.push_back(cut);
    // Binding names are local to a cut, and m_lastNoise must not outlive a change to the cut list,
    // whose growth may move the channel it points at.
    m_bindingNames.clear();
    m_lastNoise = nullptr;
    m_owner = Owner::Cut;
    return true;
}

// The name serves lookups in the text only and is not stored in the binding. The cast block is
// added before any param line can reach the binding, which is what makes it the first parameter.
bool CParser::BindingLine()
{
    if (m_file.cuts.empty())
        return Fail("binding before any cut");
    if (m_line.words.size() != 1)
        return Fail("binding needs a name");
    if (!OnlyFields({"redirect", "cast"}))
        return false;
    if (BindingIndex(m_line.words[0]) >= 0)
        return Fail("binding '" + m_line.words[0] + "' given twice in this cut");
    ActorBinding binding;
    // Looked up before this binding's own name is added, so a redirect reaches only earlier
    // bindings of the same cut.
    if (const auto it = m_line.fields.find("redirect"); it != m_line.fields.end()) {
        binding.redirect = BindingIndex(it->second);
        if (binding.redirect < 0)
            return Fail("no binding '" + it->second + "' in this cut");
    }
    if (const auto it = m_line.fields.find("cast"); it != m_line.fields.end()) {
        std::vector<uint8_t> cast;
        if (!Items(it->second, &cast))
            return false;
        // A minimum, not an exact size: four s32 items make 16 bytes and pass, three make 12 and
        // fail, and longer records are kept whole.
        if (cast.size() < kCastBytes)
            return Fail("a cast record needs 16 bytes, not " + std::to_string(cast.size()));
        binding.params.push_back(BlockParam("Cast", cast));
    }
    m_file.cuts.back().bindings.push_back(binding);
    m_bindingNames.push_back(m_line.words[0]);
    m_owner = Owner::Binding;
    return true;
}

// Builds the track aside and touches the cut only after the last check. The resource and the
// bindings must already be known, so their lines come first.
bool CParser::TrackLine()
{
    if (m_file.cuts.empty())
        return Fail("track before any cut");
    if (m_line.words.size() != 1)
        return Fail("track needs its binding");
    if (!OnlyFields({"resource", "start", "frames", "local", "looplength", "loop", "parent"}))
        return false;
    mqbw::Cut& cut = m_file.cuts.back();
    const int32_t binding = BindingIndex(m_line.words[0]);
    if (binding < 0)
        return Fail("no binding '" + m_line.words[0] + "' in this cut");
    const auto resource = m_line.fields.find("resource");
    if (resource == m_line.fields.end())
        return Fail("no resource=");
    mqbw::Track track;
    track.resource = ResourceIndex(resource->second);
    if (track.resource < 0)
        return Fail("no resource '" + resource->second + "'");
    track.binding = binding;
    int64_t start = 0, frames = 0, local = 0, loopLength = 0;
    if (!Int("start", &start, true, INT32_MIN, INT32_MAX) || !Int("frames", &frames, true, 0, INT32_MAX) ||
        !Int("local", &local, false, INT32_MIN, INT32_MAX) || !Int("looplength", &loopLength, false, 0, INT32_MAX))
        return false;
    track.start = int32_t(start);
    track.frameCount = int32_t(frames);
    track.localStart = int32_t(local);
    track.loopLength = int32_t(loopLength);
    if (const auto it = m_line.fields.find("loop"); it != m_line.fields.end()) {
        if (it->second == "clamp")
            track.loopMode = 0;
        else if (it->second == "wrap")
            track.loopMode = 1;
        else if (it->second == "run")
            track.loopMode = 2;
        else
            return Fail("loop is clamp, wrap or run, not '" + it->second + "'");
    }
    if (const auto it = m_line.fields.find("parent"); it != m_line.fields.end()) {
        track.parentBinding = BindingIndex(it->second);
        if (track.parentBinding < 0)
            return Fail("no binding '" + it->second + "' in this cut");
    }
    for (const std::string& flag : m_line.flags) {
        if (flag != "multichannel")
            return Fail("unknown word '" + flag + "'");
        track.multiChannel = true;
    }
    // Must run before the push below, while the size of the list is still the number the new track
    // will get.
    cut.bindings[size_t(binding)].tracks.push_back(int32_t(cut.tracks.size()));
    cut.tracks.push_back(track);
    m_lastNoise = nullptr;
    m_owner = Owner::Track;
    return true;
}

// Serves both verbs, and `target` only picks the list. Keys stay in line order, with no sorting or
// check by time. Scale is read at any version, though the writer stores it from 145 on.
bool CParser::Key(bool target)
{
    mqbw::Track* track = CurrentTrack();
    if (track == nullptr)
        return Fail("key before any track");
    if (m_line.words.size() != 1)
        return Fail("a key needs its time");
    if (!OnlyFields({"t", "tin", "tout", "r", "rin", "rout", "s", "sin", "sout"}))
        return false;
    TransformKey key;
    if (!ParseFloat(m_line.words[0], &key.time))
        return Fail("bad time '" + m_line.words[0] + "'");
    if (!Triple("t", key.translation) || !Triple("tin", key.translationIn) || !Triple("tout", key.translationOut) ||
        !Triple("r", key.rotation) || !Triple("rin", key.rotationIn) || !Triple("rout", key.rotationOut) ||
        !Triple("s", key.scale) || !Triple("sin", key.scaleIn) || !Triple("sout", key.scaleOut))
        return false;
    (target ? track->targetKeys : track->keys).push_back(key);
    return true;
}

bool CParser::FloatKey()
{
    mqbw::Track* track = CurrentTrack();
    if (track == nullptr)
        return Fail("float key before any track");
    if (m_line.words.size() != 2)
        return Fail("a float key needs its time and value");
    if (!OnlyFields({"in", "out"}))
        return false;
    // The type is qualified because inside the class the method FloatKey hides its name.
    mqbw::FloatKey key;
    if (!ParseFloat(m_line.words[0], &key.time) || !ParseFloat(m_line.words[1], &key.value))
        return Fail("bad float key");
    if (!Float("in", &key.in) || !Float("out", &key.out))
        return false;
    track->floatKeys.push_back(key);
    return true;
}

bool CParser::NoiseLine()
{
    mqbw::Track* track = CurrentTrack();
    if (track == nullptr)
        return Fail("noise before any track");
    int64_t type = 0;
    if (m_line.words.size() != 1 || !ParseInt(m_line.words[0], &type) || type < 0 || type > 3)
        return Fail("noise needs its type 0..3");
    if (!OnlyFields({"flags", "start", "end", "seed", "frequency", "persistence", "fadein", "fadeout", "amplitude"}))
        return false;
    NoiseChannel channel;
    // Starting from the channel's own flags keeps that default when flags= is absent.
    int64_t flags = channel.flags, seed = 0;
    if (!Int("flags", &flags, false, 0, UINT32_MAX) || !Int("seed", &seed, false, 0, UINT32_MAX) ||
        !Float("start", &channel.start) || !Float("end", &channel.end) || !Float("frequency", &channel.frequency) ||
        !Float("persistence", &channel.persistence) || !Float("fadein", &channel.fadeIn) ||
        !Float("fadeout", &channel.fadeOut) || !Triple("amplitude", channel.amplitude))
        return false;
    channel.flags = uint32_t(flags);
    channel.seed = uint32_t(seed);
    // Types 2 and 3 have a place only in the multichannel layout, and the writer drops them from
    // other tracks.
    if (type >= 2 && !track->multiChannel)
        return Fail("noise of types 2 and 3 needs a multichannel track");
    track->noise[type].push_back(channel);
    // Taken after the push, since the push may have moved the earlier channels of this list.
    m_lastNoise = &track->noise[type].back();
    return true;
}

// The noise pointer is cleared with each new track or cut, so an amplitude key must follow a noise
// line of the current track.
bool CParser::AmplitudeKey()
{
    if (m_lastNoise == nullptr || CurrentTrack() == nullptr)
        return Fail("amplitude key before any noise");
    if (m_line.words.size() != 1)
        return Fail("an amplitude key needs its time");
    if (!OnlyFields({"a", "in", "out"}))
        return false;
    NoiseKey key;
    if (!ParseFloat(m_line.words[0], &key.time))
        return Fail("bad time '" + m_line.words[0] + "'");
    if (!Triple("a", key.amplitude) || !Triple("in", key.in) || !Triple("out", key.out))
        return false;
    m_lastNoise->keys.push_back(key);
    return true;
}

// Builds the parameter first, then hands it to the owner set by the last structural line. Each
// owner line appends its element before setting m_owner, so the back() calls below have something
// to return.
bool CParser::ParamLine()
{
    if (m_line.words.size() < 2)
        return Fail("param needs a name and a type");
    const std::string& name = m_line.words[0];
    const std::string& type = m_line.words[1];
    std::string rest;
    // Rejoins the words with single spaces, so a run of blanks inside a text comes out as one. For
    // numbers the joined form makes "1 2" fail as not whole.
    for (size_t i = 2; i < m_line.words.size(); ++i)
        rest += (i > 2 ? " " : "") + m_line.words[i];
    mqbw::Param param;
    int64_t value = 0;
    float f = 0;
    if (type == "int" || type == "uint") {
        const bool isInt = type == "int";
        if (!ParseInt(rest, &value) || value < (isInt ? INT32_MIN : 0) || value > (isInt ? INT32_MAX : UINT32_MAX))
            return Fail("bad value '" + rest + "'");
        param = IntParam(name, int32_t(value));
        // A uint passes through int32_t with its bits intact, as 4294967295 becomes -1 and is
        // stored as FFFFFFFF. Only the type number then tells the two kinds apart.
        param.type = isInt ? 6 : 7;
    } else if (type == "float") {
        if (!ParseFloat(rest, &f))
            return Fail("bad value '" + rest + "'");
        param = FloatParam(name, f);
    } else if (type == "text") {
        param = TextParam(name, std::u16string(rest.begin(), rest.end()));
    } else if (type == "block") {
        std::vector<uint8_t> bytes;
        // A block may be empty, giving a parameter of zero bytes.
        if (!rest.empty() && !Items(rest, &bytes))
            return false;
        param = BlockParam(name, bytes);
    } else {
        return Fail("param type is int, uint, float, text or block, not '" + type + "'");
    }
    switch (m_owner) {
    case Owner::Scene:
        m_file.params.push_back(param);
        return true;
    case Owner::Resource:
        m_file.resources.back().params.push_back(param);
        return true;
    case Owner::Cut:
        m_file.cuts.back().params.push_back(param);
        return true;
    case Owner::Binding:
        m_file.cuts.back().bindings.back().params.push_back(param);
        return true;
    case Owner::Track:
        CurrentTrack()->params.push_back(param);
        return true;
    case Owner::None:
        break;
    }
    return Fail("param before the scene line");
}

// Handles version and scene itself and passes the other verbs on.
bool CParser::Handle()
{
    const std::string& verb = m_line.verb;
    if (verb == "version") {
        int64_t version = 0;
        // Accepts 111 to 1000. The line may stand anywhere, since the number is first used when
        // the tree is written.
        if (m_line.words.size() != 1 || !ParseInt(m_line.words[0], &version) || version <= 110 || version > 1000)
            return Fail("version needs a number above 110");
        m_file.version = uint32_t(version);
        return true;
    }
    if (verb == "scene") {
        if (m_line.words.size() != 1)
            return Fail("scene needs a name");
        // A resource or cut ahead of the scene line is accepted at first and then makes the scene
        // line fail here. If no scene line follows, the check at the end of Run fails instead.
        if (m_sceneGiven || !m_file.resources.empty() || !m_file.cuts.empty())
            return Fail("the scene line comes once, first");
        m_file.sceneName = m_line.words[0];
        m_sceneGiven = true;
        m_owner = Owner::Scene;
        return true;
    }
    if (verb == "resource")
        return ResourceLine();
    if (verb == "cut")
        return CutLine();
    if (verb == "binding")
        return BindingLine();
    if (verb == "track")
        return TrackLine();
    if (verb == "key" || verb == "target")
        return Key(verb == "target");
    if (verb == "float")
        return FloatKey();
    if (verb == "noise")
        return NoiseLine();
    if (verb == "amplitude")
        return AmplitudeKey();
    if (verb == "param")
        return ParamLine();
    return Fail("unknown record '" + verb + "'");
}

bool CParser::Run(const std::string& source, File* out, std::string* error)
{
    std::istringstream in(source);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // The cut at '#' comes before splitting and has no escape, so a param's text cannot hold
        // that character.
        if (const size_t hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        m_line = Line{};
        m_line.number = number;
        // Blank and comment-only lines yield no verb and are skipped, yet they count towards the
        // line number.
        if (!(words >> m_line.verb))
            continue;
        std::string word;
        // A param's value may hold '=' and spaces (a text): take it whole.
        const bool raw = m_line.verb == "param";
        while (words >> word) {
            const size_t equals = word.find('=');
            // On a track line the first bare word is the binding and later ones are flags, so
            // "track a multichannel" gives one word and one flag. A word starting with '=' has no
            // key and counts as bare.
            if (raw || equals == std::string::npos || equals == 0) {
                if (!raw && m_line.verb == "track" && !m_line.words.empty())
                    m_line.flags.push_back(word);
                else
                    m_line.words.push_back(word);
            } else {
                // Splits at the first '=', so path=a=b stores "a=b" under path.
                m_line.fields[word.substr(0, equals)] = word.substr(equals + 1);
            }
        }
        if (!Handle()) {
            *error = m_error;
            return false;
        }
    }
    if (!m_sceneGiven) {
        m_line.number = number;
        *error = "no scene line";
        return false;
    }
    *out = m_file;
    return true;
}

}  // namespace

// Uses a new parser per call. On failure *out keeps its old content and *error holds the reason.
bool ParseText(const std::string& source, File* out, std::string* error)
{
    CParser parser;
    return parser.Run(source, out, error);
}

// Parses the whole source before writing, so *image changes only on success.
bool WriteFromText(const std::string& source, std::vector<uint8_t>* image, std::string* error)
{
    File file;
    if (!ParseText(source, &file, error))
        return false;
    *image = Write(file);
    return true;
}

// Binary mode hands over the bytes unchanged. Carriage returns from CRLF files count as blanks
// when words are split, so they do no harm. Errors from the text get the path in front.
bool WriteFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error)
{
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

}  // namespace mqbw
