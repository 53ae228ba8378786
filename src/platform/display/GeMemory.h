#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Memory that the graphics engine can read: the 2 MiB video memory and a
// main-memory arena, both named by 28-bit device addresses. Whatever the
// engine reads (lists, vertices, textures, palettes) must live in one of them.
namespace plat {

constexpr uint32_t kGeVideoMemoryBase = 0x04000000u;
constexpr uint32_t kGeVideoMemorySize = 0x200000u;
constexpr uint32_t kGeMainArenaBase = 0x08000000u;
constexpr uint32_t kGeMainArenaSize = 0x01800000u;  // 24 MiB
constexpr uint32_t kGeAddressMask = 0x0FFFFFFFu;

// Host address of video memory and its size.
void* GeEdramGetAddr();
uint32_t GeEdramGetSize();

// Takes a block from the main arena for the life of the process (the root
// heap's block, the few static objects the engine reads). Null when the arena
// is exhausted or alignment is not a power of two.
void* GeMainArenaAlloc(uint32_t size, uint32_t alignment);
// Bytes of the main arena not yet taken.
uint32_t GeMainArenaFree();

// The device address of a host address inside either memory; 0 outside them.
uint32_t GeDeviceAddress(const void* host);
// The host address of size bytes at a device address; null when any of them
// falls outside both memories.
void* GeHostAddress(uint32_t deviceAddress, uint32_t size);

// Main-arena bytes handed out by GeHostAddress: device address and size.
struct GeReadRange
{
    uint32_t address = 0, size = 0;
};
// While a log is set, GeHostAddress appends every main-arena range it hands
// out (a range touching the last one extends it); video memory is not
// logged. Null stops logging. Used to record what a list reads (GeCapture.h).
void GeSetReadLog(std::vector<GeReadRange>* log);

}  // namespace plat
