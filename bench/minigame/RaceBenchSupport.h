#pragma once

// What the pig race's benchmarks build alike: the resource managers the
// racers load through, the pig's and the rider's Character rows, their
// empty model and animation binders with one action script, and the course
// map.
#include "minigame/race/RacerHooks.h"
#include "msb/MsbWriter.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/ParamManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "world/MsbMap.h"

#include <cstdio>
#include <string>
#include <vector>

namespace racebench {

constexpr int32_t kPig = 2030;

// The table the writer builds, kept in image and attached under key.
inline void Attach(int32_t key, const CParamWriter& writer, std::vector<uint8_t>& image)
{
    image = writer.Build();
    GetParamManager()->AttachTable(GetHeap(kHeapGameResource), key, image.data(), uint32_t(image.size()));
}

// The racers put into the characters' tables, the file, model, animation
// and action managers with their buckets, and the parameter manager.
inline void CreateRacerManagers()
{
    InstallRacers(true);
    CFileDataManager::Create();
    CChrModelManager::Create();
    CChrAnimBinderManager::Create();
    CChrActionManager::Create();
    g_fileDataManager->AllocateBuckets();
    g_chrModelManager->AllocateBuckets();
    g_chrAnimBinderManager->AllocateBuckets();
    g_chrActionManager->AllocateBuckets();
    CParamManager::Create();
}

// Character rows of the pig (kind 5) and of the rider (row 0).
inline void AttachRacerCharacters(std::vector<uint8_t>& image)
{
    CParamWriter characters;
    characters.AddRow(kPig, CParamRowBuilder(164).U8(0, 5).S16(16, -1).S16(44, kPig).F32(128, 1.0f).Bytes());
    characters.AddRow(0, CParamRowBuilder(164).U8(0, 0).S16(16, -1).S16(44, 100).F32(128, 1.0f).Bytes());
    Attach(2, characters, image);
}

// Empty binders of the three racer models and the racers' action script
// 0009000 (script, which must outlive the managers).
inline void CacheRacerFiles(std::vector<uint8_t>& script)
{
    for (const char* name : {"c2030", "c0000", "c0100"})
        g_chrModelManager->InsertAndAddRef(NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), name);
    for (const char* name : {"c2030_01", "c0000_01", "c0100_01"})
        g_chrAnimBinderManager->InsertAndAddRef(NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), name);
    const std::string path = "game:/ChrAct2/0009000.ca2";
    g_fileDataManager->Adopt(path.c_str(), script.data(), int32_t(script.size()), false);
    g_chrActionManager->Acquire(path.c_str(), "0009000", false);
}

// The course map written from text into image and attached; a failure is
// told on stderr.
inline void AttachMap(const std::string& text, std::vector<uint8_t>& image, CMsbMap& map)
{
    std::string error;
    if (!msbtool::WriteFromText(text, &image, &error) || !map.Attach(image.data(), uint32_t(image.size())))
        std::fprintf(stderr, "bench: the map was not made: %s\n", error.c_str());
}

}  // namespace racebench
