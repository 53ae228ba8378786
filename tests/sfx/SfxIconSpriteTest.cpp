#include "SfxSampleDiscFixture.h"

#include "graphics/Texture.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxResourceSets.h"
#include "sfx/elements/SfxIconSprite.h"
#include "sfx/elements/SfxLocators.h"

namespace {

// Icon sprites over the sample disc's icon sheets 8001 and 8002.
class SfxIconSpriteTest : public SfxSampleDiscTest
{
protected:
    static constexpr int32_t kIcon = 9001;

    void SetUp() override
    {
        SfxSampleDiscTest::SetUp();
        ASSERT_NE(GetSfxManager(), nullptr);
        Load(kIcon, "record root\nrecord iconsprite\ndrawmode 1\nspeed 3\ntrack alpha 0 0 200\n");
    }
    CSfxIconSprite* Spawn(int32_t value, uint32_t colour = 0xFF204080u)
    {
        m_handle = GetSfxManager()->SpawnAtMatrixLinked(kIcon, value, &colour, Matrix44{});
        CSfxInstance* instance = Player()->Find(m_handle);
        return instance != nullptr ? dynamic_cast<CSfxIconSprite*>(instance->GetFirstChild()) : nullptr;
    }

    SfxHandle m_handle = kSfxHandleEmpty;
};

TEST_F(SfxIconSpriteTest, TheSpawnValueNamesTheSheetAndTheCell)
{
    struct Case
    {
        int32_t value;
        int32_t sheet;
        float u, v;
    };
    for (const Case& c :
         {Case{69, 8001, 0.625f, 0.0f}, Case{130, 8002, 0.25f, 0.0f}, Case{127, 8001, 0.875f, 0.875f}}) {
        SCOPED_TRACE(c.value);
        CSfxIconSprite* icon = Spawn(c.value);
        ASSERT_NE(icon, nullptr);
        const CTexture* sheet = nullptr;
        float cell[4];
        ASSERT_TRUE(icon->GetCell(&sheet, cell));
        EXPECT_EQ(sheet, FindSfxTexture(c.sheet));
        EXPECT_EQ(cell[0], c.u);
        EXPECT_EQ(cell[1], c.v);
        EXPECT_EQ(cell[2], 0.125f);
        EXPECT_EQ(cell[3], 0.125f);
        Player()->Remove(m_handle);
    }
}

TEST_F(SfxIconSpriteTest, WithoutItsSheetOrASpawnValueTheIconLivesUnseen)
{
    for (int32_t value : {64 * 50, -1}) {
        SCOPED_TRACE(value);
        CSfxIconSprite* icon = Spawn(value);
        ASSERT_NE(icon, nullptr);
        Step(10);
        EXPECT_EQ(icon->GetState(), CSfxElement::kStateRunning);
        EXPECT_GT(icon->GetWorldPosition().z, 0.5f);  // it moves
        const CTexture* sheet = nullptr;
        float cell[4];
        EXPECT_FALSE(icon->GetCell(&sheet, cell));
        Player()->Remove(m_handle);
    }
}

TEST_F(SfxIconSpriteTest, TheSpawnColourTintsItAndTheEffectAlphaDoesNot)
{
    CSfxIconSprite* icon = Spawn(69, 0x11223344u);
    ASSERT_NE(icon, nullptr);
    Player()->Find(m_handle)->SetAlpha(0.5f);
    EXPECT_EQ(icon->ColourWord(), 0xC8223344u);  // its own alpha 200 over the spawn colour
}

}  // namespace
