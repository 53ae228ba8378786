/*
 * Forwards the characters' quest and village calls to the quest gauge, the two event players and
 * the character gauges. Each call reads its global anew, so these pieces may come and go between
 * calls. While one is absent, commands do nothing, the gauge queries answer false and a village
 * event counts as settled.
 */
#include "app/GameCharacterEventServices.h"

#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventSet.h"
#include "event/QuestGauge.h"
#include "screens/front/CharacterGaugeManager.h"

namespace {

// The quest field's player while it runs, else the village's.
CEventPlayer* SceneEventPlayer()
{
    if (g_questEventPlayer != nullptr)
        return g_questEventPlayer;
    return g_villageEventPlayer;
}

CEventInstance* VillageEvent(int32_t group, int32_t number)
{
    return g_villageEventPlayer != nullptr ? g_villageEventPlayer->FindEvent(0, group, number) : nullptr;
}

}  // namespace

bool CGameCharacterEventServices::IsQuestGaugeEmpty() const
{
    // A value of 0 or below is empty and 1 is not. Without a gauge the answer is false, so an
    // absent gauge is never taken for an empty one.
    return g_questGauge != nullptr && g_questGauge->GetValue() < 1;
}

void CGameCharacterEventServices::AddQuestGauge(int32_t delta, int32_t characterHandle, bool floor)
{
    if (g_questGauge != nullptr)
        g_questGauge->Add(delta, characterHandle, floor);
}

void CGameCharacterEventServices::SubtractQuestGauge(int32_t amount, int32_t characterHandle)
{
    if (g_questGauge != nullptr)
        g_questGauge->Subtract(amount, characterHandle);
}

void CGameCharacterEventServices::AddQuestGaugeMaximum(int32_t amount)
{
    if (g_questGauge != nullptr)
        g_questGauge->AddMaximum(amount);
}

void CGameCharacterEventServices::ResetQuestGauge()
{
    if (g_questGauge != nullptr)
        g_questGauge->Reset();
}

void CGameCharacterEventServices::CountQuestEnemy(int32_t characterId)
{
    if (g_questEventPlayer != nullptr)
        g_questEventPlayer->CountEnemy(characterId);
}

void CGameCharacterEventServices::TriggerSceneEvent(int32_t eventSet, int32_t eventId, int32_t kind, int32_t key)
{
    CEventPlayer* player = SceneEventPlayer();
    // The set is looked up in the one player that SceneEventPlayer picked, then the event in that
    // set; a miss at either step drops the trigger.
    const CEventSet* set = player != nullptr ? player->FindEventSet(0, eventSet) : nullptr;
    if (CEventInstance* event = set != nullptr ? set->FindEvent(eventId) : nullptr)
        event->SetTrigger(kind, key, -1);
}

void CGameCharacterEventServices::StartVillageEvent(int32_t group, int32_t number)
{
    if (CEventInstance* event = VillageEvent(group, number)) {
        event->SetTrigger(1, 0, -1);
        event->SetOrigin(1, 0, -1);
    }
}

bool CGameCharacterEventServices::SettleVillageEvent(int32_t group, int32_t number)
{
    CEventInstance* event = VillageEvent(group, number);
    // An event that is not there counts as settled, so a caller waiting for true is not held up by
    // it.
    if (event == nullptr)
        return true;
    if (!event->IsDone())
        return false;
    // Only a finished event is forced; one still running is left untouched and the caller gets
    // false.
    event->SetForced(1);
    return true;
}

void CGameCharacterEventServices::ReleaseVillageEventClock()
{
    if (g_villageEventPlayer != nullptr)
        g_villageEventPlayer->ReleaseClock();
}

bool CGameCharacterEventServices::ShowCharacterGauge(int32_t handle)
{
    CCharacterGaugeManager* gauges = CCharacterGaugeManager::Get();
    return gauges != nullptr && gauges->ShowGauge(handle) != 0;
}

CGameCharacterEventServices& GetGameCharacterEventServices()
{
    static CGameCharacterEventServices services;
    return services;
}
