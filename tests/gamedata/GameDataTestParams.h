#pragma once

#include "foundation/memory/HeapManager.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

// The parameter database with tables built in memory by the table writer;
// made after the heaps and destroyed before them.
class GameDataTestParams
{
public:
    void Create() { ASSERT_TRUE(CParamManager::Create()); }

    void Destroy()
    {
        CParamManager::Destroy();
        m_images.clear();
    }

    // Attaches writer's table in slot key (the image lives as long as this).
    void Attach(int32_t key, const CParamWriter& writer) { AttachImage(key, writer.Build()); }

    void AttachImage(int32_t key, std::vector<uint8_t> table)
    {
        m_images.push_back(std::move(table));
        const std::vector<uint8_t>& image = m_images.back();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), key, image.data(),
                                                   static_cast<uint32_t>(image.size())));
    }

    // JobParam rows 0..14, so every workplace names a row, and ObjectParam
    // rows for the houses a new village's decoration record holds.
    void AttachWorkplaces()
    {
        CParamWriter objects;
        for (const uint32_t object : {1u, 2u, 3u, 8u, 9u})
            objects.AddRow(object, CParamRowBuilder(16).Bytes());
        Attach(13, objects);

        CParamWriter jobs;
        for (uint32_t job = 0; job < 15; ++job)
            jobs.AddRow(job, CParamRowBuilder(128).S32(0, static_cast<int32_t>(job)).Bytes());
        Attach(82, jobs);
    }

private:
    std::list<std::vector<uint8_t>> m_images;
};
