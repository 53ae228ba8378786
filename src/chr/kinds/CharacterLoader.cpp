/*
 * Gathers what a character is built from: a status record, bone map and work area the loader owns,
 * and counted references to files that must already be in the caches. Load runs the steps in a
 * fixed order, because the status record made first steers the cache keys and action id of later
 * steps. The kinds differ in the status they create and, for some, in how they pick keys or the
 * action id. A failed step ends Load with false, and whatever is still held goes with ReleaseAll
 * or the destructor. The pin list at the end separately holds extra references on cached files.
 */
#include "chr/kinds/CharacterLoader.h"

#include "chr/actor/ActionWorkArea.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/MotionBoneMap.h"
#include "resource/CharacterRow.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/ParamManager.h"
#include "village/rules/SharedRules.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kJobTable = 82;
constexpr int32_t kEnemyTable = 3;

// An empty view stands for no manager or a negative id; the sign test comes before the cast, which
// would turn -1 into a huge unsigned id.
CParamRowView RowOf(int32_t table, int32_t id)
{
    CParamManager* params = GetParamManager();
    return params != nullptr && id >= 0 ? params->GetRowView(table, uint32_t(id)) : CParamRowView{};
}

// The cast is unchecked, so T must be the type that this cache stores. No reference is added here;
// callers that keep the result call AddRef themselves.
template <typename T>
T* FindIn(CResourceManager* cache, const char* key)
{
    return cache != nullptr ? static_cast<T*>(cache->Find(key)) : nullptr;
}

// Takes the pointer by reference and clears it, so a second release of the same member does
// nothing.
template <typename T>
void ReleaseFrom(CResourceManager* cache, T*& resource)
{
    if (resource != nullptr && cache != nullptr)
        cache->Release(resource);
    resource = nullptr;
}

// The row's kind through its imported-cat and guest links.
int32_t RowKind(const CParamRowView& row)
{
    // The imported link is tested first, so it wins when a row has both links.
    const CCharacterRow character(row);
    if (character.GetImportedLink() != 0)
        return character.GetKindIfImported();
    if (character.GetGuestLink() != 0)
        return character.GetKindIfGuestLinked();
    return row.U8(0);
}

}  // namespace

bool FormatCharacterKey(char (&out)[16], const char* format, ...)
{
    std::memset(out, 0, sizeof out);
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(out, sizeof out, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, without the terminator. For "%s_%02u"
    // with a two-digit suffix, a 12-character name gives 15 and fits, while 13 gives 16 and is
    // refused with an emptied buffer.
    if (written < 0 || written >= int(sizeof out)) {
        std::memset(out, 0, sizeof out);
        return false;
    }
    return true;
}

// In a base destructor the call runs this class's version even for derived loaders. Those with
// more to release do so in their own destructor first, and this pass then finds cleared pointers.
CCharacterLoaderBase::~CCharacterLoaderBase() { ReleaseAll(); }

bool CCharacterLoaderBase::Load(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    if (name == nullptr || heap == nullptr)
        return false;
    if (!CreateStatus(name, heap, params)) {
        ReleaseAll();
        return false;
    }
    // The status must exist by now: the binder suffix reads its flags and the quest player's model
    // key reads its row. LoadPlayerModel follows LoadModel because it compares against the model
    // just found.
    if (!LoadModel(name, heap) || !LoadAnimBinder(name, params.characterId, heap) || !LoadPlayerModel(heap) ||
        !CreateBoneMap(heap) || !CreateWorkArea(heap))
        return false;
    if (SkipsActionFile())
        return true;
    return LoadActionFile(GetActionId(params));
}

bool CCharacterLoaderBase::SetStatus(CCharacterStatus* status, const char* name, CHeap* heap,
                                     const CCharacterSpawnParams& params)
{
    if (status == nullptr)
        return false;
    // Stored before Init, so that when Init fails the ReleaseAll in Load still frees the record.
    m_status = status;
    return status->Init(name, heap, params);
}

bool CCharacterLoaderBase::LoadModel(const char* name, CHeap*)
{
    char key[16];
    CChrModelBinder* model =
        FormatCharacterKey(key, "%s", name) ? FindIn<CChrModelBinder>(g_chrModelManager, key) : nullptr;
    if (model == nullptr) {
        ReleaseAll();
        return false;
    }
    ReleaseFrom(g_chrModelManager, m_model);
    model->AddRef();
    m_model = model;
    return true;
}

// Combatants and racers use the binders ending in 01, all others 00. Without a status it is also
// 0.
uint32_t CCharacterLoaderBase::AnimBinderSuffix() const
{
    return m_status != nullptr && m_status->HasAnyFlag(kStatusCombatant | kStatusAnyRacer) ? 1 : 0;
}

void CCharacterLoaderBase::HoldAnimBinder(CChrAnimBinder* binder)
{
    ReleaseFrom(g_chrAnimBinderManager, m_animBinder);
    binder->AddRef();
    m_animBinder = binder;
}

bool CCharacterLoaderBase::LoadAnimBinder(const char* name, int32_t, CHeap*)
{
    char key[16];
    if (!FormatCharacterKey(key, "%s_%02u", name, AnimBinderSuffix()))
        return false;
    CChrAnimBinder* binder = FindIn<CChrAnimBinder>(g_chrAnimBinderManager, key);
    if (binder == nullptr)
        return false;
    HoldAnimBinder(binder);
    return true;
}

// A negative id means the kind has no action file and counts as success. Zero is a real id: it
// gives the key "0000000", which must be cached, and 42 gives "0000042".
bool CCharacterLoaderBase::LoadActionFile(int32_t actionId)
{
    if (actionId < 0)
        return true;
    char key[16];
    CChrActionResource* action =
        FormatCharacterKey(key, "%07d", actionId) ? FindIn<CChrActionResource>(g_chrActionManager, key) : nullptr;
    if (action == nullptr) {
        ReleaseAll();
        return false;
    }
    ReleaseFrom(g_chrActionManager, m_action);
    action->AddRef();
    m_action = action;
    return true;
}

bool CCharacterLoaderBase::CreateBoneMap(CHeap* heap)
{
    m_boneMap = NewInHeap<CMotionBoneMap>(heap);
    if (m_boneMap == nullptr)
        ReleaseAll();
    return m_boneMap != nullptr;
}

bool CCharacterLoaderBase::CreateWorkArea(CHeap* heap)
{
    m_workArea = NewInHeap<CActionWorkArea>(heap);
    if (m_workArea == nullptr)
        ReleaseAll();
    return m_workArea != nullptr;
}

// Deletes the owned objects and drops the cache references. Every pointer ends null, so it may run
// again, as it does when a failed step is followed by the destructor.
void CCharacterLoaderBase::ReleaseAll()
{
    DeleteInHeap(m_status);
    m_status = nullptr;
    DeleteInHeap(m_workArea);
    m_workArea = nullptr;
    DeleteInHeap(m_boneMap);
    m_boneMap = nullptr;
    ReleaseFrom(g_chrModelManager, m_model);
    ReleaseFrom(g_chrAnimBinderManager, m_animBinder);
    ReleaseFrom(g_chrActionManager, m_action);
}

// Ignores the name and works from the Character.param row. A numbered binder is tried first; kinds
// 0 to 2 then add the player model's binder to it, or use that one alone. Other kinds depend on
// the numbered binder. With number 12 and suffix 1 the first key is "c0012_01".
bool CCharacterLoader::LoadAnimBinder(const char*, int32_t characterId, CHeap*)
{
    const CParamRowView row = RowOf(CCharacterRow::kTableKey, characterId);
    if (!row)
        return false;
    const int32_t kind = RowKind(row);
    const bool playerKind = kind == 0 || kind == 1 || kind == 2;
    int32_t number = row.S16(44);
    if (number == 0)
        number = GetPlayerModelVariant();
    // A racer of a player kind skips the numbered binder: -1 fails the test below, leaving the
    // player model's binder.
    if (m_status != nullptr && m_status->IsRacer() && playerKind)
        number = -1;
    const uint32_t suffix = AnimBinderSuffix();
    bool found = false;
    char key[16];
    if (number > 0 && FormatCharacterKey(key, "c%04d_%02u", number, suffix))
        if (CChrAnimBinder* binder = FindIn<CChrAnimBinder>(g_chrAnimBinderManager, key)) {
            HoldAnimBinder(binder);
            found = true;
        }
    if (playerKind && FormatCharacterKey(key, "%s_%02u", GetPlayerModelName(), suffix))
        if (CChrAnimBinder* player = FindIn<CChrAnimBinder>(g_chrAnimBinderManager, key)) {
            if (m_animBinder != nullptr)
                m_animBinder->Merge(player);
            else {
                HoldAnimBinder(player);
                found = true;
            }
        }
    return found;
}

bool CCharacterLoader::LoadPlayerModel(CHeap*)
{
    const char* player = GetPlayerModelName();
    // When the main model already is the player model, no second reference is taken and
    // m_playerModel stays as it was, null on a fresh loader. Users of GetPlayerModel must expect
    // that.
    if (m_model != nullptr && std::strcmp(m_model->GetName(), player) == 0)
        return true;
    CChrModelBinder* model = FindIn<CChrModelBinder>(g_chrModelManager, player);
    if (model == nullptr) {
        ReleaseAll();
        return false;
    }
    model->AddRef();
    m_playerModel = model;
    return true;
}

// Being virtual, this also runs when a base step such as LoadModel fails, so the player model is
// dropped along with the rest.
void CCharacterLoader::ReleaseAll()
{
    ReleaseFrom(g_chrModelManager, m_playerModel);
    CCharacterLoaderBase::ReleaseAll();
}

bool CQuestPlayerLoader::LoadModel(const char* name, CHeap* heap)
{
    // Declared outside the branch because name may point into it until the call at the end.
    char whole[16];
    if (m_status != nullptr && m_status->row) {
        const CCharacterRow row(m_status->row);
        const int32_t number = row.GetImportedLink() != 0 ? row.GetImportedModelNumber() : m_status->row.S16(46);
        if (!FormatCharacterKey(whole, "c%04d", number)) {
            ReleaseAll();
            return false;
        }
        name = whole;
    }
    return CCharacterLoader::LoadModel(name, heap);
}

bool CQuestPlayerLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CQuestPlayerStatus>(heap), name, heap, params);
}

int32_t CQuestPlayerLoader::GetActionId(const CCharacterSpawnParams& params) const
{
    // The cast needs every CreateStatus in this class and its descendants to make a
    // CQuestPlayerStatus or a type derived from it.
    const auto* status = static_cast<const CQuestPlayerStatus*>(m_status);
    CParamRowView job = RowOf(kJobTable, params.jobId);
    // An unknown job takes the default job's action at offset 4; the alternative action at offset
    // 6 is considered only for a job that has a row.
    if (!job)
        return RowOf(kJobTable, CQuestPlayerStatus::kDefaultJobRow).Read<int16_t>(4, -1);
    return status != nullptr && status->alternativeAction != 0 ? job.Read<int16_t>(6, -1) : job.Read<int16_t>(4, -1);
}

bool CRemoteQuestPlayerLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CRemoteQuestPlayerStatus>(heap), name, heap, params);
}

bool CVillagePlayerLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CVillagePlayerStatus>(heap), name, heap, params);
}

bool CRemoteVillagePlayerLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CRemoteVillagePlayerStatus>(heap), name, heap, params);
}

bool CVillagerLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CVillagerStatus>(heap), name, heap, params);
}

int32_t CVillagerLoader::GetActionId(const CCharacterSpawnParams&) const
{
    // -1 makes LoadActionFile succeed without a file.
    return m_status != nullptr ? m_status->row.Read<int16_t>(16, -1) : -1;
}

bool CEnemyLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CEnemyStatus>(heap), name, heap, params);
}

int32_t CEnemyLoader::GetActionId(const CCharacterSpawnParams&) const
{
    const auto* status = static_cast<const CEnemyStatus*>(m_status);
    return status != nullptr ? status->enemyRow.Read<int32_t>(76, -1) : -1;
}

// An enemy without its row still loads, just without an action file.
bool CEnemyLoader::SkipsActionFile() const
{
    return m_status == nullptr || !static_cast<const CEnemyStatus*>(m_status)->enemyRow;
}

bool CRemoteEnemyLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CRemoteEnemyStatus>(heap), name, heap, params);
}

// Pinning the same file twice makes two entries with a reference each, so it takes two unpins to
// let go.
void CCharacterFilePins::Pin(CResourceManager* cache, const char* key)
{
    CResource* resource = cache != nullptr && key != nullptr ? cache->Find(key) : nullptr;
    if (resource == nullptr || m_count >= kCapacity)
        return;
    resource->AddRef();
    m_entries[m_count++] = {cache, resource};
}

void CCharacterFilePins::Unpin(CResourceManager* cache, const char* key)
{
    // The key is looked up again, so a file that has left the cache matches no entry; its pin then
    // stays until UnpinAll.
    CResource* resource = cache != nullptr && key != nullptr ? cache->Find(key) : nullptr;
    for (int32_t i = 0; resource != nullptr && i < m_count; ++i) {
        if (m_entries[i].cache != cache || m_entries[i].resource != resource)
            continue;
        // Closes the gap so the used entries stay contiguous from 0 to m_count - 1, which Pin and
        // UnpinAll rely on.
        for (int32_t j = i + 1; j < m_count; ++j)
            m_entries[j - 1] = m_entries[j];
        --m_count;
        cache->Release(resource);
        return;
    }
}

// Uses the stored cache pointers, also from the destructor, so the caches must outlive this list.
void CCharacterFilePins::UnpinAll()
{
    while (m_count > 0) {
        --m_count;
        m_entries[m_count].cache->Release(m_entries[m_count].resource);
    }
}
