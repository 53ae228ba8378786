/*
 * Converts map entries into the placement record that character creation takes, and looks up
 * points and model names in a loaded map. A point supplies fewer fields than a part, so the rest
 * stay as the record initialises them. A failed lookup gives an empty view or null, which the
 * caller has to test.
 */
#include "chr/manager/MapPlacement.h"

#include "world/MsbMap.h"

namespace {

constexpr int32_t kEntryPointType = 2;

}  // namespace

CCharacterPlacement PlacementFromPart(const MsbPartEntry& part)
{
    CCharacterPlacement place;
    const Vector4 position = part.GetPosition();
    const Vector4 rotation = part.GetRotation();
    const Vector4 scale = part.GetScale();
    const float p[3] = {position.x, position.y, position.z};
    const float r[3] = {rotation.x, rotation.y, rotation.z};
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int i = 0; i < 3; ++i) {
        place.position[i] = p[i];
        place.rotation[i] = r[i];
        place.scale[i] = s[i];
    }
    place.layerMask = uint32_t(part.GetDrawLayerMask());
    place.partType = part.GetType();
    // Reads three 32-bit words at byte offsets 0, 4 and 8.
    for (uint32_t i = 0; i < 3; ++i)
        place.typeData[i] = part.GetTypeDataS32(4 * i);
    return place;
}

CCharacterPlacement PlacementFromPoint(const MsbPointEntry& point)
{
    CCharacterPlacement place;
    const Vector4 position = point.GetPosition();
    const Vector4 rotation = point.GetRotation();
    const float p[3] = {position.x, position.y, position.z};
    const float r[3] = {rotation.x, rotation.y, rotation.z};
    for (int i = 0; i < 3; ++i) {
        place.position[i] = p[i];
        place.rotation[i] = r[i];
    }
    return place;
}

MsbPointEntry FindEntryPoint(const CMsbMap& map, int32_t key)
{
    const int32_t count = map.GetPointCount(kEntryPointType);
    for (int32_t i = 0; i < count; ++i) {
        const MsbPointEntry point = map.GetPointOfType(kEntryPointType, i);
        // The type data test comes before the id comparison, so a point without type data cannot
        // match even when its id equals key.
        if (point && point.GetTypeData() != nullptr && point.GetId() == key)
            return point;
    }
    return {};
}

const char* PartModelName(const CMsbMap& map, const MsbPartEntry& part)
{
    const MsbModelEntry model = map.GetModelByIndex(part.GetModelIndex());
    return model ? model.GetName() : nullptr;
}
