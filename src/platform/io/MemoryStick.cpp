/*
 * Models the console's removable memory stick: whether it is in, whether it is read-only, how much
 * room it reports and which kernel callbacks hear of a change. All of this lives in the shared
 * IoState and is touched under its mutex. Callback ids are registered through IoDevctl; an insert
 * or remove, called directly or through a script event, then flips the removed flag and notifies
 * those ids. The stick counts as in only while its root folder is set and it is not marked
 * removed.
 */
#include "platform/io/FileIo.h"

#include "platform/io/IoInternal.h"

#include <sys/statvfs.h>

#include <cstring>

namespace plat {

using namespace io;

namespace {

// Notifies the registered callbacks when the stick's presence changes.
void SetStickRemoved(bool removed)
{
    IoState& state = State();
    // The ids are copied out so the notices can be sent after the mutex is released; the kernel
    // layer takes locks of its own, which are thus not nested inside this one.
    int32_t callbacks[kMaxStickCallbacks];
    int count = 0;
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        bool wasIn = !state.roots[static_cast<int>(DeviceKind::MemoryStick)].empty() && !state.stickRemoved;
        state.stickRemoved = removed;
        bool isIn = !state.roots[static_cast<int>(DeviceKind::MemoryStick)].empty() && !state.stickRemoved;
        // Without a root folder both values are false, so nothing is sent; repeating an insert or
        // a remove sends nothing either.
        changed = wasIn != isIn;
        count = state.stickCallbackCount;
        std::memcpy(callbacks, state.stickCallbacks, sizeof(callbacks));
    }
    if (!changed)
        return;
    for (int i = 0; i < count; ++i)
        NotifyKernelCallback(callbacks[i], removed ? 2 : 1);
}

}  // namespace

void IoInsertMemoryStick() { SetStickRemoved(false); }

void IoRemoveMemoryStick() { SetStickRemoved(true); }

bool IoIsMemoryStickInserted()
{
    IoState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return !state.roots[static_cast<int>(DeviceKind::MemoryStick)].empty() && !state.stickRemoved;
}

void IoSetMemoryStickReadOnly(bool readOnly)
{
    IoState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.stickReadOnly = readOnly;
}

bool IoIsMemoryStickReadOnly()
{
    IoState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.stickReadOnly;
}

int64_t IoGetMemoryStickFreeBytes()
{
    IoState& state = State();
    std::string root;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Copied so that statvfs, which may have to wait for the file system, runs without the
        // mutex.
        root = state.roots[static_cast<int>(DeviceKind::MemoryStick)];
        if (root.empty() || state.stickRemoved)
            return kIoErrorNoDevice;
        if (state.stickFreeBytes >= 0)
            return state.stickFreeBytes;
    }
    struct statvfs info;
    if (statvfs(root.c_str(), &info) != 0)
        return kIoErrorNoDevice;
    // f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 give 4096000. Both are widened
    // first so the product is formed in 64 bits.
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

void IoPinMemoryStickFreeBytes(int64_t bytes)
{
    IoState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Any negative value removes the pin; 0 is a valid pin and reports a full stick.
    state.stickFreeBytes = bytes < 0 ? -1 : bytes;
}

int32_t IoDevctl(const char* device, uint32_t command, const void* input, int32_t inputLength, void* /*output*/,
                 int32_t /*outputLength*/)
{
    if (device == nullptr)
        return kIoErrorInvalid;
    if (std::strcmp(device, "fatms0:") != 0)
        return kIoErrorNoDevice;
    if (command != kIoDevctlMsRegister && command != kIoDevctlMsUnregister)
        return kIoErrorInvalid;
    if (input == nullptr || inputLength < 4)
        return kIoErrorInvalid;
    int32_t callbackId;
    std::memcpy(&callbackId, input, sizeof(callbackId));
    IoState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (int i = 0; i < state.stickCallbackCount; ++i) {
        if (state.stickCallbacks[i] != callbackId)
            continue;
        // A second registration of the same id succeeds without a new entry, so each change still
        // sends it one notice.
        if (command == kIoDevctlMsRegister)
            return 0;
        // The last id fills the gap, so order is not kept: removing 5 from {5, 7, 9} leaves {9,
        // 7}.
        state.stickCallbacks[i] = state.stickCallbacks[--state.stickCallbackCount];
        return 0;
    }
    if (command == kIoDevctlMsUnregister)
        return kIoErrorInvalid;
    if (state.stickCallbackCount == kMaxStickCallbacks)
        return kIoErrorTooMany;
    state.stickCallbacks[state.stickCallbackCount++] = callbackId;
    return 0;
}

bool IoHandleScriptEvent(std::string_view verb, std::span<const std::string_view> /*args*/)
{
    if (verb == "msinsert") {
        IoInsertMemoryStick();
        return true;
    }
    if (verb == "msremove") {
        IoRemoveMemoryStick();
        return true;
    }
    return false;
}

}  // namespace plat
