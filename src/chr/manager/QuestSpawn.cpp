// The quest field: the local player at the map's player start, and the
// party moved on between the stage's stretches.

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/manager/SceneCharacterFiles.h"
#include "event/QuestGauge.h"
#include "foundation/memory/HeapManager.h"
#include "world/MsbMap.h"
#include "world/Stage.h"

#include <algorithm>

namespace {

constexpr int32_t kPlayerStartType = 4;
constexpr int32_t kDefaultEmotion = 200;
constexpr int32_t kResumePartType = 9;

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
        // Each party cat adds its share to the gauge the scene fills next.
        const auto* cat = dynamic_cast<const CQuestPlayerStatus*>(status);
        if (cat != nullptr && cat->HasFlags(kStatusFriendly) && g_questGauge != nullptr)
            g_questGauge->AddMaximum(cat->ComputeGaugeShare());
        // On stage from the start: the stage's camera marks it each frame
        // from its first update on.
        if (auto* common = dynamic_cast<CCharacterStatusCommon*>(status))
            common->viewFlags |= kViewFlagOnStage;
    }
}

void CCharacterManager::EnterQuestSection(int32_t resumePartId)
{
    CStage* stage = CStage::Get();
    if (stage == nullptr || !IsFieldMode())
        return;
    const CMsbMap* map = m_area;
    const int32_t count = map != nullptr ? map->GetPartCount(kResumePartType) : 0;
    MsbPartEntry resume;
    for (int32_t i = 0; i < count && !resume; ++i) {
        const MsbPartEntry part = map->GetPartOfType(kResumePartType, i);
        if (part && part.GetTypeDataBytes() >= 4 && part.GetTypeDataS32(0) == resumePartId)
            resume = part;
    }
    if (resume) {
        const Vector4 at = resume.GetPosition();
        for (uint32_t i = 0; i < m_party.Count(); ++i) {
            CActorRef* ref = m_party[i]->GetRef();
            CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
            if (status == nullptr)
                continue;
            // The party keeps its spacing, inside the stage's walls.
            Vector4 place{at.x + status->stageEdgeOffset, at.y, status->position[2], 1.0f};
            place.x = std::clamp(place.x, stage->GetLeftLimit(at), stage->GetRightLimit(at));
            ref->SetPosition(place, status->rotation[1]);
        }
    }
    stage->GetRoute().Advance();
}
