#pragma once

#include "menu/MenuManager.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The menu manager with its layout file read from the image a benchmark
// built, in place of the disc's preloaded slot.
class CBenchMenuManager : public CMenuManager
{
public:
    explicit CBenchMenuManager(CHeap* heap) : CMenuManager(heap) {}
    bool LoadLayoutFile(SetEntry* entry, const char*) override
    {
        auto* data = static_cast<uint8_t*>(GetHeap()->AllocAligned(static_cast<uint32_t>(image.size()), 16));
        if (data == nullptr)
            return false;
        std::memcpy(data, image.data(), image.size());
        return AttachLayout(entry, data, static_cast<uint32_t>(image.size()), 0) != nullptr;
    }
    std::vector<uint8_t> image;
};
