/*
 * Sets up what hit-model tests need: heaps, a writer that turns a source model into an image, and
 * loaded models. The fixture owns the images, models and model data it hands out, so tests use
 * plain pointers and free nothing. Its members depend on one another, which fixes the order in
 * which they are torn down.
 */
#pragma once

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"
#include "hmd/HmdSamples.h"
#include "hmd/HmdWriter.h"
#include "resource/HmdModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The heap table up to the game-resource heap, made and destroyed around
// each test, and hit models written by the tool, loaded.
class HmdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_entries.Attach(m_storage, 8);
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 8 << 20, 16, "root", 1);
        // Heap ids run from 0 without a gap, so the lower ones get 16 KiB each just to exist, and
        // the game-resource heap gets 4 MiB of the 8 MiB root.
        for (HeapId id = 0; id <= kHeapGameResource; ++id) {
            const uint32_t size = id == kHeapGameResource ? (4u << 20) : 16384u;
            m_config.AddHeap(static_cast<uint32_t>(id), size, 16, "test", 1);
        }
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(m_config)) << GetHeapManager()->GetBuildError();
    }

    // Model data goes first, while its heap still exists. Models go before images, because they
    // were loaded without copying and point into them.
    void TearDown() override
    {
        for (CHmdModelData* data : m_data)
            DeleteInHeap(data);
        m_data.clear();
        m_models.clear();
        m_images.clear();
        // Google Test runs TearDown even when SetUp stopped at a fatal failure, so there may be no
        // manager.
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
    }

    static std::vector<uint8_t> Write(const hmdtool::Model& model, uint32_t leafFaces = 8)
    {
        std::string error;
        std::vector<uint8_t> bytes = hmdtool::WriteHmd(model, &error, leafFaces);
        EXPECT_FALSE(bytes.empty()) << error;
        return bytes;
    }

    // A model loaded from the writer's image; the image stays with the test.
    CHmdModel* Load(const hmdtool::Model& model, uint32_t leafFaces = 8)
    {
        // Growing the outer vector moves the inner ones without moving their bytes, so earlier
        // models keep valid image pointers.
        m_images.push_back(Write(model, leafFaces));
        m_models.push_back(std::make_unique<CHmdModel>());
        CHmdModel* loaded = m_models.back().get();
        EXPECT_TRUE(
            loaded->Load(m_images.back().data(), static_cast<uint32_t>(m_images.back().size()), "test.hmd", false));
        return loaded;
    }

    // The fixture deletes the result; a test must not.
    const CHmdModelData* DataOf(CHmdModel* model)
    {
        CHmdModelData* data = model->CreateModelData();
        EXPECT_NE(data, nullptr);
        m_data.push_back(data);
        return data;
    }

private:
    HeapConfigEntry m_storage[8] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
    std::vector<std::vector<uint8_t>> m_images;
    std::vector<std::unique_ptr<CHmdModel>> m_models;
    std::vector<CHmdModelData*> m_data;
};
