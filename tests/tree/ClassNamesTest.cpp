// Two classes of one name linked into one program break it without a word:
// the linker keeps one inline member, one vtable, and runs them for both. The
// sources under src/ all link into the game, so no two of their class
// definitions may share a qualified name. This reads the sources as text:
// comments, literals and preprocessor lines are blanked, then the braces are
// followed through namespaces and class bodies. Classes in unnamed namespaces
// or inside functions have no linkage and are left out; so are the backends
// that CMake picks one of (Window.Sdl.cpp beside Window.None.cpp).

#include <gtest/gtest.h>

#include "tree/SourceText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using sourcetext::BlankNonCode;
using sourcetext::IsIdentifier;
using sourcetext::Token;
using sourcetext::Tokenize;

struct ClassDefinition
{
    std::string name;  // qualified, e.g. "CFoo::Hooks" or "ns::CBar"
    int line = 0;
};

// Index past the group that opens at `from` (open and close are one character
// each); `end` when it never closes.
size_t SkipGroup(const std::vector<Token>& t, size_t from, size_t end, const char* open, const char* close)
{
    int depth = 0;
    for (size_t i = from; i < end; ++i) {
        if (t[i].text == "(" && open[0] != '(')
            i = SkipGroup(t, i, end, "(", ")") - 1;  // (3 > 2) in a template argument
        else if (t[i].text == open)
            ++depth;
        else if (t[i].text == close && --depth == 0)
            return i + 1;
    }
    return end;
}

enum class ScopeKind {
    Named,        // a named namespace or a named class: it adds to the name
    Transparent,  // extern "C", an inline namespace without a name
    Hidden,       // an unnamed namespace, a function body, an initializer, ...
};

struct Scope
{
    ScopeKind kind;
    std::string name;
};

// What the head (the tokens of one declaration up to its `{`) opens. For a
// class definition, `className` gets its name (with the arguments of a
// specialization) and `line` its line.
Scope ClassifyHead(const std::vector<Token>& t, size_t begin, size_t end, std::string* className, int* line)
{
    size_t i = begin;
    // Access labels of a class body end no statement, so they start the head.
    while (i + 1 < end && (t[i].text == "public" || t[i].text == "private" || t[i].text == "protected") &&
           t[i + 1].text == ":")
        i += 2;
    const bool isInline = i < end && t[i].text == "inline";
    if (isInline)
        ++i;
    if (i < end && t[i].text == "namespace") {
        std::string name;
        for (size_t k = i + 1; k < end; ++k)
            name += t[k].text;
        if (name.empty())
            return {isInline ? ScopeKind::Transparent : ScopeKind::Hidden, ""};
        return {ScopeKind::Named, name};
    }
    if (i < end && t[i].text == "extern" && i + 1 == end)
        return {ScopeKind::Transparent, ""};
    while (i < end && t[i].text == "template" && i + 1 < end && t[i + 1].text == "<")
        i = SkipGroup(t, i + 1, end, "<", ">");
    if (i < end && t[i].text == "typedef")
        ++i;
    if (i >= end || (t[i].text != "class" && t[i].text != "struct" && t[i].text != "union"))
        return {ScopeKind::Hidden, ""};
    const int keyLine = t[i].line;
    ++i;
    for (;;) {
        if (i + 1 < end && t[i].text == "[" && t[i + 1].text == "[")
            i = SkipGroup(t, i, end, "[", "]");
        else if (i + 1 < end && t[i].text == "alignas" && t[i + 1].text == "(")
            i = SkipGroup(t, i + 1, end, "(", ")");
        else
            break;
    }
    std::string name;
    while (i < end && IsIdentifier(t[i].text) && t[i].text != "final") {
        name += t[i].text;
        ++i;
        if (i < end && t[i].text == "::") {
            name += "::";
            ++i;
        } else {
            break;
        }
    }
    if (name.empty())
        return {ScopeKind::Hidden, ""};  // an unnamed struct or union
    if (i < end && t[i].text == "<") {
        const size_t close = SkipGroup(t, i, end, "<", ">");
        for (size_t k = i; k < close; ++k)
            name += t[k].text;
        i = close;
    }
    if (i < end && t[i].text == "final")
        ++i;
    if (i < end && t[i].text != ":")
        return {ScopeKind::Hidden, ""};  // struct X* F() { ... }: not a class
    *className = name;
    *line = keyLine;
    return {ScopeKind::Named, name};
}

// Every class definition of the source text that has linkage.
std::vector<ClassDefinition> FindClassDefinitions(const std::string& source)
{
    const std::vector<Token> t = Tokenize(BlankNonCode(source));
    std::vector<ClassDefinition> found;
    std::vector<Scope> scopes;
    size_t head = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const std::string& text = t[i].text;
        if (text == ";") {
            head = i + 1;
        } else if (text == "}") {
            if (!scopes.empty())
                scopes.pop_back();
            head = i + 1;
        } else if (text == "{") {
            const bool hidden =
                std::any_of(scopes.begin(), scopes.end(), [](const Scope& s) { return s.kind == ScopeKind::Hidden; });
            std::string className;
            int line = 0;
            Scope scope = hidden ? Scope{ScopeKind::Hidden, ""} : ClassifyHead(t, head, i, &className, &line);
            if (!className.empty()) {
                std::string qualified;
                for (const Scope& s : scopes)
                    if (s.kind == ScopeKind::Named)
                        qualified += s.name + "::";
                found.push_back({qualified + className, line});
            }
            scopes.push_back(scope);
            head = i + 1;
        }
    }
    return found;
}

// "Window.Sdl.cpp" -> "Window.cpp": the backends of one unit share it.
std::string BackendGroup(const stdfs::path& file)
{
    const std::string stem = file.stem().string();
    const size_t dot = stem.find('.');
    return (file.parent_path() / (dot == std::string::npos ? stem : stem.substr(0, dot))).string() +
           file.extension().string();
}

TEST(ClassNamesTest, FindsTheClassesThatHaveLinkage)
{
    const std::string source = R"(
#pragma once
#define MAKE(x) struct x {};
namespace outer {
class CPlain;                       // a declaration only
class alignas(16) CAligned final : public CBase<int>
{
public:
    struct Hooks { int a; };        // nested: CAligned::Hooks
    enum class Kind { A, B };
    void Run() { struct Local { int b; } local{}; (void)local; }
private:
    template <typename T> struct Inner { T t; };
};
template <typename T, int N = (3 > 2)>
struct CFixed { T items[N]; };
template <> struct CFixed<char, 1> { char c; };
struct CPointerMaker* MakePointer() { return nullptr; }
inline namespace v1 { struct CVersioned {}; }
}  // namespace outer
namespace { struct CHidden {}; }
extern "C" { struct CExported { int x; }; }
static const char kText[] = "struct CInString {";
// struct CInComment {
const int kCount = 1'000;
typedef struct CTyped { int y; } Typed;
struct { int anonymous; } s_unnamed;
)";
    std::vector<std::string> names;
    for (const ClassDefinition& d : FindClassDefinitions(source))
        names.push_back(d.name);
    const std::vector<std::string> expected = {
        "outer::CAligned",
        "outer::CAligned::Hooks",
        "outer::CAligned::Inner",
        "outer::CFixed",
        "outer::CFixed<char,1>",
        "outer::v1::CVersioned",
        "CExported",
        "CTyped",
    };
    EXPECT_EQ(names, expected);
}

struct Place
{
    std::string file;
    std::string group;
    int line;
};
using DefinitionMap = std::map<std::string, std::vector<Place>>;

// The class definitions of every source file under dir, by qualified name.
DefinitionMap ScanTree(const stdfs::path& root, const char* dir)
{
    DefinitionMap definitions;
    for (const auto& entry : stdfs::recursive_directory_iterator(root / dir)) {
        const stdfs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp"))
            continue;
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const ClassDefinition& d : FindClassDefinitions(text))
            definitions[d.name].push_back({stdfs::relative(file, root).string(), BackendGroup(file), d.line});
    }
    return definitions;
}

std::string Where(const std::vector<Place>& places)
{
    std::string where;
    for (const Place& place : places)
        where += " " + place.file + ":" + std::to_string(place.line);
    return where;
}

// The game and the format writers link into every program of the tree; each
// test, benchmark or fuzz target adds its own file to them.
TEST(ClassNamesTest, NoTwoClassesOfOneProgramShareAName)
{
    const stdfs::path root = stdfs::path(LUMITARA_TEST_DATA_DIR).parent_path();
    ASSERT_TRUE(stdfs::is_directory(root / "src")) << root;
    DefinitionMap linked = ScanTree(root, "src");
    EXPECT_GT(linked.size(), 500u);
    for (const auto& [name, places] : ScanTree(root, "tools"))
        linked[name].insert(linked[name].end(), places.begin(), places.end());
    for (const auto& [name, places] : linked) {
        // Backends of one unit are alternatives: one definition in each is
        // one in the program. Two in one file are the branches of a
        // preprocessor choice (a true redefinition does not compile).
        bool clash = false;
        for (size_t a = 0; a < places.size(); ++a)
            for (size_t b = a + 1; b < places.size(); ++b)
                clash = clash || (places[a].group != places[b].group && places[a].file != places[b].file);
        EXPECT_FALSE(clash) << name << " is defined more than once:" << Where(places);
    }
    for (const char* dir : {"tests", "bench", "fuzz"}) {
        for (const auto& [name, places] : ScanTree(root, dir)) {
            const auto found = linked.find(name);
            if (found != linked.end())
                ADD_FAILURE() << name << " of" << Where(places) << " is also defined at" << Where(found->second);
        }
    }
}

}  // namespace
