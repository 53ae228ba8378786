#pragma once

#include "platform/display/GeEngine.h"
#include "platform/display/GeVertex.h"

// Tile-binned drawing with more than one raster thread. Every call of the
// list is kept with a copy of its state and cut into chunks of primitives;
// when the list reaches a point that needs pixels (FlushBins, or a call that
// reads what binned ones draw) the chunks are set up on the worker pool, each
// chunk's primitives sorted into the 64 × 16 pixel tiles they reach, and the
// tiles drawn on the pool, each tile's primitives in list order. Tiles share
// no pixels and every pixel is the one the single-threaded path makes.
namespace plat::ge {

// Draws call with target's state: binned, or drawn whole on this thread once
// what is binned is drawn when the call's texture lies in the buffers it draws
// to. target is copied (and its palette with it).
void BinCall(const Engine& e, const Target& target, const CallVertices& call, uint64_t* pixels);

// Draws call whole on this thread (the single-threaded path).
void DrawCall(const Target& target, const CallVertices& call, uint64_t* pixels);

// Whether [from, to) holds pixels binned primitives may draw.
bool HoldsBinnedPixels(const uint8_t* from, const uint8_t* to);

}  // namespace plat::ge
