#include "chr/items/ItemPickup.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "gamedata/records/PartyRecord.h"
#include "resource/ParamRowHelpers.h"
#include "menu/FieldHudNotices.h"
#include "sfx/SfxManager.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"
#include "world/HitWorld.h"
#include "world/MsbEntry.h"
#include "world/Stage.h"

namespace {

constexpr float kRadius = 1.0f;
constexpr int32_t kVolume = 127;

}  // namespace

CItemPickup::CItemPickup()
{
    m_shape.group = 9;
    m_shape.enableMask = -1;
    m_shape.collideMask = -1;
    m_shape.ownerId = -1;
    m_effect = kSfxHandleEmpty;
}

CItemPickup::~CItemPickup() { StopEffect(); }

void CItemPickup::StopEffect()
{
    if (CSfxManager* sfx = GetSfxManager(); sfx != nullptr && m_effect != kSfxHandleEmpty)
        sfx->Stop(m_effect);
}

void CItemPickup::Reset()
{
    m_alive = 0;
    m_shape.SetSegment({0, 0, 0, 1}, {0, 0, 0, 1}, 0, 0.0f);
    m_shape.group = kResetGroup;
    m_shape.collideMask = 1;
}

bool CItemPickup::Start(const MsbPartEntry* part)
{
    if (part == nullptr || !*part || part->GetTypeData() == nullptr || part->GetTypeDataBytes() < 4)
        return false;
    m_itemId = part->GetTypeDataS32(0);
    const CParamRowView row = m_itemId >= 0 ? LookUpParamRow(kItemTable, uint32_t(m_itemId)) : CParamRowView{};
    if (!row)
        return false;
    m_alive = 1;
    const Vector4 at = part->GetPosition();
    m_shape.SetSegment(at, at, 0, kRadius);
    m_shape.group = kGroup;
    m_shape.collideMask = 1;
    if (CSfxManager* sfx = GetSfxManager())
        m_effect = sfx->SpawnAtFlagged(row.S32(kItemWaitEffectOffset), &at, nullptr);
    return true;
}

void CItemPickup::Update(float)
{
    const CStage* stage = CStage::Get();
    if (stage == nullptr)
        return;
    if (stage->GetCameraControl().IsInView(m_shape.pointA)) {
        m_shape.collideMask &= ~kOffScreenBit;
        TestCollision();
    } else {
        m_shape.collideMask |= kOffScreenBit;
    }
}

// The map hit world holds the bodies where one exists; the quest field
// registers its characters' bodies with its collision world instead, and
// the pickup meets them there.
void CItemPickup::TestCollision()
{
    if (g_mapHitWorld != nullptr)
        g_mapHitWorld->TestAreaDynamic(&m_shape, this);
    else if (g_hitWorld != nullptr)
        g_hitWorld->TestAreaDynamic(&m_shape, this);
}

bool CItemPickup::CanCollect(const CHitShape& body) const
{
    if (!HitGroupsCollide(m_shape, body))
        return false;
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* actor = manager != nullptr ? manager->Resolve(EntityHandle(body.ownerId)) : nullptr;
    const CCharacterStatus* status =
        actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
    return status != nullptr && status->stamina > 0 && status->HasFlags(kStatusLocalPlayer);
}

void CItemPickup::Collect(const CHitShape&)
{
    // Two cats in one test would both collect: the first one takes it.
    if (m_alive == 0)
        return;
    StopEffect();
    const Vector4 at = m_shape.pointA;
    if (CSfxManager* sfx = GetSfxManager())
        m_effect = sfx->SpawnAt(kCollectEffect, &at, nullptr);
    AddToPartyBag(m_itemId, 1);
    // The quest HUD's item counter follows the bag.
    if (CStage* stage = CStage::Get())
        stage->OnItemCountChanged(m_itemId);
    QueueItemGetNotice(m_itemId);
    PlaySe3d(kCollectSound, kVolume, at, GetSceneSeRange());
    m_alive = 0;
}
