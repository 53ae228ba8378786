/*
 * Runs one numbered scene as a chain of steps: it loads the scene binder, works out from the cuts
 * which models, parts and weapons they need, loads those, then builds and plays the cuts in turn.
 * A waiting step returns without advancing until its loads, fade or music are ready. The
 * collecting steps fill lists of names and ids, the starting steps turn these into loads, and
 * ReleaseLoads drops the references. Later steps read through the reader of m_binder, so they
 * depend on WaitSceneBinder having passed. Flags record which music and fades the scene touched,
 * and OnRemove uses them to restore the state.
 */
#include "world/SceneContext.h"

#include "app/flow/SceneRequests.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "fs/FileSync.h"
#include "graphics/FadeSet.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MqbPlayer.h"
#include "graphics/MqbReader.h"
#include "resource/CharacterModelResources.h"
#include "resource/CharacterRow.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/ModelBinderResources.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"
#include "resource/SceneModelManager.h"
#include "resource/SceneModelResource.h"
#include "save/PlayerProfile.h"
#include "sfx/SfxManager.h"
#include "sound/GameSound.h"
#include "village/rules/SharedRules.h"
#include "world/MsbMap.h"
#include "world/SceneCut.h"
#include "world/SceneHolder.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kObjectTable = 13;
constexpr int32_t kBgmChannel = 1;
constexpr int32_t kBgmVolume = 127;
// Map points of this type carry a little-endian number in the first four bytes of their type data;
// WaitSceneBinder compares it with the point given to SetStart.
constexpr int32_t kScenePointType = 8;
constexpr int32_t kMotionKind = CSceneCut::kKindMotion;
constexpr int32_t kCharacterKind = CSceneCut::kKindCharacter;

// The int32 value of the last parameter named "BgmId" (first = false) or
// the first one; 0 without one.
template <typename GetParam>
int32_t BgmIdOf(int32_t count, GetParam get, bool last)
{
    // With two matching parameters of values 3 and 8, last = true returns 8, because the loop runs
    // on, and last = false stops at 3. A result of 0 therefore means either no such parameter or a
    // stored 0.
    int32_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
        const MqbParam param = get(i);
        if (!param || std::strcmp(param.GetName(), "BgmId") != 0)
            continue;
        value = param.GetInt();
        if (!last)
            break;
    }
    return value;
}

template <typename T, typename Less>
void SortVector(CFixedVector<T>& vector, Less less)
{
    std::sort(vector.Data(), vector.Data() + vector.Count(), less);
}

template <typename T>
void PushUnique(CFixedVector<T>& vector, const T& value)
{
    if (vector.IndexOf(value) < 0)
        vector.PushBack(value);
}

bool HasName(const CFixedVector<CString32>& names, const char* name)
{
    for (uint32_t i = 0; i < names.Count(); ++i)
        if (names.Data()[i].Equals(name))
            return true;
    return false;
}

CSceneHolder* Holder() { return GetSceneHolder(); }

}  // namespace

// Holds one counted reference per entry on resources of the world's characters, so that these stay
// loaded while the scene loads its own. ReleaseKeptResources gives each back through the call that
// matches its kind.
struct CSceneContext::KeptResources
{
    CInlineFixedVector<CModelResource*, kKeptPartCapacity> parts;
    CInlineFixedVector<CChrModelBinder*, kKeptBinderCapacity> binders;
    CInlineFixedVector<CModelResource*, kKeptWeaponCapacity> weapons;
};

// The order matters beyond the plain sequence: StartCut, EndCut and LoadSceneBinder set m_step
// directly to kStepEndCut, kStepStartCut or kStepCount, so an entry moved or added here needs
// those constants to follow. The last three steps repeat for each cut.
const CSceneContext::StepFn CSceneContext::kSteps[kStepCount] = {
    &CSceneContext::LoadSceneBinder,
    &CSceneContext::WaitSceneBinder,
    &CSceneContext::CollectResourceNames,
    &CSceneContext::StartObjectLoads,
    &CSceneContext::StartCharacterLoads,
    &CSceneContext::CollectCastParts,
    &CSceneContext::WaitObjectLoads,
    &CSceneContext::WaitCharacterLoads,
    &CSceneContext::StartPartLoads,
    &CSceneContext::StartWeaponLoads,
    &CSceneContext::WaitPartLoads,
    &CSceneContext::WaitWeaponLoads,
    &CSceneContext::WaitFadeAndMusic,
    &CSceneContext::StartCut,
    &CSceneContext::PlayCut,
    &CSceneContext::EndCut,
};
const CSceneContext::DrawFn CSceneContext::kDraws[1] = {&CSceneContext::DrawCut};

CSceneContext::CSceneContext() : CStepSequence(kPriority, kSteps, kDraws)
{
    // The following movie is looked at only here, so it has to be set in the holder before the
    // context is created for the world's resources to be kept.
    const CSceneHolder* holder = Holder();
    if (holder != nullptr && holder->GetFollowingMovie() >= 0)
        KeepWorldResources();
}

CSceneContext::~CSceneContext()
{
    ReleaseKeptResources();
    m_clockHold.Release();
}

void CSceneContext::SetStart(int32_t number, int32_t startCut, int32_t point, float loadFadeSeconds,
                             float endFadeSeconds)
{
    // These values are read from the first step on, so they must be set before LoadSceneBinder
    // runs. Play begins at startCut, and a value at or past the number of cuts makes the start
    // fail in WaitSceneBinder.
    m_sceneNumber = number;
    m_startCut = startCut;
    m_currentCut = startCut;
    m_point = point;
    m_loadFadeSeconds = loadFadeSeconds;
    m_endFadeSeconds = endFadeSeconds;
}

const CMqbReader* CSceneContext::Reader() const { return m_binder != nullptr ? m_binder->GetReader() : nullptr; }

void CSceneContext::KeepWorldResources()
{
    // Without memory nothing is kept and the scene still runs; the later release then finds a null
    // pointer and returns.
    m_kept = NewInHeap<KeptResources>(kHeapGameResource);
    if (m_kept == nullptr)
        return;
    SceneVisitCharacters(
        [](const SceneCharacterResources& resources, void* user) {
            auto* kept = static_cast<KeptResources*>(user);
            // The reference is taken only once the list has accepted the pointer, so that the
            // release, which walks the lists, gives back exactly as many references as were taken.
            if (resources.binder != nullptr && kept->binders.PushBack(resources.binder))
                resources.binder->AddRef();
            for (CModelResource* part : resources.parts)
                if (part != nullptr && kept->parts.PushBack(part))
                    part->AddModelReference();
            if (resources.weapon != nullptr && kept->weapons.PushBack(resources.weapon))
                resources.weapon->AddModelReference();
        },
        m_kept);
}

void CSceneContext::ReleaseKeptResources()
{
    if (m_kept == nullptr)
        return;
    for (CModelResource* part : m_kept->parts)
        part->ReleaseModelReference();
    for (CChrModelBinder* binder : m_kept->binders)
        if (g_chrModelManager != nullptr)
            g_chrModelManager->Release(binder);
    for (CModelResource* weapon : m_kept->weapons)
        weapon->ReleaseModelReference();
    DeleteInHeap(m_kept);
    // Clearing the pointer lets both WaitFadeAndMusic and the destructor call this: whichever
    // comes second does nothing.
    m_kept = nullptr;
}

void CSceneContext::LoadSceneBinder(float)
{
    CString32 name;
    // Scene 12 becomes "scn0012" and the path "game:\model\scn\scn0012.bnd".
    name.Format("scn%04d", m_sceneNumber);
    CString64 path;
    path.Format("game:\\model\\scn\\%s.bnd", name.Data());
    if (g_sceneModelManager != nullptr)
        m_binder = g_sceneModelManager->AcquireAsync(path.Data(), name.Data(), GetHeap(kHeapGameResource));
    if (m_binder == nullptr) {
        // Nothing was taken: the scene ends without fading or holding.
        m_step = kStepCount;
        return;
    }
    // The clock is held and the screen faded only after the binder was acquired, so the failure
    // path above has nothing to undo.
    m_clockHold.Acquire();
    FadeOut(kFadeLayer, m_loadFadeSeconds);
    NextStep();
}

void CSceneContext::WaitSceneBinder(float)
{
    if (m_binder->UpdateLoad() == 0) {
        // A binder whose read failed never loads: the start fails as one
        // whose scene has no cut to play.
        if (m_binder->HasFailed())
            FailStart();
        return;
    }
    // The reader is used only from here on, after the binder reports that it has loaded.
    const CMqbReader& reader = *Reader();
    m_musicNumber = BgmIdOf(
        reader.GetSceneParamCount(), [&](int32_t i) { return reader.GetSceneParam(i); }, true);
    // Remembered before the channel is stopped below, since OnRemove needs the number to bring the
    // earlier music back.
    m_previousMusic = GetCurrentBgmNumber();
    if (m_musicNumber != 0) {
        m_musicChanged = 1;
        StopBgmChannel(kBgmChannel, false, m_loadFadeSeconds);
    }
    // From here the sign of m_musicNumber tells the later steps what to do: 0 leaves the current
    // music alone, a positive number is prepared and started under the covered screen, and a
    // negative one, also set when preparing fails, means the old music stops and nothing replaces
    // it.
    if (m_musicNumber > 0) {
        if (PrepareBgm(m_musicNumber, kBgmVolume, kBgmChannel))
            m_musicPrepared = 1;
        else
            m_musicNumber = -1;
    }
    m_cutCount = reader.GetCutCount();
    if (m_cutCount <= 0 || m_currentCut >= m_cutCount) {
        // Such a scene would wait here for ever, and with it whoever waits
        // for the holder: it ends as a start that failed.
        FailStart();
        return;
    }
    const CSceneHolder* holder = Holder();
    // The first point whose number equals m_point gives the scene its place and rotation in the
    // map. A negative m_point, no map or no match leaves m_sceneTransform as it was, and none of
    // these stops the scene.
    if (m_point >= 0 && holder != nullptr && holder->GetMap() != nullptr) {
        const CMsbMap& map = *holder->GetMap();
        for (int32_t i = 0; i < map.GetPointCount(kScenePointType); ++i) {
            const MsbPointEntry point = map.GetPointOfType(kScenePointType, i);
            const uint8_t* data = point ? point.GetTypeData() : nullptr;
            if (data == nullptr || point.GetTypeDataBytes() < 4 || int32_t(LoadLe32(data)) != m_point)
                continue;
            const Vector4 position = point.GetPosition();
            const Vector4 rotation = point.GetRotation();
            const float t[3] = {position.x, position.y, position.z};
            const float r[3] = {rotation.x, rotation.y, rotation.z};
            m_sceneTransform = MqbTransform(t, r);
            break;
        }
    }
    NextStep();
}

// binding is the actor binding in the cut whose cast may replace the named model. It is -1 for
// names taken from motion paths, which are loaded as written.
void CSceneContext::AddResourceName(const char* name, int32_t cut, int32_t binding)
{
    switch (name[0]) {
    case 'c':
        AddCharacterName(name, cut, binding);
        break;
    case 'o':
        AddObjectName(name, cut, binding);
        break;
    default:
        // 's' names the scene binder itself: nothing more to load.
        break;
    }
}

void CSceneContext::AddCharacterName(const char* text, int32_t cut, int32_t binding)
{
    CString32 name(text);
    bool unset = false;
    if (binding >= 0) {
        const CMqbReader& reader = *Reader();
        SceneCastRecord record;
        const bool has = ReadSceneCastRecord(reader, reader.GetActorBinding(reader.GetCut(cut), binding), &record);
        int32_t slot = -1;
        int32_t id = ResolveCastId(has ? &record : nullptr, &unset, &slot);
        // An id of 0 with a valid slot stands for the player in that slot, whose profile supplies
        // the character row. Without a profile the id stays 0 and that row is looked up.
        if (id == 0 && slot >= 0) {
            const CPlayerProfile* player = ScenePlayer(slot);
            id = player != nullptr ? player->GetCharacterRowId() : 0;
        }
        if (id >= 0) {
            if (const CCharacterRow row(static_cast<uint32_t>(id)); row.IsValid()) {
                // The model number of the row replaces the name in the scene file: 20 gives
                // "c0020". If the row is invalid or the number negative, the name from the file
                // stays.
                const int32_t number = ResolvePlayerCharacterId(CastRowModelNumber(row));
                if (number >= 0)
                    name.Format("c%04d", number);
            }
        }
    }
    // The duplicate test comes after the cast is resolved, so two bindings that end at the same
    // model add one load. A cast reported as unset adds none.
    if (!unset && !HasName(m_characterNames, name.Data()))
        m_characterNames.PushBack(name);
}

void CSceneContext::AddObjectName(const char* text, int32_t cut, int32_t binding)
{
    CString64 name(text);
    bool unset = false;
    if (binding >= 0) {
        const CMqbReader& reader = *Reader();
        SceneCastRecord record;
        const bool has = ReadSceneCastRecord(reader, reader.GetActorBinding(reader.GetCut(cut), binding), &record);
        const int32_t rowId = ResolveObjectId(has ? &record : nullptr, &unset);
        CParamManager* params = GetParamManager();
        const CParamRowView row =
            params != nullptr && rowId >= 0 ? params->GetRowView(kObjectTable, uint32_t(rowId)) : CParamRowView{};
        // Column 0 of the object row is the model number, so 42 gives "o000042". A missing row or
        // a negative number keeps the name from the file.
        if (row && row.S32(0) >= 0)
            name.Format("o%06d", row.S32(0));
    }
    const CString32 shortName(name);
    if (!unset && !HasName(m_objectNames, shortName.Data()))
        m_objectNames.PushBack(shortName);
}

void CSceneContext::CollectResourceNames(float)
{
    const CMqbReader& reader = *Reader();
    CPtrVector<MqbResource> motions(GetHeap(kHeapGameResource));
    for (int32_t c = 0; c < m_cutCount; ++c) {
        const CMqbPlayer view(reader, c, &SceneRootTransform, nullptr);
        view.CollectResourcesOfKind(kMotionKind, &motions);
        for (int32_t i = 0; i < motions.GetSize(); ++i) {
            CString32 name;
            // A motion resource is listed by the directory part of its path, so the model it
            // belongs to is loaded even if no character track names it.
            SceneResourceDirectory(reader.GetResourcePath(motions[i].GetIndex()), name);
            if (name.Length() > 0)
                AddResourceName(name.Data(), c, -1);
        }
        const MqbCut cut = reader.GetCut(c);
        for (int32_t i = 0; i < cut.GetTrackCount(); ++i) {
            const MqbTrack track = reader.GetTrack(cut, c, i);
            const MqbResource resource = reader.FindResource(track.GetResourceIndex());
            if (!track || resource.GetKind() != kCharacterKind)
                continue;
            const char* text = resource.GetName();
            // Keeps the letter and its digits and cuts off any suffix: "c1000_a" becomes "c1000",
            // and an object name keeps the letter and six digits. The longest case, 7, still
            // leaves the terminating zero in the array of 8.
            const int32_t length = text[0] == 'c' ? 5 : text[0] == 'o' ? 7 : 0;
            if (length == 0)
                continue;
            char name[8] = {};
            std::strncpy(name, text, size_t(length));
            AddResourceName(name, c, track.GetBindingIndex());
        }
    }
    NextStep();
    m_rerun = 1;
}

void CSceneContext::StartObjectLoads(float)
{
    SortVector(m_objectNames,
               [](const CString32& a, const CString32& b) { return std::strcmp(a.Data(), b.Data()) < 0; });
    for (const CString32& name : m_objectNames) {
        CString64 path;
        path.Format("game:\\model\\obj\\%s.bnd", name.Data());
        // If the list does not take the binder, its reference goes back at once, because
        // ReleaseLoads only reaches what is in the list. The other starting steps follow the same
        // rule.
        if (g_objModelManager != nullptr)
            if (CObjModelResource* binder = g_objModelManager->AcquireAsync(path.Data(), name.Data(), false))
                if (!m_objectBinders.PushBack(binder))
                    g_objModelManager->Release(binder);
        PumpFileLoader();
    }
    NextStep();
}

void CSceneContext::StartCharacterLoads(float)
{
    SortVector(m_characterNames,
               [](const CString32& a, const CString32& b) { return std::strcmp(a.Data(), b.Data()) < 0; });
    for (const CString32& name : m_characterNames) {
        CString64 path;
        path.Format("game:\\model\\chr\\%s.bnd", name.Data());
        if (g_chrModelManager != nullptr)
            if (CChrModelBinder* binder = g_chrModelManager->AcquireAsync(path.Data(), name.Data(), true))
                if (!m_characterBinders.PushBack(binder))
                    g_chrModelManager->Release(binder);
        PumpFileLoader();
    }
    NextStep();
}

void CSceneContext::AddCastParts(int32_t characterId, int32_t variant, bool jobTool)
{
    const CCharacterRow row(static_cast<uint32_t>(characterId));
    if (!row.IsValid())
        return;
    // The weapon depends on the job tool flag as well as on the row, so the same character cast
    // with and without it can add two weapon ids.
    const int32_t weapon = PickCastWeapon(CastRowWeapon(row), characterId, row, jobTool);
    if (weapon >= 0)
        PushUnique(m_weaponIds, weapon);
    const int32_t head = row.GetModelId();
    if (head >= 0)
        PushUnique(m_headIds, head);
    const int32_t body = CastBodyId(row, variant);
    if (body >= 0)
        PushUnique(m_bodyIds, body);
}

void CSceneContext::CollectCastParts(float)
{
    const CMqbReader& reader = *Reader();
    for (int32_t c = 0; c < m_cutCount; ++c) {
        const MqbCut cut = reader.GetCut(c);
        const CMqbPlayer view(reader, c, &SceneRootTransform, nullptr);
        for (int32_t b = 0; b < reader.GetActorBindingCount(cut); ++b) {
            // The first track of a binding decides whether it is a character; bindings without a
            // track or of another kind bring no parts.
            const MqbTrack first = view.GetBindingTrack(b, 0);
            if (!first || reader.FindResource(first.GetResourceIndex()).GetKind() != kCharacterKind)
                continue;
            SceneCastRecord record;
            if (!ReadSceneCastRecord(reader, reader.GetActorBinding(cut, b), &record))
                continue;
            bool unset = false;
            int32_t slot = -1;
            int32_t id = ResolveCastId(&record, &unset, &slot);
            if (id < 0)
                continue;
            int32_t variant = kRowBody;
            bool jobTool = record.jobTool != 0;
            // For a player slot the row and the voice type come from the profile, and the job tool
            // flag of the record is ignored. Other casts take the voice type from byte 24 of their
            // own row. The variant chosen here selects which body id AddCastParts stores.
            if (id == 0 && slot >= 0) {
                const CPlayerProfile* player = ScenePlayer(slot);
                if (player == nullptr)
                    continue;
                id = player->GetCharacterRowId();
                variant = CastBodyVariant(record.voiceVariant != 0, true, player->GetVoiceType());
                jobTool = false;
            } else {
                const CCharacterRow row(static_cast<uint32_t>(id));
                variant = CastBodyVariant(record.voiceVariant != 0, row.IsValid(), row.GetByte24());
            }
            AddCastParts(id, variant, jobTool);
            PumpFileLoader();
        }
    }
    ScenePartPair pairs[kPartCapacity];
    // Heads and bodies were gathered separately without duplicates and are now combined into
    // pairs, the form StartPartLoads walks. Either side of a pair may be negative, in which case
    // that side is not loaded.
    const uint32_t count =
        PairPartIds(m_headIds.Data(), m_headIds.Count(), m_bodyIds.Data(), m_bodyIds.Count(), pairs, kPartCapacity);
    m_partPairs.Clear();
    for (uint32_t i = 0; i < count; ++i)
        m_partPairs.PushBack(pairs[i]);
    NextStep();
    m_rerun = 1;
}

void CSceneContext::WaitObjectLoads(float)
{
    // Returns at the first binder still loading, so those behind it are not polled in this call;
    // the step simply runs again. A binder whose read has ended counts as finished even if it did
    // not load, so it cannot hold up the scene. An empty list passes at once.
    for (CObjModelResource* binder : m_objectBinders)
        if (binder->UpdateLoad() == 0 && !binder->HasReadEnded())
            return;
    NextStep();
}

void CSceneContext::WaitCharacterLoads(float)
{
    for (CChrModelBinder* binder : m_characterBinders)
        if (binder->UpdateLoad() == 0)
            return;
    NextStep();
}

void CSceneContext::StartPartLoads(float)
{
    for (const ScenePartPair& pair : m_partPairs) {
        if (pair.head >= 0)
            if (CFlverModelResource* head = LoadHeadResource(pair.head, true))
                if (!m_partModels.PushBack(head))
                    head->ReleaseModelReference();
        if (pair.body >= 0)
            if (CFlverModelResource* body = LoadBodyResource(pair.body, true))
                if (!m_partModels.PushBack(body))
                    body->ReleaseModelReference();
        PumpFileLoader();
    }
    NextStep();
}

void CSceneContext::StartWeaponLoads(float)
{
    // Ids were added in cast order; sorting makes the load order independent of how the cuts are
    // arranged.
    SortVector(m_weaponIds, [](int32_t a, int32_t b) { return a < b; });
    for (int32_t id : m_weaponIds) {
        if (CObjModelResource* weapon = LoadWeaponResource(id, true))
            if (!m_weaponModels.PushBack(weapon))
                weapon->ReleaseModelReference();
        PumpFileLoader();
    }
    NextStep();
}

void CSceneContext::WaitPartLoads(float)
{
    for (CFlverModelResource* part : m_partModels)
        if (part->UpdateLoad() == 0)
            return;
    NextStep();
}

void CSceneContext::WaitWeaponLoads(float)
{
    for (CObjModelResource* weapon : m_weaponModels)
        if (weapon->UpdateLoad() == 0 && !weapon->HasReadEnded())
            return;
    NextStep();
}

void CSceneContext::WaitFadeAndMusic(float)
{
    // The old music must have fallen silent and the screen must be fully covered before anything
    // changes. A music number of -1 also waits for silence, while 0 does not look at the music.
    if ((m_musicNumber != 0 && !IsBgmIdle()) || !IsFadeCovered(kFadeLayer))
        return;
    if (m_musicNumber > 0) {
        if (!IsBgmPrepared())
            return;
        StartPreparedBgm();
    }
    FadeIn(kFadeLayer, kFadeInSeconds);
    // The world's resources are let go only now, after the scene's loads have finished, so a model
    // used by both keeps a reference throughout and need not be read again.
    ReleaseKeptResources();
    NextStep();
}

// The first "BgmId" of the cut counts, unlike the scene parameters, where the last one does. 0
// means no change of music, a negative value stops it and a positive one names the next.
int32_t CSceneContext::GetCutBgmId(int32_t cut) const
{
    const CMqbReader& reader = *Reader();
    const MqbCut record = reader.GetCut(cut);
    return BgmIdOf(
        record.GetParamCount(), [&](int32_t i) { return reader.GetCutParam(record, i); }, false);
}

void CSceneContext::StartCut(float)
{
    m_rerun = 1;
    // The previous cut lives until here, as EndCut leaves it in place when another follows; it is
    // freed before the new one is allocated.
    DeleteInHeap(m_cut);
    m_cut = nullptr;
    const CSceneHolder* holder = Holder();
    CSfxManager* sfx = GetSfxManager();
    if ((holder == nullptr || holder->GetMapAreaFlag() == 0) && sfx != nullptr)
        sfx->SetMode(1);
    m_cut = NewInHeap<CSceneCut>(kHeapGameResource, *Reader(), m_currentCut);
    // A cut that cannot be built is passed over: EndCut moves on to the next cut, or ends the
    // scene if this was the last.
    if (m_cut == nullptr || !m_cut->Build()) {
        m_step = kStepEndCut;
        return;
    }
    if (m_skipped == 0) {
        const int32_t bgm = GetCutBgmId(m_currentCut);
        if (bgm > 0) {
            m_musicChanged = 1;
            StartPreparedBgm();
        } else if (bgm < 0) {
            m_musicChanged = 1;
            StopBgmAndWait(kBgmChannel);
        }
        // Music is prepared one cut ahead so that it can start together with its cut. If cut 0 has
        // no id and cut 1 has 25, starting cut 0 prepares 25 and starting cut 1 plays it.
        if (m_currentCut + 1 < m_cutCount) {
            const int32_t next = GetCutBgmId(m_currentCut + 1);
            if (next > 0 && PrepareBgm(next, kBgmVolume, kBgmChannel))
                m_musicPrepared = 1;
        }
    }
    NextStep();
}

void CSceneContext::PlayCut(float dt)
{
    bool ended = false;
    // While any hold is set, neither the time, the end fade nor the start button is handled, so a
    // scene cannot be skipped while suspended.
    if (WorldHoldMask() != 0) {
        // The game is suspended: the cut holds its time.
        m_cut->Update(0.0f, m_cutTime);
    } else {
        ended = m_cut->Update(dt, m_cutTime);
        m_cutTime += dt;
        const bool lastCut = m_currentCut + 1 >= m_cutCount;
        // The fade starts early enough to finish with the last cut: with a length of 10 seconds
        // and a fade of 1.5 it begins on the first update past 8.5. It starts once, and not at all
        // after a skip, which has its own fade.
        if (lastCut && m_endFadeStarted == 0 && m_skipped == 0 && m_cutTime > m_cut->GetLength() - m_endFadeSeconds) {
            m_endFadeStarted = 1;
            FadeOut(kFadeLayer, m_endFadeSeconds);
        }
        if ((ScenePadPressed() & kStartButton) != 0)
            Skip();
    }
    // A skip takes effect only when the screen is covered and, if the scene has its own music,
    // that music is idle; until then the cut keeps playing under the fade. Setting the index to
    // the cut count makes EndCut finish instead of starting another cut.
    if (m_skipped != 0 && IsFadeCovered(kFadeLayer) && (m_musicNumber == 0 || IsBgmIdle())) {
        m_currentCut = m_cutCount;
        ended = true;
    }
    if (ended) {
        NextStep();
        m_rerun = 1;
    }
}

void CSceneContext::Skip()
{
    // A second press is ignored, and so is one made after the end fade has begun, since the scene
    // is already closing.
    if (m_skipped != 0 || m_endFadeStarted != 0)
        return;
    m_skipped = 1;
    FadeOut(kFadeLayer, kSkipFadeSeconds);
    // Music prepared for a coming cut is cancelled, as that cut will not start. The channel is
    // stopped only if the scene changed the music, so untouched world music plays on.
    if (m_musicPrepared != 0)
        CancelPreparedBgm();
    if (m_musicChanged != 0)
        StopBgmChannel(kBgmChannel, false, kSkipFadeSeconds);
}

void CSceneContext::LeaveOverlayEffects()
{
    const CSceneHolder* holder = Holder();
    CSfxManager* sfx = GetSfxManager();
    // Undoes the mode that StartCut sets, under the same condition on the map area flag. The test
    // for mode 1 leaves the effects alone if no cut switched them over or if they were already put
    // back.
    if ((holder == nullptr || holder->GetMapAreaFlag() == 0) && sfx != nullptr && sfx->GetMode() == 1) {
        sfx->ClearCurrent();
        sfx->SetMode(0);
    }
}

void CSceneContext::EndCut(float)
{
    // The time goes back to 0 here because PlayCut only adds to it and StartCut does not reset it.
    m_cutTime = 0.0f;
    ++m_currentCut;
    if (m_currentCut < m_cutCount) {
        m_step = kStepStartCut;
        return;
    }
    m_rerun = 1;
    DeleteInHeap(m_cut);
    m_cut = nullptr;
    FadeIn(kFadeLayer, kFadeInSeconds);
    // Tells OnRemove that the screen is already fading in, so that it does not cut this fade short
    // with an immediate one.
    m_endFadeInDone = 1;
    LeaveOverlayEffects();
    m_step = kStepCount;
}

void CSceneContext::DrawCut()
{
    // -1 sets every bit of the mask, so no layer is left out while the cut draws.
    g_graphicsSystem.SetDrawLayerMask(-1);
    if (m_cut != nullptr)
        m_cut->Draw();
}

// The lists are emptied as they are released, so calling this again releases nothing twice.
void CSceneContext::ReleaseLoads()
{
    for (CChrModelBinder* binder : m_characterBinders)
        if (g_chrModelManager != nullptr)
            g_chrModelManager->Release(binder);
    m_characterBinders.Clear();
    for (CObjModelResource* binder : m_objectBinders)
        binder->ReleaseModelReference();
    m_objectBinders.Clear();
    for (CFlverModelResource* part : m_partModels)
        part->ReleaseModelReference();
    m_partModels.Clear();
    for (CObjModelResource* weapon : m_weaponModels)
        weapon->ReleaseModelReference();
    m_weaponModels.Clear();
}

void CSceneContext::OnRemove()
{
    // The teardown runs once; a repeated call would otherwise restart the music.
    if (m_left != 0)
        return;
    m_left = 1;
    // The cut was built on the reader of the binder, so it is deleted before the binder and the
    // loaded models are released.
    DeleteInHeap(m_cut);
    m_cut = nullptr;
    if (m_binder != nullptr && g_sceneModelManager != nullptr)
        g_sceneModelManager->Release(m_binder);
    m_binder = nullptr;
    ReleaseLoads();
    LeaveOverlayEffects();
    // The earlier music returns only if the scene changed it, and only if a track was playing
    // then, that is, its number was above 0.
    if (m_musicChanged != 0) {
        StopBgmAndWait(kBgmChannel);
        if (m_previousMusic > 0)
            PlayBgmWhenPrepared(m_previousMusic, kBgmVolume, kBgmChannel);
        m_previousMusic = -1;
    }
    m_clockHold.Release();
    // A scene left before its last EndCut may still have the screen covered; fading in over zero
    // seconds uncovers it at once.
    if (m_endFadeInDone == 0)
        FadeIn(kFadeLayer, 0.0f);
    // The movie that follows the scene is requested as the scene leaves, whether it played through
    // or failed to start. Resetting the holder to -1 keeps it from being requested again.
    if (CSceneHolder* holder = Holder(); holder != nullptr && holder->GetFollowingMovie() >= 0) {
        g_sceneRequests.movieRequest = holder->GetFollowingMovie();
        holder->SetFollowingMovie(-1);
    }
}

uint32_t CSceneContext::GetLoadedCount() const
{
    // Counts the entries in the load lists, including those still loading; the scene binder and
    // the kept world resources are not part of it.
    return m_characterBinders.Count() + m_objectBinders.Count() + m_partModels.Count() + m_weaponModels.Count();
}
