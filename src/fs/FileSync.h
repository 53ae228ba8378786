#pragma once

#include "fs/DeviceSetup.h"

#include <cstdint>

class CHeapBuffer;
class CLoadCallback;

// The game's one-call file operations over the file manager, and the loading
// mode. Game thread only.

// Loads the whole file into buffer and returns when it is there: from the
// small-file cache when useCache is set and it has the file, else through the
// asynchronous loader, pumping it and running the keep-alive hook while it
// waits. Returns the file's size; 0 when the file is missing or the load
// failed (a failed load is never stored in the cache).
int32_t LoadFileSync(CHeapBuffer& buffer, const char* path, bool useCache);
// Starts a whole-file load; the request id, 0 when nothing was queued (the
// callback is then freed).
uint32_t LoadFileAsync(CHeapBuffer& buffer, const char* path, CLoadCallback* callback);
// Pumps the loader once; true when it has nothing left.
bool IsLoaderIdle();
bool CancelLoad(uint32_t requestId);
// Once per frame: advances the loader (unless another thread holds the file
// lock), then sleeps 1 microsecond.
void ServiceFiles();
// Advances the loader once, so that a step issuing many requests keeps its
// rings moving.
void PumpFileLoader();
bool FileExists(const char* path);
// -1 when missing.
int32_t GetFileSizeSync(const char* path);

// Installed copy of the archive; false and 0 while there is no "game:" device.
bool IsInstalledInUse();
bool SetInstalledEnabled(bool enabled);
bool IsInstalledDataAvailable();
bool IsMemoryStickInserted();
// The memory-stick watcher's change count; 0 without a watcher.
uint32_t GetMemoryStickChangeCount();
// The last installed-data error (0, -1, -2 or -3), cleared by reading.
int32_t TakeLastError();

// Loading mode. On: the file manager's keep-alive becomes the registered
// keep-alive hook, frame pacing goes to every vertical blank, and the loading
// and UMD-wait bytes are set. Off: both bytes cleared, pacing back to every
// second vertical blank, no keep-alive.
void SetLoadingMode(bool on);
bool IsLoadingMode();
// The game-side effects of the loading mode, which this layer cannot reach
// itself: the keep-alive that runs a reduced frame, and the draw system's
// frame pacing (loading = true: one frame per vertical blank). Either may be
// null.
void SetLoadingModeHooks(void (*keepAlive)(), void (*framePacing)(bool loading));
// Whether both are installed.
bool AreLoadingModeHooksSet();

// Empties the set-up record: destroys the loader's decipher object, frees the
// staging buffers, forgets the game device, then shuts the file manager down
// (which destroys every device).
void UnmountDevices(CDeviceSetup& setup);

// The small-file cache's side of LoadFileSync. FileCacheLoad: the size copied
// into buffer (allocated to it), 0 when the cache has no such file.
int32_t FileCacheLoad(CHeapBuffer& buffer, const char* path);
void FileCacheStore(CHeapBuffer& buffer, const char* path);
