// A lower layer reaches a higher one through a services object whose
// virtual functions answer a default until the game's installed class
// overrides them. A default nothing overrides is a seam the running game
// never joins: the player only ever gets the default. This lists every
// virtual function under src/ that has a body in its declaration and that no
// class under src/ overrides (by name), and holds it against the list below:
// each one left standing carries its reason, and an entry whose function was
// joined or deleted goes from the list with it. The sources are read as text
// with comments and literals blanked, so a word in a comment neither joins nor
// opens a seam.

#include <gtest/gtest.h>

#include "tree/SourceText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using sourcetext::BlankNonCode;
using sourcetext::IsIdentifier;
using sourcetext::Token;
using sourcetext::Tokenize;

struct Place
{
    std::string file;
    int line = 0;
};

struct VirtualScan
{
    std::map<std::string, std::vector<Place>> defaults;  // name -> declarations with a body
    std::set<std::string> overridden;                    // names declared override or final
};

// Index of the bracket that closes (step +1) or opens (step -1) the one at
// `at`; t.size() when it has no partner.
size_t Partner(const std::vector<Token>& t, size_t at, int step)
{
    const std::string open = t[at].text, close = open == "(" ? ")" : "(";
    int depth = 0;
    for (size_t i = at; i < t.size(); i += step) {
        if (t[i].text == open)
            ++depth;
        else if (t[i].text == close && --depth == 0)
            return i;
        if (i == 0 && step < 0)
            break;
    }
    return t.size();
}

bool Is(const std::vector<Token>& t, size_t i, const char* text) { return i < t.size() && t[i].text == text; }

// `virtual <type> Name(<parameters>) [const] [noexcept] {`: a default body.
// `<...> Name(<parameters>) [const] [noexcept] override|final`: a join.
// Destructors are neither.
void ScanText(const std::string& text, const std::string& file, VirtualScan* scan)
{
    const std::vector<Token> t = Tokenize(BlankNonCode(text));
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].text == "virtual") {
            size_t open = i + 1;
            while (open < t.size() && t[open].text != "(" && t[open].text != ")" && t[open].text != ";" &&
                   t[open].text != "{" && t[open].text != "}")
                ++open;
            if (!Is(t, open, "(") || open == i + 1 || !IsIdentifier(t[open - 1].text) || Is(t, open - 2, "~"))
                continue;
            size_t after = Partner(t, open, +1) + 1;
            after += Is(t, after, "const") ? 1 : 0;
            after += Is(t, after, "noexcept") ? 1 : 0;
            if (Is(t, after, "{"))
                scan->defaults[t[open - 1].text].push_back({file, t[i].line});
        } else if ((t[i].text == "override" || t[i].text == "final") && i > 0) {
            size_t close = i - 1;
            close -= Is(t, close, "noexcept") && close > 0 ? 1 : 0;
            close -= Is(t, close, "const") && close > 0 ? 1 : 0;
            if (!Is(t, close, ")"))
                continue;
            const size_t open = Partner(t, close, -1);
            if (open < t.size() && open > 0 && IsIdentifier(t[open - 1].text))
                scan->overridden.insert(t[open - 1].text);
        }
    }
}

// The default-only virtual functions: name -> where its bodies are declared.
std::map<std::string, std::vector<Place>> DefaultOnly(const VirtualScan& scan)
{
    std::map<std::string, std::vector<Place>> left;
    for (const auto& [name, places] : scan.defaults)
        if (scan.overridden.count(name) == 0)
            left[name] = places;
    return left;
}

VirtualScan ScanTree(const stdfs::path& root, const char* dir)
{
    std::vector<stdfs::path> files;
    for (const auto& entry : stdfs::recursive_directory_iterator(root / dir))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    VirtualScan scan;
    for (const stdfs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ScanText(text, stdfs::relative(file, root).string(), &scan);
    }
    return scan;
}

TEST(DefaultOnlyTest, FindsBodiesThatNothingOverrides)
{
    const std::string source = R"(
class CServices
{
public:
    virtual ~CServices() {}
    virtual int Plain() const { return 0; }
    virtual bool Joined(int a, int b) { return a < b; }
    virtual void Pure() = 0;
    virtual void Declared();
    virtual void PushClip(const float (&rect)[4]) noexcept {}
    virtual void Later() const override {}
    // virtual void InComment() {}
    const char* m_text = "virtual void InString() {}";
};
class CGame final : public CServices
{
public:
    // the one above, Plain() const override, is still the base's
    bool Joined(int a,
                int b) override;
    void Pure() override {}
    void Declared() final;
};
)";
    VirtualScan scan;
    ScanText(source, "x.h", &scan);
    std::vector<std::string> names;
    for (const auto& [name, places] : DefaultOnly(scan))
        names.push_back(name + ":" + std::to_string(places.front().line));
    EXPECT_EQ(names, (std::vector<std::string>{"Plain:6", "PushClip:10"}));
}

// The defaults left standing, each with why. An entry goes when its
// function is joined (an override answers from the real source) or deleted.
struct Standing
{
    const char* file;
    const char* name;
    const char* reason;
};

constexpr Standing kStanding[] = {
    // The AI's view of the characters (IAiCharacters, CAiCharacterAccess).
    {"src/ai/AiCharacters.h", "GetRosterByteB",
     "no character's status record keeps a roster byte B, so it reads clear"},
    {"src/ai/AiCharacters.h", "IsNoticeArmed",
     "no character kind carries a notice part among its components, so no character is armed"},
    {"src/ai/AiCharacters.h", "IsNoticeBlocked", "no character kind carries a notice part (see IsNoticeArmed)"},
    {"src/ai/AiCharacters.h", "IsNoticeTriggered", "no character kind carries a notice part (see IsNoticeArmed)"},
    {"src/ai/AiCharacters.h", "TriggerNotice", "no character kind carries a notice part (see IsNoticeArmed)"},
    {"src/ai/AiCharacters.h", "IsInField",
     "the character status record keeps no mode word, so every member counts as present"},
    // The AI's view of the quest field (IAiQuestField, CQuestAiField).
    {"src/ai/AiCharacters.h", "GetReferenceX",
     "the stage keeps no reference x of its own: the party gathers at the camera's focus x"},
    // The race: none is left. Its network handlers (RaceReceivePlayerMessage,
    // RaceReceiveSetupMessage) are plain functions without a caller for the
    // reason the shared-play entries give: shared play never starts here.
    // Talk (CTalkSelector's sources, CGameTalkSources).
    {"src/field/TalkSelector.h", "HasGreetingFlag",
     "the cat record keeps no greeting flag: neither its saved block nor its run-time fields hold one, and nothing "
     "sets one, so no cat greets"},
    {"src/field/TalkSelector.h", "HasImportedCat",
     "an imported cat answers no talk facts (nothing gives a fact's entry), so no cat walks its facts: a linked "
     "cat drawing them would only use up its fact bits"},
    {"src/field/TalkSelector.h", "GetImportedFactEntry",
     "nothing gives the entry an imported cat answers for a fact, so none is told"},
    // The talk world (CTalkWorld, CGameTalkWorld).
    {"src/field/TalkWorld.h", "RequestNewsScene",
     "the arrival scene of a Character row and the scene of a JobParam row have no known places in their rows, so "
     "the news asks for no scene and goes on to its talk"},
    // Foundation.
    {"src/foundation/thread/Runnable.h", "HandleEvent",
     "the thread's event queue hands each record here, and no thread of the game acts on one: the base and the "
     "game thread do nothing with it"},
    // Graphics.
    {"src/graphics/DrawContext2D.h", "PushClip",
     "a dialog's mask count is 0 after its build and nothing raises it, so no mask pushes a clip and no layer "
     "keeps a clip stack"},
    {"src/graphics/DrawContext2D.h", "PopClip", "the other half of PushClip: no mask pops a clip either"},
    {"src/graphics/ModelInstance.h", "IsMaterialVisible",
     "no instance kind hides a material: every material is visible (1) in every one"},
    // Layout and menus.
    {"src/layout/LayoutItem.h", "ColorHook",
     "hook for a later subclass: the one-colour shapes pass their final colour through it just before drawing"},
    {"src/layout/LayoutItem.h", "CornerColorHook",
     "hook for a later subclass: the four-colour shapes pass their corner colours"},
    {"src/layout/LayoutItem.h", "RectHook", "hook for a later subclass: every primitive shape passes its rectangle"},
    {"src/layout/LayoutItem.h", "TextureRectHook", "hook for a later subclass: sprites pass their texel rectangle"},
    {"src/layout/LayoutItem.h", "TextureQuadHook",
     "hook for a later subclass: sprites with a turned texture pass their texel quad"},
    {"src/layout/LayoutItem.h", "TextureHook",
     "hook for a later subclass: the layout set passes a table texture before binding it"},
    {"src/layout/LayoutItem.h", "SetTextureHook",
     "hook for a later subclass: the layout set passes a set texture before binding it"},
    {"src/layout/LayoutManager.h", "ReleaseTexture",
     "hook for a later subclass: the base manager's texture release hands each table texture here; the menu "
     "manager releases the binder instead"},
    {"src/layout/LayoutManager.h", "ReleaseSetTexture",
     "hook for a later subclass: a layout set hands each set texture it drops here; every owner of a set texture "
     "takes it back itself (no release callback is ever given)"},
    {"src/menu/MenuValueBox.h", "OnValueDecided", "hook for a later subclass: the value box's decide hook, empty here"},
    {"src/menu/MenuValueBox.h", "OnValueChanged", "hook for a later subclass: the value box's change hook, empty here"},
    {"src/screens/village/ItemListMenu.h", "StartsOnLeftList",
     "hook for a later subclass: the left list is active at open in every item list menu"},
    {"src/screens/village/ItemListMenu.h", "CanCancel",
     "hook for a later subclass: cancel closes every item list menu"},
    {"src/screens/village/ItemListMenu.h", "ShowsTimePlate",
     "hook for a later subclass: no item list menu shows the time plate"},
    {"src/screens/village/WarehouseMenu.h", "IsInputBlocked",
     "hook for a later subclass: decide opens something in every warehouse menu"},
};

TEST(DefaultOnlyTest, EveryDefaultLeftStandingHasItsReason)
{
    const stdfs::path root = stdfs::path(LUMITARA_TEST_DATA_DIR).parent_path();
    ASSERT_TRUE(stdfs::is_directory(root / "src")) << root;
    const std::map<std::string, std::vector<Place>> left = DefaultOnly(ScanTree(root, "src"));
    auto declaredIn = [&](const Standing& s) {
        const auto found = left.find(s.name);
        return found != left.end() && std::any_of(found->second.begin(), found->second.end(),
                                                  [&](const Place& p) { return p.file == s.file; });
    };
    std::set<std::string> listed;
    for (const Standing& s : kStanding) {
        EXPECT_TRUE(listed.insert(std::string(s.file) + ":" + s.name).second)
            << s.file << ": " << s.name << " is listed twice";
        EXPECT_GT(std::string(s.reason).size(), 10u) << s.file << ": " << s.name << " has no reason";
        EXPECT_TRUE(declaredIn(s)) << s.file << ": " << s.name
                                   << " is listed but no longer answers only its default: take it from the list";
    }
    for (const auto& [name, places] : left) {
        const bool isListed = std::any_of(places.begin(), places.end(),
                                          [&](const Place& p) { return listed.count(p.file + ":" + name) != 0; });
        EXPECT_TRUE(isListed) << places.front().file << ":" << places.front().line << ": " << name
                              << " has a default body that nothing overrides: join it from its real source, "
                                 "delete it when nothing needs it, or list it here with its reason";
    }
}

}  // namespace
