#pragma once

#include <cstdint>
#include <string>

// The software graphics engine: runs finished display lists against video
// memory. Lists, vertices and textures are found by device address
// (GeMemory.h); an address outside engine memory stops the list with a
// diagnostic on stderr.
namespace plat {

// Runs the list at a device address until its end command; every pixel it
// draws is in memory when it returns. False when the list was stopped by a
// bad address, a bad command or a runaway (too many commands, calls nested
// too deep).
bool GeExecuteList(uint32_t deviceAddress);

// Waits until the engine has finished drawing. Lists run when they are
// launched, so it never waits. 0.
int32_t GeDrawSync(int32_t mode);

// Called for every signal command with its argument; without a handler the
// signal is reported on stderr.
void GeSetSignalHandler(void (*handler)(int32_t signal));

// Back to the power-on state (registers zero, texture scale 1).
void GeReset();

// Threads that draw (the list's own thread included): primitives are binned
// into screen tiles and drawn by a pool of workers at the end of the list and
// before anything reads pixels drawn in it. 1 (the start-up value) draws each
// primitive as it comes. The pixels are the same for every count.
void GeSetThreadCount(uint32_t threads);
uint32_t GeGetThreadCount();

// Host setting: while off, lists run as ever (state, calls, signals, palette
// loads and every refusal of a bad address) but nothing is drawn, so no pixel
// in video memory changes. On at start-up.
void GeSetDrawing(bool draw);
bool GeIsDrawing();

// Tests: every fragment through the general reference path (on), or
// through the paths made for each state (off, the start-up value), which
// must give the same bytes.
void GeSetReferenceFragments(bool on);

// One command word as a readable line, without the newline.
std::string GeDecodeCommand(uint32_t word);

// Writes the list at a device address as one decoded command a line,
// following calls and jumps, until its end command. Vertex data is not shown.
// False when an address was bad (the text so far is kept).
bool GeDumpList(uint32_t deviceAddress, std::string* out);

// Counters of the last GeExecuteList, for tests and benchmarks.
struct GeStats
{
    uint32_t commands = 0;
    uint32_t primitives = 0;
    uint64_t pixels = 0;
};
const GeStats& GeGetStats();

}  // namespace plat
