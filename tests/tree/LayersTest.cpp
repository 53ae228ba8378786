// The libraries of src/ run one way: cmake/Layers.txt lists them bottom
// first, and a library may include headers of, and link, only the libraries
// listed above it. A library is a folder of src/ holding a CMakeLists.txt;
// a file belongs to the nearest such folder above it. This reads the sources
// and the build lists as text, so a circle shows here before it shows as a
// link that needs a library named twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;

std::string ReadFile(const stdfs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Calls each(line, number) for every line of text, numbered from 1.
template <typename Each>
void ForEachLine(std::string_view text, Each each)
{
    int number = 1;
    for (size_t start = 0; start <= text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        each(text.substr(start, end - start), number);
        start = end + 1;
    }
}

// The libraries of the order file, bottom first ("#" starts a comment).
std::vector<std::string> ReadLayerOrder(const std::string& text)
{
    std::vector<std::string> order;
    ForEachLine(text, [&](std::string_view line, int) {
        line = line.substr(0, line.find('#'));
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos)
            order.emplace_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
    });
    return order;
}

// The header of a line `#include "header"` (blanks allowed around the '#'
// and after "include"); empty for any other line.
std::string_view QuotedInclude(std::string_view line)
{
    constexpr std::string_view kBlanks = " \t", kInclude = "include";
    size_t at = line.find_first_not_of(kBlanks);
    if (at == std::string_view::npos || line[at] != '#')
        return {};
    at = line.find_first_not_of(kBlanks, at + 1);
    if (at == std::string_view::npos || line.substr(at, kInclude.size()) != kInclude)
        return {};
    at = line.find_first_not_of(kBlanks, at + kInclude.size());
    if (at == std::string_view::npos || line[at] != '"')
        return {};
    const size_t close = line.find('"', at + 1);
    return close == std::string_view::npos ? std::string_view{} : line.substr(at + 1, close - at - 1);
}

// The quoted includes of a source text, by line.
std::vector<std::pair<int, std::string>> QuotedIncludes(const std::string& text)
{
    std::vector<std::pair<int, std::string>> found;
    ForEachLine(text, [&](std::string_view line, int number) {
        if (const std::string_view header = QuotedInclude(line); !header.empty())
            found.emplace_back(number, std::string(header));
    });
    return found;
}

// The targets a CMakeLists.txt links through lumitara_library(DEPS ...).
std::vector<std::string> DeclaredLinks(const std::string& text)
{
    std::vector<std::string> links;
    size_t at = text.find("lumitara_library(");
    while (at != std::string::npos) {
        const size_t close = text.find(')', at);
        std::string args = text.substr(at + 17, close == std::string::npos ? std::string::npos : close - at - 17);
        // Comments inside the call end at the line's end.
        args = std::regex_replace(args, std::regex("#[^\n]*"), "");
        static const std::regex kWord(R"([^\s]+)");
        bool inDeps = false;
        for (auto it = std::sregex_iterator(args.begin(), args.end(), kWord); it != std::sregex_iterator(); ++it) {
            const std::string word = it->str();
            if (word == "DEPS" || word == "EXCLUDE" || word == "SOURCES") {
                inDeps = word == "DEPS";
                continue;
            }
            if (inDeps)
                links.push_back(word);
        }
        at = close == std::string::npos ? close : text.find("lumitara_library(", close);
    }
    return links;
}

struct Tree
{
    std::vector<std::string> order;               // bottom first
    std::map<std::string, size_t> rank;           // library -> index in order
    std::set<std::string> libraries;              // folders with a CMakeLists.txt
    std::map<std::string, std::string> byTarget;  // "foundation_memory" -> "foundation/memory"
};

Tree ReadTree(const stdfs::path& root)
{
    Tree tree;
    tree.order = ReadLayerOrder(ReadFile(root / "cmake" / "Layers.txt"));
    for (size_t i = 0; i < tree.order.size(); ++i)
        tree.rank.emplace(tree.order[i], i);
    for (const auto& entry : stdfs::recursive_directory_iterator(root / "src")) {
        if (entry.path().filename() != "CMakeLists.txt" || entry.path().parent_path() == root / "src")
            continue;
        const std::string folder = stdfs::relative(entry.path().parent_path(), root / "src").generic_string();
        tree.libraries.insert(folder);
        std::string target = folder;
        std::replace(target.begin(), target.end(), '/', '_');
        tree.byTarget.emplace(target, folder);
    }
    return tree;
}

// The library a path under src/ belongs to; empty when none.
std::string LibraryOf(const Tree& tree, std::string path)
{
    for (size_t slash = path.rfind('/'); slash != std::string::npos; slash = path.rfind('/')) {
        path.resize(slash);
        if (tree.libraries.count(path) != 0)
            return path;
    }
    return {};
}

// Every use of a library at or above the user's place in the order, one line each.
std::vector<std::string> UpwardUses(const stdfs::path& root, const Tree& tree)
{
    std::vector<std::string> found;
    auto isUpward = [&](const std::string& user, const std::string& used) {
        const auto a = tree.rank.find(user);
        const auto b = tree.rank.find(used);
        return user != used && a != tree.rank.end() && b != tree.rank.end() && b->second >= a->second;
    };
    for (const auto& entry : stdfs::recursive_directory_iterator(root / "src")) {
        const stdfs::path& file = entry.path();
        const std::string rel = stdfs::relative(file, root / "src").generic_string();
        const std::string user = LibraryOf(tree, rel);
        if (user.empty())
            continue;
        if (file.filename() == "CMakeLists.txt") {
            for (const std::string& target : DeclaredLinks(ReadFile(file))) {
                const auto used = tree.byTarget.find(target);
                if (used != tree.byTarget.end() && isUpward(user, used->second))
                    found.push_back(rel + " links " + target);
            }
            continue;
        }
        if (file.extension() != ".h" && file.extension() != ".cpp")
            continue;
        for (const auto& [line, header] : QuotedIncludes(ReadFile(file))) {
            // A name without a folder is the including file's neighbour.
            const std::string path =
                header.find('/') == std::string::npos ? rel.substr(0, rel.rfind('/') + 1) + header : header;
            const std::string used = LibraryOf(tree, path);
            if (!used.empty() && isUpward(user, used))
                found.push_back(rel + ":" + std::to_string(line) + " includes " + header);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

const stdfs::path kRoot = stdfs::path(LUMITARA_TEST_DATA_DIR).parent_path();

TEST(LayersTest, ReadsTheOrderTheIncludesAndTheLinks)
{
    EXPECT_EQ(ReadLayerOrder("# bottom\nplatform/kernel\n\n  foundation/memory  # heaps\r\n#x\napp"),
              (std::vector<std::string>{"platform/kernel", "foundation/memory", "app"}));

    const auto includes =
        QuotedIncludes("#include \"a/B.h\"\n#include <vector>\n  #  include \"C.h\"\n// #include \"D.h\"");
    ASSERT_EQ(includes.size(), 2u);
    EXPECT_EQ(includes[0], std::make_pair(1, std::string("a/B.h")));
    EXPECT_EQ(includes[1], std::make_pair(3, std::string("C.h")));

    EXPECT_EQ(DeclaredLinks("# x\nlumitara_library(DEPS fs graphics # the draw system\n  ZLIB::ZLIB ${lib}\n"
                            "  EXCLUDE Main.cpp SOURCES ${extra})\nset_property(TARGET x)"),
              (std::vector<std::string>{"fs", "graphics", "ZLIB::ZLIB", "${lib}"}));
}

// A small tree with one use of each kind going the wrong way.
TEST(LayersTest, FindsUsesOfTheLibrariesAbove)
{
    const stdfs::path root = stdfs::temp_directory_path() / ("layers_test_" + std::to_string(::getpid()));
    stdfs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
        stdfs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("cmake/Layers.txt", "low\nhigh/inner\nhigh\n");
    write("src/CMakeLists.txt", "");
    write("src/low/CMakeLists.txt", "lumitara_library(DEPS high_inner)\n");
    write("src/low/Low.h", "#include \"low/parts/Part.h\"\n#include \"high/High.h\"\n");
    write("src/low/parts/Part.h", "#include \"Neighbour.h\"\n#include \"high/inner/Inner.h\"\n");
    write("src/high/CMakeLists.txt", "lumitara_library(DEPS low)\n");
    write("src/high/High.cpp", "#include \"low/Low.h\"\n#include \"high/inner/Inner.h\"\n");
    write("src/high/inner/CMakeLists.txt", "lumitara_library(DEPS high low)\n");
    write("src/high/inner/Inner.h", "#include \"Inner2.h\"\n");

    const std::vector<std::string> expected = {
        "high/inner/CMakeLists.txt links high",
        "low/CMakeLists.txt links high_inner",
        "low/Low.h:2 includes high/High.h",
        "low/parts/Part.h:2 includes high/inner/Inner.h",
    };
    EXPECT_EQ(UpwardUses(root, ReadTree(root)), expected);
    stdfs::remove_all(root);
}

TEST(LayersTest, EveryLibraryHasOnePlaceInTheOrder)
{
    const Tree tree = ReadTree(kRoot);
    std::set<std::string> listed;
    for (const std::string& library : tree.order) {
        EXPECT_TRUE(listed.insert(library).second) << library << " is listed twice";
        EXPECT_EQ(tree.libraries.count(library), 1u) << library << " is listed but has no CMakeLists.txt";
    }
    for (const std::string& library : tree.libraries)
        EXPECT_EQ(listed.count(library), 1u) << library << " has no place in cmake/Layers.txt";
}

TEST(LayersTest, NoLibraryUsesOneAboveIt)
{
    std::string report;
    for (const std::string& use : UpwardUses(kRoot, ReadTree(kRoot)))
        report += "\n  " + use;
    EXPECT_TRUE(report.empty()) << "uses of a library above the user in cmake/Layers.txt:" << report;
}

// A library that must be named several times to link sits in a circle.
TEST(LayersTest, NoLibraryNeedsToBeLinkedTwice)
{
    for (const auto& entry : stdfs::recursive_directory_iterator(kRoot / "src")) {
        if (entry.path().filename() != "CMakeLists.txt")
            continue;
        EXPECT_EQ(ReadFile(entry.path()).find("LINK_INTERFACE_MULTIPLICITY"), std::string::npos)
            << stdfs::relative(entry.path(), kRoot).string();
    }
}

}  // namespace
