/*
 * Takes and gives back the references a village, a quest or a pig race needs, and those of
 * visiting cats. Small helpers turn a number or model name into a file path and ask the matching
 * resource manager for it; where a manager is missing or a file cannot be had, that resource is
 * skipped and loading goes on. The Load and Release calls work in pairs, because the sound bank
 * and the particle pool are shared between the kinds of scene. References are kept in the cast's
 * pointers and lists, which the destructor also empties; messages, talk files, sounds, pools and
 * heaps go only through the Release calls.
 */
#include "app/SceneCast.h"

#include "app/core/HeapTable.h"
#include "chr/CastPartNumbers.h"
#include "field/TalkManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "platform/host/CallTrace.h"
#include "resource/CharacterModelResources.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrModelBinder.h"
#include "resource/FlverModelResource.h"
#include "resource/ModelBinderResources.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelManager.h"
#include "resource/FlverModelManager.h"
#include "resource/JobRow.h"
#include "resource/MessageBank.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxResourceSets.h"
#include "sound/GameSound.h"
#include "village/rules/SharedRules.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kVillageSfxSetKind = 1;
constexpr int32_t kQuestSfxSetKind = 0;
constexpr int32_t kNoSfxSetKind = -1;
constexpr int32_t kVillageParticlePool = 1;
constexpr int32_t kQuestParticlePool = 2;
constexpr int32_t kRaceParticlePool = 3;

// AcquireActionFile pads these to seven digits, so 1001 is read from "0001001.ca2".
constexpr int32_t kVillageActions[] = {0, 1001, 2030, 9000};
constexpr const char* kShadowModelName = "m2000";
constexpr const char* kShadowModelPath = "game:\\model\\obj\\m2000.bnd";

struct MessageFile
{
    int32_t slot;
    const char* path;
};

// A slot added here also has to be added to kVillageMessageUnloadOrder, since unloading doesn't
// read this table.
constexpr MessageFile kVillageMessages[] = {
    {100, "game:/msg/Komio_Name.fmg"},   {15, "game:/msg/Komio_Personality.fmg"}, {20, "game:/msg/Village_Profile.fmg"},
    {14, "game:/msg/ShockContents.fmg"}, {8, "game:/msg/CultureName.fmg"},        {10, "game:/msg/CultureBreif.fmg"},
    {103, "game:/msg/QuestName.fmg"},    {104, "game:/msg/QuestBreif.fmg"},       {105, "game:/msg/QuestTarget.fmg"},
    {107, "game:/msg/Trade.fmg"},        {109, "game:/msg/DivineResident.fmg"},
};
// The village messages are unloaded in this order, not the reverse of loading.
constexpr int32_t kVillageMessageUnloadOrder[] = {109, 107, 105, 104, 103, 10, 8, 14, 20, 15, 100};

struct TalkFile
{
    int32_t talk;
    int32_t slot;
};

// Talk number first, then the message slot of its texts. The last two pairs are also listed in
// kSceneTalkFiles and kSceneTalkSlots, and stay loaded when ReleaseVillageTalkSet drops the other
// eight.
constexpr TalkFile kVillageTalkSet[] = {
    {100, 116}, {150, 117}, {300, 118}, {350, 119}, {400, 120},
    {450, 121}, {500, 122}, {550, 123}, {900, 325}, {950, 326},
};
constexpr int32_t kTalkSetSlotUnloadOrder[] = {122, 120, 118, 123, 121, 119, 116, 117};
// Follows the slot list above place by place: 500 belongs to slot 122, 400 to slot 120, and so on
// to 150 and slot 117.
constexpr int32_t kTalkSetFileDropOrder[] = {500, 400, 300, 550, 450, 350, 100, 150};
constexpr int32_t kSceneTalkSlots[] = {325, 326};
constexpr int32_t kSceneTalkFiles[] = {900, 950};

// ReleaseQuestCast unloads these slots by number, so a change here needs the same change there.
constexpr MessageFile kQuestMessages[] = {{14, "game:/msg/ShockContents.fmg"}, {113, "game:/msg/Monster_Name.fmg"}};

CHeap* GameResourceHeap() { return GetHeap(kHeapGameResource); }

void LoadMessage(int32_t slot, const char* path)
{
    if (CMessageBank* bank = GetMessageBank())
        bank->Load(GameResourceHeap(), slot, path, false, false);
}

void UnloadMessage(int32_t slot)
{
    if (CMessageBank* bank = GetMessageBank())
        bank->Unload(slot);
}

// Keeps entry in list; a full list (or no entry) gives the reference back.
template <typename T>
void Keep(CFixedVector<T*>& list, T* entry, CResourceManager* manager)
{
    // PushBack fails when the list is full, and only then is the reference given back below. A
    // null entry ends here, so callers can pass the result of a failed acquire straight in.
    if (entry == nullptr || list.PushBack(entry))
        return;
    if (manager != nullptr)
        manager->Release(entry);
}

template <typename T>
void ReleaseList(CFixedVector<T*>& list, CResourceManager* manager)
{
    // Without a manager there is nobody to take the references, but the list is still cleared so
    // that no old pointer stays in it.
    if (manager != nullptr)
        for (T* entry : list)
            manager->Release(entry);
    list.Clear();
}

// Takes the pointer by reference and nulls it, so releasing the same member twice does nothing the
// second time.
template <typename T>
void ReleaseOne(T*& entry, CResourceManager* manager)
{
    if (entry != nullptr && manager != nullptr)
        manager->Release(entry);
    entry = nullptr;
}

using ActionIdList = CInlineFixedVector<int32_t, CSceneCast::kActionCapacity>;

// A negative id gives null, which Keep ignores. Id 2030 becomes the name "0002030" and the path
// "game:\ChrAct2\0002030.ca2".
CChrActionResource* AcquireActionFile(int32_t actionId)
{
    if (g_chrActionManager == nullptr || actionId < 0)
        return nullptr;
    char name[16], path[64];
    std::snprintf(name, sizeof name, "%07d", actionId);
    std::snprintf(path, sizeof path, "game:\\ChrAct2\\%s.ca2", name);
    return g_chrActionManager->Acquire(path, name, false);
}

// The index picks one of a model's animation files: "c0000" with index 0 is "c0000_00.anibnd".
CChrAnimBinder* AcquireAnimBinder(const char* model, int32_t index)
{
    if (g_chrAnimBinderManager == nullptr)
        return nullptr;
    char name[32], path[96];
    std::snprintf(name, sizeof name, "%s_%02d", model, index);
    std::snprintf(path, sizeof path, "game:\\model\\chr\\%s.anibnd", name);
    return g_chrAnimBinderManager->Acquire(path, name, false);
}

CChrModelBinder* AcquireModelBinder(const char* model, bool transient)
{
    if (g_chrModelManager == nullptr)
        return nullptr;
    char path[96];
    std::snprintf(path, sizeof path, "game:\\model\\chr\\%s.bnd", model);
    return g_chrModelManager->Acquire(path, model, transient);
}

}  // namespace

// Releases the old binder first, and with it the shadow model, so the shadow has to be acquired
// after this call.
void CSceneCast::AcquirePlayerModel()
{
    ReleasePlayerModel();
    plat::TraceCall("CSceneCast::AcquirePlayerModel");
    // The player binder keeps its own copy of the file.
    m_playerModel = AcquireModelBinder(GetPlayerModelName(), true);
}

void CSceneCast::AcquirePlayerAnim(int32_t index)
{
    ReleasePlayerAnim();
    plat::TraceCall("CSceneCast::AcquirePlayerAnim");
    m_playerAnim = AcquireAnimBinder(GetPlayerModelName(), index);
}

// Does not look for an id that is already in the list; callers pass each id once, or a second
// reference would take up another place.
void CSceneCast::AcquireAction(int32_t actionId) { Keep(m_actions, AcquireActionFile(actionId), g_chrActionManager); }

void CSceneCast::ReleasePlayerModel()
{
    plat::TraceCall("CSceneCast::ReleasePlayerModel");
    ReleaseOne(m_playerModel, g_chrModelManager);
    ReleaseOne(m_shadowModel, g_objModelManager);
}

void CSceneCast::ReleasePlayerAnim()
{
    plat::TraceCall("CSceneCast::ReleasePlayerAnim");
    ReleaseOne(m_playerAnim, g_chrAnimBinderManager);
}

void CSceneCast::ReleaseModelBinders()
{
    plat::TraceCall("CSceneCast::ReleaseModelBinders");
    ReleaseList(m_modelBinders, g_chrModelManager);
}

void CSceneCast::ReleaseAnimBinders()
{
    plat::TraceCall("CSceneCast::ReleaseAnimBinders");
    ReleaseList(m_animBinders, g_chrAnimBinderManager);
}

void CSceneCast::ReleasePartModels()
{
    plat::TraceCall("CSceneCast::ReleasePartModels");
    ReleaseList(m_partModels, g_flverModelManager);
}

void CSceneCast::ReleaseActions()
{
    plat::TraceCall("CSceneCast::ReleaseActions");
    ReleaseList(m_actions, g_chrActionManager);
}

// Runs from the destructor. After ReleaseVillageCast all of these are already null or empty and
// nothing happens.
void CSceneCast::ReleaseResources()
{
    ReleaseOne(m_playerAnim, g_chrAnimBinderManager);
    ReleaseList(m_animBinders, g_chrAnimBinderManager);
    ReleaseList(m_actions, g_chrActionManager);
    ReleaseOne(m_playerModel, g_chrModelManager);
    ReleaseOne(m_shadowModel, g_objModelManager);
    ReleaseList(m_modelBinders, g_chrModelManager);
    ReleaseList(m_partModels, g_flverModelManager);
}

void CSceneCast::LoadVillageCast()
{
    // Only heaps made here are dropped again: one that exists already
    // belongs to whoever made it.
    m_madeAnimationHeap = CreateAnimationHeap() || m_madeAnimationHeap;
    // Create is called before the old flag is tested, so it is never skipped. The old flag keeps
    // the ownership when a second load finds the heap this cast made earlier.
    m_madeConversationHeap = CreateConversationHeap() || m_madeConversationHeap;
    // Has to come before the player binders are acquired, because both build their paths from
    // GetPlayerModelName.
    SetPlayerModelVariant(false);

    LoadSeBank("ingame.sec");
    if (CSfxResourceSets* sets = GetSfxResourceSets())
        sets->LoadVillageSet();
    if (CSfxManager* sfx = GetSfxManager()) {
        sfx->SetCullMode(kVillageSfxSetKind);
        sfx->CreateParticlePool(kVillageParticlePool);
    }

    AcquirePlayerModel();
    // Only after AcquirePlayerModel, which would release the shadow model again.
    if (g_objModelManager != nullptr)
        m_shadowModel = g_objModelManager->Acquire(kShadowModelPath, kShadowModelName, false);
    ReleaseAnimBinders();
    ReleaseActions();
    plat::TraceCall("CSceneCast::AcquireActions");
    for (int32_t action : kVillageActions)
        AcquireAction(action);
    AcquirePlayerAnim(0);

    // The model, animation and part lists are filled only by LoadNetworkCast. A call to it has to
    // follow this load, as entries added earlier are released here.
    ReleaseModelBinders();
    ReleasePartModels();
    // In shared play the cats visiting from other villages join the cast
    // (LoadNetworkCast); shared play never starts on this host, so no cat is
    // listed.

    for (const MessageFile& file : kVillageMessages)
        LoadMessage(file.slot, file.path);

    CTalkManager* talk = CreateTalkManager();
    if (talk != nullptr)
        talk->CreateWindows();
    // Talk 100 loads "tc100.tks" as its script and "tc100.fmg" into slot 116. The messages are
    // loaded even when there is no talk manager.
    for (const TalkFile& file : kVillageTalkSet) {
        char script[48], messages[48];
        std::snprintf(script, sizeof script, "game:/talk/tc%03d.tks", file.talk);
        std::snprintf(messages, sizeof messages, "game:/msg/tc%03d.fmg", file.talk);
        if (talk != nullptr)
            talk->LoadScript(GameResourceHeap(), file.talk, script, false);
        LoadMessage(file.slot, messages);
    }
}

// Can run ahead of ReleaseVillageCast, which calls it as well.
void CSceneCast::ReleaseVillageTalkSet()
{
    plat::TraceCall("CSceneCast::ReleaseVillageTalkSet");
    for (int32_t slot : kTalkSetSlotUnloadOrder)
        UnloadMessage(slot);
    if (g_talkManager != nullptr)
        for (int32_t talk : kTalkSetFileDropOrder)
            g_talkManager->UnloadScript(talk);
}

void CSceneCast::ReleaseVillageCast()
{
    plat::TraceCall("CSceneCast::UnloadVillageMessages");
    for (int32_t slot : kVillageMessageUnloadOrder)
        UnloadMessage(slot);
    ReleaseVillageTalkSet();
    for (int32_t slot : kSceneTalkSlots)
        UnloadMessage(slot);
    // Scripts and windows go while the talk manager still exists; DestroyTalkManager comes last.
    if (g_talkManager != nullptr) {
        for (int32_t talk : kSceneTalkFiles)
            g_talkManager->UnloadScript(talk);
        g_talkManager->DestroyWindows();
    }
    DestroyTalkManager();

    ReleasePlayerAnim();
    ReleaseAnimBinders();
    ReleaseActions();
    ReleasePlayerModel();
    ReleaseModelBinders();
    ReleasePartModels();

    if (CSfxResourceSets* sets = GetSfxResourceSets())
        sets->ReleaseVillageSet();
    if (CSfxManager* sfx = GetSfxManager()) {
        sfx->SetCullMode(kNoSfxSetKind);
        sfx->DestroyParticlePool();
    }
    // Sounds have to be silent before the bank they play from is unloaded.
    StopAllSoundsAndWait();
    UnloadSeBank();
    // The heaps go last, after the binders and other resources have been released.
    if (m_madeAnimationHeap)
        DropAnimationHeap();
    if (m_madeConversationHeap)
        DropConversationHeap();
    // Cleared so that a second release cannot drop a heap that somebody else has made since.
    m_madeAnimationHeap = false;
    m_madeConversationHeap = false;
}

void CSceneCast::LoadQuestCast()
{
    // Selects the quest model before the two player acquires below read its name.
    SetPlayerModelVariant(true);
    AcquirePlayerModel();

    ReleaseActions();
    ActionIdList actions;
    if (CParamManager* params = GetParamManager()) {
        const int32_t rows = params->GetRowCount(CJobRow::kTableKey);
        for (int32_t i = 0; i < rows; ++i) {
            const CParamRowView row = params->GetRowViewByIndex(CJobRow::kTableKey, i);
            // Each job row holds two signed 16-bit action ids, at bytes 4 and 6.
            for (uint32_t offset : {4u, 6u}) {
                const int32_t action = row.S16(offset);
                // Jobs may share an action, and each file should take one reference and one place.
                // Rows with 10, 20 and 20, 30 give 10, 20, 30. The id list holds kActionCapacity
                // entries, the same number as m_actions; ids past that are not added.
                if (std::find(actions.begin(), actions.end(), action) == actions.end())
                    actions.PushBack(action);
            }
        }
    }
    // Loads the files in ascending order of id, whatever the order of the rows. A negative id
    // sorts to the front and is skipped by AcquireActionFile.
    std::sort(actions.begin(), actions.end());
    plat::TraceCall("CSceneCast::AcquireActions");
    for (int32_t action : actions)
        AcquireAction(action);

    AcquirePlayerAnim(1);

    LoadSeBank("ingame2.sec");
    if (CSfxResourceSets* sets = GetSfxResourceSets())
        sets->LoadQuestSet();
    if (CSfxManager* sfx = GetSfxManager()) {
        sfx->SetCullMode(kQuestSfxSetKind);
        sfx->CreateParticlePool(kQuestParticlePool);
    }
    for (const MessageFile& file : kQuestMessages)
        LoadMessage(file.slot, file.path);
}

// Leaves the model, animation and part lists alone, since LoadQuestCast puts nothing into them.
void CSceneCast::ReleaseQuestCast()
{
    UnloadMessage(113);
    UnloadMessage(14);
    ReleasePlayerAnim();
    if (CSfxResourceSets* sets = GetSfxResourceSets())
        sets->ReleaseQuestSet();
    if (CSfxManager* sfx = GetSfxManager()) {
        sfx->SetCullMode(kNoSfxSetKind);
        sfx->DestroyParticlePool();
    }
    StopAllSoundsAndWait();
    UnloadSeBank();
    ReleaseActions();
    ReleasePlayerModel();
}

// Sets neither an effect set nor a cull mode, so ReleaseRaceSounds has only the pool and the bank
// to undo.
void CSceneCast::LoadRaceSounds()
{
    LoadSeBank("pg_race.sec");
    if (CSfxManager* sfx = GetSfxManager())
        sfx->CreateParticlePool(kRaceParticlePool);
}

void CSceneCast::ReleaseRaceSounds()
{
    if (CSfxManager* sfx = GetSfxManager())
        sfx->DestroyParticlePool();
    StopAllSoundsAndWait();
    UnloadSeBank();
}

// Adds to the lists without emptying them. After LoadVillageCast the four village actions already
// use up to 4 of the 32 action places, which leaves 28 for the cats.
bool CSceneCast::LoadNetworkCast(const int32_t* catIds, uint32_t count)
{
    CCastPartNumbers numbers;
    CollectCastPartNumbers(catIds, count, numbers);
    // Binds by position to the members of CCastPartNumbers. All five are number lists, so
    // reordering them there would mix up the kinds without a compile error. The bindings are
    // references, so the sort below changes the lists themselves.
    auto& [models, heads, bodies, animations, actions] = numbers;
    for (CFixedVector<int32_t>* list : {&models, &heads, &bodies, &animations, &actions})
        std::sort(list->begin(), list->end());

    bool loaded = false;
    for (int32_t model : models) {
        char name[16];
        std::snprintf(name, sizeof name, "c%04d", model);
        CChrModelBinder* binder = AcquireModelBinder(name, false);
        // Set before Keep runs, so a binder counts as loaded even when the full list gives it
        // straight back.
        loaded = loaded || binder != nullptr;
        Keep(m_modelBinders, binder, g_chrModelManager);
    }
    for (int32_t action : actions) {
        CChrActionResource* file = AcquireActionFile(action);
        loaded = loaded || file != nullptr;
        Keep(m_actions, file, g_chrActionManager);
    }
    for (int32_t animation : animations) {
        char model[16];
        // An animation number is written like a model name, and index 0 is always used: 12 gives
        // "c0012_00".
        std::snprintf(model, sizeof model, "c%04d", animation);
        CChrAnimBinder* binder = AcquireAnimBinder(model, 0);
        loaded = loaded || binder != nullptr;
        Keep(m_animBinders, binder, g_chrAnimBinderManager);
    }
    // Heads and bodies share the 64 places of m_partModels, heads first, and do not affect the
    // result.
    for (int32_t head : heads)
        Keep(m_partModels, LoadHeadResource(head, false), g_flverModelManager);
    for (int32_t body : bodies)
        Keep(m_partModels, LoadBodyResource(body, false), g_flverModelManager);
    return loaded;
}
