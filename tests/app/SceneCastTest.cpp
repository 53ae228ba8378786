/*
 * Runs CSceneCast through the village, quest and network casts against resource managers filled by
 * hand, and checks what is taken, in which order, and that it is given back. The fixture keeps one
 * reference on each entry it caches, so a count of 2 means the cast holds the entry as well and 1
 * means it has let go. The order of steps comes from a call trace collected in g_trace. Managers
 * must exist before entries are cached, and entries and param tables go back before the managers
 * are destroyed.
 */
#include "app/SceneCast.h"

#include "field/TalkManager.h"
#include "fmg/FmgWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "fs/IoDevice.h"
#include "resource/MessageBank.h"
#include "tks/TksWriter.h"
#include "param/ParamWriter.h"
#include "platform/host/CallTrace.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/ModelBinderResources.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"
#include "resource/ResourceTestSupport.h"
#include "village/rules/SharedRules.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Global because the trace callback is a plain function with no access to the fixture. Every test
// shares it, so SetUp empties it.
std::vector<std::string> g_trace;

void Record(const char* call, void*) { g_trace.emplace_back(call); }

// The resource caches with entries put in by hand: an acquisition by name
// finds them (one more reference) without reading a file; every other name
// fails to load and is skipped.
class SceneCastTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        CFileDataManager::Create();
        CChrModelManager::Create();
        CChrAnimBinderManager::Create();
        CChrActionManager::Create();
        CObjModelManager::Create();
        CFlverModelManager::Create();
        // Managers() reads the global pointers, so this loop has to come after the Create calls
        // above.
        for (CResourceManager* m : Managers())
            ASSERT_TRUE(m->AllocateBuckets());
        ASSERT_TRUE(CParamManager::Create());
        g_trace.clear();
        // Installed last, so that the set-up's own calls stay out of the trace.
        plat::SetCallTrace(Record, nullptr);
    }

    void TearDown() override
    {
        // Tracing stops first; the releases below are not part of what a test measures.
        plat::SetCallTrace(nullptr, nullptr);
        // Gives back the reference that Cache took for the fixture. This needs the managers alive,
        // so it comes before any of them is destroyed.
        for (auto& [manager, entry] : m_owned)
            manager->Release(entry);
        m_owned.clear();
        for (int32_t key : m_keys)
            GetParamManager()->UnloadTable(key);
        // The managers go in the reverse of the order in which SetUp created them.
        CParamManager::Destroy();
        CFlverModelManager::Destroy();
        CObjModelManager::Destroy();
        CChrActionManager::Destroy();
        CChrAnimBinderManager::Destroy();
        CChrModelManager::Destroy();
        CFileDataManager::Destroy();
        // This setting lives outside the fixture, so it is put back to false for the next test.
        SetPlayerModelVariant(false);
        ResourceTest::TearDown();
    }

    static std::vector<CResourceManager*> Managers()
    {
        return {g_fileDataManager,  g_chrModelManager, g_chrAnimBinderManager,
                g_chrActionManager, g_objModelManager, g_flverModelManager};
    }

    template <typename T>
    T* Cache(CResourceManager* manager, const std::string& name)
    {
        // Puts a freshly built, empty T under the name without touching a file. The reference that
        // comes with the insertion belongs to the fixture and is noted in m_owned, so TearDown can
        // return it to the right manager.
        T* entry = static_cast<T*>(manager->InsertAndAddRef(NewInHeap<T>(kHeapGameResource), name.c_str()));
        EXPECT_NE(entry, nullptr);
        m_owned.push_back({manager, entry});
        return entry;
    }

    CChrActionResource* CacheAction(int32_t id)
    {
        char name[16];
        // Action names are the id padded with zeros to seven digits: 1001 becomes "0001001".
        std::snprintf(name, sizeof name, "%07d", id);
        return Cache<CChrActionResource>(g_chrActionManager, name);
    }

    void Attach(int32_t key, const CParamWriter& writer)
    {
        // The image is kept in a member so its bytes outlive this call. When m_images grows, the
        // inner vectors are moved and their data stays at the same address, so a second Attach
        // does not disturb the first image.
        std::vector<uint8_t>& image = m_images.emplace_back(writer.Build());
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), key, image.data(),
                                                   static_cast<uint32_t>(image.size())));
        // Reached only after a successful attach, because the assertion returns early; TearDown
        // therefore unloads only tables that were attached.
        m_keys.push_back(key);
    }

    // Cached player binders of model, its shadow and the four village actions.
    void CacheVillageCast()
    {
        m_model = Cache<CChrModelBinder>(g_chrModelManager, "c0000");
        m_anim = Cache<CChrAnimBinder>(g_chrAnimBinderManager, "c0000_00");
        m_shadow = Cache<CObjModelResource>(g_objModelManager, "m2000");
        // Ascending ids, the same order in which the cast is expected to list them, so
        // m_actions[i] can be compared with GetActions()[i].
        for (int32_t id : {0, 1001, 2030, 9000})
            m_actions.push_back(CacheAction(id));
    }

    // Reduces the trace to the cast's own steps plus the sound bank and talk window calls around
    // them, keeping their order. The rfind with position 0 is a prefix test. Other traced calls
    // are dropped, so they cannot upset the expected lists.
    static std::vector<std::string> CastSteps()
    {
        std::vector<std::string> steps;
        for (const std::string& call : g_trace)
            if (call.rfind("CSceneCast::", 0) == 0 || call == "StopAllSoundsAndWait" || call == "UnloadSeBank" ||
                call == "LoadSeBank" || call == "CTalkManager::CreateWindows" || call == "CTalkManager::DestroyWindows")
                steps.push_back(call);
        return steps;
    }

    // One pair for each reference the fixture holds, with the manager it must go back to.
    std::vector<std::pair<CResourceManager*, CResource*>> m_owned;
    std::vector<std::vector<uint8_t>> m_images;
    std::vector<int32_t> m_keys;
    // These pointers are set by CacheVillageCast and stay null or empty in tests that do not call
    // it. They own nothing; the references are counted in m_owned.
    CChrModelBinder* m_model = nullptr;
    CChrAnimBinder* m_anim = nullptr;
    CObjModelResource* m_shadow = nullptr;
    std::vector<CChrActionResource*> m_actions;
};

TEST_F(SceneCastTest, VillageCastAcquiresAndReleasesInOrder)
{
    CacheVillageCast();
    CSceneCast cast;
    cast.LoadVillageCast();
    EXPECT_EQ(cast.GetPlayerModelBinder(), m_model);
    EXPECT_EQ(cast.GetPlayerAnimBinder(), m_anim);
    EXPECT_EQ(cast.GetShadowModel(), m_shadow);
    ASSERT_EQ(cast.GetActions().Count(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(cast.GetActions()[i], m_actions[i]) << i;
    // One reference from Cache and one from the cast.
    EXPECT_EQ(m_model->GetRefCount(), 2);
    EXPECT_EQ(m_shadow->GetRefCount(), 2);
    EXPECT_EQ(m_actions[3]->GetRefCount(), 2);
    const std::vector<std::string> loadSteps = CastSteps();
    // Each acquire step follows a release of the same kind, even on a new cast that holds nothing
    // yet, so the release steps must cope with empty members. The sound bank comes first and the
    // talk windows last.
    const std::vector<std::string> expectedLoad = {
        "LoadSeBank",
        "CSceneCast::ReleasePlayerModel",
        "CSceneCast::AcquirePlayerModel",
        "CSceneCast::ReleaseAnimBinders",
        "CSceneCast::ReleaseActions",
        "CSceneCast::AcquireActions",
        "CSceneCast::ReleasePlayerAnim",
        "CSceneCast::AcquirePlayerAnim",
        "CSceneCast::ReleaseModelBinders",
        "CSceneCast::ReleasePartModels",
        "CTalkManager::CreateWindows",
    };
    EXPECT_EQ(loadSteps, expectedLoad);

    // Emptied so that the next CastSteps() shows the release alone.
    g_trace.clear();
    cast.ReleaseVillageCast();
    // Messages and talk windows go before the animations, actions and models. Sounds are stopped
    // before their bank is unloaded.
    const std::vector<std::string> expectedRelease = {
        "CSceneCast::UnloadVillageMessages",
        "CSceneCast::ReleaseVillageTalkSet",
        "CTalkManager::DestroyWindows",
        "CSceneCast::ReleasePlayerAnim",
        "CSceneCast::ReleaseAnimBinders",
        "CSceneCast::ReleaseActions",
        "CSceneCast::ReleasePlayerModel",
        "CSceneCast::ReleaseModelBinders",
        "CSceneCast::ReleasePartModels",
        "StopAllSoundsAndWait",
        "UnloadSeBank",
    };
    EXPECT_EQ(CastSteps(), expectedRelease);
    EXPECT_EQ(cast.GetPlayerModelBinder(), nullptr);
    EXPECT_EQ(cast.GetShadowModel(), nullptr);
    EXPECT_EQ(cast.GetActions().Count(), 0u);
    // Back to the fixture's own reference: the cast returned exactly what it took. The casts to
    // CResource* give the list a single element type.
    for (CResource* entry : {static_cast<CResource*>(m_model), static_cast<CResource*>(m_anim),
                             static_cast<CResource*>(m_shadow), static_cast<CResource*>(m_actions[0])})
        EXPECT_EQ(entry->GetRefCount(), 1);
}

TEST_F(SceneCastTest, MissingFilesAreSkipped)
{
    // Of the four village actions only these two can be found. The list closes up over the missing
    // ones, so 1001 lands at index 0 and no null entry is left.
    CacheAction(1001);
    CacheAction(9000);
    CSceneCast cast;
    cast.LoadVillageCast();
    EXPECT_EQ(cast.GetPlayerModelBinder(), nullptr);
    EXPECT_EQ(cast.GetShadowModel(), nullptr);
    ASSERT_EQ(cast.GetActions().Count(), 2u);
    EXPECT_STREQ(cast.GetActions()[0]->GetName(), "0001001");
    EXPECT_STREQ(cast.GetActions()[1]->GetName(), "0009000");
    // Releasing must also work with no player model and no shadow.
    cast.ReleaseVillageCast();
}

TEST_F(SceneCastTest, QuestCastTakesTheSecondPlayerAndTheJobActions)
{
    CChrModelBinder* quest = Cache<CChrModelBinder>(g_chrModelManager, "c0001");
    CChrAnimBinder* anim = Cache<CChrAnimBinder>(g_chrAnimBinderManager, "c0001_01");
    for (int32_t id : {1001, 1002, 1010})
        CacheAction(id);
    CParamWriter jobs;
    // The two rows name 1010, 1001, 1001 and 1002. The cast takes the repeated 1001 once and lists
    // the result in ascending order: 1001, 1002, 1010.
    jobs.AddRow(0, CParamRowBuilder(8).S16(4, 1010).S16(6, 1001).Bytes());
    jobs.AddRow(1, CParamRowBuilder(8).S16(4, 1001).S16(6, 1002).Bytes());
    // The table has to be attached before LoadQuestCast, which takes its action ids from it.
    Attach(82, jobs);
    CSceneCast cast;
    cast.LoadQuestCast();
    EXPECT_EQ(cast.GetPlayerModelBinder(), quest);
    EXPECT_EQ(cast.GetPlayerAnimBinder(), anim);
    EXPECT_EQ(cast.GetShadowModel(), nullptr);
    ASSERT_EQ(cast.GetActions().Count(), 3u);
    EXPECT_STREQ(cast.GetActions()[0]->GetName(), "0001001");
    EXPECT_STREQ(cast.GetActions()[1]->GetName(), "0001002");
    EXPECT_STREQ(cast.GetActions()[2]->GetName(), "0001010");
    cast.ReleaseQuestCast();
    EXPECT_EQ(quest->GetRefCount(), 1);
    EXPECT_EQ(anim->GetRefCount(), 1);
    EXPECT_EQ(cast.GetActions().Count(), 0u);
}

// Cats 1..30: model 100 + i, head 300 + i, body 400 + i, action 5000 + i;
// cats 31 and 32 repeat cat 1's files.
TEST_F(SceneCastTest, NetworkCastLoadsEachFileOnceAndReleasesWhatDoesNotFit)
{
    CParamWriter cats;
    for (int32_t i = 1; i <= 32; ++i) {
        // Maps 31 and 32 to 1, so 32 rows name only 30 different sets of files.
        const int32_t n = i > 30 ? 1 : i;
        // The 16-bit fields are model at 4, action at 16, body at 28 and head at 30. Row 2 holds
        // 102, 5002, 402 and 302; row 31 holds the same values as row 1.
        cats.AddRow(static_cast<uint32_t>(i), CParamRowBuilder(164)
                                                  .S16(4, static_cast<int16_t>(100 + n))
                                                  .S16(16, static_cast<int16_t>(5000 + n))
                                                  .S16(28, static_cast<int16_t>(400 + n))
                                                  .S16(30, static_cast<int16_t>(300 + n))
                                                  .S16(44, -1)
                                                  .Bytes());
    }
    Attach(2, cats);
    std::vector<CChrActionResource*> actions;
    for (int32_t i = 1; i <= 30; ++i) {
        // One buffer serves all the names, since Cache takes each as a std::string of its own. For
        // i = 1 they are "c0101", "c0101_00", "hp0301" and "bp0401".
        char name[16];
        std::snprintf(name, sizeof name, "c%04d", 100 + i);
        Cache<CChrModelBinder>(g_chrModelManager, name);
        std::snprintf(name, sizeof name, "c%04d_00", 100 + i);
        Cache<CChrAnimBinder>(g_chrAnimBinderManager, name);
        std::snprintf(name, sizeof name, "hp%04d", 300 + i);
        Cache<CFlverModelResource>(g_flverModelManager, name);
        std::snprintf(name, sizeof name, "bp%04d", 400 + i);
        Cache<CFlverModelResource>(g_flverModelManager, name);
        actions.push_back(CacheAction(5000 + i));
    }
    CacheVillageCast();

    CSceneCast cast;
    // Loaded first so that four action slots are already taken when the network cast arrives.
    cast.LoadVillageCast();
    // Out of order on purpose, with 1 given twice, 31 and 32 sharing its files, and -1 and 99
    // having no row. What remains is the 30 distinct cats.
    const int32_t ids[] = {3,  -1, 1,  2,  31, 32, 1,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                           15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 99};
    EXPECT_TRUE(cast.LoadNetworkCast(ids, static_cast<uint32_t>(std::size(ids))));
    EXPECT_EQ(cast.GetModelBinders().Count(), 30u);
    // Cat 3 comes first in ids, yet the first model is cat 1's: the list does not follow the order
    // of the ids.
    EXPECT_STREQ(cast.GetModelBinders()[0]->GetName(), "c0101");
    EXPECT_EQ(cast.GetAnimBinders().Count(), 30u);
    // 30 heads and 30 bodies in a list of 64.
    EXPECT_EQ(cast.GetPartModels().Count(), 60u);
    // The four village actions leave room for 28 of the 30.
    ASSERT_EQ(cast.GetActions().Count(), 32u);
    // Indices 0 to 3 hold the village actions, so the network actions start at 4.
    EXPECT_STREQ(cast.GetActions()[4]->GetName(), "0005001");
    // Four ids lead to this action (1 twice, 31 and 32), but the cast holds a single reference.
    EXPECT_EQ(actions[0]->GetRefCount(), 2);
    // Action 5028 is the last to fit: 4 + 28 = 32.
    EXPECT_EQ(actions[27]->GetRefCount(), 2);
    // One beyond the capacity is given back at once.
    EXPECT_EQ(actions[28]->GetRefCount(), 1);
    EXPECT_EQ(actions[29]->GetRefCount(), 1);

    // The village release also gives back what LoadNetworkCast added.
    cast.ReleaseVillageCast();
    EXPECT_EQ(actions[0]->GetRefCount(), 1);
    EXPECT_EQ(cast.GetModelBinders().Count(), 0u);
    EXPECT_EQ(cast.GetPartModels().Count(), 0u);

    // An empty id list is answered with false.
    EXPECT_FALSE(cast.LoadNetworkCast(ids, 0));
}

// The ten scene talk files and two village message files on a "game:"
// device over the host folder.
TEST_F(SceneCastTest, TalkSetReleaseKeepsTheSceneWideTalkFiles)
{
    // Paths on "game:" now lead to the host folder that WriteHostFile fills below, so this load
    // really reads files.
    ASSERT_TRUE(GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0));
    CMessageBank::Create();
    ASSERT_NE(GetMessageBank(), nullptr);
    std::string error;
    // Each number gets a script with one entry and a message file with one message, for example
    // talk/tc100.tks and msg/tc100.fmg.
    for (int32_t talk : {100, 150, 300, 350, 400, 450, 500, 550, 900, 950}) {
        tks::Script script;
        script.talkFile = talk;
        tks::Entry entry;
        entry.id = 10;
        script.entries.push_back(entry);
        std::vector<uint8_t> image;
        ASSERT_TRUE(tks::Write(script, &image, &error)) << error;
        WriteHostFile("talk/tc" + std::to_string(talk) + ".tks", image);
        std::vector<uint8_t> messages;
        ASSERT_TRUE(fmg::WriteMessages({{.id = 1, .text = "a"}}, &messages, &error)) << error;
        WriteHostFile("msg/tc" + std::to_string(talk) + ".fmg", messages);
    }
    std::vector<uint8_t> names;
    ASSERT_TRUE(fmg::WriteMessages({{.id = 2130, .text = "Tama"}}, &names, &error)) << error;
    WriteHostFile("msg/Komio_Name.fmg", names);

    CSceneCast cast;
    cast.LoadVillageCast();
    CMessageBank& bank = *GetMessageBank();
    // The test creates no talk manager itself; loading the village cast has to bring it up.
    ASSERT_NE(g_talkManager, nullptr);
    EXPECT_TRUE(g_talkManager->HasWindows());
    EXPECT_EQ(g_talkManager->GetScriptCount(), 10u);
    EXPECT_TRUE(bank.IsLoaded(100));
    // These eight slots belong to the talk files that leave with the village set. The other two
    // files use slots 325 and 326.
    for (int32_t slot = 116; slot <= 123; ++slot)
        EXPECT_TRUE(bank.IsLoaded(slot)) << slot;

    // Called on its own to see the partial release: eight of the ten scripts go, while 900 and 950
    // stay with their messages.
    cast.ReleaseVillageTalkSet();
    EXPECT_EQ(g_talkManager->GetScriptCount(), 2u);
    EXPECT_TRUE(g_talkManager->HasScript(900));
    EXPECT_TRUE(g_talkManager->HasScript(950));
    EXPECT_TRUE(bank.IsLoaded(325));
    EXPECT_TRUE(bank.IsLoaded(326));
    for (int32_t slot = 116; slot <= 123; ++slot)
        EXPECT_FALSE(bank.IsLoaded(slot)) << slot;
    EXPECT_TRUE(bank.IsLoaded(100));

    // The full release runs ReleaseVillageTalkSet again, so that step must accept a set that is
    // already gone. Here the remaining talk files, slot 100 and the talk manager itself go too.
    cast.ReleaseVillageCast();
    EXPECT_EQ(g_talkManager, nullptr);
    EXPECT_FALSE(bank.IsLoaded(100));
    EXPECT_FALSE(bank.IsLoaded(325));
    CMessageBank::Destroy();
}

}  // namespace
