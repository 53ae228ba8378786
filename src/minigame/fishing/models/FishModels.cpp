/*
 * Holds one reference on the cached model of each fish in the fish table while the hold flag is
 * set, and gives the references back by walking the same tables again.
 */
#include "minigame/fishing/models/FishModels.h"

#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr int32_t kFishTableKey = 71;
constexpr int32_t kObjectTableKey = 13;

uint8_t g_fishModelsHeld = 0;

// Calls visit with each cached fish model binder, one per FishingParam2 row.
template <typename Visit>
void ForEachFishModel(Visit visit)
{
    CParamManager* params = GetParamManager();
    if (params == nullptr || g_objModelManager == nullptr)
        return;
    const int32_t count = params->GetRowCount(kFishTableKey);
    // Rows are visited by id from 0, and two fish that share an object visit its model twice, in
    // preloading and in releasing alike.
    for (int32_t id = 0; id < count; ++id) {
        const CParamRowView fish = params->GetRowView(kFishTableKey, static_cast<uint32_t>(id));
        if (!fish)
            continue;
        const int32_t objectRow = fish.S32(0);
        if (objectRow < 0)
            continue;
        const CParamRowView object = params->GetRowView(kObjectTableKey, static_cast<uint32_t>(objectRow));
        if (!object)
            continue;
        // The object row's first value becomes the model name, padded to six digits: 1234 gives
        // o001234.
        char name[256];
        std::snprintf(name, sizeof(name), "o%06d", object.S32(0));
        if (CResource* model = g_objModelManager->Find(name))
            visit(model);
    }
}

}  // namespace

void PreloadFishModels()
{
    if (g_fishModelsHeld != 0)
        return;
    ForEachFishModel([](CResource* model) { model->AddRef(); });
    g_fishModelsHeld = 1;
}

void ReleaseFishModels()
{
    if (g_fishModelsHeld == 0)
        return;
    // The models are looked up anew, so the tables and the model manager must still be there for
    // the references to be returned.
    ForEachFishModel([](CResource* model) { g_objModelManager->Release(model); });
    g_fishModelsHeld = 0;
}

bool AreFishModelsHeld() { return g_fishModelsHeld != 0; }
