#include "chr/items/DropItemSource.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/CultureShockRecord.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "gamedata/records/PartyRecord.h"
#include "resource/ParamRowHelpers.h"
#include "menu/PickupNoticeQueue.h"
#include "sfx/SfxManager.h"
#include "sound/SePlayer.h"
#include "village/Lottery.h"
#include "village/VillageRules.h"
#include "village/rules/SharedRules.h"
#include "world/Stage.h"

namespace {

constexpr int32_t kVolume = 127;

CCharacterStatus* StatusOf(int32_t handle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr ? manager->Resolve(EntityHandle(handle)) : nullptr;
    return actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
}

}  // namespace

float CDropItemSource::CDropSpreadCounter::Advance()
{
    m_counter = m_counter + 1 >= 3 ? 0 : m_counter + 1;
    return m_counter == 1 ? 0.5f : m_counter == 2 ? -0.5f : 0.0f;
}

int32_t CDropItemSource::DrawItem(int32_t slot, int32_t rowId)
{
    if (slot < 0 || slot >= kSlotCount || m_remaining == 0)
        return -1;
    if (m_remaining > 0)
        --m_remaining;
    if (m_selector < 0 || m_selector >= kSelectorCount)
        return -1;
    const CLotteryTable lottery(m_selector, rowId);
    if (!lottery.HasRow())
        return -1;
    const int32_t item = DrawWeightedLottery(lottery, true);
    if (item < 0 || !LookUpParamRow(kItemTable, uint32_t(item)))
        return -1;
    return item;
}

int32_t CDropItemSource::Drop(int32_t giverHandle, const Vector4& position, int32_t slot, int32_t rowId)
{
    const int32_t item = DrawItem(slot, rowId);
    if (item < 0)
        return 0;
    const CParamRowView row = LookUpParamRow(kItemTable, uint32_t(item));
    Vector4 point = position;
    point.x += m_slots[slot].Advance();
    point.w = 1.0f;

    Matrix44 transform;
    transform(3, 0) = point.x;
    transform(3, 1) = point.y;
    transform(3, 2) = point.z;
    if (CSfxManager* sfx = GetSfxManager()) {
        const uint32_t colour = GetMarkColor(row.S32(kItemMarkColourOffset));
        sfx->SpawnAtMatrixLinked(kMarkEffect, row.S32(kItemSpawnValueOffset), &colour, transform);
    }
    PlaySe3d(kDropSound, kVolume, point, GetSceneSeRange());
    AddToPartyBag(item, 1);
    if (CPickupNoticeQueue* pickups = CPickupNoticeQueue::Get())
        pickups->Push(item);
    if (CStage* stage = CStage::Get())
        stage->OnItemCountChanged(item);
    const int32_t shock = row.S16(kItemCultureShockOffset);
    if (shock >= 0)
        PostCultureShockStimulus(giverHandle, 3, shock);
    return 1;
}

int32_t CDropItemSource::GiveToCharacter(int32_t characterHandle, const Vector4& position, int32_t slot, int32_t rowId)
{
    const int32_t item = DrawItem(slot, rowId);
    if (item < 0)
        return 0;
    CCharacterStatus* status = StatusOf(characterHandle);
    if (status == nullptr)
        return 0;
    status->heldItemId = item;
    PlaySe3d(kDropSound, kVolume, position, GetSceneSeRange());
    return 1;
}

int32_t DropEnemyItems(CDropItemSource* source, const Vector4& position, int32_t rowId)
{
    if (source == nullptr || source->GetRemaining() < 0)
        return 0;
    int32_t dropped = 0;
    // Each call uses up one drop, so this ends after the count it started at.
    while (source->HasRemaining())
        dropped += source->Drop(-1, position, 0, rowId);
    return dropped;
}
