#pragma once

#include <cstdint>

// Cats the player takes through an exit, and the places of cats the player
// puts down. A cat in transit stands on the free spot with the target map
// as its map; the roster keeps its last spot for the way back.

// The cat behind the field item (lifted or carried) goes along to map: its
// record is in transit there and the resident activity list notes it as
// taken along (2 lifted, 1 carried); then RestoreOthersInTransit. Nothing
// for an item without a cat record.
void SendHeldThroughExit(int32_t itemHandle, int32_t map);
void SendCarriedThroughExit(int32_t itemHandle, int32_t map);
// Once the village has grown (growth level 1 or more) and outside a
// multiplayer session: every other kind-3 cat still in transit goes back to
// its last spot. A cat without a last spot stays where it is.
void RestoreOthersInTransit();
// The same for the cats in transit to map alone (after leaving for 500 or
// 600).
void RestoreWaitingAt(int32_t map);
// A put-down character's record takes its place and heading on the free
// spot; the noted handle becomes -1. Nothing for -1 or a character without
// a cat record.
void WriteBackReleased(int32_t* characterHandle);
