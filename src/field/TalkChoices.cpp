/*
 * Carries out village actions by looking at the field or session state and then triggering a
 * village event, leaving a request for another system, setting UI values or moving the board
 * object. The actions keep no state of their own, so each call decides anew from what it finds.
 */
#include "field/TalkChoices.h"

#include "app/flow/SceneRequests.h"
#include "field/FieldInteraction.h"
#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetHandle.h"
#include "village/rules/MapTables.h"
#include "world/MapObject.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"

namespace {

constexpr int32_t kPigRace = 9777;
constexpr int32_t kBoardObject = 6000;
constexpr uint32_t kRaceEventValue = 897;
constexpr int32_t kCallerId = 1000;
constexpr int32_t kCallableKind = 3;

void PlayBoardMotion(int32_t motion)
{
    if (g_objectManager != nullptr)
        if (CMapObject* board = g_objectManager->FindById(kBoardObject))
            board->PlayMotion(motion, false);
}

}  // namespace

void CallEveryoneAction()
{
    const CMsbMap* regions = g_fieldInteraction != nullptr ? g_fieldInteraction->GetRegions() : nullptr;
    if (regions == nullptr || !IsMap110or130(regions->GetMapNumber()))
        return;
    CTalkWorld& world = GetTalkWorld();
    int32_t event = -1;
    const uint32_t count = world.GetCharacterCount();
    for (uint32_t i = 0; i < count; ++i) {
        CFieldCharacterView character;
        if (!world.GetCharacter(i, &character))
            continue;
        // This is only a candidate and the scan goes on: with character 1000 at index 0 and one of
        // kind 3 at index 4, the event ends as 255003500. Testing the kind second gives it
        // precedence within one character as well.
        if (character.id == kCallerId)
            event = 255004000;
        if (character.kind == kCallableKind) {
            event = 255003500;
            break;
        }
    }
    if (event >= 0) {
        world.TriggerVillageEvent(event);
        return;
    }
    UiFlagSet(51, 1);
    UiValueSet(71, 0);
}

void RaceAction()
{
    // In shared play the village value is not read, so no special race event can be picked there.
    if (!IsMultiplayerActive()) {
        static const int32_t kRaceEvents[] = {701300100, 701500100, 702000100, 702600100, 702700100,
                                              751000100, 751100100, 751200100, 787900100, 773600100};
        const CVillageData* village = GameDataVillage();
        const int32_t* value =
            village != nullptr ? village->GetProgress().GetFlags().ValueAt(kRaceEventValue) : nullptr;
        // The value counts from 1: 3 picks the entry at index 2, 702000100, while 0, 11 or a
        // missing value falls through to the pig race. The upper bound has to match the table's
        // ten entries.
        if (value != nullptr && *value >= 1 && *value <= 10) {
            GetTalkWorld().TriggerVillageEvent(kRaceEvents[*value - 1]);
            return;
        }
        g_sceneRequests.pigRaceRequest = kPigRace;
        return;
    }
    if (!NetPlayStateHasCountdown())
        SetAdhocTransferRequest(1, kPigRace);
}

void PlayBoardMotion10() { PlayBoardMotion(10); }

void PlayBoardMotion12() { PlayBoardMotion(12); }
