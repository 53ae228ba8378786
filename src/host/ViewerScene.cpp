/*
 * Attaches the light tables of a parameter binder and drives the scene lights to a given time for
 * the host viewers.
 */
#include "host/ViewerScene.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/BinderFile.h"
#include "graphics/SceneLightSystem.h"
#include "resource/ParamManager.h"

namespace {

constexpr const char* kResidentBinderPath = "game:/Param/ResidentParam.bnd";

}  // namespace

CBinderFile* LoadResidentLightTables()
{
    auto* binder = NewInHeap<CBinderFile>(kHeapGameResource, GetHeap(kHeapGameResource));
    CParamManager* params = GetParamManager();
    // A failed load still returns the binder, with no table attached, so the caller has it to
    // delete.
    if (binder != nullptr && binder->Load(kResidentBinderPath) == 1 && params != nullptr) {
        params->AttachTableFromBinder(GetHeap(kHeapGameResource), 0, *binder);
        params->AttachTableFromBinder(GetHeap(kHeapGameResource), 1, *binder);
    }
    return binder;
}

void UpdateSceneLightsAt(float time, float dt)
{
    if (CSceneLightSystem* lights = g_sceneLightSystem) {
        // The times go in before Update, so the step runs with this call's values.
        lights->SetLightsValue(time);
        lights->SetColourTrackValue(0, time);
        lights->SetBackgroundTime(time);
        lights->Update(dt);
    }
}
