// The software graphics engine's display lists: the input's words, after a
// preamble that sets a small target (colour and depth buffers, scissor) and
// points the vertex, index, texture and palette addresses at a copy of the
// input (the first half of a block of engine memory), run as a list (in the
// second half) and dumped as text. Any other address the words name is
// checked by the engine against its memory.
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kBlockBytes = 256u << 10;
constexpr uint32_t kInputWords = 24u << 10;
constexpr uint32_t kDataOffset = 128u << 10;

uint32_t* Block()
{
    static uint32_t* block = [] {
        auto* made = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kBlockBytes, 64));
        if (made == nullptr)
            std::abort();
        return made;
    }();
    return block;
}

constexpr uint32_t Word(uint8_t command, uint32_t argument)
{
    return (uint32_t{command} << 24) | (argument & 0xFFFFFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kInputWords * 4)
        return 0;
    uint32_t* block = Block();
    uint32_t* list = block + kDataOffset / 4;
    std::memset(block, 0, kDataOffset);
    // Past the list, end commands: a jump beyond it ends the list.
    for (uint32_t i = kDataOffset / 4; i < kBlockBytes / 4; ++i)
        block[i] = Word(plat::kGeEnd, 0);
    std::memset(plat::GeEdramGetAddr(), 0, 0x40000);
    plat::GeReset();
    plat::GeSetSignalHandler([](int32_t) {});

    uint8_t* dataArea = reinterpret_cast<uint8_t*>(block);
    std::memcpy(dataArea, data, size);
    const uint32_t dataAddress = plat::GeDeviceAddress(dataArea);
    uint32_t n = 0;
    const uint32_t preamble[] = {
        Word(plat::kGeFrameBufAddr, 0),
        Word(plat::kGeFrameBufWidth, 64),
        Word(plat::kGeFrameBufFormat, 3),
        Word(plat::kGeDepthBufAddr, 0x20000),
        Word(plat::kGeDepthBufWidth, 64),
        Word(plat::kGeScissorStart, 0),
        Word(plat::kGeScissorEnd, (31 << 10) | 31),
        Word(plat::kGeRegionEnd, (31 << 10) | 31),
        Word(plat::kGeBase, (dataAddress >> 8) & 0x0F0000),
        Word(plat::kGeVertexAddr, dataAddress),
        Word(plat::kGeIndexAddr, dataAddress),
        Word(plat::kGeTexAddr0, dataAddress),
        Word(plat::kGeTexBufWidth0, ((dataAddress >> 8) & 0x0F0000) | 16),
        Word(plat::kGeTexSize0, (4 << 8) | 4),
        Word(plat::kGeClutAddr, dataAddress),
        Word(plat::kGeClutAddrHigh, (dataAddress >> 8) & 0x0F0000),
        Word(plat::kGeBase, (plat::GeDeviceAddress(list) >> 8) & 0x0F0000),
    };
    for (uint32_t word : preamble)
        list[n++] = word;
    const uint32_t words = static_cast<uint32_t>(size / 4);
    std::memcpy(list + n, data, words * 4);
    // A jump or call back to itself or before, or out of the block, makes a
    // loop (or a walk through empty memory) that only the engine's runaway
    // bound (millions of commands, seconds a run) ends: those become no-ops,
    // so every list ends after a bounded walk.
    const uint32_t blockEnd = plat::GeDeviceAddress(block) + kBlockBytes;
    uint32_t base = (plat::GeDeviceAddress(list) >> 24) << 24;
    for (uint32_t i = n; i < n + words; ++i) {
        const uint32_t command = list[i] >> 24;
        if (command == plat::kGeBase)
            base = ((list[i] >> 16) & 0xF) << 24;
        if (command == plat::kGeJump || command == plat::kGeCall) {
            const uint32_t target = (base | (list[i] & 0xFFFFFF)) & ~3u;
            if (target <= plat::GeDeviceAddress(list + i) || target >= blockEnd)
                list[i] = Word(plat::kGeNop, 0);
        }
    }
    n += words;
    list[n++] = Word(plat::kGeFinish, 0);
    list[n++] = Word(plat::kGeEnd, 0);

    const uint32_t address = plat::GeDeviceAddress(list);
    plat::GeExecuteList(address);
    std::string text;
    plat::GeDumpList(address, &text);
    for (uint32_t i = 0; i < n && i < 256; ++i)
        text = plat::GeDecodeCommand(list[i]);
    plat::GeSetSignalHandler(nullptr);
    return 0;
}
