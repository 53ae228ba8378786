#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A recorded list of the graphics engine: everything it needs to be run again
// elsewhere (a benchmark, a test) and draw the same pixels. The file holds,
// little-endian: "GECAPTUR", version 1, the list's device address, the
// engine's registers, matrices, lights, palette and dither rows as they were
// before the list ran, the 2 MiB of video memory then, and the main-memory
// ranges the list read (count, then device address, size and bytes each).
namespace plat {

constexpr char kGeCaptureMagic[8] = {'G', 'E', 'C', 'A', 'P', 'T', 'U', 'R'};
constexpr uint32_t kGeCaptureVersion = 1;
// Bytes of the engine's state in a capture, after the 16 of magic, version
// and list address: 256 registers, base, vertex and index addresses; world,
// view and texture matrices (12 floats each), projection (16), 8 bones (12
// each); the five matrix cursors and the light selection; 4 lights of 15
// parameters, type, components and three colours; the 1,024-byte palette, its
// load count and the 16 dither values.
constexpr uint32_t kGeCaptureEngineBytes =
    256 * 4 + 3 * 4 + 3 * 12 * 4 + 16 * 4 + 8 * 12 * 4 + 6 * 4 + 4 * (15 + 5) * 4 + 1024 + 4 + 16;
// Ranges a capture may hold; the list's reads merge into far fewer.
constexpr uint32_t kGeCaptureMaxRanges = 1u << 20;

// The next list GeExecuteList runs is recorded into *out (its contents
// replaced) once it has run; out must live until then.
void GeCaptureNextList(std::vector<uint8_t>* out);
// True while a capture asked for waits for its list.
bool GeCapturePending();

// Puts a capture back: the engine's state, video memory and the recorded
// main-memory bytes at their device addresses, and the list's device address
// in *listAddress, ready for GeExecuteList. False, with the reason in *error
// and nothing changed, for bytes that are no whole capture of this version or
// a range outside the main arena.
bool GeRestoreCapture(const uint8_t* data, size_t size, uint32_t* listAddress, std::string* error);

}  // namespace plat
