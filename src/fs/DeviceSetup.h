#pragma once

#include "fs/KeyRecord.h"

#include <cstdint>

class CArchiveDevice;

// What the mount step gives the file system and the unmount step takes back:
// the loader's staging buffers, the "game:" device, the loader's digest key and
// check value and the installed copy's key (each a record over the storage
// below), and the two loading bytes. One static record (GetDeviceSetup).
class CDeviceSetup
{
public:
    static constexpr int32_t kStagingSize = 0x20000;
    static constexpr int32_t kDigestKeySize = 64;
    static constexpr int32_t kCheckValueSize = 8;
    static constexpr int32_t kInstallKeySize = 16;

    // Every field and every storage byte 0.
    CDeviceSetup() = default;

    void* stagingA = nullptr;  // kStagingSize bytes, 64-byte aligned, system heap
    void* stagingB = nullptr;
    CArchiveDevice* gameDevice = nullptr;
    KeyRecord digestKey;
    KeyRecord checkValue;
    KeyRecord installKey;
    uint8_t digestKeyStorage[kDigestKeySize] = {};
    uint8_t checkValueStorage[kCheckValueSize] = {};
    uint8_t installKeyStorage[kInstallKeySize] = {};
    uint8_t umdWait = 0;  // the next synchronous load first waits for the drive
    uint8_t loading = 0;  // loading mode: the frame loop draws nothing
};

CDeviceSetup& GetDeviceSetup();
