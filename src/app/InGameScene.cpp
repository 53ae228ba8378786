#include "app/InGameScene.h"

#include "app/PadFocus.h"
#include "app/SceneKind.h"
#include "app/flow/SceneRequests.h"
#include "gamedata/GameData.h"
#include "graphics/FadeSet.h"
#include "save/PlayerProfile.h"
#include "village/HoldMask.h"
#include "village/VillageClock.h"

#include <cstdio>

const CInGameScene::StepFn CInGameScene::kSteps[3] = {
    &CInGameScene::StepStart,
    &CInGameScene::StepRun,
    &CInGameScene::StepEnd,
};
const CInGameScene::DrawFn CInGameScene::kDraws[1] = {&CInGameScene::DrawNothing};

CInGameScene::CInGameScene() : CStepSequence(127, kSteps, kDraws)
{
    g_sceneRequests.Reset();
    SeHoldClear();
    SetVillageServices(&m_services);
}

CInGameScene::~CInGameScene()
{
    GetPadFocus().DisableFieldLayer();
    if (g_sceneKind != nullptr)
        g_sceneKind->SetKind(CSceneKind::kNone);
    SetVillageServices(nullptr);
}

void CInGameScene::StepStart(float)
{
    GetPadFocus().EnableFieldLayer();
    NextStep();
}

void CInGameScene::StepRun(float dt)
{
    if (IsEndRequested()) {
        NextStep();
        return;
    }
    if (g_sceneRequests.mapAreaRequest >= 0) {
        const CPlayerProfile* player = GameDataPlayer();
        std::printf("in-game scene: map area %d, parameter %d, cat \"%s\"\n", g_sceneRequests.mapAreaRequest,
                    g_sceneRequests.mapAreaParameter, player != nullptr ? player->GetName() : "");
        std::fflush(stdout);
        // The map comes up behind a clear screen, with the input given to the
        // field alone, as every scene change does.
        FadeIn(0, 0);
        GetPadFocus().ClearLayers();
        GetPadFocus().EnableFieldLayer();
        g_sceneRequests.currentMap = g_sceneRequests.mapAreaRequest;
        g_sceneRequests.mapAreaRequest = SceneRequests::kNone;
        g_sceneRequests.mapAreaParameter = SceneRequests::kNone;
        if (g_sceneKind != nullptr)
            g_sceneKind->SetKind(CSceneKind::kMapArea);
    }
    VillageClockTick(g_villageClock, dt);
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->Update(GetPadFocus().IsFieldLayerEnabled());
}

void CInGameScene::StepEnd(float)
{
    if (g_sceneKind != nullptr)
        g_sceneKind->SetKind(CSceneKind::kNone);
    if (g_sceneRequests.currentMap >= 0)
        g_sceneRequests.returnMap = g_sceneRequests.currentMap;
    g_sceneRequests.currentMap = SceneRequests::kNone;
    NextStep();
}
