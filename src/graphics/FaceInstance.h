#pragma once

#include "graphics/ModelInstance.h"

#include <cstdint>

class CModelDrawData;

// A character face's instance: three channels ("R_eye", "L_eye", "mouth")
// whose materials take their UV offset and scale from the channel, every
// other material from the instance.
class CFaceInstance final : public CModelInstance
{
public:
    static constexpr int32_t kChannelCount = 3;

    struct Channel
    {
        int32_t material = -1;
        float offset[2] = {0, 0};
        float scale[2] = {1.0f, 1.0f};
    };

    explicit CFaceInstance(int32_t boneCount);

    // Each channel to the first material named exactly as its channel
    // (−1 when none).
    void BindChannels(const CModelDrawData* data);
    // Ignored outside the channels.
    void SetChannelUv(int32_t channel, float offsetU, float offsetV, float scaleU, float scaleV);
    const Channel& GetChannel(int32_t channel) const { return m_channels[channel < 0 || channel > 2 ? 0 : channel]; }

    const float* GetTextureScale(int32_t material) const override;
    const float* GetTextureOffset(int32_t material) const override;

private:
    const Channel* ChannelOf(int32_t material) const;

    Channel m_channels[kChannelCount];
};
