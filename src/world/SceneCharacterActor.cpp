/*
 * Puts a character, object or other named model into a cut and moves it with its parent's motion.
 * OnInit reads the resource name and cast record, takes a model from the scene's cache or builds
 * one, and BindSkeleton maps its bones to tracks of the parent's motion controller. From then on
 * OnTrackUpdate copies those tracks into the bones and Draw shows the pose if that update
 * succeeded. The actor owns the bone map, the effect slots and, until the destructor offers it
 * back to the cache, the model; it also holds one reference on the model resource.
 */
#include "world/SceneCharacterActor.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/AniNode.h"
#include "graphics/CharacterModel.h"
#include "graphics/ModelDrawData.h"
#include "graphics/ModelInstance.h"
#include "graphics/Motion.h"
#include "graphics/MotionController.h"
#include "graphics/MotionSet.h"
#include "graphics/MotionTrack.h"
#include "resource/CharacterRow.h"
#include "resource/FaceDataManager.h"
#include "resource/FaceDataResource.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/ParamManager.h"
#include "save/PlayerProfile.h"
#include "village/rules/SharedRules.h"
#include "world/EventFxSlots.h"
#include "world/SceneCast.h"
#include "world/SceneCut.h"
#include "world/SceneHolder.h"
#include "world/SceneModelCache.h"
#include "world/SceneMotionActor.h"
#include "world/SceneServices.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kObjectTable = 13;
constexpr int32_t kLightSet = 1;
constexpr int32_t kMaxBucketChoice = 5;

CSceneModelCache* ModelCache()
{
    const CSceneHolder* holder = GetSceneHolder();
    return holder != nullptr ? holder->GetModelCache() : nullptr;
}

// The motion whose nodes the controller's tracks follow.
const CMotion* ControllerMotion(const CMotionController& controller)
{
    const CMotionSet* set = controller.GetMotionSet();
    const CMotion* motion = set != nullptr ? set->FindMotion(controller.GetDefaultMotionId()) : nullptr;
    // A motion that is not loaded counts as missing, because the callers go on to read its nodes.
    return motion != nullptr && motion->IsLoaded() ? motion : nullptr;
}

const char* NodeName(const CMotion& motion, int32_t index)
{
    const CAniNode* node = motion.GetNode(index);
    return node != nullptr ? node->GetName() : nullptr;
}

int32_t FindNode(const CMotion& motion, int32_t count, const char* name)
{
    // The count is the controller's number of tracks, and the index found serves as a track index:
    // node i and track i are taken to belong together. Of several nodes with the same name the
    // first wins.
    for (int32_t i = 0; i < count; ++i) {
        const char* node = NodeName(motion, i);
        if (node != nullptr && std::strcmp(node, name) == 0)
            return i;
    }
    return -1;
}

}  // namespace

CSceneCharacterActor::~CSceneCharacterActor()
{
    // The effect slots were made for m_model, so they go before the model is handed on or deleted.
    DeleteInHeap(m_fxSlots);
    FreeToOwnerHeap(m_boneMap);
    if (m_model != nullptr) {
        CSceneModelCache* cache = ModelCache();
        int32_t kept = 0;
        if (cache != nullptr) {
            // The same order of keys as in OnInit: cast, then object row, then name. If the two
            // differed, a later actor would look for the model under the wrong key.
            if (m_characterId >= 0)
                kept = cache->PutByCast(MakeCastKey(m_characterId, m_playerSlot), m_model);
            else if (m_objectRowId >= 0)
                kept = cache->PutByObject(m_objectRowId, m_model);
            else if (m_modelResource != nullptr)
                kept = cache->PutByName(m_modelResource->GetName(), m_model);
        }
        // With no cache, or when the cache did not keep it, the model still belongs to this actor.
        if (kept == 0)
            DeleteInHeap(m_model);
    }
    // Gives back the reference OnInit took. It comes last because the resource's name may be
    // needed above.
    if (m_modelResource != nullptr && g_flverModelManager != nullptr)
        g_flverModelManager->Release(m_modelResource);
}

void CSceneCharacterActor::OnInit()
{
    m_binderName.Assign("");
    const MqbTrack first = GetFirstTrack();
    // The name field holds its terminator (the reader checks it); the copy
    // keeps the parsing inside it.
    char name[64] = {};
    std::strncpy(name, m_reader.FindResource(first.GetResourceIndex()).GetName(), sizeof name - 1);

    SceneCastRecord record;
    const bool hasRecord = ReadSceneCastRecord(m_reader, m_reader.GetActorBinding(m_view.GetCut(), m_binding), &record);
    const SceneCastRecord* cast = hasRecord ? &record : nullptr;
    bool unset = false;
    int32_t variant = kRowBody;
    int32_t parsedModel = 0, parsedMotion = 0;
    char rest[32];
    // The first letter chooses how the model is named: 'c' for a character, 'o' for an object,
    // anything else by the directory of the parent's resource.
    if (name[0] == 'c') {
        int32_t slot = -1;
        m_characterId = ResolveCastId(cast, &unset, &slot);
        // The slot is narrowed to a signed byte, so one that does not fit is stored as -1 rather
        // than wrapped to another number.
        m_playerSlot = int8_t(slot >= 0 && slot < 127 ? slot : -1);
        if (slot >= 0) {
            const CPlayerProfile* player = ScenePlayer(slot);
            // A slot without a player falls back to Character row 0.
            m_characterId = player != nullptr ? player->GetCharacterRowId() : 0;
            variant = CastBodyVariant(record.voiceVariant != 0, player != nullptr,
                                      player != nullptr ? player->GetVoiceType() : -1);
        } else if (m_characterId >= 0) {
            const CCharacterRow row(static_cast<uint32_t>(m_characterId));
            variant = CastBodyVariant(record.voiceVariant != 0, row.IsValid(), row.GetByte24());
        }
        // All three fields must match: "c0123_02_body" gives model 123 and motion 2. A name
        // without the last part leaves the binder name empty, and then no model is looked up.
        if (std::sscanf(name, "c%04d_%02d_%31s", &parsedModel, &parsedMotion, rest) == 3) {
            // The number from the name is kept beside the binder name, which may get the number of
            // the character cast instead. BindSkeleton tries both.
            m_modelNumber = parsedModel;
            int32_t number = parsedModel;
            if (m_characterId >= 0) {
                if (const CCharacterRow row(static_cast<uint32_t>(m_characterId)); row.IsValid()) {
                    number = ResolvePlayerCharacterId(CastRowModelNumber(row));
                    if (number < 0)
                        number = 0;
                }
            }
            m_binderName.Format("c%04d", number);
            m_motionNumber = parsedMotion;
        }
    } else if (name[0] == 'o') {
        m_objectRowId = ResolveObjectId(cast, &unset);
        if (std::sscanf(name, "o%06d_%02d_%31s", &parsedModel, &parsedMotion, rest) == 3) {
            CParamManager* params = GetParamManager();
            const CParamRowView row = params != nullptr && m_objectRowId >= 0
                                          ? params->GetRowView(kObjectTable, static_cast<uint32_t>(m_objectRowId))
                                          : CParamRowView{};
            if (row) {
                m_binderName.Format("o%06d", row.S32(0));
                // Needed only when the row supplies the binder name; without a row the binder name
                // already carries the parsed number.
                m_objectModelNumber = parsedModel;
            } else {
                m_binderName.Format("o%06d", parsedModel);
            }
            m_motionNumber = parsedMotion;
        }
    } else if (m_parent != nullptr) {
        const MqbTrack parentFirst = m_parent->GetFirstTrack();
        // A name of neither kind brings no motion number, so this branch leaves m_motionNumber
        // alone.
        SceneResourceDirectory(m_reader.GetResourcePath(parentFirst.GetResourceIndex()), m_binderName);
    }
    // Leaves before any resource or model is taken. The actor then stays without a model, which
    // the later calls test for.
    if ((m_parent != nullptr && m_parent->IsAbsent()) || unset)
        return;

    if (g_flverModelManager != nullptr && m_binderName.Length() > 0)
        m_modelResource = static_cast<CFlverModelResource*>(g_flverModelManager->Find(m_binderName.Data()));
    if (m_modelResource == nullptr)
        return;
    // Counted only once the resource is known to exist; from here on the destructor has a
    // reference to release.
    m_modelResource->AddRef();
    if (CSceneModelCache* cache = ModelCache()) {
        if (m_characterId >= 0)
            m_model = cache->TakeByCast(MakeCastKey(m_characterId, m_playerSlot));
        else if (m_objectRowId >= 0)
            m_model = cache->TakeByObject(m_objectRowId);
        else
            m_model = cache->TakeByName(m_binderName.Data());
    }
    // A model from the cache skips BuildModel and so keeps the parts, weapon and expression it
    // came with. The settings below are applied to cached and new models alike.
    if (m_model == nullptr)
        m_model = BuildModel(record.jobTool != 0 && m_playerSlot < 0, variant);
    if (m_model == nullptr)
        return;

    if (m_characterId >= 0) {
        const bool hidden = SceneHidesCastWeapon(m_characterId) || record.hideWeapon != 0;
        // Written in both cases, since a cached model may still carry the choice of an earlier
        // cut.
        m_model->SetAttachmentEnabled(0, hidden ? 0 : 1);
    }
    m_model->SetWorldMatrix(Matrix44());
    m_model->MarkBoneTableChanged();
    BindSkeleton();
    m_model->SetLightSet(kLightSet);
    // Choices 1..5 become buckets 2..6. Both 0 and anything above 5 leave the model's bucket as it
    // is.
    if (record.renderBucket >= 1 && record.renderBucket <= kMaxBucketChoice)
        if (CModelInstance* instance = m_model->GetInstance()) {
            instance->SetRenderBucket(record.renderBucket + 1);
            instance->SetDefaultRenderBucket(record.renderBucket + 1);
        }
    m_fxSlots = NewInHeap<CEventFxSlots>(kHeapGameResource, m_model);
}

CCharacterModel* CSceneCharacterActor::BuildModel(bool jobTool, int32_t variant)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    auto* model = NewInHeap<CCharacterModel>(heap);
    if (model == nullptr)
        return nullptr;
    model->SetupFromResource(m_modelResource, heap);
    if (g_faceDataManager != nullptr)
        if (auto* face = static_cast<CFaceDataResource*>(g_faceDataManager->Find(m_binderName.Data())))
            model->SetExpressionTable(face);
    const CCharacterRow row =
        m_characterId >= 0 ? CCharacterRow(static_cast<uint32_t>(m_characterId)) : CCharacterRow();
    // Objects, and characters without a valid row, stop here: there is no row to take head, body,
    // weapon or expression from.
    if (!row.IsValid())
        return model;
    model->LoadHeadBody(row.GetModelId(), CastBodyId(row, variant), row.GetByte42(), row.GetByte41(), heap);
    model->SetFurPattern(row.GetValue32());
    model->AttachWeapon(PickCastWeapon(CastRowWeapon(row), m_characterId, row, jobTool), heap, 0, 0);
    model->SetExpression(CastRowExpression(row), CastRowExpressionHold(row));
    // A player starts with the values of the row above; the profile's coat and the expression of
    // row 0 then replace them, so this must follow the calls above.
    if (m_playerSlot >= 0) {
        if (const CPlayerProfile* player = ScenePlayer(m_playerSlot))
            model->SetFurPattern(player->GetCoatId());
        const CCharacterRow own(0u);
        if (own.IsValid())
            model->SetExpression(CastRowExpression(own), CastRowExpressionHold(own));
    }
    return model;
}

int32_t CSceneCharacterActor::TrackIndex(const CMotionTrack* track) const
{
    const CMotionTrack* base = m_parentController != nullptr ? m_parentController->GetTrack(0) : nullptr;
    // The index is the distance from track 0, which works because the tracks lie in one array.
    // Null and pointers outside that array give -1.
    if (track == nullptr || base == nullptr || track < base)
        return -1;
    const ptrdiff_t index = track - base;
    return index < m_parentController->GetTrackCount() ? int32_t(index) : -1;
}

void CSceneCharacterActor::MapBoneTree(const CMotionTrack* root)
{
    const CMotion* motion = ControllerMotion(*m_parentController);
    const int32_t count = m_parentController->GetTrackCount();
    if (motion == nullptr || count <= 0)
        return;
    // A track, its children's trees, then its next sibling's, as a walk of
    // an explicit stack: a long sibling list or deep tree takes no stack of
    // the program, and a tree whose links loop stops after every track.
    auto** pending = static_cast<const CMotionTrack**>(
        AllocFromHeap(sizeof(CMotionTrack*) * (size_t(count) + 1), kHeapGameResource));
    if (pending == nullptr)
        return;
    int32_t depth = 0;
    pending[depth++] = root;
    // A well-formed tree visits a track once at most, so count visits are enough for all of it.
    for (int32_t visits = 0; depth > 0 && visits < count; ++visits) {
        const CMotionTrack* track = pending[--depth];
        const int32_t index = TrackIndex(track);
        // A link that leads outside the controller's tracks is skipped together with everything
        // below it.
        if (index < 0)
            continue;
        const int32_t bone = m_model->FindBoneByName(NodeName(*motion, index));
        // The map runs from model bone to track, and a track whose name the model does not know
        // simply leaves no entry.
        if (bone >= 0 && bone < m_boneCount)
            m_boneMap[bone] = index;
        // Pushed before the child, so the child's whole tree is popped first. A visit takes one
        // entry off and adds at most two, so the depth grows by one per visit at most and fits the
        // count + 1 entries.
        if (track->GetNextSibling() != nullptr && depth <= count)
            pending[depth++] = track->GetNextSibling();
        if (track->GetFirstChild() != nullptr && depth <= count)
            pending[depth++] = track->GetFirstChild();
    }
    FreeToOwnerHeap(pending);
}

void CSceneCharacterActor::BindSkeleton()
{
    // Everything from an earlier binding is cleared before the first return, so a model without
    // bones leaves no old map or controller behind.
    FreeToOwnerHeap(m_boneMap);
    m_boneMap = nullptr;
    m_parentController = nullptr;
    m_boneCount = m_model->GetBoneCount();
    if (m_boneCount <= 0)
        return;
    m_boneMap = static_cast<int32_t*>(AllocFromHeap(sizeof(int32_t) * size_t(m_boneCount), kHeapGameResource));
    if (m_boneMap == nullptr) {
        // The count goes to 0 with the missing map, because OnTrackUpdate indexes the map for
        // every bone below m_boneCount without testing the pointer.
        m_boneCount = 0;
        return;
    }
    // -1 marks a bone that no track drives; it stays that way on each early return below.
    for (int32_t i = 0; i < m_boneCount; ++i)
        m_boneMap[i] = -1;
    const auto* motionActor = dynamic_cast<const CSceneMotionActor*>(m_parent);
    // Only a motion actor as parent offers tracks. Under any other parent the model follows the
    // parent's matrix as a whole.
    if (motionActor == nullptr || motionActor->GetController() == nullptr)
        return;
    m_parentController = motionActor->GetController();
    const CMotion* motion = ControllerMotion(*m_parentController);
    const int32_t count = m_parentController->GetTrackCount();
    if (motion == nullptr)
        return;
    // Without a motion number the nodes carry plain bone names, so each bone is looked up directly
    // and no tree is walked.
    if (m_motionNumber < 0) {
        for (int32_t i = 0; i < m_boneCount; ++i) {
            const char* bone = m_model->GetBoneName(i);
            if (bone != nullptr)
                m_boneMap[i] = FindNode(*motion, count, bone);
        }
        return;
    }
    const char* rootBone = m_model->GetBoneName(0);
    CString128 rootName;
    // Binder name, motion number and root bone: "c0123", 2 and "Root" give "c0123_02_Root".
    rootName.Format("%s_%02d_%s", m_binderName.Data(), m_motionNumber, rootBone != nullptr ? rootBone : "");
    int32_t root = FindNode(*motion, count, rootName.Data());
    // Second try with the number from the resource name, for a motion whose nodes are named after
    // that model while another one is cast. An object repeats its model name in place of the root
    // bone: model 12 with motion 1 gives "o000012_01_o000012".
    if (root < 0 && (m_modelNumber >= 0 || m_objectModelNumber >= 0)) {
        CString16 model;
        if (m_modelNumber >= 0) {
            model.Format("c%04d", m_modelNumber);
            rootName.Format("%s_%02d_%s", model.Data(), m_motionNumber, rootBone != nullptr ? rootBone : "");
        } else {
            model.Format("o%06d", m_objectModelNumber);
            rootName.Format("%s_%02d_%s", model.Data(), m_motionNumber, model.Data());
        }
        root = FindNode(*motion, count, rootName.Data());
    }
    if (root < 0)
        return;
    // Set directly, because the root node was found by its composed name, which need not equal the
    // name of bone 0.
    m_boneMap[0] = root;
    MapBoneTree(m_parentController->GetTrack(root));
}

int32_t CSceneCharacterActor::GetMappedTrack(int32_t bone) const
{
    return m_boneMap != nullptr && bone >= 0 && bone < m_boneCount ? m_boneMap[bone] : -1;
}

void CSceneCharacterActor::OnTrackBegin(MqbTrack, const MqbSample&)
{
    // Leaves out players and character 0, which is what a player cast resolves to; the mark is for
    // cats of the roster.
    if (m_characterId <= 0 || m_playerSlot >= 0 || m_fxSlots == nullptr)
        return;
    const CCatRoster* roster = CurrentCatRoster();
    const CCatRecord* cat = roster != nullptr ? roster->FindByIdConst(m_characterId) : nullptr;
    if (cat == nullptr || !cat->GetTalkMark())
        return;
    EventEffectParams params;
    params.slot = kMarkSlot;
    params.effectId = kMarkEffect;
    params.parameter = kMarkDummy;
    m_fxSlots->PlayEffect(params);
    // Remembered so that OnTrackUpdate can keep the effect going and OnTrackEnd can stop it.
    m_fxEffectSlot = kMarkSlot;
}

void CSceneCharacterActor::OnTrackEnd(MqbTrack)
{
    if (m_fxSlots != nullptr && m_fxEffectSlot >= 0)
        m_fxSlots->StopEffect(m_fxEffectSlot);
    // Does not hide the model at once: Draw reads the flag, shows the last pose once more and only
    // then clears m_updated.
    m_ended = 1;
}

void CSceneCharacterActor::OnTrackUpdate(MqbTrack, const MqbSample&, float dt, float)
{
    // Cleared first, so an update that returns early leaves nothing for Draw to show.
    m_updated = 0;
    if (m_model == nullptr)
        return;
    Matrix44 local;
    if (m_parentController != nullptr) {
        const int32_t rootTrack = GetMappedTrack(0);
        const Matrix44* root = rootTrack >= 0 ? m_parentController->GetTrackWorldMatrix(rootTrack) : nullptr;
        if (root != nullptr)
            local = *root;
        // The root's movement goes into the model's world matrix, so it is taken out of the bones.
        // With an unrotated root at x = 10 and a hand track at x = 12, the hand bone gets 2 and
        // the world matrix adds the 10 again.
        const Matrix44 inverse = RigidInverse(local);
        for (int32_t i = 0; i < m_boneCount; ++i) {
            const Matrix44* track = m_boneMap[i] >= 0 ? m_parentController->GetTrackWorldMatrix(m_boneMap[i]) : nullptr;
            // A bone without a track keeps the matrix it already has.
            if (track == nullptr)
                continue;
            const Matrix44 bone = Multiply(*track, inverse);
            m_model->SetBoneMatrix(i, &bone);
        }
    }
    // Read at this moment, so the parent has to be updated earlier in the frame or the model
    // trails it by one.
    const Matrix44* parent = m_parent != nullptr ? m_parent->GetMatrix() : nullptr;
    m_model->SetWorldMatrix(parent != nullptr ? Multiply(local, *parent) : local);
    m_model->MarkBoneTableChanged();
    // Follows the bone and world matrices, so the model's own update works on this frame's pose;
    // the effects come after it.
    m_model->Update(dt);
    if (m_fxSlots != nullptr) {
        // The running effect is renewed on every update, before the slots themselves are updated.
        if (m_fxEffectSlot >= 0)
            m_fxSlots->KeepEffect(m_fxEffectSlot);
        m_fxSlots->Update();
    }
    m_updated = 1;
}

void CSceneCharacterActor::Draw()
{
    if (m_model != nullptr && m_updated != 0)
        m_model->Draw(0.0f);
    // If another track has taken over, its next update sets m_updated again and the model stays
    // visible; if none covers the cut time, nothing more is drawn.
    if (m_ended != 0) {
        m_updated = 0;
        m_ended = 0;
    }
}

const Matrix44* CSceneCharacterActor::GetMatrix() const
{
    // Null without a model, in which case a child places itself by its own matrix alone. The
    // pointer reaches into the model and lasts no longer than it.
    return m_model != nullptr ? &m_model->GetWorldMatrix() : nullptr;
}
