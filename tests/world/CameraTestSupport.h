#pragma once

#include <memory>
#include <vector>

#include "foundation/memory/HeapManager.h"
#include "graphics/MotionSet.h"
#include "graphics/MotionTestSupport.h"
#include "world/WorldServices.h"

// The heaps and cache of the motion code, a motion set on the game-resource
// heap and clean world services.
class CameraTest : public MotionTest
{
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        SetWorldServices({});
        m_set = std::make_unique<CMotionSet>(GetHeap(kHeapGameResource));
        ASSERT_TRUE(m_set->Reserve(8));
    }
    void TearDown() override
    {
        m_set.reset();
        m_images.clear();
        SetWorldServices({});
        MotionTest::TearDown();
    }

    void Add(int32_t id, const ani::Motion& motion)
    {
        m_images.push_back(WriteMotion(motion));
        const auto& image = m_images.back();
        ASSERT_TRUE(m_set->AddAniById(image.data(), static_cast<int32_t>(image.size()), id, false));
    }

    std::vector<std::vector<uint8_t>> m_images;
    std::unique_ptr<CMotionSet> m_set;
};

// A camera motion: node 0 the target, node 1 the camera with a field-of-view
// track naming node 0; each moves along a line between its two positions
// over frameCount frames.
inline ani::Motion CameraPath(int32_t frameCount, ani::Vec3 targetFrom, ani::Vec3 targetTo, ani::Vec3 eyeFrom,
                              ani::Vec3 eyeTo, float fov = 0.8f)
{
    ani::Motion motion;
    motion.frameCount = frameCount;
    // A key every frame, so that the path stands on the line at whole frames.
    const auto keys = [&](ani::Vec3 from, ani::Vec3 to) {
        std::vector<ani::Key> out;
        for (int32_t f = 0; f <= frameCount; ++f) {
            ani::Key key;
            key.frame = f;
            const float u = static_cast<float>(f) / static_cast<float>(frameCount);
            for (int i = 0; i < 3; ++i)
                key.value[ani::kTranslation][i] = from[i] + (to[i] - from[i]) * u;
            out.push_back(key);
        }
        return out;
    };
    ani::Node target;
    target.name = "target";
    target.nextSibling = 1;
    target.format = 3;
    target.keys = keys(targetFrom, targetTo);
    ani::Node camera;
    camera.name = "camera";
    camera.target = 0;
    camera.format = 3;
    camera.keys = keys(eyeFrom, eyeTo);
    camera.hasFov = true;
    camera.fovDefault = fov;
    camera.fovInitial = fov;
    camera.fovKeys = {{0, fov, 0, 0}, {frameCount, fov, 0, 0}};
    motion.nodes = {target, camera};
    return motion;
}
