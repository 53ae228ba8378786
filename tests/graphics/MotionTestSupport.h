/*
 * Builds animation input for tests in memory: key helpers feed the one-node and chain builders,
 * whose motion goes through WriteMotion to become image bytes, which CompressMotion can then pack.
 * A fixture brings up the heaps and the resource cache around each test that derives from it.
 */
#pragma once

#include "ani/AniWriter.h"
#include "fs/InflatedDataCache.h"
#include "graphics/Motion.h"
#include "resource/cache/CacheTestHeaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The heaps the motion code uses (temporary, game resource, animation
// unpacking) and the resource cache.
class MotionTest : public CacheTestHeaps
{
protected:
    void SetUp() override
    {
        CacheTestHeaps::SetUp();
        ASSERT_TRUE(CreateResourceCache());
    }
    // The cache goes before the heaps, the reverse of SetUp, because it was created after them.
    void TearDown() override
    {
        DestroyResourceCache();
        CacheTestHeaps::TearDown();
    }
};

inline std::vector<uint8_t> WriteMotion(const ani::Motion& motion)
{
    std::vector<uint8_t> image;
    std::string error;
    // ASSERT_TRUE needs a function returning void, so a failed write is only recorded and the
    // image still goes back to the caller.
    EXPECT_TRUE(ani::Write(motion, &image, &error)) << error;
    return image;
}

inline std::vector<uint8_t> CompressMotion(const std::vector<uint8_t>& image)
{
    std::vector<uint8_t> packed;
    EXPECT_TRUE(ani::Compress(image, &packed));
    return packed;
}

inline ani::Key TranslationKey(int32_t frame, float x)
{
    ani::Key key;
    key.frame = frame;
    key.value[ani::kTranslation] = {x, 0, 0};
    return key;
}

inline ani::Key RotationKey(int32_t frame, float y)
{
    ani::Key key;
    key.frame = frame;
    key.value[ani::kRotation] = {0, y, 0};
    return key;
}

// One animated node, keys as given.
inline ani::Motion OneNodeMotion(int32_t frameCount, std::vector<ani::Key> keys, int32_t format = 3)
{
    ani::Motion motion;
    motion.frameCount = frameCount;
    ani::Node node;
    node.name = "root";
    node.format = format;
    node.keys = std::move(keys);
    motion.nodes.push_back(node);
    return motion;
}

// A chain of count nodes (each the only child of the one before), keys as given on every node.
inline ani::Motion ChainMotion(int32_t count, int32_t frameCount, const std::vector<ani::Key>& keys)
{
    ani::Motion motion;
    motion.frameCount = frameCount;
    for (int32_t i = 0; i < count; ++i) {
        ani::Node node;
        node.name = "bone" + std::to_string(i);
        // For count 3 the parents are -1, 0, 1 and the first children 1, 2, -1, so the root has no
        // parent and the last node no child.
        node.parent = static_cast<int16_t>(i - 1);
        node.firstChild = i + 1 < count ? static_cast<int16_t>(i + 1) : int16_t{-1};
        node.keys = keys;
        motion.nodes.push_back(node);
    }
    return motion;
}

inline constexpr float kPi = 3.14159265358979f;
inline float Degrees(float d) { return d * kPi / 180.0f; }
