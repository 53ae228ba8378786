#pragma once

#include "BenchSupport.h"

#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"

#include <cstdint>
#include <cstdlib>
#include <list>
#include <vector>

// A game data booted over param tables a benchmark builds. The param manager
// reads the tables in place, so they live as long as this does. Any failure
// aborts: a benchmark over a half-built village measures nothing.
class CBenchGameData
{
public:
    CBenchGameData()
    {
        if (!CParamManager::Create())
            std::abort();
    }
    ~CBenchGameData()
    {
        if (m_data != nullptr) {
            m_data->Shutdown();
            DestroyGameData();
        }
        CParamManager::Destroy();
    }
    CBenchGameData(const CBenchGameData&) = delete;
    CBenchGameData& operator=(const CBenchGameData&) = delete;

    void Attach(int32_t key, const CParamWriter& writer)
    {
        m_tables.push_back(writer.Build());
        const std::vector<uint8_t>& table = m_tables.back();
        if (!GetParamManager()->AttachTable(GetHeap(kHeapGameResource), key, table.data(),
                                            static_cast<uint32_t>(table.size())))
            std::abort();
    }

    // Creates and boots the game data over the attached tables.
    CGameData& Boot()
    {
        m_data = CreateGameData();
        if (m_data == nullptr || !m_data->BootInit())
            std::abort();
        return *m_data;
    }

    CGameData& Data() { return *m_data; }

private:
    CBenchHeaps m_heaps;
    std::list<std::vector<uint8_t>> m_tables;
    CGameData* m_data = nullptr;
};
