/*
 * Lets three named materials of a face take their texture offset and scale from per-channel
 * values. BindChannels ties the channels to material indices, SetChannelUv writes the values, and
 * the two getters look the material up among the channels and fall back to the base class.
 */
#include "graphics/FaceInstance.h"

#include "graphics/ModelDrawData.h"

#include <cstring>

namespace {

const char* const kChannelMaterials[CFaceInstance::kChannelCount] = {"R_eye", "L_eye", "mouth"};

}  // namespace

CFaceInstance::CFaceInstance(int32_t boneCount) : CModelInstance(boneCount)
{
    flags = (flags | kInstanceScaleTexture) & ~kInstanceFixedTextureTransform;
}

void CFaceInstance::BindChannels(const CModelDrawData* data)
{
    for (int32_t c = 0; c < kChannelCount; ++c) {
        // Cleared even when data is null, so a channel never keeps an index from an earlier model;
        // its offset and scale stay as set.
        m_channels[c].material = -1;
        for (int32_t i = 0; data != nullptr && i < data->GetMaterialCount(); ++i) {
            const CModelMaterial* material = data->GetMaterial(i);
            if (material != nullptr && std::strcmp(material->name.Data(), kChannelMaterials[c]) == 0) {
                m_channels[c].material = i;
                break;
            }
        }
    }
}

void CFaceInstance::SetChannelUv(int32_t channel, float offsetU, float offsetV, float scaleU, float scaleV)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    Channel& c = m_channels[channel];
    c.offset[0] = offsetU;
    c.offset[1] = offsetV;
    c.scale[0] = scaleU;
    c.scale[1] = scaleV;
}

const CFaceInstance::Channel* CFaceInstance::ChannelOf(int32_t material) const
{
    // An unbound channel holds −1, so without this test material −1 would match it.
    if (material < 0)
        return nullptr;
    for (const Channel& c : m_channels)
        if (c.material == material)
            return &c;
    return nullptr;
}

const float* CFaceInstance::GetTextureScale(int32_t material) const
{
    const Channel* channel = ChannelOf(material);
    // The pointer leads into the channel itself, so a later SetChannelUv shows through it.
    return channel != nullptr ? channel->scale : CModelInstance::GetTextureScale(material);
}

const float* CFaceInstance::GetTextureOffset(int32_t material) const
{
    const Channel* channel = ChannelOf(material);
    return channel != nullptr ? channel->offset : CModelInstance::GetTextureOffset(material);
}
