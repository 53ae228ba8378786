/*
 * Keeps one set of game callbacks and answers the world's questions through it, with a fixed
 * fallback for each callback left null. Installing replaces the whole set.
 */
#include "world/WorldServices.h"

#include "world/Stage.h"

namespace {

WorldServices g_services;

}  // namespace

void SetWorldServices(const WorldServices& services) { g_services = services; }
const WorldServices& GetWorldServices() { return g_services; }

uint32_t WorldHoldMask() { return g_services.holdMask != nullptr ? g_services.holdMask() : 0; }
bool WorldIsPhase1() { return g_services.isPhase1 != nullptr && g_services.isPhase1(); }
float WorldDuskFraction() { return g_services.duskFraction != nullptr ? g_services.duskFraction() : 0.0f; }
bool WorldStageVisibleRange(float* xMin, float* xMax)
{
    // An installed callback has the last word, even when it answers false; the stage is asked only
    // without one.
    if (g_services.stageVisibleRange != nullptr)
        return g_services.stageVisibleRange(xMin, xMax);
    const CStage* stage = CStage::Get();
    if (stage == nullptr)
        return false;
    stage->GetCameraControl().GetVisibleRange(xMin, xMax);
    return true;
}

float WorldSceneSeRange(bool useDefault)
{
    return g_services.sceneSeRange != nullptr ? g_services.sceneSeRange(useDefault) : 1000.0f;
}
