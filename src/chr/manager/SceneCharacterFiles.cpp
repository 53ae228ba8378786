// The files of a scene's characters: acquired in one batch before they are
// made, in ascending number order, and the tools and weapons they carry.

#include "chr/manager/SceneCharacterFiles.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterModelResources.h"
#include "resource/CharacterRow.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelManager.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/JobRow.h"
#include "resource/ModelBinderResources.h"
#include "resource/WeaponModelManager.h"
#include "village/rules/SharedRules.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>
#include <cstdio>

namespace {

// Bounds both the list of wanted numbers and the list of loaded models in EquipCharacters.
constexpr uint32_t kWeaponCapacity = 48;
// The tint of another machine's cats: diffuse and ambient colour words.
constexpr uint32_t kRemoteDiffuse = 0xFFFF3232;
constexpr uint32_t kRemoteAmbient = 0xFF808080;
// Added by PreloadCharacterFiles whatever characters it is given.
constexpr int32_t kAlwaysLoadedActions[] = {0, 9000};

// Character.param fields read here.
constexpr uint32_t kRowModelNumber = 4;
// Byte offsets into the row, each read as a signed 16-bit number, so a field can hold a negative
// value for none.
constexpr uint32_t kRowActionId = 16;
constexpr uint32_t kRowToolValue = 26;
constexpr uint32_t kRowAnimationSet = 44;

struct CPath
{
    char text[256];
};
struct CKey
{
    char text[32];
};

// Becomes the two-digit ending of animation names: c0012_01 in the field, c0012_00 elsewhere.
int32_t AnimVariant(const CCharacterManager& manager) { return manager.IsFieldMode() ? 1 : 0; }

// An imported link takes precedence over a guest link; with neither, the kind is the row's first
// byte.
int32_t RowKind(const CCharacterRow& row)
{
    if (row.GetImportedLink() != 0)
        return row.GetKindIfImported();
    if (row.GetGuestLink() != 0)
        return row.GetKindIfGuestLinked();
    return row.GetRow().U8(0);
}

CCatRecord* RosterRecord(int32_t id)
{
    CVillageData* village = GameDataVillage();
    return village != nullptr ? village->GetRoster().FindById(id) : nullptr;
}

// The list is cleared even without a cache, so a second call finds nothing to release twice.
template <typename T>
void ReleaseAll(CFixedVector<T*>& list, CResourceManager* cache)
{
    for (T* resource : list)
        if (cache != nullptr && resource != nullptr)
            cache->Release(resource);
    list.Clear();
}

// Keeps the acquired resource in the list; one beyond the list's capacity
// is given back at once (nobody would release it later). Whether it came.
template <typename T>
bool Keep(CFixedVector<T*>& list, T* resource, CResourceManager* cache)
{
    if (resource == nullptr)
        return false;
    if (!list.PushBack(resource) && cache != nullptr)
        cache->Release(resource);
    // Also true when the resource was given back for lack of room: the answer says that acquiring
    // worked, not that the list holds it.
    return true;
}

void SortList(CFixedVector<int32_t>& list) { std::sort(list.begin(), list.end()); }

}  // namespace

// Keeps the first occurrence of a value. The result of PushBack is not passed on, so the caller
// isn't told when the list has no room.
void AppendUnique(CFixedVector<int32_t>& list, int32_t value)
{
    if (list.IndexOf(value) < 0)
        list.PushBack(value);
}

// Merges two ascending lists without duplicates into pairs, with -1 for a missing partner. {1, 3}
// and {2, 3} give (1, -1), (-1, 2), (3, 3). Unsorted input would split equal numbers into separate
// pairs. Writing stops at capacity and the number of pairs written is returned.
uint32_t PairSorted(const CFixedVector<int32_t>& a, const CFixedVector<int32_t>& b, CFilePair* out, uint32_t capacity)
{
    uint32_t i = 0, j = 0, n = 0;
    while ((i < a.Count() || j < b.Count()) && n < capacity) {
        const bool hasA = i < a.Count(), hasB = j < b.Count();
        if (hasA && hasB && a[i] == b[j]) {
            out[n++] = {a[i++], b[j++]};
        } else if (hasA && (!hasB || a[i] < b[j])) {
            out[n++] = {a[i++], -1};
        } else {
            out[n++] = {-1, b[j++]};
        }
    }
    return n;
}

// Each list goes back to the manager its files came from. The batch is empty afterwards and can be
// released again without effect.
void ReleaseSceneFiles(CSceneFileBatch& batch)
{
    ReleaseAll(batch.modelBinders, g_chrModelManager);
    ReleaseAll(batch.actionFiles, g_chrActionManager);
    ReleaseAll(batch.animBinders, g_chrAnimBinderManager);
    ReleaseAll(batch.headsAndBodies, g_flverModelManager);
}

// Number 12 gives the key c0012 and the file c0012.bnd. Negative numbers mean no model and return
// null.
CChrModelBinder* CCharacterManager::AcquireModelBinder(int32_t modelNumber) const
{
    if (g_chrModelManager == nullptr || modelNumber < 0)
        return nullptr;
    CKey key;
    CPath path;
    std::snprintf(key.text, sizeof key.text, "c%04d", modelNumber);
    std::snprintf(path.text, sizeof path.text, "game:\\model\\chr\\%s.bnd", key.text);
    return g_chrModelManager->Acquire(path.text, key.text, true);
}

// The file comes from the mapped name, while the cache key stays the part's own name.
CChrModelBinder* CCharacterManager::AcquireModelBinderForPart(const char* modelName) const
{
    if (g_chrModelManager == nullptr || modelName == nullptr)
        return nullptr;
    CPath path;
    std::snprintf(path.text, sizeof path.text, "game:\\model\\chr\\%s.bnd", MapPlayerModelName(modelName));
    return g_chrModelManager->Acquire(path.text, modelName, true);
}

// Adds the scene's variant to the name, so model 12 loads c0012_01.anibnd in the field. Negative
// numbers return null.
CChrAnimBinder* CCharacterManager::AcquireAnimBinder(int32_t modelNumber) const
{
    if (g_chrAnimBinderManager == nullptr || modelNumber < 0)
        return nullptr;
    CKey key;
    CPath path;
    std::snprintf(key.text, sizeof key.text, "c%04d_%02d", modelNumber, AnimVariant(*this));
    std::snprintf(path.text, sizeof path.text, "game:\\model\\chr\\%s.anibnd", key.text);
    return g_chrAnimBinderManager->Acquire(path.text, key.text, false);
}

CChrAnimBinder* CCharacterManager::AcquireAnimBinderForPart(const char* modelName) const
{
    if (g_chrAnimBinderManager == nullptr || modelName == nullptr)
        return nullptr;
    CKey key;
    CPath path;
    // snprintf returns the length it needed, so 32 or more means the key was cut. Such a name is
    // refused, because two long names cut to the same text would share one cache entry.
    if (std::snprintf(key.text, sizeof key.text, "%s_%02d", modelName, AnimVariant(*this)) >= int(sizeof key.text))
        return nullptr;
    std::snprintf(path.text, sizeof path.text, "game:\\model\\chr\\%s_%02d.anibnd", MapPlayerModelName(modelName),
                  AnimVariant(*this));
    return g_chrAnimBinderManager->Acquire(path.text, key.text, false);
}

// Names are padded to seven digits: action 42 loads 0000042.ca2.
CChrActionResource* CCharacterManager::AcquireActionFile(int32_t actionId) const
{
    if (g_chrActionManager == nullptr || actionId < 0)
        return nullptr;
    CKey key;
    CPath path;
    std::snprintf(key.text, sizeof key.text, "%07d", actionId);
    std::snprintf(path.text, sizeof path.text, "game:\\ChrAct2\\%s.ca2", key.text);
    return g_chrActionManager->Acquire(path.text, key.text, true);
}

// Loads the files that character number 0 resolves to. The result depends on the model alone; a
// missing animation does not change it.
bool CCharacterManager::PreloadPlayerFiles(CSceneFileBatch& batch) const
{
    const int32_t number = ResolvePlayerCharacterId(0);
    CChrModelBinder* model = AcquireModelBinder(number);
    if (model != nullptr)
        batch.modelBinders.PushBack(model);
    if (CChrAnimBinder* anim = AcquireAnimBinder(number))
        batch.animBinders.PushBack(anim);
    return model != nullptr;
}

// Turns character ids into the file numbers they need, each listed once. Ids below 0 and ids
// without a row add nothing.
void CCharacterManager::CollectCharacterFileIds(const CFixedVector<int32_t>& characterIds, CCharacterFileIds& ids) const
{
    for (int32_t id : characterIds) {
        const CCharacterRow row(id >= 0 ? uint32_t(id) : 0xFFFFFFFFu);
        if (id < 0 || !row.IsValid())
            continue;
        const CParamRowView& view = row.GetRow();
        const int32_t model = ResolvePlayerCharacterId(view.S16(kRowModelNumber));
        AppendUnique(ids.models, model);
        int32_t animation = ResolvePlayerCharacterId(view.S16(kRowAnimationSet));
        const int32_t kind = RowKind(row);
        // In this mode kinds 0 to 2 give up their own set; the -1 makes the next step fall back to
        // the model's number.
        if (m_mode == kSceneModePigRace && kind >= 0 && kind <= 2)
            animation = -1;
        AppendUnique(ids.animationSets, animation <= 0 ? model : animation);
        if (const int32_t head = row.GetModelId(); head >= 0)
            AppendUnique(ids.heads, head);
        if (const int32_t body = AddPlayerModelVariant(row.GetSubModelId()); body >= 0)
            AppendUnique(ids.bodies, body);
        if (const int32_t action = view.S16(kRowActionId); action >= 0)
            AppendUnique(ids.actions, action);
    }
}

// Adds character 0 to the caller's own list, which therefore comes back longer. A 0 already in it
// does no harm, because file numbers are collected without duplicates.
bool CCharacterManager::PreloadCharacterFiles(CSceneFileBatch& batch, CFixedVector<int32_t>& characterIds) const
{
    characterIds.PushBack(0);
    CCharacterFileIds ids;
    for (int32_t action : kAlwaysLoadedActions)
        ids.actions.PushBack(action);
    CollectCharacterFileIds(characterIds, ids);
    return LoadCollectedFiles(batch, ids);
}

// Sorts the lists in place, then acquires model and animation binders in number order, the action
// files, and last the heads and bodies. True when at least one binder or action file came; heads
// and bodies do not count.
bool CCharacterManager::LoadCollectedFiles(CSceneFileBatch& batch, CCharacterFileIds& ids) const
{
    CFixedVector<int32_t>* lists[] = {&ids.models, &ids.heads, &ids.bodies, &ids.animationSets, &ids.actions};
    // PairSorted depends on ascending input, so this must come before both pairings.
    for (CFixedVector<int32_t>* list : lists)
        SortList(*list);
    bool any = false;
    CFilePair pairs[CCharacterFileIds::kCapacity];
    const uint32_t binderPairs = PairSorted(ids.models, ids.animationSets, pairs, CCharacterFileIds::kCapacity);
    for (uint32_t i = 0; i < binderPairs; ++i) {
        // Keep stands to the left of the || so that it still runs once any is true; the other way
        // round, loading would stop after the first success.
        if (pairs[i].first >= 0)
            any = Keep(batch.modelBinders, AcquireModelBinder(pairs[i].first), g_chrModelManager) || any;
        if (pairs[i].second >= 0)
            any = Keep(batch.animBinders, AcquireAnimBinder(pairs[i].second), g_chrAnimBinderManager) || any;
    }
    for (int32_t action : ids.actions)
        any = Keep(batch.actionFiles, AcquireActionFile(action), g_chrActionManager) || any;
    const uint32_t partPairs = PairSorted(ids.heads, ids.bodies, pairs, CCharacterFileIds::kCapacity);
    for (uint32_t i = 0; i < partPairs; ++i)
        for (CFlverModelResource* part : {pairs[i].first >= 0 ? LoadHeadResource(pairs[i].first, false) : nullptr,
                                          pairs[i].second >= 0 ? LoadBodyResource(pairs[i].second, false) : nullptr})
            Keep(batch.headsAndBodies, part, g_flverModelManager);
    return any;
}

// Works in two passes over the slots. The first gathers tool and weapon numbers, whose models are
// then loaded in ascending order; the second attaches them to the actors.
void CCharacterManager::EquipCharacters(CHeap* heap)
{
    CInlineFixedVector<int32_t, kWeaponCapacity> weapons;
    const bool field = IsFieldMode();
    // Outside the field the area tools are wanted whoever is present.
    if (!field)
        for (int32_t tool : kAreaToolIds)
            weapons.PushBack(tool);
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
        CActor* actor = GetSlot(i);
        const CCharacterStatus* status = actor != nullptr && actor->GetRef() ? actor->GetRef()->GetStatus() : nullptr;
        if (status == nullptr)
            continue;
        const CCharacterRow row(status->row);
        if (field) {
            const auto* quest = dynamic_cast<const CQuestPlayerStatus*>(status);
            if (quest == nullptr || !status->HasFlags(kStatusFriendly))
                continue;
            // The link is stored one higher than the index passed on: 3 gives 2, and 0, meaning no
            // link, gives -1, as an invalid row does.
            const int32_t weapon = GetPartnerStatValue(quest->alternativeAction != 0, quest->jobRow, false,
                                                       row.IsValid() ? row.GetImportedLink() - 1 : -1);
            if (weapon > 0)
                weapons.PushBack(weapon);
        } else if (!status->HasFlags(kStatusLocalPlayer)) {
            const CCatRecord* record = RosterRecord(status->characterId);
            const int32_t tool = record != nullptr ? record->GetWorkStatValue() : -1;
            if (tool >= 0)
                weapons.PushBack(tool);
        } else if (row.IsValid()) {
            // An imported character brings its own tool value in place of the one in the table
            // row.
            const int32_t tool =
                row.GetImportedLink() != 0 ? row.GetImportedValue26() : row.GetRow().S16(kRowToolValue);
            if (tool > 0)
                weapons.PushBack(tool);
        }
    }
    SortList(weapons);
    CInlineFixedVector<CObjModelResource*, kWeaponCapacity> loaded;
    // The list may hold a number twice. Each entry then takes its own reference, and the last loop
    // gives each one back.
    for (int32_t weapon : weapons)
        Keep(loaded, LoadWeaponResource(weapon, false), g_weaponModelManager);

    for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
        CActor* actor = GetSlot(i);
        const CCharacterStatus* status = actor != nullptr && actor->GetRef() ? actor->GetRef()->GetStatus() : nullptr;
        if (status == nullptr)
            continue;
        if (field) {
            const auto* quest = dynamic_cast<const CQuestPlayerStatus*>(status);
            const CCharacterRow row(status->row);
            if (quest == nullptr || !status->HasFlags(kStatusFriendly) || !row.IsValid())
                continue;
            // Has to work out the same number as the first pass, so that the model attached is one
            // already loaded.
            const int32_t weapon =
                GetPartnerStatValue(quest->alternativeAction != 0, quest->jobRow, false, row.GetImportedLink() - 1);
            if (weapon > 0)
                actor->AttachWeapon(weapon, heap);
            // Another machine's cats are tinted.
            if (status->HasFlags(kStatusNetworkCopy) && actor->GetRef() != nullptr) {
                actor->GetRef()->ModelBroadcastA(kRemoteDiffuse);
                actor->GetRef()->ModelBroadcastB(kRemoteAmbient);
            }
        } else if (status->HasAnyFlag(kStatusLocalPlayer | kStatusNetworkCopy)) {
            // Players, local or copied from another machine, carry the whole fixed set with each
            // tool at its own position.
            for (const CToolPosition& tool : kPlayerToolPositions)
                actor->AttachWeaponAt(tool.toolId, heap, 0, tool.position);
        } else {
            const CCatRecord* record = RosterRecord(status->characterId);
            // A cat without a roster record gets -1 and so carries nothing; others carry a single
            // tool at position 0.
            const int32_t tool = record != nullptr ? record->GetWorkStatValue() : -1;
            if (tool > 0)
                actor->AttachWeaponAt(tool, heap, 0, 0);
        }
    }
    // These references are dropped after attaching, so the models stay loaded throughout the
    // second pass.
    for (CObjModelResource* model : loaded)
        if (g_weaponModelManager != nullptr)
            g_weaponModelManager->Release(model);
}
