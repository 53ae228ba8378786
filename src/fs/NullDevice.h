#pragma once

#include "fs/FileDevice.h"

// "null:", the device of paths no mounted device claims: reads give 0, sizes 0.
class CNullDevice : public CFileDevice
{
public:
    CNullDevice() : CFileDevice("null:", "", 1) {}

    int32_t Read(CHeapBuffer&, const char*, int32_t, int32_t, int32_t) override { return 0; }
    uint32_t ReadAsync(CHeapBuffer&, const char*, int32_t, int32_t, CLoadCallback*, int32_t, int32_t) override
    {
        return 0;
    }
    int32_t GetSize(const char*) override { return 0; }
};
