// Map files: attached as a map load does, then every count, typed entry,
// index from map data, id search and region test the game makes, touching
// the names, shape values and type data each answer points at.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "world/MsbMap.h"

namespace {

// Volatile to keep the reads alive, and unsigned so that a growing sum wraps instead of
// overflowing, which is undefined for signed types.
volatile uint32_t g_sink;

// Takes null for an entry without a name. Otherwise strlen reads up to the terminator, so a name
// that runs off the image shows up as a bad read.
void Touch(const char* name)
{
    if (name != nullptr)
        g_sink = g_sink + (static_cast<uint32_t>(std::strlen(name)));
}

// Reads 16 bytes at most. A count of 0 never touches the pointer, which may then be null.
void Touch(const uint8_t* data, uint32_t bytes)
{
    for (uint32_t i = 0; i < bytes && i < 16; ++i)
        g_sink = g_sink + (data[i]);
}

// Accepts an empty entry, so callers can pass the result of any index lookup without testing it
// first.
void WalkPoint(const CMsbMap& map, const MsbPointEntry& point)
{
    if (!point)
        return;
    Touch(point.GetName());
    // Floats are compared with zero instead of converted: casting a NaN or a huge value to an
    // unsigned integer is undefined, while the comparison gives 0 or 1 for any bits.
    for (int32_t i = 0; i < 3; ++i)
        g_sink = g_sink + (static_cast<uint32_t>(point.GetShapeValue(i) != 0.0f));
    Touch(point.GetTypeData(), point.GetTypeDataBytes());
    g_sink = g_sink + (static_cast<uint32_t>(point.GetId()));
    const Vector4 position = MsbGetPointPosition(point);
    // Testing the point against its own position reaches the region test for whatever shape it
    // has.
    g_sink = g_sink + (static_cast<uint32_t>(MsbInRegion(point, position)));
    g_sink = g_sink + (static_cast<uint32_t>(map.GetPoint(point.GetIndex()) ? 1 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // Declared before the map, so the bytes it was attached to are destroyed after it.
    std::vector<uint8_t> image(data, data + size);
    CMsbMap map;
    // An empty vector's data() may or may not be null, so null is passed explicitly. A refused
    // file ends the run, and all the lookups below need an attached map.
    if (!map.Attach(image.empty() ? nullptr : image.data(), static_cast<uint32_t>(image.size())))
        return 0;
    map.SetLayerFilters(0, -1);

    for (int32_t type = 0; type < kMsbModelTypes; ++type) {
        for (int32_t i = 0; i < map.GetModelCount(type); ++i)
            Touch(map.GetModel(type, i).GetName());
    }
    for (int32_t type = 0; type < kMsbEventTypes; ++type) {
        for (int32_t i = 0; i < map.GetEventCount(type); ++i) {
            const MsbEventEntry event = map.GetEvent(type, i);
            if (!event)
                continue;
            Touch(event.GetName());
            Touch(event.GetTypeData(), event.GetTypeDataBytes());
            // These two types have a point index in the first four bytes of their data. It is
            // copied out because the data need not be aligned, and an index that matches no point
            // gives an empty entry that WalkPoint skips.
            if ((type == 4 || type == 5) && event.GetTypeData() != nullptr) {
                int32_t index;
                std::memcpy(&index, event.GetTypeData(), sizeof index);
                WalkPoint(map, map.GetPoint(index));
            }
        }
    }
    for (int32_t type = 0; type < kMsbPointTypes; ++type) {
        for (int32_t i = 0; i < map.GetPointCount(type); ++i)
            WalkPoint(map, map.GetPointOfType(type, i));
    }
    for (int32_t type = 0; type < kMsbPartTypes; ++type) {
        for (int32_t i = 0; i < map.GetPartCount(type); ++i) {
            const MsbPartEntry part = map.GetPartOfType(type, i);
            if (!part)
                continue;
            Touch(part.GetName());
            // The model index comes from the file and the answer is not tested, so GetName must
            // also work on an empty entry.
            Touch(map.GetModelByIndex(part.GetModelIndex()).GetName());
            const MsbPartCommon common = part.GetCommon();
            g_sink =
                g_sink + static_cast<uint32_t>(common.id) + common.modelKind + static_cast<uint32_t>(common.lightSlot);
            // The same offsets are read for every part type, whatever its data holds there.
            g_sink = g_sink + (static_cast<uint32_t>(part.GetTypeDataF32(0) != 0.0f) + part.GetTypeDataU8(5));
            g_sink = g_sink + (static_cast<uint32_t>(part.GetTypeDataS32(12)));
            const Matrix44 matrix = part.GetMatrix();
            g_sink = g_sink + (static_cast<uint32_t>(matrix.m[12] != 0.0f));
            g_sink =
                g_sink + static_cast<uint32_t>(part.GetDrawLayerMask()) + static_cast<uint32_t>(part.GetSecondValue());
            // For types 6 and 8 the integer at the start of the type data serves as the id to
            // search for, so the search normally has something to find.
            if (type == 6)
                g_sink = g_sink + (static_cast<uint32_t>(map.FindType6PartById(part.GetTypeDataS32(0)) ? 1 : 0));
            if (type == 8)
                g_sink = g_sink + (static_cast<uint32_t>(map.FindType8PartById(part.GetTypeDataS32(0)) ? 1 : 0));
        }
    }
    for (int32_t i = 0; i < map.GetSectionEntryCount(kMsbSectionRoute); ++i) {
        const MsbRouteEntry route = map.GetRoute(i);
        if (!route)
            continue;
        Touch(route.GetName());
        // Both ends of a route are indices from the file, and either may name no point.
        WalkPoint(map, map.GetPoint(route.GetFirstPointIndex()));
        WalkPoint(map, map.GetPoint(route.GetSecondPointIndex()));
    }
    for (int32_t i = 0; i < map.GetSectionEntryCount(kMsbSectionLayer); ++i) {
        // Layers are read without the emptiness test that routes get, so the accessors are called
        // on whatever the lookup returns.
        const MsbLayerEntry layer = map.GetLayerByIndex(i);
        Touch(layer.GetName());
        g_sink = g_sink + (static_cast<uint32_t>(layer.GetType()));
    }
    return 0;
}
