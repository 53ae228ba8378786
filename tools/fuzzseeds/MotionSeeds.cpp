/*
 * Builds the seeds for motions, event files and the binders that hold both. Each public maker
 * joins images built in code with images of the readable sources given, which ReadSources parses
 * and writes through the ani and tae writers. SmallMotion supplies the built motions, both for the
 * plain motion seeds and for the small binder. Nothing is written to disc here; the makers hand
 * back names and bytes.
 */
#include "fuzzseeds/FuzzSeeds.h"

#include "ani/AniWriter.h"
#include "binder/BinderWriter.h"
#include "tae/TaeWriter.h"

#include <fstream>
#include <sstream>

namespace fuzzseeds {
namespace {

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty text, not an error, and leaves the decision to the parser.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test has to come first: with a text shorter than the tail the subtraction would
    // wrap around.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Cuts at the first dot after the last slash, so both suffixes go at once: "chr/a0003.ani.txt"
// gives "a0003". A name without a dot is kept whole.
std::string Stem(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

// Three linked nodes of one key format and node size, a field-of-view track,
// a target node and the short pool for translation.
ani::Motion SmallMotion(bool shortNodes, int32_t format)
{
    ani::Motion motion;
    motion.shortNodes = shortNodes;
    motion.frameCount = 30;
    motion.encoding[ani::kTranslation] = 1;
    for (int16_t i = 0; i < 3; ++i) {
        ani::Node node;
        node.name = "n" + std::to_string(i);
        // The nodes form a chain: the parents are -1, 0 and 1, the first children 1, 2 and -1,
        // with -1 for none.
        node.parent = static_cast<int16_t>(i - 1);
        node.firstChild = i < 2 ? static_cast<int16_t>(i + 1) : int16_t{-1};
        node.format = format;
        node.target = i == 2 ? int16_t{0} : int16_t{-1};
        for (int32_t k = 0; k < 3; ++k) {
            ani::Key key;
            // Keys fall on frames 0, 15 and 30, so the last one lies on frameCount itself.
            key.frame = k * 15;
            key.value[ani::kTranslation] = {static_cast<float>(k), 0, 0};
            key.value[ani::kRotation] = {0, 0.5f * static_cast<float>(k), 0};
            node.keys.push_back(key);
        }
        if (i == 1) {
            node.hasFov = true;
            node.fovInitial = 0.8f;
            node.fovDefault = 0.9f;
            node.fovKeys = {{0, 0.8f, 0, 0}, {20, 1.0f, 0, 0}};
        }
        motion.nodes.push_back(node);
    }
    return motion;
}

// The images of the readable motion and event sources among args, by kind.
struct SourceImages
{
    std::vector<NamedSeed> motions;  // ".ani"
    std::vector<NamedSeed> events;   // ".tae"
};

// Sorts the paths by suffix and turns each into an image. A source that fails to parse or to write
// adds nothing and the rest go on; paths with other suffixes are passed over. The order of args is
// kept within each kind, which AniBndSeeds relies on to choose the resident motion.
SourceImages ReadSources(const Args& args)
{
    SourceImages images;
    for (const std::string& path : args) {
        std::string error;
        if (EndsWith(path, ".ani.txt")) {
            ani::Motion motion;
            Seed image;
            if (ani::ParseSource(ReadText(path), &motion, &error) && ani::Write(motion, &image, &error))
                images.motions.push_back({Stem(path), image});
        } else if (EndsWith(path, ".tae.txt")) {
            tae::File file;
            Seed image;
            if (tae::ParseSource(ReadText(path), &file, &error) && tae::Write(file, &image, &error))
                images.events.push_back({Stem(path), image});
        }
    }
    return images;
}

}  // namespace

std::vector<NamedSeed> AniSeeds(const Args& args)
{
    std::vector<NamedSeed> seeds;
    // Two node sizes times five formats give up to ten images, named like "format3_short.ani".
    for (bool shortNodes : {true, false})
        for (int32_t format = 1; format <= 5; ++format) {
            Seed image;
            std::string error;
            if (ani::Write(SmallMotion(shortNodes, format), &image, &error))
                seeds.push_back(
                    {"format" + std::to_string(format) + (shortNodes ? "_short" : "_long") + ".ani", image});
        }
    // The loop keeps the returned SourceImages alive until it ends, so its bytes can be moved out
    // instead of copied.
    for (NamedSeed& motion : ReadSources(args).motions)
        seeds.push_back({motion.name + ".ani", std::move(motion.bytes)});
    return seeds;
}

std::vector<NamedSeed> TaeSeeds(const Args& args)
{
    std::vector<NamedSeed> seeds;
    tae::File file;
    file.sections.resize(1);
    // The four animations differ by id: only 2 has a reference, with 1 as its source id, and only
    // 7 is without event data. The second event of each has no parameters, and one group names
    // both events.
    for (uint32_t id : {0u, 1u, 2u, 7u}) {
        tae::Animation animation;
        animation.id = id;
        animation.events = {{0.0f, 0.5f, true, 1, {1, 2, 3, 4}}, {0.25f, 1.0f, false, 0, {}}};
        animation.eventGroups = {{0, 1}};
        animation.hasReference = id == 2;
        animation.sourceId = 1;
        animation.hasEventData = id != 7;
        file.sections[0].animations.push_back(animation);
    }
    Seed image;
    std::string error;
    if (tae::Write(file, &image, &error))
        seeds.push_back({"groups.tae", image});
    for (NamedSeed& events : ReadSources(args).events)
        seeds.push_back({events.name + ".tae", std::move(events.bytes)});
    return seeds;
}

std::vector<NamedSeed> AniBndSeeds(const Args& args)
{
    // As the sample disc packs them: the first motion resident, the others
    // compressed, the events beside them.
    SourceImages images = ReadSources(args);
    CBinderWriter writer;
    // Ids run on through motions and events and advance only when an entry is added, so a motion
    // that fails to compress leaves no gap. Motions a and b with events c give a.ani 0, b.zipani 1
    // and c.tae 2.
    uint16_t id = 0;
    for (size_t i = 0; i < images.motions.size(); ++i) {
        const NamedSeed& motion = images.motions[i];
        if (i == 0) {
            writer.AddEntry(id++, (motion.name + ".ani").c_str(), motion.bytes);
            continue;
        }
        Seed packed;
        if (ani::Compress(motion.bytes, &packed))
            writer.AddEntry(id++, (motion.name + ".zipani").c_str(), packed);
    }
    for (const NamedSeed& events : images.events)
        writer.AddEntry(id++, (events.name + ".tae").c_str(), events.bytes);
    // Added even when no source was usable; the binder then has no entries.
    std::vector<NamedSeed> seeds = {{"sample.anibnd", writer.Build()}};
    // This binder does not depend on args, so there is a seed with motion data even without
    // sources. It holds the same motion twice, once plain and once compressed.
    CBinderWriter small;
    Seed image;
    std::string error;
    if (ani::Write(SmallMotion(true, 3), &image, &error)) {
        small.AddEntry(0, "a0003.ani", image);
        Seed packed;
        if (ani::Compress(image, &packed))
            small.AddEntry(1, "a0004.zipani", packed);
    }
    seeds.push_back({"small.anibnd", small.Build()});
    return seeds;
}

}  // namespace fuzzseeds
