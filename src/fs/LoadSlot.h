#pragma once

#include "fs/LoadRequest.h"

#include <cstdint>

class CLoadSink;

constexpr int32_t kLoadPathCapacity = 260;

// Loader result codes.
constexpr int32_t kLoadResultOk = 0;
constexpr int32_t kLoadResultPlatform = -1;  // platform call failed, empty file, misplaced seek, empty read
constexpr int32_t kLoadResultSink = -2;      // deciphering or inflating failed
constexpr int32_t kLoadResultCrc = -3;       // keyed CRC-32 mismatch, or short delivery
constexpr int32_t kLoadResultHmac = -4;      // HMAC-SHA1 mismatch, or short delivery
constexpr int32_t kLoadResultNoDestination = -5;

constexpr uint32_t kSlotCancelled = 0x01;
constexpr uint32_t kSlotSectorUnits = 0x04;

// One queued request and the loader's progress on it.
struct CLoadSlot
{
    CLoadRequest request;
    char path[kLoadPathCapacity] = {};
    int32_t state = 0;
    int32_t handle = -1;  // platform handle
    int32_t fileSize = 0;
    int32_t bytesRead = 0;
    int32_t delivered = 0;
    int32_t detail = 0;  // the platform's error, or -1, or 0
    uint32_t loaderFlags = 0;
    uint32_t id = 0;  // 0 after a cancel
    CLoadSink* sink = nullptr;
    int32_t total = 0;  // bytes to read: the stored size plus the cipher's header
    uint16_t retryCount = 0;
    int32_t result = kLoadResultOk;
};
