#pragma once

#include "resource/ModelResourceTestSupport.h"

#include "chract/ActionFileWriter.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/ParamManager.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace chrtest {

// A villager's row of the character table: kind 3, the action file, binder
// 100, radius 0.3 and scale 1, in 164 bytes so that every field read lies in
// the row itself.
inline std::vector<uint8_t> VillagerRow(int16_t actionFile)
{
    CParamRowBuilder row(164);
    row.U8(0, 3).S16(16, actionFile).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f);
    return row.Bytes();
}

// The managers characters are made from: file data, character models, motion
// binders and action files.
inline std::vector<restest::ManagerKind> CharacterKinds()
{
    return {restest::Kind<g_fileDataManager>(), restest::Kind<g_chrModelManager>(),
            restest::Kind<g_chrAnimBinderManager>(), restest::Kind<g_chrActionManager>()};
}

// A resource test for characters: the managers of its kinds (by default
// CharacterKinds, without drawing) and the parameter manager. The parameter
// tables attached and the resources cached through it are let go at
// tear-down, before the managers.
class CharacterTest : public restest::ModelResourceTest
{
protected:
    explicit CharacterTest(std::vector<restest::ManagerKind> kinds = CharacterKinds(), bool drawsModels = false)
        : ModelResourceTest(std::move(kinds), drawsModels)
    {
    }

    void SetUp() override
    {
        ModelResourceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CParamManager::Create());
    }

    void TearDown() override
    {
        for (auto& [cache, r] : m_owned)
            cache->Release(r);
        m_owned.clear();
        if (GetParamManager() != nullptr)
            for (const auto& table : m_tables)
                GetParamManager()->UnloadTable(table.first);
        CParamManager::Destroy();
        ModelResourceTest::TearDown();
    }

    // Builds the table and attaches it as parameter table key.
    void AttachTable(int32_t key, const CParamWriter& writer)
    {
        std::vector<uint8_t>& image = m_tables[key];
        image = writer.Build();
        ASSERT_TRUE(
            GetParamManager()->AttachTable(GetHeap(kHeapGameResource), key, image.data(), uint32_t(image.size())));
    }

    // Lists resource in cache under name and holds it.
    void Cache(CResourceManager* cache, CResource* resource, const char* name)
    {
        ASSERT_NE(resource, nullptr);
        Hold(cache, cache->InsertAndAddRef(resource, name));
    }

    // Holds a resource cache has handed out.
    void Hold(CResourceManager* cache, CResource* resource)
    {
        ASSERT_NE(resource, nullptr);
        m_owned.push_back({cache, resource});
    }

    // Writes the action file of id and caches it as the scene's preload
    // would.
    void CacheActionFile(int32_t id, const chract::ActionFile& file)
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(chract::Write(file, &image, &error)) << error;
        char name[16];
        std::snprintf(name, sizeof name, "%07d", id);
        WriteHostFile(std::string("ChrAct2/") + name + ".ca2", image);
        Hold(g_chrActionManager,
             g_chrActionManager->Acquire((std::string("host0:/ChrAct2/") + name + ".ca2").c_str(), name, true));
    }

    std::map<int32_t, std::vector<uint8_t>> m_tables;
    std::vector<std::pair<CResourceManager*, CResource*>> m_owned;
};

}  // namespace chrtest
