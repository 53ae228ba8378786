#pragma once

// The twelve named heaps of the game: which exist, how large and of which
// kind. Every later allocation names one of them by id (foundation/memory/
// HeapIds.h).

// Configures and builds the heap table in the heap manager made just before
// (CreateHeapManager), chooses the texture heap and takes the volatile memory.
// False when there is no heap manager or the build refuses the table.
bool SetupHeaps();
// Drops the on-demand heaps, destroys every heap and the heap manager.
void ShutdownHeaps();

// The animation-unpacking heap (id 8), carved from the texture heap. False
// when it exists already or cannot be made.
bool CreateAnimationHeap();
// False when it did not exist.
bool DropAnimationHeap();
// The conversation-unpacking heap (id 9), carved from the top end of the
// game-resource heap. False when it exists already or cannot be made.
bool CreateConversationHeap();
bool DropConversationHeap();

// Texture and image data from the game-resource heap (while the animation
// heap occupies part of the texture heap) or from the texture heap.
bool UseResourceHeapForTextures();
bool UseTextureHeapForTextures();
