#include "app/InGameScene.h"

#include "app/PadFocus.h"
#include "app/SceneKind.h"
#include "app/EveningEvents.h"
#include "app/flow/SceneRequests.h"
#include "event/EventPlayer.h"
#include "field/FieldInteraction.h"
#include "field/VillageNewsPresenter.h"
#include "gamedata/GameData.h"
#include "graphics/FadeSet.h"
#include "multiplayer/NetSession.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"
#include "village/HoldMask.h"
#include "village/VillageClock.h"
#include "village/VillageServices.h"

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
    if (g_villageEventPlayer == nullptr && CreateVillageEventPlayer() != nullptr) {
        m_ownsEventPlayer = 1;
        g_villageEventPlayer->Init();
        InstallExtraVillageEventTest();
    }
}

CInGameScene::~CInGameScene()
{
    GetPadFocus().DisableFieldLayer();
    if (g_sceneKind != nullptr)
        g_sceneKind->SetKind(CSceneKind::kNone);
    if (m_ownsEventPlayer != 0)
        DestroyVillageEventPlayer();
    SetVillageServices(nullptr);
}

void CInGameScene::EnterMapEvents(int32_t map)
{
    LeaveMapEvents();
    if (g_villageEventPlayer == nullptr)
        return;
    m_mapEventGroup = MapEventScriptId(map);
    if (m_mapEventGroup > 0)
        g_villageEventPlayer->Load(0, m_mapEventGroup);
    g_villageEventPlayer->Load(0, CVillageEventPlayer::kCommonEventGroup);
    g_villageEventPlayer->RequestEntry();
}

void CInGameScene::LeaveMapEvents()
{
    if (g_villageEventPlayer == nullptr || g_sceneRequests.currentMap < 0)
        return;
    g_villageEventPlayer->RequestLeave();
    if (m_mapEventGroup > 0)
        g_villageEventPlayer->RemoveEventSet(0, m_mapEventGroup);
    g_villageEventPlayer->RemoveEventSet(0, CVillageEventPlayer::kCommonEventGroup);
    g_villageEventPlayer->SetCurrentMap(nullptr);
    m_mapEventGroup = 0;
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
        // The map is in: the loading screen the game master raised goes (its
        // loading mode would keep every frame from drawing).
        UiFlagSet(17, 0);
        GetPadFocus().ClearLayers();
        GetPadFocus().EnableFieldLayer();
        EnterMapEvents(g_sceneRequests.mapAreaRequest);
        g_sceneRequests.currentMap = g_sceneRequests.mapAreaRequest;
        g_sceneRequests.mapAreaRequest = SceneRequests::kNone;
        g_sceneRequests.mapAreaParameter = SceneRequests::kNone;
        if (g_sceneKind != nullptr)
            g_sceneKind->SetKind(CSceneKind::kMapArea);
    }
    VillageClockTick(g_villageClock, dt);
    if (g_villageNewsPresenter != nullptr)
        g_villageNewsPresenter->Update(dt);
    // Without a map area running the interaction controller, the day end is
    // asked for here once the day may end.
    if (g_fieldInteraction == nullptr && !IsSharedPlayActive() && !IsMultiplayerPlayStarted() &&
        GetPadFocus().IsFieldLayerEnabled() && CanEndDay())
        CFieldInteraction::AskDayEnd();
    if (g_villageEventPlayer != nullptr)
        g_villageEventPlayer->Update(dt);
}

void CInGameScene::StepEnd(float)
{
    if (g_sceneKind != nullptr)
        g_sceneKind->SetKind(CSceneKind::kNone);
    LeaveMapEvents();
    if (g_sceneRequests.currentMap >= 0)
        g_sceneRequests.returnMap = g_sceneRequests.currentMap;
    g_sceneRequests.currentMap = SceneRequests::kNone;
    NextStep();
}
