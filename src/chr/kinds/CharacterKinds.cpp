/*
 * Creates the characters of each kind and dresses them. Each Create pairs a loader with a kind
 * number, and the kind's hooks fill in heights, boxes, headings and scale. A body model starts
 * from the loader's resource and then takes its parts, expression and fur from a character row;
 * later changes of look go through DressIn, which does the same on the living model. The loader's
 * bodyRowId remembers the row being shown, which the costume toggle needs to find its way back.
 */
#include "chr/kinds/CharacterKinds.h"

#include "chr/combat/StatusGauge.h"
#include "chr/combat/TimerParts.h"

#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/parts/EmotionPart.h"
#include "multiplayer/PlayerSync.h"
#include "multiplayer/NetHandle.h"
#include "village/VillageRules.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "graphics/CharacterModel.h"
#include "resource/CharacterModelResources.h"
#include "resource/CharacterRow.h"
#include "resource/ChrModelBinder.h"
#include "resource/FaceDataResource.h"
#include "resource/FlverModelResource.h"
#include "village/VillageServices.h"
#include "save/PlayerProfile.h"
#include "village/rules/SharedRules.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelManager.h"
#include "resource/FlverModelManager.h"
#include "resource/ParamManager.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace {

constexpr int32_t kEnemyTable = 3;

// The row's kind through its imported-cat and guest links.
int32_t RowKind(const CParamRowView& row)
{
    const CCharacterRow character(row);
    // The imported link is asked first, so a row with both links takes its kind from that one;
    // byte 0 counts only when both links are 0.
    if (character.GetImportedLink() != 0)
        return character.GetKindIfImported();
    if (character.GetGuestLink() != 0)
        return character.GetKindIfGuestLinked();
    return row.U8(0);
}
// A quarter turn in radians (pi/2), the yaw given to local and remote quest players alike.
constexpr float kQuestHeading = 1.5707964f;

// Keeps the per-axis scale and uniformScale equal; setting one without the other would leave the
// status with two different sizes.
void SetScale(CCharacterStatus& status, float scale)
{
    for (float& s : status.scale)
        s = scale;
    status.uniformScale = scale;
}

// Without a param manager or with a negative id the view is empty, so callers have to test it
// before reading fields.
CParamRowView EnemyRow(int32_t id)
{
    CParamManager* params = GetParamManager();
    return params != nullptr && id >= 0 ? params->GetRowView(kEnemyTable, uint32_t(id)) : CParamRowView{};
}

}  // namespace

// Without a resource or status the new model is returned unfilled, so a non-null result does not
// mean that it has anything to show.
CGameModel* CCharacterActor::CreateBodyModel(CHeap* heap, const CCharacterSpawnParams& params)
{
    auto* model = NewInHeap<CCharacterModel>(heap);
    CChrModelBinder* resource = m_loader != nullptr ? m_loader->GetModel() : nullptr;
    CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (model == nullptr || resource == nullptr || resource->GetModel() == nullptr || status == nullptr)
        return model;
    model->SetupFromResource(resource->GetModel(), heap);

    const CCharacterRow row(status->row);
    const int32_t kind = RowKind(status->row);
    CChrModelBinder* face = resource;
    // Kinds 0, 1, 2 and 7 take their face from the separate player model when it is loaded; the
    // others, and these without one, use the face of their own resource. ApplyFace makes the same
    // choice and has to stay in step.
    if ((kind == 0 || kind == 1 || kind == 2 || kind == 7) && m_loader->GetPlayerModel() != nullptr)
        face = m_loader->GetPlayerModel();
    if (status->HasFlags(kStatusCombatant) && !status->IsRacer() && !status->HasFlags(kStatusLocalPlayer))
        model->SetHoldFlag(true);
    if (face->GetFace() != nullptr)
        model->SetExpressionTable(face->GetFace());
    // Without a row the model keeps its expression table but gets no parts, expression or fur.
    if (!status->row)
        return model;

    // A combatant's whole model carries its head and body: only their
    // variants are shown. The others load head and body.
    auto* loader = static_cast<CCharacterLoader*>(m_loader);
    if (status->HasFlags(kStatusCombatant)) {
        model->ApplyPartVariants(row.GetModelId(), AddPlayerModelVariant(row.GetSubModelId()), row.GetByte42(),
                                 row.GetByte41());
    } else {
        // Riding racers, and local players or network copies that are not racers, look like the
        // row in params.rowId. A racer that does not ride uses its status row even when it is the
        // local player.
        const bool fromProfileRow = (status->IsRacer() && status->HasFlags(kStatusRider)) ||
                                    (!status->IsRacer() && status->HasAnyFlag(kStatusLocalPlayer | kStatusNetworkCopy));
        const int32_t id = fromProfileRow ? params.rowId : params.characterId;
        const CCharacterRow look = fromProfileRow ? CCharacterRow(uint32_t(params.rowId)) : row;
        if (look.IsValid()) {
            model->LoadHeadBody(look.GetModelId(), AddPlayerModelVariant(look.GetSubModelId()), look.GetByte42(),
                                look.GetByte41(), heap);
            // Recorded only when the look's row is valid, because ToggleCostume later loads this
            // row to bring the normal look back.
            loader->bodyRowId = id;
        }
    }
    // An imported character has its own expression value; the others read the 16-bit field at
    // offset 38. The second argument below is 1 when byte 25 is 0.
    const int32_t expression = row.GetImportedLink() != 0 ? row.GetImportedValue38() : status->row.S16(38);
    model->SetExpression(expression, status->row.U8(25) == 0 ? 1 : 0);
    int32_t coat = -1;
    if (CoatFor(row, &coat))
        model->SetFurPattern(coat);
    return model;
}

// The local player wears the coat of its profile, or the row's when there is no profile. A network
// copy wears its member's coat, and the rest, a null status included, wear the row's.
bool CCharacterActor::CoatFor(const CCharacterRow& row, int32_t* coat) const
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (status != nullptr && status->HasFlags(kStatusLocalPlayer)) {
        const CPlayerProfile* profile = GameDataPlayer();
        *coat = profile != nullptr ? profile->GetCoatId() : row.GetValue32();
        return true;
    }
    if (status != nullptr && status->HasFlags(kStatusNetworkCopy)) {
        const CPlayerProfile* member = MemberProfileOf(*status);
        // There is no fallback to the row here: false makes the callers skip SetFurPattern, so the
        // model keeps the fur it has.
        if (member == nullptr)
            return false;
        *coat = member->GetCoatId();
        return true;
    }
    *coat = row.GetValue32();
    return true;
}

// The given row only decides which resource supplies the face; the expression itself is read from
// the status's own row, so a borrowed look keeps the character's own expression. m_loader must not
// be null, which the callers have checked.
void CCharacterActor::ApplyFace(CCharacterModel& model, const CCharacterRow& row) const
{
    const CCharacterStatus* status = m_loader->GetStatus();
    CChrModelBinder* face = m_loader->GetModel();
    const int32_t kind = RowKind(row.GetRow());
    if ((kind == 0 || kind == 1 || kind == 2 || kind == 7) && m_loader->GetPlayerModel() != nullptr)
        face = m_loader->GetPlayerModel();
    if (face == nullptr || face->GetFace() == nullptr)
        return;
    model.SetExpressionTable(face->GetFace());
    if (status != nullptr && status->row) {
        const CCharacterRow own(status->row);
        const int32_t expression = own.GetImportedLink() != 0 ? own.GetImportedValue38() : status->row.S16(38);
        model.SetExpression(expression, status->row.U8(25) == 0 ? 1 : 0);
    }
    model.ReapplyExpression();
}

// The id goes unused, and bodyRowId is left alone: a caller that changes the row has to record it,
// as ChangeAppearance does.
bool CCharacterActor::ApplyAppearance(int32_t, const CCharacterRow& row)
{
    auto* model = dynamic_cast<CCharacterModel*>(m_bodyModel);
    if (model == nullptr || !row.IsValid() || m_loader == nullptr)
        return false;
    DressIn(*model, row, AddPlayerModelVariant(row.GetSubModelId()));
    return true;
}

// Head and body are reloaded first, so that fur and face are set on the new parts and not on the
// ones being replaced.
void CCharacterActor::DressIn(CCharacterModel& model, const CCharacterRow& row, int32_t bodyId)
{
    model.ReloadHeadBody(row.GetModelId(), bodyId, row.GetByte42(), row.GetByte41(), GetHeap(kHeapGameResource));
    int32_t coat = -1;
    if (CoatFor(row, &coat))
        model.SetFurPattern(coat);
    ApplyFace(model, row);
    // Comes after ApplyFace, which sets the expression from the row; in the other order the row's
    // expression would replace the current emotion.
    if (CEmotionPart* emotion = m_components != nullptr ? m_components->GetEmotion() : nullptr)
        emotion->Reapply();
}

void CCharacterActor::ChangeAppearance(int32_t characterId)
{
    const CCharacterRow row = characterId >= 0 ? CCharacterRow(uint32_t(characterId)) : CCharacterRow();
    // Checked before the two loads, so that leaving here has no references to give back.
    if (!row.IsValid() || dynamic_cast<CCharacterModel*>(m_bodyModel) == nullptr)
        return;
    const int32_t body = AddPlayerModelVariant(row.GetSubModelId());
    // Read now; the two references the reads take go back once the model
    // holds its own.
    CFlverModelResource* head = LoadHeadResource(row.GetModelId(), false);
    CFlverModelResource* bodyPart = LoadBodyResource(body, false);
    const bool applied = ApplyAppearance(characterId, row);
    // Both references go back whether or not the look was applied; releasing only on success would
    // leave the files held after a failure.
    if (g_flverModelManager != nullptr) {
        if (head != nullptr)
            g_flverModelManager->Release(head);
        if (bodyPart != nullptr)
            g_flverModelManager->Release(bodyPart);
    }
    // Changes only on success, so the recorded row stays the one the model really shows.
    if (auto* loader = dynamic_cast<CCharacterLoader*>(m_loader); applied && loader != nullptr)
        loader->bodyRowId = characterId;
}

// The costume flag in flags2 says which way to switch. Without a recorded body row there would be
// no look to return to, so the toggle refuses with false and changes nothing.
bool CCharacterActor::ToggleCostume()
{
    auto* model = dynamic_cast<CCharacterModel*>(m_bodyModel);
    const auto* loader = dynamic_cast<const CCharacterLoader*>(m_loader);
    CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (model == nullptr || loader == nullptr || status == nullptr || loader->bodyRowId < 0)
        return false;
    const int32_t id = loader->bodyRowId;
    const CCharacterRow row{uint32_t(id)};
    if (!row.IsValid())
        return false;
    if ((status->flags2 & kStatus2Costume) != 0) {
        // The flag is cleared only after the normal look is back; on failure it stays set and the
        // next toggle tries the same way again.
        if (!ApplyAppearance(id, row))
            return false;
        model->RestorePartResources();
        status->flags2 = uint16_t(status->flags2 & ~kStatus2Costume);
        SendCostumeState();
        return true;
    }
    constexpr int32_t kCostumeBodyA = 5800, kCostumeBodyB = 5810;
    const int32_t voice = GetCharacterVoiceType(&row, status->flags, -1, -1);
    // The kept part files stay in the cache for the way back.
    model->KeepPartResources();
    // Head, fur and face still come from the row; only the body id is replaced, by 5800 for voice
    // group A and 5810 for the others. It goes in directly, without AddPlayerModelVariant.
    DressIn(*model, row, IsVoiceTypeGroupA(voice) ? kCostumeBodyA : kCostumeBodyB);
    status->flags2 = uint16_t(status->flags2 | kStatus2Costume);
    // Has to follow the change of flags2, since the byte sent is read from that flag.
    SendCostumeState();
    return true;
}

// Only the local player reports, and only in active multiplayer, so toggling a network copy sends
// nothing back. The message is one byte: 1 with the costume on, 0 with it off.
void CCharacterActor::SendCostumeState() const
{
    const CCharacterStatus* status = m_loader->GetStatus();
    CNetCharacterChannel* channel = NetGetCharacterChannel();
    if (status == nullptr || !status->HasFlags(kStatusLocalPlayer) || !IsMultiplayerActive() || channel == nullptr)
        return;
    const uint8_t worn = (status->flags2 & kStatus2Costume) != 0 ? 1 : 0;
    channel->Send(kCharacterCostume, &worn, 1);
}

CGameModel* CreateEnemyBodyModel(CHeap* heap, CCharacterLoaderBase* loader, const CCharacterSpawnParams& params)
{
    auto* model = NewInHeap<CCharacterModel>(heap);
    CChrModelBinder* resource = loader != nullptr ? loader->GetModel() : nullptr;
    if (model == nullptr || resource == nullptr || resource->GetModel() == nullptr)
        return model;
    model->SetupFromResource(resource->GetModel(), heap);
    const CParamRowView row = EnemyRow(params.characterId);
    // Only a row with 0 or more at offset 130 loads whole models; a missing row or a negative
    // value leaves the model as the resource set it up.
    if (row && row.S16(130) >= 0)
        model->LoadWholeModels(row.S16(0), row.S16(130), heap);
    if (resource->GetFace() != nullptr)
        model->SetExpressionTable(resource->GetFace());
    return model;
}

void CCharacterActor::AttachWeapon(int32_t weaponId, CHeap* heap)
{
    if (auto* model = dynamic_cast<CCharacterModel*>(m_bodyModel)) {
        model->AttachWeapon(weaponId, heap, 1, 0);
        model->SetAttachmentEnabled(0, 1);
    }
}

// Only the low byte of variant is used, so 257 acts as 1. Unlike AttachWeapon, this does not
// enable the attachment.
void CCharacterActor::AttachWeaponAt(int32_t weaponId, CHeap* heap, int32_t variant, int32_t position)
{
    if (auto* model = dynamic_cast<CCharacterModel*>(m_bodyModel))
        model->AttachWeapon(weaponId, heap, variant & 0xFF, position);
}

void CCharacterActor::ScaleFromRow()
{
    // Offset 128 belongs to the character row; the enemy kinds below read their scale at 124 of
    // the enemy row. Both pass 1.0 as the default.
    if (CCharacterStatus* status = m_loader->GetStatus())
        SetScale(*status, status->row.Read<float>(128, 1.0f));
}

bool CVillagePlayer::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return CreateAs<CVillagePlayerLoader>(name, heap, params, 0);
}

void CVillagePlayer::BeforeSetup(const CCharacterSpawnParams&)
{
    // The controller reaches the action script player through this pointer. While it is null the
    // controller's field time stays at 0, so button 0x20 never gets past its delay.
    if (auto* controller = dynamic_cast<CVillagePlayerController*>(m_holder->Get()))
        controller->components = m_components;
    m_loader->GetStatus()->modelHeight = GetNodeHeight(m_bodyModel);
}

void CQuestPlayer::UpdateKindData(float dt)
{
    CActor::UpdateKindData(dt);
    const CCharacterController* controller = m_holder != nullptr ? m_holder->Get() : nullptr;
    CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    // The shift drops the low four bits, so each command from 0x1F50 to 0x1F5F (501 * 16 = 8016 to
    // 8031) forces gauge 17.
    if (controller != nullptr && gauges != nullptr && (controller->command >> 4) == 501)
        gauges->ForceGauge(17);
}

// While a script holds the character, or the local player is in a talk, the commands are cleared
// and the base update is skipped. A set target is the exception: the update then runs, so the
// character can still follow it.
void CVillagePlayer::UpdateKindData(float dt)
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    CCharacterController* controller = m_holder != nullptr ? m_holder->Get() : nullptr;
    const CVillageServices& services = GetVillageServices();
    const bool talking =
        status != nullptr && status->HasFlags(kStatusLocalPlayer) && services.HasTalkManager() && services.IsTalkBusy();
    if (status != nullptr && controller != nullptr && (status->HasFlags(kStatusHeldByScript) || talking)) {
        controller->ClearCommands();
        if (controller->HasTarget())
            CActor::UpdateKindData(dt);
        return;
    }
    CActor::UpdateKindData(dt);
}

bool CRemoteVillagePlayer::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return CreateAs<CRemoteVillagePlayerLoader>(name, heap, params, 1);
}

void CRemoteVillagePlayer::BeforeSetup(const CCharacterSpawnParams&)
{
    m_loader->GetStatus()->modelHeight = GetNodeHeight(m_bodyModel);
}

void CRemoteVillagePlayer::AtTheEnd(const CCharacterSpawnParams&)
{
    // Hidden until its peer reports it in the same area.
    m_ref->SetActive(false);
}

bool CVillager::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return CreateAs<CVillagerLoader>(name, heap, params, 2);
}

void SetVillagerBox(const Vector4& a, const Vector4& b, bool valid, CVillagerStatus* status)
{
    float r = 0.0f;
    // The largest distance from 0 on any axis becomes half the edge of a cube around the origin:
    // corners (-1, 0, -0.5) and (1, 2, 0.5) give r = 2, so the box runs from -2 to 2 on all axes.
    // Invalid bounds give a box of size 0.
    for (float v : {a.x, a.y, a.z, b.x, b.y, b.z})
        r = valid ? std::fmax(r, std::fabs(v)) : 0.0f;
    for (int i = 0; i < 3; ++i) {
        status->boxMin[i] = -r;
        status->boxMax[i] = r;
    }
}

void CVillager::AfterLoading(const CCharacterSpawnParams& params)
{
    const CCharacterPlacement* part = params.placePart;
    // Only a map part of type 6 carries these values; for other spawns the status keeps what
    // loading gave it.
    if (part == nullptr || part->partType != 6)
        return;
    auto* status = static_cast<CVillagerStatus*>(m_loader->GetStatus());
    status->mapPartValue = part->typeData[1];
    if (part->typeData[2] != 0)
        status->flags |= kStatusMapPart6;
    else
        status->flags = uint16_t(status->flags & ~kStatusMapPart6);
}

void CVillager::BeforeSetup(const CCharacterSpawnParams&)
{
    auto* status = static_cast<CVillagerStatus*>(m_loader->GetStatus());
    status->modelHeight = GetNodeHeight(m_bodyModel);
    // Without bones the model answers no bounds (the corners stay at the
    // float limits).
    Vector4 a, b;
    m_bodyModel->GetBounds(&a, &b);
    // The comparison is strict, so a corner still at FLT_MAX counts as no bounds and the box
    // shrinks to 0 instead of growing to the float limit.
    const bool valid = m_bodyModel->GetModel() != nullptr && std::fabs(a.x) < FLT_MAX && std::fabs(b.x) < FLT_MAX;
    SetVillagerBox(a, b, valid, status);
}

bool CQuestPlayer::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return CreateAs<CQuestPlayerLoader>(name, heap, params, 3);
}

// Overwrites whatever yaw the status had by then; the spawn parameters are not asked.
void CQuestPlayer::AfterSetup(const CCharacterSpawnParams&) { m_loader->GetStatus()->rotation[1] = kQuestHeading; }

bool CRemoteQuestPlayer::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return CreateAs<CRemoteQuestPlayerLoader>(name, heap, params, 5);
}

void CRemoteQuestPlayer::AfterSetup(const CCharacterSpawnParams&)
{
    m_loader->GetStatus()->rotation[1] = kQuestHeading;
}

// Goes through the steps one by one instead of using CreateAs, so that the group key and key are
// in the status before the container, model and components are made. The first step that fails
// ends it with false.
bool CEnemy::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    if (!CreateHolderAndExtra(heap, 4) || !LoadWith(NewInHeap<CEnemyLoader>(heap), name, heap, params))
        return false;
    auto* status = static_cast<CEnemyStatus*>(m_loader->GetStatus());
    status->groupKey = params.typeData1;
    status->key = params.typeData2;
    if (!CreateContainerAndModel(heap, params) || !SetupComponents(name, heap, params))
        return false;
    SetScale(*status, status->enemyRow.Read<float>(124, 1.0f));
    // Remembers where and how this enemy was placed, so it has to come after setup has made the
    // part; an enemy without the part skips it.
    if (CDelayedSpawnPart* respawn = GetComponents()->GetDelayedSpawn())
        respawn->Fill(this, status->position, status->rotation, params.delayedSpawnMode, params.delayedSpawnTime);
    return CreateView(heap);
}

// Pins up to three files: the model under the name, the animations under the name with _01, and
// the actions under the row's number at offset 76, padded to seven digits (1234 becomes 0001234).
// A key that cannot be formatted skips only its own pin.
void CEnemy::PinFiles(CCharacterFilePins& pins, const char* name, int32_t enemyId)
{
    char key[16];
    if (FormatCharacterKey(key, "%s", name))
        pins.Pin(g_chrModelManager, key);
    if (FormatCharacterKey(key, "%s_%02d", name, 1))
        pins.Pin(g_chrAnimBinderManager, key);
    if (const CParamRowView row = EnemyRow(enemyId); row && FormatCharacterKey(key, "%07d", row.Read<int32_t>(76, -1)))
        pins.Pin(g_chrActionManager, key);
}

// Must build exactly the keys that PinFiles built, from the same name and enemy id; a change to
// one without the other would leave pins behind.
void CEnemy::UnpinFiles(CCharacterFilePins& pins, const char* name, int32_t enemyId)
{
    char key[16];
    if (FormatCharacterKey(key, "%s", name))
        pins.Unpin(g_chrModelManager, key);
    if (FormatCharacterKey(key, "%s_%02d", name, 1))
        pins.Unpin(g_chrAnimBinderManager, key);
    if (const CParamRowView row = EnemyRow(enemyId); row && FormatCharacterKey(key, "%07d", row.Read<int32_t>(76, -1)))
        pins.Unpin(g_chrActionManager, key);
}

bool CRemoteEnemy::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return CreateAs<CRemoteEnemyLoader>(name, heap, params, 6);
}

void CRemoteEnemy::AfterSetup(const CCharacterSpawnParams&)
{
    auto* status = static_cast<CEnemyStatus*>(m_loader->GetStatus());
    SetScale(*status, status->enemyRow.Read<float>(124, 1.0f));
    // A remote enemy passes mode 0 and time 0 whatever its spawn parameters hold, unlike
    // CEnemy::Create.
    if (CDelayedSpawnPart* respawn = GetComponents() != nullptr ? GetComponents()->GetDelayedSpawn() : nullptr)
        respawn->Fill(this, status->position, status->rotation, 0, 0.0f);
}
