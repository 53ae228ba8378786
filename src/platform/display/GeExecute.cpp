/*
 * Interprets display lists word by word against one shared engine state. RunList fetches a word,
 * handles flow control, matrices, lights and palette loads itself, stores the other commands as
 * plain registers, and hands primitives to the drawing stages, which read that state. Because
 * those stages may bin primitives and draw them later, pending bins are flushed before signals, at
 * finish, before a palette is read from a buffer being drawn, and at the end of the list.
 * GeExecuteList wraps the run with fresh counters and the capture hooks. Registers, matrices and
 * palette carry over from one list to the next until GeReset.
 */
#include "platform/display/GeExecute.h"

#include "platform/display/GeEngine.h"
#include "platform/display/GeFragment.h"
#include "platform/display/GeMemory.h"

#include <cstdio>
#include <cstring>

namespace plat {

ge::Engine& ge::GetEngine()
{
    // Built on first use, so the power-on values are in place whichever code asks for the engine
    // first.
    static Engine engine;
    return engine;
}

namespace {

GeStats g_stats;
// RunList does not look at this flag; the drawing stages ask for it through ge::Drawing, so state
// changes, calls and signals go on while it is off.
bool g_drawing = true;
void (*g_signalHandler)(int32_t) = nullptr;

constexpr uint32_t kMaxCommands = 1u << 24;
constexpr int kCallDepth = 8;

// Lists are read a word at a time: the engine ignores the low two bits.
uint32_t Address(const ge::Engine& e, uint32_t argument)
{
    return (e.base | (argument & 0xFFFFFF)) & kGeAddressMask & ~3u;
}

// Vertex and index data may start at any byte.
uint32_t DataAddress(const ge::Engine& e, uint32_t argument)
{
    return (e.base | (argument & 0xFFFFFF)) & kGeAddressMask;
}

const uint32_t* Word(uint32_t address) { return static_cast<const uint32_t*>(GeHostAddress(address, 4)); }

// Only reports and marks the engine; the caller must still leave the list by returning false or
// checking e.failed.
void Fail(ge::Engine& e, const char* what, uint32_t address)
{
    std::fprintf(stderr, "ge: %s at 0x%08X, list stopped\n", what, address);
    e.failed = true;
}

void LoadClut(ge::Engine& e)
{
    uint32_t address = ((e.reg[kGeClutAddrHigh] >> 16 & 0xF) << 24 | (e.reg[kGeClutAddr] & 0xFFFFFF));
    // The count is in 32-byte blocks: 8 blocks are 256 bytes. Six bits allow up to 63 blocks,
    // 2,016 bytes, so the size is cut to the 1,024 bytes the palette holds.
    uint32_t bytes = (e.reg[kGeClutLoad] & 0x3F) * 32;
    if (bytes == 0)
        return;
    if (bytes > sizeof(e.clut))
        bytes = sizeof(e.clut);
    const void* source = GeHostAddress(address, bytes);
    if (source == nullptr) {
        Fail(e, "palette outside engine memory", address);
        return;
    }
    // A palette drawn earlier in the list is read once it is drawn.
    if (ge::TouchesBinnedBuffers(source, bytes))
        ge::FlushBins(&g_stats.pixels);
    std::memcpy(e.clut, source, bytes);
    ++e.clutVersion;
}

// With 0x201 selected, three data words set position X, Y and Z of light 2 and leave the selection
// at 0x204. Type and colours go to their own fields, not into param.
void StoreLight(ge::Engine& e, uint32_t argument)
{
    uint32_t index = e.lightSelect >> 8 & 3;
    uint32_t param = e.lightSelect & 0xFF;
    ge::Light& light = e.lights[index];
    if (param == kGeLightType) {
        light.type = argument & 3;
        light.components = argument >> 8 & 7;
    } else if (param == kGeLightAmbient) {
        light.ambient = argument;
    } else if (param == kGeLightDiffuse) {
        light.diffuse = argument;
    } else if (param == kGeLightSpecular) {
        light.specular = argument;
    } else if (param < kGeLightParamCount) {
        light.param[param] = GeFloatFrom24(argument);
    }
    // Stops at the last parameter instead of running into the next light, so further words
    // overwrite the specular colour.
    if (param + 1 < kGeLightParamCount)
        e.lightSelect = (e.lightSelect & ~0xFFu) | (param + 1);
}

// The index keeps advancing past the end, where words are dropped, so an overlong run cannot spill
// into the next matrix.
void StoreMatrixElement(float* matrix, uint32_t* index, uint32_t size, uint32_t argument)
{
    if (*index < size)
        matrix[*index] = GeFloatFrom24(argument);
    ++*index;
}

}  // namespace

void GeSetSignalHandler(void (*handler)(int32_t)) { g_signalHandler = handler; }

int32_t GeDrawSync(int32_t) { return 0; }

// The handler, the drawing switch and the counters live outside Engine and are kept.
void GeReset() { ge::GetEngine() = ge::Engine{}; }

void GeSetThreadCount(uint32_t threads) { ge::SetRasterThreads(threads, &g_stats.pixels); }

uint32_t GeGetThreadCount() { return ge::RasterThreads(); }

void GeSetDrawing(bool draw) { g_drawing = draw; }

void GeSetReferenceFragments(bool on) { ge::SetReferenceFragments(on); }

bool GeIsDrawing() { return g_drawing; }

bool ge::Drawing() { return g_drawing; }

// Refers to the live counters, which the next list sets back to zero; copy them to compare two
// runs.
const GeStats& GeGetStats() { return g_stats; }

namespace {

bool RunList(uint32_t deviceAddress)
{
    ge::Engine& e = ge::GetEngine();
    uint32_t pc = deviceAddress & kGeAddressMask & ~3u;
    uint32_t stack[kCallDepth];
    int depth = 0;
    for (uint32_t executed = 0;; ++executed) {
        if (executed >= kMaxCommands) {
            Fail(e, "runaway list", pc);
            return false;
        }
        const uint32_t* word = Word(pc);
        if (word == nullptr) {
            Fail(e, "list outside engine memory", pc);
            return false;
        }
        uint32_t command = *word >> 24;
        uint32_t argument = *word & 0xFFFFFF;
        // Advanced before the switch, so a call saves the word after itself, and the diagnostics
        // use pc - 4 to name the command at fault.
        pc += 4;
        ++g_stats.commands;
        switch (command) {
        case kGeEnd:
            return true;
        case kGeFinish:
            ge::FlushBins(&g_stats.pixels);
            break;
        case kGeBase:
            e.base = (argument >> 16 & 0xF) << 24;
            break;
        case kGeJump:
            pc = Address(e, argument);
            break;
        case kGeCall:
            if (depth == kCallDepth) {
                Fail(e, "calls nested too deep", pc - 4);
                return false;
            }
            stack[depth++] = pc;
            pc = Address(e, argument);
            break;
        case kGeReturn:
            if (depth == 0) {
                Fail(e, "return without call", pc - 4);
                return false;
            }
            pc = stack[--depth];
            break;
        case kGeSignal:
            // The handler may look at what the list has drawn so far.
            ge::FlushBins(&g_stats.pixels);
            if (g_signalHandler != nullptr)
                g_signalHandler(int32_t(argument & 0xFF));
            else
                std::fprintf(stderr, "ge: unexpected signal %u\n", argument & 0xFF);
            break;
        case kGeVertexAddr:
            // The base is folded in now, so a later base command does not move an address already
            // set.
            e.vertexAddr = DataAddress(e, argument);
            break;
        case kGeIndexAddr:
            e.indexAddr = DataAddress(e, argument);
            break;
        case kGePrim:
            ++g_stats.primitives;
            if (!ge::DrawPrimitive(e, argument >> 16 & 7, argument & 0xFFFF, &g_stats.pixels)) {
                e.failed = true;
                std::fprintf(stderr, "ge: list stopped at 0x%08X\n", pc - 4);
                return false;
            }
            break;
        case kGeWorldSelect:
            e.worldIndex = argument;
            break;
        case kGeWorldData:
            StoreMatrixElement(e.world, &e.worldIndex, 12, argument);
            break;
        case kGeViewSelect:
            e.viewIndex = argument;
            break;
        case kGeViewData:
            StoreMatrixElement(e.view, &e.viewIndex, 12, argument);
            break;
        case kGeProjSelect:
            e.projIndex = argument;
            break;
        case kGeProjData:
            StoreMatrixElement(e.proj, &e.projIndex, 16, argument);
            break;
        case kGeTexMatSelect:
            e.texIndex = argument;
            break;
        case kGeTexMatData:
            StoreMatrixElement(e.texMatrix, &e.texIndex, 12, argument);
            break;
        case kGeBoneSelect:
            e.boneIndex = argument;
            break;
        case kGeBoneData:
            // The 8 bones are filled as one run of 96 floats: index 27 is bone 2, element 3.
            StoreMatrixElement(&e.bones[0][0], &e.boneIndex, 8 * 12, argument);
            break;
        case kGeLightSelect:
            e.lightSelect = argument;
            break;
        case kGeLightData:
            StoreLight(e, argument);
            break;
        case kGeClutLoad:
            // Stored first because LoadClut takes the block count from this register; the palette
            // address registers must be set by then too.
            e.reg[command] = argument;
            LoadClut(e);
            if (e.failed)
                return false;
            break;
        case kGeDither0:
        case kGeDither0 + 1:
        case kGeDither0 + 2:
        case kGeDither0 + 3:
            for (int col = 0; col < 4; ++col) {
                // The low 4 bits are column 0, and 8 to 15 stand for -8 to -1, so 0xD becomes -3.
                auto nibble = int8_t(argument >> (col * 4) & 0xF);
                e.dither[command - kGeDither0][col] = int8_t(nibble >= 8 ? nibble - 16 : nibble);
            }
            break;
        default:
            e.reg[command] = argument;
            break;
        }
    }
}

}  // namespace

bool GeExecuteList(uint32_t deviceAddress)
{
    g_stats = GeStats{};
    // A flag left from a stopped list would end this one at its first palette load.
    ge::GetEngine().failed = false;
    // Has to come before the first command runs, since the capture holds the state the list
    // started from.
    ge::BeginCapture(deviceAddress);
    bool finished = RunList(deviceAddress);
    // Whoever runs a list reads what it drew right after it.
    ge::FlushBins(&g_stats.pixels);
    ge::EndCapture();
    return finished;
}

}  // namespace plat
