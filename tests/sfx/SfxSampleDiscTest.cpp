/*
 * Follows the effect resource sets through one session on the booted sample disc: the system set
 * that start-up has loaded, the village set coming and going, a map set without a binder, and at
 * last the release of the system set. The steps form a single test because each relies on the
 * state before it, above all on the reference counts. Lookups by id show what can be found, and
 * the counts of each list show which set holds it.
 */
#include "SfxSampleDiscFixture.h"

#include "graphics/AniBinder.h"
#include "graphics/MotionSet.h"
#include "graphics/Texture.h"
#include "resource/ChrAnimBinder.h"
#include "resource/FileDataManager.h"
#include "resource/SfxModelSetManager.h"
#include "resource/SfxTextureSetManager.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxResourceSets.h"

#include <gtest/gtest.h>

namespace {

TEST_F(SfxSampleDiscTest, SystemSetsAndParametersLoadAndTheVillageSetComesAndGoes)
{
    CSfxManager* manager = GetSfxManager();
    ASSERT_NE(manager, nullptr);
    // Ids expected in the binder; 55, checked after the loop, stands for one that is absent and
    // must give null.
    for (int32_t effect : {8, 9, 10, 29, 36, 54, 100, 101, 102, 103, 104, 105, 106, 107, 4440})
        EXPECT_NE(manager->GetBinder()->FindEffect(effect), nullptr) << effect;
    EXPECT_EQ(manager->GetBinder()->FindEffect(55), nullptr);
    ASSERT_NE(g_sfxParamManager, nullptr);
    ASSERT_NE(g_sfxParamManager->Find(54), nullptr);
    // One reference: nothing but the loaded set holds the parameters at this point.
    EXPECT_EQ(g_sfxParamManager->Find(54)->GetRefCount(), 1);
    EXPECT_NE(FindSfxModel(1), nullptr);
    // The sample set's one motion, a leaf's flutter.
    ASSERT_NE(FindSfxModelMotion(1), nullptr);
    ASSERT_NE(FindSfxModelMotion(1)->GetMotionSet(), nullptr);
    EXPECT_EQ(FindSfxModelMotion(1)->GetMotionSet()->GetMotionCount(), 1);
    EXPECT_NE(FindSfxTexture(1), nullptr);
    EXPECT_NE(FindSfxTexture(2), nullptr);  // the marks' picture
    EXPECT_NE(FindSfxTexture(3), nullptr);  // the smoke atlas
    for (int32_t sheet : {8001, 8002}) {
        // Asserted before the size checks, which need a texture to ask.
        ASSERT_NE(FindSfxTexture(sheet), nullptr) << sheet;
        EXPECT_EQ(GetTextureWidth(FindSfxTexture(sheet)), 256u);
        EXPECT_EQ(GetTextureHeight(FindSfxTexture(sheet)), 256u);
    }
    // The system set's animation binder holds the path motion.
    ASSERT_NE(CAniBinder::GetMotionSet(), nullptr);
    EXPECT_EQ(CAniBinder::GetMotionSet()->GetMotionCount(), 1);

    CSfxResourceSets* sets = GetSfxResourceSets();
    ASSERT_NE(sets, nullptr);
    // The five are the textures found above: 1, 2, 3, 8001 and 8002.
    EXPECT_EQ(sets->GetTextureCount(CSfxResourceSets::kSystemTextures), 5);
    EXPECT_EQ(sets->GetModelCount(CSfxResourceSets::kSystemModels), 1);
    ASSERT_NE(g_sfxModelSetManager, nullptr);
    // Taken before the village set loads, so that the checks below compare with whatever the
    // system set holds instead of a fixed number.
    const int16_t modelRefs = g_sfxModelSetManager->Find(1)->GetRefCount();
    const int16_t textureRefs = g_sfxTextureSetManager->Find(1)->GetRefCount();

    // The village set names a model set and a texture set, both numbered 1, that are already
    // resident. Loading must add a reference to each, and releasing must drop just that one, or
    // the system set would lose its data.
    sets->LoadVillageSet();
    EXPECT_EQ(sets->GetTextureCount(CSfxResourceSets::kVillageTextures), 1);
    EXPECT_EQ(sets->GetModelCount(CSfxResourceSets::kVillageModels), 1);
    EXPECT_EQ(g_sfxModelSetManager->Find(1)->GetRefCount(), modelRefs + 1);
    EXPECT_EQ(g_sfxTextureSetManager->Find(1)->GetRefCount(), textureRefs + 1);
    sets->ReleaseVillageSet();
    // A count of -1 marks a list that is not loaded.
    EXPECT_EQ(sets->GetTextureCount(CSfxResourceSets::kVillageTextures), -1);
    EXPECT_EQ(sets->GetModelCount(CSfxResourceSets::kVillageModels), -1);
    EXPECT_EQ(g_sfxModelSetManager->Find(1)->GetRefCount(), modelRefs);
    EXPECT_EQ(g_sfxTextureSetManager->Find(1)->GetRefCount(), textureRefs);
    // The binders themselves are not kept.
    EXPECT_EQ(g_fileDataManager->Find("sfx_texture_vil.bnd"), nullptr);
    EXPECT_EQ(g_fileDataManager->Find("sfx_model_vil_common.bnd"), nullptr);

    // Maps with their own set only; a map's binder absent from the disc
    // leaves its list empty.
    EXPECT_TRUE(HasMapSfxSet(301));
    EXPECT_FALSE(HasMapSfxSet(302));
    // Map 301 passes HasMapSfxSet, yet its binder is not on the disc; the load has to come back
    // quietly with the list still at -1.
    sets->LoadMapSet(301);
    EXPECT_EQ(sets->GetModelCount(CSfxResourceSets::kMapModels), -1);

    // Goes last, since it clears the lists of the other sets too and removes the managers and
    // binders the earlier checks used. FindSfxModel must still answer, with null, after that.
    sets->ReleaseSystemSet();
    for (auto list :
         {CSfxResourceSets::kSystemTextures, CSfxResourceSets::kVillageTextures, CSfxResourceSets::kQuestTextures})
        EXPECT_EQ(sets->GetTextureCount(list), -1);
    for (auto list : {CSfxResourceSets::kSystemModels, CSfxResourceSets::kVillageModels, CSfxResourceSets::kMapModels,
                      CSfxResourceSets::kQuestModels})
        EXPECT_EQ(sets->GetModelCount(list), -1);
    EXPECT_EQ(g_sfxTextureSetManager, nullptr);
    EXPECT_EQ(FindSfxModel(1), nullptr);
    EXPECT_EQ(CAniBinder::Get(), nullptr);
    EXPECT_EQ(g_fileDataManager->Find("sfx_anim.bnd"), nullptr);
}

}  // namespace
