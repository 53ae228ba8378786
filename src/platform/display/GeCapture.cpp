/*
 * Serialises one display list's inputs into a byte vector, and loads such bytes back into the
 * engine and memory. A request stores the output pointer; BeginCapture then writes the header,
 * engine state and video memory and switches on the read log, and EndCapture appends the main
 * memory ranges the log collected. GeRestoreCapture parses the same layout and touches live state
 * only once the whole input has been accepted. Both directions walk the engine through
 * VisitEngine, so they cannot disagree about field order.
 */
#include "platform/display/GeCapture.h"

#include "platform/display/GeEngine.h"
#include "platform/display/GeMemory.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

struct Capture
{
    // Not owned: the vector must outlive the capture, because EndCapture still appends to it.
    // Non-null means requested or under way; EndCapture sets it back to null, so one request
    // yields one capture.
    std::vector<uint8_t>* out = nullptr;
    // The read log writes here while running is true, so it stays untouched until EndCapture
    // detaches the log.
    std::vector<GeReadRange> reads;
    bool running = false;
};

Capture g_capture;

// Lowest byte first whatever the host's order: 0x12345678 becomes 78 56 34 12, which Reader::Get32
// reassembles.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put32(out, bits);
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Bounded little-endian reads; every read past the end fails and keeps failing.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Get32(uint32_t* value)
    {
        const uint8_t* p = Take(4);
        if (p == nullptr)
            return false;
        *value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        return true;
    }
    bool GetFloat(float* value)
    {
        uint32_t bits = 0;
        if (!Get32(&bits))
            return false;
        std::memcpy(value, &bits, 4);
        return true;
    }
    // Hands out a pointer into the input without copying, so it is valid only as long as the
    // caller's data.
    const uint8_t* Take(size_t size)
    {
        // Comparing with what remains, rather than adding size to the offset, keeps a huge size
        // from wrapping round; the offset never passes m_size, so the subtraction cannot wrap
        // either.
        if (m_failed || size > m_size - m_offset) {
            m_failed = true;
            return nullptr;
        }
        const uint8_t* p = m_data + m_offset;
        m_offset += size;
        return p;
    }
    // Requires every byte to be consumed, so trailing data counts as an error too.
    bool AtEnd() const { return !m_failed && m_offset == m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
    bool m_failed = false;
};

// The engine's state in the order the file holds it.
template <typename Word, typename Real, typename Bytes>
bool VisitEngine(ge::Engine& e, Word word, Real real, Bytes bytes)
{
    // Once a callback returns false, the short-circuit skips all later ones. The callbacks take
    // references so that the same walk can write fields out or fill them in; changing the order
    // here changes the file format.
    bool ok = true;
    for (uint32_t& r : e.reg)
        ok = ok && word(r);
    for (uint32_t* w : {&e.base, &e.vertexAddr, &e.indexAddr})
        ok = ok && word(*w);
    for (float* m : {e.world, e.view, e.texMatrix})
        for (int i = 0; i < 12; ++i)
            ok = ok && real(m[i]);
    for (float& f : e.proj)
        ok = ok && real(f);
    for (auto& bone : e.bones)
        for (float& f : bone)
            ok = ok && real(f);
    for (uint32_t* w : {&e.worldIndex, &e.viewIndex, &e.projIndex, &e.texIndex, &e.boneIndex, &e.lightSelect})
        ok = ok && word(*w);
    for (ge::Light& light : e.lights) {
        for (float& f : light.param)
            ok = ok && real(f);
        for (uint32_t* w : {&light.type, &light.components, &light.ambient, &light.diffuse, &light.specular})
            ok = ok && word(*w);
    }
    ok = ok && bytes(e.clut, sizeof(e.clut)) && word(e.clutVersion) && bytes(e.dither, sizeof(e.dither));
    return ok;
}

// These sizes are part of the file layout, so resizing one of the arrays stops the build instead
// of silently shifting every later field.
static_assert(sizeof(ge::Engine::reg) == 256 * 4 && sizeof(ge::Engine::bones) == 8 * 12 * 4 &&
              sizeof(ge::Engine::clut) == 1024 && sizeof(ge::Engine::dither) == 16 && kGeLightParamCount == 15);

}  // namespace

void GeCaptureNextList(std::vector<uint8_t>* out) { g_capture.out = out; }

bool GeCapturePending() { return g_capture.out != nullptr; }

namespace ge {

void BeginCapture(uint32_t listAddress)
{
    // Does nothing without a request, or when a capture is already running, so a nested call
    // cannot restart it.
    if (g_capture.out == nullptr || g_capture.running)
        return;
    std::vector<uint8_t>& out = *g_capture.out;
    out.clear();
    PutBytes(out, kGeCaptureMagic, sizeof(kGeCaptureMagic));
    Put32(out, kGeCaptureVersion);
    Put32(out, listAddress & kGeAddressMask);
    VisitEngine(
        GetEngine(), [&](uint32_t& w) { return Put32(out, w), true; }, [&](float& f) { return PutFloat(out, f), true; },
        [&](void* data, size_t size) { return PutBytes(out, data, size), true; });
    // The layout is the file's: a state that writes another size is a fault here.
    if (out.size() != 16 + kGeCaptureEngineBytes) {
        // The request is dropped with an empty vector, and running stays false, so the matching
        // EndCapture returns at once.
        out.clear();
        g_capture.out = nullptr;
        return;
    }
    Put32(out, GeEdramGetSize());
    // Video memory is copied now because drawing changes it; main memory waits until the end, when
    // the ranges read are known.
    PutBytes(out, GeEdramGetAddr(), GeEdramGetSize());
    g_capture.reads.clear();
    g_capture.running = true;
    GeSetReadLog(&g_capture.reads);
}

void EndCapture()
{
    if (!g_capture.running)
        return;
    GeSetReadLog(nullptr);
    g_capture.running = false;
    // The engine only reads main memory, so its bytes are those the list read.
    std::vector<GeReadRange>& reads = g_capture.reads;
    // Sorting by address puts overlapping ranges next to each other, so one pass can merge them.
    std::sort(reads.begin(), reads.end(),
              [](const GeReadRange& a, const GeReadRange& b) { return a.address < b.address; });
    std::vector<GeReadRange> merged;
    for (const GeReadRange& r : reads) {
        // Touching ranges merge as well as overlapping ones. With 0x100 size 16 followed by 0x108
        // size 32, 0x108 is not past 0x110, so the result is 0x100 with size 0x128 − 0x100 = 40.
        // The max keeps the longer end when one range lies inside the other.
        if (!merged.empty() && r.address <= merged.back().address + merged.back().size) {
            GeReadRange& last = merged.back();
            last.size = std::max(last.address + last.size, r.address + r.size) - last.address;
        } else {
            merged.push_back(r);
        }
    }
    std::vector<uint8_t>& out = *g_capture.out;
    Put32(out, uint32_t(merged.size()));
    for (const GeReadRange& r : merged) {
        Put32(out, r.address);
        Put32(out, r.size);
        PutBytes(out, GeHostAddress(r.address, r.size), r.size);
    }
    g_capture.out = nullptr;
}

}  // namespace ge

bool GeRestoreCapture(const uint8_t* data, size_t size, uint32_t* listAddress, std::string* error)
{
    Reader in(data, size);
    const uint8_t* magic = in.Take(sizeof(kGeCaptureMagic));
    if (magic == nullptr || std::memcmp(magic, kGeCaptureMagic, sizeof(kGeCaptureMagic)) != 0) {
        *error = "not an engine capture";
        return false;
    }
    uint32_t version = 0, list = 0, videoSize = 0, count = 0;
    if (!in.Get32(&version) || version != kGeCaptureVersion) {
        *error = "capture version " + std::to_string(version) + " is not 1";
        return false;
    }
    // Filled in a local copy, so a capture cut short leaves the live engine as it was.
    ge::Engine engine;
    const uint8_t* video = nullptr;
    bool whole = in.Get32(&list) &&
                 VisitEngine(
                     engine, [&](uint32_t& w) { return in.Get32(&w); }, [&](float& f) { return in.GetFloat(&f); },
                     [&](void* out, size_t bytes) {
                         const uint8_t* p = in.Take(bytes);
                         if (p != nullptr)
                             std::memcpy(out, p, bytes);
                         return p != nullptr;
                     }) &&
                 in.Get32(&videoSize);
    // Tested before the video bytes are taken, so a size mismatch gets its own message rather than
    // being reported as a short file.
    if (whole && videoSize != GeEdramGetSize()) {
        *error = "capture of " + std::to_string(videoSize) + " bytes of video memory";
        return false;
    }
    whole = whole && (video = in.Take(videoSize)) != nullptr && in.Get32(&count);
    if (!whole) {
        *error = "capture cut short";
        return false;
    }
    if (count > kGeCaptureMaxRanges) {
        *error = "capture of " + std::to_string(count) + " ranges";
        return false;
    }
    struct Range
    {
        void* to;
        const uint8_t* from;
        uint32_t size;
    };
    // Copies are only planned here: a bad range late in the file must not leave earlier ones
    // already written.
    std::vector<Range> ranges;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t address = 0, bytes = 0;
        if (!in.Get32(&address) || !in.Get32(&bytes)) {
            *error = "capture cut short";
            return false;
        }
        const uint8_t* from = in.Take(bytes);
        if (from == nullptr) {
            *error = "capture cut short";
            return false;
        }
        void* to = GeHostAddress(address, bytes);
        // Addresses below the main arena are refused even where they map to host memory.
        if (address < kGeMainArenaBase || to == nullptr) {
            *error = "capture range outside the main arena";
            return false;
        }
        ranges.push_back({to, from, bytes});
    }
    if (!in.AtEnd()) {
        *error = "bytes after the capture";
        return false;
    }
    // Binned primitives still point at the old state and would draw over the restored video
    // memory, so they are drawn first; their pixel count is discarded. The flush also forgets the
    // kept palette, which is matched by clutVersion alone and could otherwise be taken for the
    // restored one.
    uint64_t drawn = 0;
    ge::FlushBins(&drawn);
    // The file does not hold this flag, so it is set by hand before the engine is replaced.
    engine.failed = false;
    ge::GetEngine() = engine;
    std::memcpy(GeEdramGetAddr(), video, videoSize);
    for (const Range& r : ranges)
        std::memmove(r.to, r.from, r.size);
    *listAddress = list;
    return true;
}

}  // namespace plat
