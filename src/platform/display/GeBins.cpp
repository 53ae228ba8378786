#include "platform/display/GeBins.h"

#include "platform/display/GeMemory.h"
#include "platform/display/GeRaster.h"
#include "platform/display/GeWorkers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

namespace plat::ge {
namespace {

// 64 pixels across keep a tile's rows of colour and depth in whole cache
// lines of their own, so neighbouring tiles drawn at once share none.
constexpr int32_t kTileShiftX = 6, kTileShiftY = 4;
constexpr int32_t kTilesAcross = 1024 >> kTileShiftX, kTilesDown = 1024 >> kTileShiftY;

// Primitives a chunk sets up (at most three triangles each come out of
// clipping).
constexpr uint32_t kChunkPrimitives = 64;
// A batch holds at most this many chunks (a few MiB of set-up primitives):
// more are drawn in batches. Calls are kept until the next flush, at most
// kMaxCalls of them.
constexpr uint32_t kMaxChunks = 1 << 10;
constexpr size_t kMaxCalls = 1 << 11;

// A call kept for setting up on the pool.
struct Call
{
    const Target* target;
    CallVertices vertices;
};

struct SetUpPrimitive
{
    Box box;
    bool sprite;
    ScreenVertex v[3];
    ScreenVertex provoking;
};

// Primitives first to last − 1 of a call, and once set up what they made:
// the primitives, and for each tile of the rectangle of tiles they reach, in
// order, those reaching it.
struct Chunk
{
    const Call* call = nullptr;
    uint32_t first = 0, last = 0;
    bool setUp = false;
    std::vector<SetUpPrimitive> primitives;
    int32_t firstRow = 0, lastRow = -1;  // of tiles
    int32_t firstColumn = 0, lastColumn = -1;
    std::vector<uint32_t> tileStart;  // into tilePrimitives, the rectangle's tiles row by row
    std::vector<uint16_t> tilePrimitives;
};

struct Bins
{
    uint32_t threads = 1;
    std::unique_ptr<WorkerPool> pool;
    // Kept until the next flush; stable addresses (chunks point at them).
    std::deque<Target> targets;
    std::deque<std::array<uint8_t, sizeof(Engine::clut)>> palettes;
    uint32_t paletteVersion = 0;
    bool paletteKept = false;
    std::deque<Call> calls;
    // The batch: the first chunksUsed chunks, in list order.
    std::vector<Chunk> chunks;
    uint32_t chunksUsed = 0;
    bool needsSetUp = false;
    std::vector<std::vector<uint32_t>> tiles = std::vector<std::vector<uint32_t>>(kTilesAcross * kTilesDown);
    std::vector<uint32_t> used;  // tiles holding chunks
    // The buffers every binned primitive draws to, and the ends of what
    // their clip boxes reach (the depth buffer's only where it is used).
    const Target* buffers = nullptr;
    const uint8_t* colourEnd = nullptr;
    const uint8_t* depthEnd = nullptr;
    // The texels in video memory that binned primitives sample, drawn at the
    // same time as later primitives: those must not draw over them.
    std::vector<std::pair<const uint8_t*, const uint8_t*>> sampled;
    std::atomic<uint64_t> pixels{0};
};

Bins& GetBins()
{
    static Bins bins;
    return bins;
}

bool Overlaps(const uint8_t* a, const uint8_t* aEnd, const uint8_t* b, const uint8_t* bEnd)
{
    return a != nullptr && b != nullptr && a < bEnd && b < aEnd;
}

// Whether drawing with t reads or writes its depth buffer.
bool UsesDepth(const Target& t)
{
    return t.depth != nullptr && (t.clearMode ? (t.clearWhat & 4) != 0 : t.depthTest || t.depthWrite);
}

// True when the texels the primitives sample lie in their own frame buffer
// or the depth buffer they use, or those two buffers overlap: pixels then
// depend on the order of drawing across a whole primitive, so it is drawn in
// one piece. [from, to) narrows level 0 to what the primitives' texture
// coordinates reach; null: all of it.
bool DrawsInOnePiece(const Target& t, const uint8_t* from = nullptr, const uint8_t* to = nullptr)
{
    bool depth = UsesDepth(t);
    if (depth && Overlaps(t.colour, t.colourEnd, t.depth, t.depthEnd))
        return true;
    if (!t.texture.enabled || t.clearMode)
        return false;
    // Only a mipmapped texture is sampled beyond level 0.
    int32_t levels = t.texture.mipmapped ? t.texture.levelCount : 1;
    for (int32_t level = 0; level < levels; ++level) {
        const TextureLevel& l = t.texture.levels[level];
        const uint8_t* start = level == 0 && from != nullptr ? from : l.data;
        const uint8_t* end = level == 0 && from != nullptr ? to : l.data + l.bytes;
        if (Overlaps(start, end, t.colour, t.colourEnd) || (depth && Overlaps(start, end, t.depth, t.depthEnd)))
            return true;
    }
    return false;
}

// The bytes of level 0 holding texel rows first to last, clamped as the
// texture clamps; false when they wrap.
bool SampledRows(const Texture& t, int32_t first, int32_t last, const uint8_t** from, const uint8_t** to)
{
    const TextureLevel& l = t.levels[0];
    if (t.clampV) {
        first = std::clamp(first, 0, l.height - 1);
        last = std::clamp(last, 0, l.height - 1);
    } else if (first < 0 || last >= l.height) {
        return false;
    }
    if (t.swizzled) {
        first &= ~7;
        last |= 7;
    }
    *from = l.data + size_t(first) * l.rowBytes;
    *to = l.data + std::min(size_t(last + 1) * l.rowBytes, size_t(l.bytes));
    return true;
}

// The same buffers, whatever the scissor.
bool SameBuffers(const Target& a, const Target& b)
{
    return a.colour == b.colour && a.format == b.format && a.stride == b.stride && a.depth == b.depth &&
           a.depthStride == b.depthStride;
}

bool HoldsBinnedPixels(const Bins& bins, const uint8_t* from, const uint8_t* to)
{
    const Target* t = bins.buffers;
    return t != nullptr &&
           (Overlaps(from, to, t->colour, bins.colourEnd) || Overlaps(from, to, t->depth, bins.depthEnd));
}

// Whether the texels the primitive samples ([from, to) of level 0 when
// given) hold pixels that binned primitives may draw.
bool SamplesBinnedPixels(const Bins& bins, const Target& t, const uint8_t* from, const uint8_t* to)
{
    if (bins.buffers == nullptr || !t.texture.enabled || t.clearMode)
        return false;
    int32_t levels = t.texture.mipmapped ? t.texture.levelCount : 1;
    for (int32_t level = 0; level < levels; ++level) {
        const TextureLevel& l = t.texture.levels[level];
        bool narrowed = level == 0 && from != nullptr;
        if (HoldsBinnedPixels(bins, narrowed ? from : l.data, narrowed ? to : l.data + l.bytes))
            return true;
    }
    return false;
}

// Whether drawing with t may write bytes of [from, to).
bool DrawsOver(const Target& t, const uint8_t* from, const uint8_t* to)
{
    return Overlaps(from, to, t.colour, t.colourEnd) || (UsesDepth(t) && Overlaps(from, to, t.depth, t.depthEnd));
}

bool InVideoMemory(const uint8_t* from, const uint8_t* to)
{
    const auto* video = static_cast<const uint8_t*>(GeEdramGetAddr());
    return Overlaps(from, to, video, video + GeEdramGetSize());
}

// Whether t draws over texels binned primitives sample.
bool DrawsOverSampled(const Bins& bins, const Target& t)
{
    for (const auto& range : bins.sampled)
        if (DrawsOver(t, range.first, range.second))
            return true;
    return false;
}

// Notes the texels in video memory t samples ([from, to) of level 0 when
// given).
void NoteSampled(Bins& bins, const Target& t, const uint8_t* from, const uint8_t* to)
{
    if (!t.texture.enabled || t.clearMode)
        return;
    int32_t levels = t.texture.mipmapped ? t.texture.levelCount : 1;
    for (int32_t level = 0; level < levels; ++level) {
        const TextureLevel& l = t.texture.levels[level];
        bool narrowed = level == 0 && from != nullptr;
        std::pair<const uint8_t*, const uint8_t*> range{narrowed ? from : l.data, narrowed ? to : l.data + l.bytes};
        if (InVideoMemory(range.first, range.second) && (bins.sampled.empty() || bins.sampled.back() != range))
            bins.sampled.push_back(range);
    }
}

// Collects a chunk's primitives with the pixels they may cover.
void CollectTriangle(void* context, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                     const ScreenVertex& provoking)
{
    auto& chunk = *static_cast<Chunk*>(context);
    SetUpPrimitive p;
    if (TriangleBounds(*chunk.call->target, a, b, c, &p.box)) {
        p.sprite = false;
        p.v[0] = a;
        p.v[1] = b;
        p.v[2] = c;
        p.provoking = provoking;
        chunk.primitives.push_back(p);
    }
}

void CollectSprite(void* context, const ScreenVertex& a, const ScreenVertex& b)
{
    auto& chunk = *static_cast<Chunk*>(context);
    SetUpPrimitive p;
    if (SpriteBounds(*chunk.call->target, a, b, &p.box)) {
        p.sprite = true;
        p.v[0] = a;
        p.v[1] = b;
        p.v[2] = b;
        p.provoking = b;
        chunk.primitives.push_back(p);
    }
}

// Sets up a chunk's primitives and lists, for each tile of the rectangle they
// reach, those reaching it in order: counted, then placed.
void SetUpChunk(Chunk& chunk)
{
    chunk.primitives.clear();
    PrimitiveSink sink;
    sink.triangle = &CollectTriangle;
    sink.sprite = &CollectSprite;
    sink.context = &chunk;
    AssemblePrimitives(chunk.call->vertices, chunk.first, chunk.last, sink);
    chunk.setUp = true;
    chunk.firstRow = chunk.firstColumn = 1 << 30;
    chunk.lastRow = chunk.lastColumn = -1;
    for (const SetUpPrimitive& p : chunk.primitives) {
        chunk.firstRow = std::min(chunk.firstRow, p.box.y0 >> kTileShiftY);
        chunk.lastRow = std::max(chunk.lastRow, p.box.y1 >> kTileShiftY);
        chunk.firstColumn = std::min(chunk.firstColumn, p.box.x0 >> kTileShiftX);
        chunk.lastColumn = std::max(chunk.lastColumn, p.box.x1 >> kTileShiftX);
    }
    auto columns = size_t(std::max(0, chunk.lastColumn - chunk.firstColumn + 1));
    size_t tiles = size_t(std::max(0, chunk.lastRow - chunk.firstRow + 1)) * columns;
    chunk.tileStart.assign(tiles + 1, 0);
    auto forTiles = [&](const Box& box, auto&& f) {
        for (int32_t row = box.y0 >> kTileShiftY; row <= box.y1 >> kTileShiftY; ++row)
            for (int32_t column = box.x0 >> kTileShiftX; column <= box.x1 >> kTileShiftX; ++column)
                f(size_t(row - chunk.firstRow) * columns + size_t(column - chunk.firstColumn));
    };
    for (const SetUpPrimitive& p : chunk.primitives)
        forTiles(p.box, [&](size_t tile) { ++chunk.tileStart[tile + 1]; });
    for (size_t tile = 0; tile < tiles; ++tile)
        chunk.tileStart[tile + 1] += chunk.tileStart[tile];
    chunk.tilePrimitives.resize(chunk.tileStart[tiles]);
    uint32_t next[kTilesAcross * kTilesDown];
    std::copy(chunk.tileStart.begin(), chunk.tileStart.begin() + ptrdiff_t(tiles), next);
    for (size_t i = 0; i < chunk.primitives.size(); ++i)
        forTiles(chunk.primitives[i].box, [&](size_t tile) { chunk.tilePrimitives[next[tile]++] = uint16_t(i); });
}

void SetUpTask(void* context, uint32_t index)
{
    Chunk& chunk = static_cast<Bins*>(context)->chunks[index];
    if (!chunk.setUp)
        SetUpChunk(chunk);
}

void DrawTile(void* context, uint32_t index)
{
    Bins& bins = *static_cast<Bins*>(context);
    uint32_t tile = bins.used[index];
    int32_t row = int32_t(tile / kTilesAcross), column = int32_t(tile % kTilesAcross);
    int32_t tx = column << kTileShiftX, ty = row << kTileShiftY;
    Box clip = {tx, ty, tx + (1 << kTileShiftX) - 1, ty + (1 << kTileShiftY) - 1};
    uint64_t pixels = 0;
    for (uint32_t c : bins.tiles[tile]) {
        const Chunk& chunk = bins.chunks[c];
        const Target& target = *chunk.call->target;
        auto at = size_t(row - chunk.firstRow) * size_t(chunk.lastColumn - chunk.firstColumn + 1) +
                  size_t(column - chunk.firstColumn);
        for (uint32_t k = chunk.tileStart[at]; k < chunk.tileStart[at + 1]; ++k) {
            const SetUpPrimitive& p = chunk.primitives[chunk.tilePrimitives[k]];
            if (p.sprite)
                Sprite(target, p.v[0], p.v[1], clip, &pixels);
            else
                Triangle(target, p.v[0], p.v[1], p.v[2], p.provoking, clip, &pixels);
        }
    }
    bins.pixels.fetch_add(pixels, std::memory_order_relaxed);
}

// Runs count tasks on the pool, or here when there is one.
void Run(Bins& bins, uint32_t count, WorkerPool::Task task)
{
    if (bins.pool != nullptr && count > 1) {
        bins.pool->Run(count, task, &bins);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        task(&bins, i);
}

// Sets up and draws the batch, then empties it; the calls and states stay
// (chunks still to come of the same call point at them too).
void DrawBatch(Bins& bins, uint64_t* pixels)
{
    if (bins.chunksUsed == 0)
        return;
    if (bins.needsSetUp)
        Run(bins, bins.chunksUsed, &SetUpTask);
    for (uint32_t c = 0; c < bins.chunksUsed; ++c) {
        const Chunk& chunk = bins.chunks[c];
        auto columns = size_t(std::max(0, chunk.lastColumn - chunk.firstColumn + 1));
        for (int32_t row = chunk.firstRow; row <= chunk.lastRow; ++row)
            for (int32_t column = chunk.firstColumn; column <= chunk.lastColumn; ++column) {
                size_t at = size_t(row - chunk.firstRow) * columns + size_t(column - chunk.firstColumn);
                if (chunk.tileStart[at] == chunk.tileStart[at + 1])
                    continue;
                std::vector<uint32_t>& tile = bins.tiles[size_t(row) * kTilesAcross + size_t(column)];
                if (tile.empty())
                    bins.used.push_back(uint32_t(row * kTilesAcross + column));
                tile.push_back(c);
            }
    }
    // Down each column of tiles in turn: tiles drawn at once then lie rows
    // apart in memory (side by side, each thread's writes run into the lines
    // the processor fetches ahead for the other, and both slow down).
    std::sort(bins.used.begin(), bins.used.end(), [](uint32_t a, uint32_t b) {
        return a % kTilesAcross != b % kTilesAcross ? a % kTilesAcross < b % kTilesAcross : a < b;
    });
    bins.pixels.store(0, std::memory_order_relaxed);
    Run(bins, uint32_t(bins.used.size()), &DrawTile);
    *pixels += bins.pixels.load(std::memory_order_relaxed);
    for (uint32_t tile : bins.used)
        bins.tiles[tile].clear();
    bins.used.clear();
    bins.chunksUsed = 0;
    bins.needsSetUp = false;
}

// A copy of the set-up state that binned primitives can point at, with its
// own copy of the palette as it is now.
const Target* KeepTarget(Bins& bins, const Engine& e, const Target& target)
{
    bins.targets.push_back(target);
    Target& kept = bins.targets.back();
    if (kept.texture.enabled && kept.texture.format >= kGePixelIndex4) {
        if (!bins.paletteKept || bins.paletteVersion != e.clutVersion) {
            bins.palettes.emplace_back();
            std::memcpy(bins.palettes.back().data(), e.clut, sizeof(e.clut));
            bins.paletteVersion = e.clutVersion;
            bins.paletteKept = true;
        }
        kept.texture.clut = bins.palettes.back().data();
    }
    if (bins.buffers == nullptr)
        bins.buffers = &kept;
    bins.colourEnd = std::max(bins.colourEnd, static_cast<const uint8_t*>(kept.colourEnd));
    if (UsesDepth(kept))
        bins.depthEnd = std::max(bins.depthEnd, static_cast<const uint8_t*>(kept.depthEnd));
    return &kept;
}

void DrawWholeTriangle(void* context, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                       const ScreenVertex& provoking)
{
    auto* draw = static_cast<std::pair<const Target*, uint64_t*>*>(context);
    Triangle(*draw->first, a, b, c, provoking, kWholeTarget, draw->second);
}

void DrawWholeSprite(void* context, const ScreenVertex& a, const ScreenVertex& b)
{
    auto* draw = static_cast<std::pair<const Target*, uint64_t*>*>(context);
    Sprite(*draw->first, a, b, kWholeTarget, draw->second);
}

}  // namespace

void DrawCall(const Target& target, const CallVertices& call, uint64_t* pixels)
{
    std::pair<const Target*, uint64_t*> draw{&target, pixels};
    PrimitiveSink sink;
    sink.triangle = &DrawWholeTriangle;
    sink.sprite = &DrawWholeSprite;
    sink.context = &draw;
    AssemblePrimitives(call, 0, CallPrimitives(call), sink);
}

void BinCall(const Engine& e, const Target& target, const CallVertices& call, uint64_t* pixels)
{
    Bins& bins = GetBins();
    bool binned = !DrawsInOnePiece(target);
    const uint8_t *sampledFrom = nullptr, *sampledTo = nullptr;  // of level 0; null: all of it
    if (!binned && target.texture.enabled && !target.clearMode) {
        // A texture in the same memory as the buffers (the frame-end pass
        // reads the render target beside the display buffer): whether the
        // rows the texture coordinates reach are in them.
        int32_t first = 0, last = 0;
        SampledTextureRows(call, target, &first, &last);
        if (first > last) {
            binned = true;  // nothing is sampled
            sampledFrom = sampledTo = target.texture.levels[0].data;
        } else if (SampledRows(target.texture, first, last, &sampledFrom, &sampledTo)) {
            binned = !DrawsInOnePiece(target, sampledFrom, sampledTo);
        }
    }
    // Whatever was binned for other buffers, before a primitive drawn in one
    // piece, where this primitive samples, or sampling where it draws, is
    // drawn first.
    if (!binned || (bins.buffers != nullptr && !SameBuffers(*bins.buffers, target)) ||
        SamplesBinnedPixels(bins, target, sampledFrom, sampledTo) || DrawsOverSampled(bins, target) ||
        bins.calls.size() >= kMaxCalls)
        FlushBins(pixels);
    if (!binned) {
        DrawCall(target, call, pixels);
        return;
    }
    uint32_t primitives = CallPrimitives(call);
    if (primitives == 0)
        return;
    const Target* kept = KeepTarget(bins, e, target);
    NoteSampled(bins, *kept, sampledFrom, sampledTo);
    bins.calls.push_back({kept, call});
    const Call& keptCall = bins.calls.back();
    // The batch is set up before any of it is drawn, and what binned calls
    // before this one draw holds none of its vertices (or the list was
    // flushed first); but a call cut across batches would read the vertices
    // its own first chunks drew over: such a call is set up now.
    const uint8_t* vertexEnd = call.vertices + size_t(call.vertexCount) * call.layout.size;
    const uint8_t* indexEnd =
        call.indices != nullptr ? call.indices + size_t(call.count) * (call.layout.indexType == 1 ? 1 : 2) : nullptr;
    bool now = DrawsOver(*kept, call.vertices, vertexEnd) || DrawsOver(*kept, call.indices, indexEnd);
    for (uint32_t first = 0; first < primitives; first += kChunkPrimitives) {
        if (bins.chunksUsed == kMaxChunks)
            DrawBatch(bins, pixels);
        if (bins.chunks.size() == bins.chunksUsed)
            bins.chunks.emplace_back();
        Chunk& chunk = bins.chunks[bins.chunksUsed++];
        chunk.call = &keptCall;
        chunk.first = first;
        chunk.last = std::min(primitives, first + kChunkPrimitives);
        chunk.setUp = false;
        if (now)
            SetUpChunk(chunk);
        else
            bins.needsSetUp = true;
    }
}

bool HoldsBinnedPixels(const uint8_t* from, const uint8_t* to) { return HoldsBinnedPixels(GetBins(), from, to); }

void FlushBins(uint64_t* pixels)
{
    Bins& bins = GetBins();
    DrawBatch(bins, pixels);
    if (bins.buffers == nullptr)
        return;
    bins.calls.clear();
    bins.sampled.clear();
    bins.targets.clear();
    bins.palettes.clear();
    bins.paletteKept = false;
    bins.buffers = nullptr;
    bins.colourEnd = nullptr;
    bins.depthEnd = nullptr;
}

bool TouchesBinnedBuffers(const void* data, uint32_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    return HoldsBinnedPixels(GetBins(), p, p + size);
}

void SetRasterThreads(uint32_t threads, uint64_t* pixels)
{
    Bins& bins = GetBins();
    FlushBins(pixels);
    threads = std::clamp(threads, 1u, 256u);
    if (threads == bins.threads)
        return;
    bins.pool.reset();
    bins.threads = threads;
    if (threads > 1)
        bins.pool = std::make_unique<WorkerPool>(threads);
}

uint32_t RasterThreads() { return GetBins().threads; }

}  // namespace plat::ge
