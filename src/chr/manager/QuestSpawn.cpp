// The quest field: the local player at the map's player start.

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/manager/SceneCharacterFiles.h"
#include "foundation/memory/HeapManager.h"
#include "world/MsbMap.h"

namespace {

constexpr int32_t kPlayerStartType = 4;
constexpr int32_t kDefaultEmotion = 200;

}  // namespace

void CCharacterManager::SpawnQuestField(int32_t entryKey, int32_t startPlaceId)
{
    const CMsbMap* map = m_area;
    const MsbPartEntry start = map != nullptr ? map->GetPartOfType(kPlayerStartType, 0) : MsbPartEntry{};
    if (!start || !PrepareSpawn(1, GetHeap(kHeapGameResource)))
        return;
    CSceneFileBatch batch;
    PreloadPlayerFiles(batch);
    CreateFromMapPart(start, map, true, entryKey, startPlaceId, kDefaultEmotion);
    ReleaseSceneFiles(batch);
    EquipCharacters(GetHeap(kHeapGameResource));
    for (uint32_t i = 0; i < GetSlotCount(); ++i) {
        CActor* actor = GetSlot(i);
        CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
        CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
        if (status != nullptr && status->HasFlags(kStatusLocalPlayer))
            m_localPlayerHandle = actor->GetHandle();
        // The stage's camera, which puts the party on stage, is not built:
        // the player stands on stage from the start.
        if (auto* common = dynamic_cast<CCharacterStatusCommon*>(status))
            common->viewFlags |= kViewFlagOnStage;
    }
}
