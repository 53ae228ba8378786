/*
 * Runs a character model built from small cube models through expressions, blinking, coat
 * textures, head and body parts, whole models, weapons and weapon effects. The model finds its
 * resources through callbacks that read one global set of maps, which the fixture empties before a
 * test and the test fills before the call that needs an entry. Characters come from one helper
 * that also installs the expression table. Results are read back mainly as face channel offsets,
 * texture images, world matrices, lookup counts and reference counts, the last showing who still
 * holds a resource or the table.
 */
#include "GameModelTestSupport.h"

#include "chr/AttachmentModel.h"
#include "foundation/util/RandomGenerator.h"
#include "graphics/CharacterModel.h"
#include "graphics/FaceInstance.h"
#include "graphics/ModelDrawData.h"
#include "graphics/ModelInstance.h"
#include "graphics/PartModel.h"
#include "graphics/Texture.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxTestEffects.h"

#include <cmath>
#include <set>

namespace {

// Expression rows by id, with a count of lookups (each lookup is one
// application).
class TestExpressionTable final : public CExpressionTable
{
public:
    // The defaults describe an unmirrored face at offset 0: a mirror value of 1 lies to the right
    // of offsets below 1, and only a value at or left of the offset mirrors.
    struct Row
    {
        int16_t eyeB = 0, eyeA = 0, mouth = 0;
        float rightU = 0, rightV = 0, rightMirror = 1, leftMirror = 1, leftV = 0, leftU = 0, mouthU = 0, mouthV = 0;
    };
    void Add(int32_t id, const Row& row)
    {
        // Adding an id a second time reuses its vector, and the assign below replaces the old row
        // completely.
        std::vector<uint8_t>& bytes = m_rows[id];
        // Zero filling gives the bytes that no field below covers a fixed value.
        bytes.assign(CCharacterModel::kExpressionRowSize, 0);
        std::memcpy(&bytes[0], &id, 4);
        std::memcpy(&bytes[4], &row.eyeB, 2);
        std::memcpy(&bytes[6], &row.eyeA, 2);
        std::memcpy(&bytes[8], &row.mouth, 2);
        // The left eye's three floats are stored in the reverse order of the right eye's: mirror,
        // v, u against u, v, mirror. Offsets 24 and 40 are skipped and stay zero.
        const std::pair<uint32_t, float> floats[] = {{12, row.rightU},     {16, row.rightV}, {20, row.rightMirror},
                                                     {28, row.leftMirror}, {32, row.leftV},  {36, row.leftU},
                                                     {44, row.mouthU},     {48, row.mouthV}};
        for (auto [offset, value] : floats)
            std::memcpy(&bytes[offset], &value, 4);
    }
    // Answers null for an unknown id and also for a row shorter than the caller asks for. The
    // count goes up before the search, so a miss counts as a lookup too. The pointer leads into
    // m_rows, so the table has to outlive its use.
    const uint8_t* FindExpressionRow(int32_t id, uint32_t size) const override
    {
        ++lookups;
        auto found = m_rows.find(id);
        return found != m_rows.end() && found->second.size() >= size ? found->second.data() : nullptr;
    }
    void AddTableReference() override { ++refs; }
    void ReleaseTableReference() override { --refs; }
    // Mutable because the lookup that counts itself is a const method.
    mutable int lookups = 0;
    // Only a balance for the tests to read; reaching zero frees nothing, since the table is a
    // member of the fixture.
    int refs = 0;

private:
    std::map<int32_t, std::vector<uint8_t>> m_rows;
};

// What the character model asks of the caches and tables.
struct TestServices
{
    // Keyed by the full resource name, such as "c0200" or "wp0012". The pointers are borrowed, and
    // clearing the maps releases nothing.
    std::map<std::string, CModelResource*> models, weapons;
    // Coat id to base and variant number: {4, 2} stands for the texture "base_004_02".
    std::map<int32_t, std::pair<uint8_t, uint8_t>> coats;
    std::set<int32_t> jobTools;
};
// The callbacks below capture nothing, so this global is their only way to a test's data.
TestServices s_services;

// Uses find rather than operator[], so asking for a missing name does not leave a null entry
// behind.
CModelResource* FindIn(std::map<std::string, CModelResource*>& map, const char* name)
{
    auto found = map.find(name);
    return found != map.end() ? found->second : nullptr;
}

const GameModelServices kTestServices{
    [](const char* name) { return FindIn(s_services.models, name); },
    [](const char* name) { return FindIn(s_services.weapons, name); },
    [](int32_t id, uint8_t* base, uint8_t* variant) {
        // Without a row the two outputs stay untouched, so a caller may read them only after a
        // true answer.
        auto found = s_services.coats.find(id);
        if (found == s_services.coats.end())
            return false;
        *base = found->second.first;
        *variant = found->second.second;
        return true;
    },
    [](int32_t id) { return s_services.jobTools.count(id) != 0; },
};

// A cube whose materials are the face's and the fur's, on the bones
// "Master" (root) and "Head", with dummy 22 on the head.
FlverModelDesc CharacterDesc(const std::string& bodyTexture)
{
    FlverModelDesc desc = MakeFlverCube({});
    desc.boxMin = {-1, -1, -1};
    desc.boxMax = {1, 1, 1};
    // The cube's own material is the template for all four, so it has to be copied before the list
    // is cleared.
    FlverMaterial base = desc.materials[0];
    desc.materials.clear();
    const std::pair<const char*, std::string> materials[] = {
        {"body", bodyTexture}, {"R_eye", "eye_set01"}, {"L_eye", "eye_set02"}, {"mouth", "mouth_set01"}};
    // The list order fixes the material indices the tests expect: body 0, right eye 1, left eye 2,
    // mouth 3.
    for (const auto& [name, texture] : materials) {
        FlverMaterial material = base;
        material.name = name;
        // The path carries a folder and an extension, while the texture caches are filled with
        // bare names such as "eye_set01".
        material.textures[0].path = "N:\\model\\tex\\" + texture + ".tga";
        desc.materials.push_back(material);
    }
    desc.bones[0].name = "Master";
    // Copied before "Master" gets its child index. A later copy would take child 1 along and make
    // "Head" its own child.
    FlverBone head = desc.bones[0];
    head.name = "Head";
    head.translation = {0, 2, 0};
    head.parent = 0;
    desc.bones[0].child = 1;
    desc.bones.push_back(head);
    FlverDummy hand;
    hand.reference = 22;
    hand.bone = 1;
    hand.position = {0.5f, 0, 0};
    // The axes have lengths 3 and 2 on purpose: an attachment placed here must still come out with
    // unit axes, so a missing normalisation shows up as a scale.
    hand.forward = {0, 0, 3};
    hand.up = {0, 2, 0};
    desc.dummies = {hand};
    return desc;
}

class CharacterModelTest : public GameModelFixture
{
protected:
    void SetUp() override
    {
        GameModelFixture::SetUp();
        // The maps are global and outlive a test, so entries left by the previous one would
        // otherwise be found again.
        s_services = {};
        SetGameModelServices(kTestServices);
        InstallAttachmentModels();
        TestTextureCaches& caches = TestTextureCaches::Get();
        // These names have to be in the caches before a model that refers to them is built.
        for (const char* name : {"eye_set01", "eye_set02", "mouth_set01", "kenami"})
            caches.AddNamed(name, 0xFF808080);
        // A fixed seed makes the draws from this generator the same in each run.
        GetRandomGenerator(kRandomField).SetSeed(1234);
    }
    // Characters are locals of the test bodies and so are already destroyed here. The factory and
    // services can therefore be taken away before the base fixture closes down.
    void TearDown() override
    {
        SetAttachmentFactory(nullptr);
        SetGameModelServices({});
        GameModelFixture::TearDown();
    }
    // Registers the model under the name the character will ask for. Caching takes no reference,
    // so a count of 0 later means that no character or part holds the resource.
    TestModelResource* Cache(const std::string& name, const FlverModelDesc& desc, bool weapon = false)
    {
        TestModelResource* resource = AddModel(desc, name);
        (weapon ? s_services.weapons : s_services.models)[name] = resource;
        return resource;
    }
    // A character with its own model set up and the table installed.
    std::unique_ptr<CCharacterModel> MakeCharacter()
    {
        // Built once per test, so a second character in the same test shares the resource.
        if (m_self == nullptr)
            m_self = AddModel(CharacterDesc("kenami"), "c0100");
        auto character = std::make_unique<CCharacterModel>();
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(character->SetupFromResource(m_self, GetHeap(kHeapGameResource)), 1);
        character->SetExpressionTable(&m_table);
        return character;
    }
    // Gives each offset its own value, 0.01 apart, so a swapped field is noticed. With u = 0.1 the
    // left eye gets 0.12 and 0.13 and the mouth starts at 0.14. Texture sets and mirrors keep
    // their defaults.
    static TestExpressionTable::Row RowOf(float u)
    {
        TestExpressionTable::Row row;
        row.rightU = u;
        row.rightV = u + 0.01f;
        row.leftU = u + 0.02f;
        row.leftV = u + 0.03f;
        row.mouthU = u + 0.04f;
        row.mouthV = u + 0.05f;
        return row;
    }
    // Face channel 0 is the right eye, 1 the left eye and 2 the mouth.
    static float RightU(const CCharacterModel& character)
    {
        return character.GetFaceInstance()->GetChannel(0).offset[0];
    }
    static float MouthU(const CCharacterModel& character)
    {
        return character.GetFaceInstance()->GetChannel(2).offset[0];
    }

    // Null until the first MakeCharacter call, so a test that uses it directly has to make a
    // character first.
    TestModelResource* m_self = nullptr;
    // Being a fixture member, it outlives the characters in the test bodies, which give their
    // reference back when destroyed.
    TestExpressionTable m_table;
};

TEST_F(CharacterModelTest, FaceChannelsBindToTheirMaterials)
{
    auto character = MakeCharacter();
    const CFaceInstance& face = *character->GetFaceInstance();
    EXPECT_EQ(face.GetChannel(0).material, 1);
    EXPECT_EQ(face.GetChannel(1).material, 2);
    EXPECT_EQ(face.GetChannel(2).material, 3);
    EXPECT_NE(face.flags & kInstanceScaleTexture, 0u);
    EXPECT_EQ(face.flags & kInstanceFixedTextureTransform, 0u);
    EXPECT_EQ(character->GetFaceTextureIndex(0), 1);
    EXPECT_EQ(character->GetFaceTextureIndex(2), 3);
    // 255 is the value before a weapon has been attached, and -1 below means that no expression is
    // set and no blink is running.
    EXPECT_EQ(character->GetAttachmentDummy(), 255);
    EXPECT_EQ(character->GetCurrentExpression(), -1);
    EXPECT_EQ(character->GetBlinkPhase(), -1.0f);
    float countdown = character->GetBlinkCountdown();
    EXPECT_GE(countdown, 1.0f);
    EXPECT_LE(countdown, 3.0f);
    // A bound material takes its channel's transform, others the instance's.
    character->SetFaceUv(0, 0.25f, 0.5f, -1, 1);
    EXPECT_EQ(face.GetTextureOffset(1)[0], 0.25f);
    EXPECT_EQ(face.GetTextureScale(1)[0], -1.0f);
    EXPECT_EQ(face.GetTextureOffset(0)[0], 0.0f);
    EXPECT_EQ(face.GetTextureScale(0)[0], 1.0f);
    EXPECT_EQ(m_table.refs, 1);
    character.reset();
    EXPECT_EQ(m_table.refs, 0);
    EXPECT_EQ(TestTextureCaches::Get().Named("eye_set02")->refs, 1);  // the cached model's own
}

TEST_F(CharacterModelTest, ExpressionsApplyOncePerPair)
{
    TestExpressionTable::Row five = RowOf(0.1f);
    five.rightMirror = 0.05f;  // at or left of the offset: mirrored
    five.eyeA = 2;
    five.eyeB = 3;  // unchanged
    five.mouth = 11;
    m_table.Add(5, five);
    m_table.Add(6, RowOf(0.3f));
    auto character = MakeCharacter();
    CTextureSet const& textures = character->GetModel()->GetTextures();
    TestTextureCaches& caches = TestTextureCaches::Get();
    // Taken before the expression is applied, to prove afterwards that this image was not
    // exchanged.
    CTextureImage* eyeBImage = textures.Get(2)->GetImage();

    character->SetExpression(5, 0);
    EXPECT_EQ(m_table.lookups, 1);
    EXPECT_FLOAT_EQ(RightU(*character), 0.1f);
    // The right mirror value 0.05 is not beyond the offset 0.1, so the scale turns to -1. The left
    // eye keeps the default 1, which is beyond 0.12, and stays at 1.
    EXPECT_EQ(character->GetFaceInstance()->GetChannel(0).scale[0], -1.0f);
    EXPECT_EQ(character->GetFaceInstance()->GetChannel(1).scale[0], 1.0f);
    EXPECT_FLOAT_EQ(character->GetFaceInstance()->GetChannel(1).offset[0], 0.12f);
    EXPECT_FLOAT_EQ(character->GetFaceInstance()->GetChannel(1).offset[1], 0.13f);
    EXPECT_FLOAT_EQ(MouthU(*character), 0.14f);
    // Eye A shows "eye_set02"; eye B's set 3 leaves it alone.
    EXPECT_EQ(textures.Get(1)->GetImage(), caches.Named("eye_set02")->image);
    EXPECT_EQ(textures.Get(2)->GetImage(), eyeBImage);

    character->SetExpressionNow(6, 0);
    EXPECT_EQ(m_table.lookups, 2);
    // Id 0 stands for the pair given to SetExpression, here 5 and 0. Going back from 6 to 5 is a
    // real change and costs the third lookup; the same request again costs none.
    character->SetExpressionNow(0, 0);  // the default pair
    EXPECT_EQ(m_table.lookups, 3);
    EXPECT_EQ(character->GetCurrentExpression(), 5);
    character->SetExpressionNow(0, 0);
    EXPECT_EQ(m_table.lookups, 3);

    // An id not in the table is remembered and changes nothing else.
    character->SetExpressionNow(77, 0);
    EXPECT_EQ(character->GetCurrentExpression(), 77);
    // Still the offset of row 5: a failed lookup leaves the face as it was, even though the
    // current id has moved on to 77.
    EXPECT_FLOAT_EQ(RightU(*character), 0.1f);
    character->ReapplyExpression();
    EXPECT_EQ(character->GetCurrentExpression(), 77);
}

TEST_F(CharacterModelTest, BlinkShowsTheClosedEyesForATenthOfASecond)
{
    m_table.Add(5, RowOf(0.1f));
    // 0.7 is far from the 0.1 of the normal expression, so the offset alone tells which of the two
    // rows is showing.
    m_table.Add(CCharacterModel::kBlinkExpression, RowOf(0.7f));
    auto character = MakeCharacter();
    character->SetExpression(5, 0);
    const float dt = 1.0f / 30;
    int blinkFrame = -1;
    // 120 frames are four seconds, one more than the longest countdown, so the loop ends without a
    // blink only if none happens.
    for (int frame = 0; frame < 120 && blinkFrame < 0; ++frame) {
        character->Update(dt);
        if (std::fabs(RightU(*character) - 0.7f) < 1e-6f)
            blinkFrame = frame;
    }
    // Frames count from 0, so one second at 30 updates a second ends in frame 29. Three seconds
    // end in frame 89, and the upper bound leaves two frames for rounding.
    ASSERT_GE(blinkFrame, 29);  // one to three seconds
    EXPECT_LE(blinkFrame, 91);
    // The blink row holds 0.74 for the mouth, so 0.14 proves that only the eyes were taken from
    // it.
    EXPECT_FLOAT_EQ(MouthU(*character), 0.14f);  // the mouth is not touched
    int restored = -1;
    for (int frame = 1; frame <= 6 && restored < 0; ++frame) {
        character->Update(dt);
        if (std::fabs(RightU(*character) - 0.1f) < 1e-6f)
            restored = frame;
    }
    // A tenth of a second is three updates of 1/30; summing floats may fall just short of it and
    // need a fourth.
    EXPECT_GE(restored, 3);
    EXPECT_LE(restored, 4);
    EXPECT_EQ(character->GetBlinkPhase(), -1.0f);

    // Held expressions never blink.
    auto held = MakeCharacter();
    held->SetExpression(5, 1);
    // 150 frames are five seconds, well past the longest countdown of three.
    for (int frame = 0; frame < 150; ++frame) {
        held->Update(dt);
        ASSERT_FLOAT_EQ(RightU(*held), 0.1f) << frame;
    }
}

TEST_F(CharacterModelTest, FurPatternReplacesKenamiByTheCoatRow)
{
    // The name is built from the row below: base 4 with three digits and variant 2 with two.
    TestTextureCaches::Entry& coat = TestTextureCaches::Get().AddNamed("base_004_02", 0xFF00FF00);
    s_services.coats[9] = {4, 2};
    auto character = MakeCharacter();
    // Pattern 0 is refused and not remembered, while 3 is remembered although it has no row. The
    // stored pattern therefore does not tell whether a coat was applied; the return value does.
    EXPECT_EQ(character->SetFurPattern(0), 0);
    EXPECT_EQ(character->GetFurPattern(), -1);
    EXPECT_EQ(character->SetFurPattern(3), 0);  // no row
    EXPECT_EQ(character->GetFurPattern(), 3);
    EXPECT_EQ(character->SetFurPattern(9), 1);
    EXPECT_EQ(character->GetFurPattern(), 9);
    // Texture 0 belongs to the body material, the one that names "kenami".
    EXPECT_EQ(character->GetModel()->GetTextures().Get(0)->GetImage(), coat.image);
}

TEST_F(CharacterModelTest, HeadAndBodyFollowTheCharacterBones)
{
    TestModelResource* head = Cache("hp0003", CharacterDesc("hp0003"));
    auto character = MakeCharacter();
    // The head is cached but the body is not. The load is all or nothing, so the head's count has
    // to be back at 0 and no part may exist.
    EXPECT_EQ(character->LoadHeadBody(3, 4, -1, -1, GetHeap(kHeapGameResource)), 0);  // no body cached
    EXPECT_EQ(character->GetPart(0), nullptr);
    EXPECT_EQ(head->refs, 0);
    EXPECT_EQ(character->LoadHeadBody(-1, 4, -1, -1, GetHeap(kHeapGameResource)), 0);

    TestModelResource* body = Cache("bp0004", CharacterDesc("bp0004"));
    ASSERT_EQ(character->LoadHeadBody(3, 4, -1, -1, GetHeap(kHeapGameResource)), 1);
    EXPECT_EQ(head->refs, 2);  // the part's model and the character's slot
    EXPECT_EQ(body->refs, 2);
    // Head and body are shown together, so there is nothing to select and the selection stays at
    // -1.
    EXPECT_EQ(character->SelectPart(1), 0);
    EXPECT_EQ(character->GetSelectedPart(), -1);
    // The left eye's index within the part's own materials, which have the same order as the
    // character's.
    EXPECT_EQ(character->GetPartFaceTextureIndex(1), 2);
    CPartModel& part = *character->GetPart(0);
    EXPECT_EQ(part.GetMappedBone(1), 1);
    EXPECT_EQ(part.GetInstance()->GetRenderBucket(), 2);

    // Announces the new bone table before the update that hands the bones to the parts.
    character->MarkBoneTableChanged();
    character->GetWorldMatrix()(3, 0) = 5;
    character->Update(0);
    // The part's entry for bone 1 has to be the character's own, so the head moves with the
    // character's bones.
    EXPECT_EQ(part.GetInstance()->GetBoneMatrices()[1], character->GetBonePointers()[1]);
    EXPECT_EQ(part.GetWorldMatrix()(3, 0), 5);

    // One frustum test: the visible body takes the head along.
    OpenFrame(&m_camera);
    // Puts the character back at x = 0 before the draw, and the update carries that on to the
    // parts.
    character->GetWorldMatrix()(3, 0) = 0;
    character->MarkBoneTableChanged();
    character->Update(0);
    EXPECT_EQ(character->Draw(0), 1);
    EXPECT_EQ(GetRenderManager()->GetCount(2), 2);
    CloseFrame();

    character.reset();
    EXPECT_EQ(head->refs, 0);
    EXPECT_EQ(body->refs, 0);
}

TEST_F(CharacterModelTest, WholeModelsSelectOneOfTwo)
{
    Cache("c0200", CharacterDesc("c0200"));
    Cache("c0201", CharacterDesc("c0201"));
    auto character = MakeCharacter();
    // 200 is cached and 202 is not, and again nothing is kept when one of the two is missing.
    EXPECT_EQ(character->LoadWholeModels(200, 202, GetHeap(kHeapGameResource)), 0);
    EXPECT_EQ(character->GetPart(0), nullptr);
    ASSERT_EQ(character->LoadWholeModels(200, 201, GetHeap(kHeapGameResource)), 1);
    EXPECT_EQ(character->GetSelectedPart(), 0);
    // Selecting the part already selected answers 0, as does an index past the second part; only a
    // real change answers 1.
    EXPECT_EQ(character->SelectPart(0), 0);
    EXPECT_EQ(character->SelectPart(2), 0);
    EXPECT_EQ(character->SelectPart(1), 1);
    EXPECT_EQ(character->GetSelectedPart(), 1);
    // Both whole models take the face's channels.
    m_table.Add(5, RowOf(0.2f));
    // The row was added after both parts were loaded, so the offsets checked below come from this
    // call.
    character->SetExpression(5, 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(character->GetPart(i)->GetFaceInstance()->GetChannel(0).offset[0], 0.2f);
}

TEST_F(CharacterModelTest, WeaponsAttachAtTheDummy)
{
    FlverModelDesc sword = MakeFlverCube({});
    FlverDummy tip;
    tip.reference = 23;
    tip.position = {9, 9, 9};
    sword.dummies = {tip};
    TestModelResource* weapon = Cache("wp0012", sword, true);
    s_services.jobTools.insert(12);
    auto character = MakeCharacter();
    // Slots outside 0 to kAttachmentSlots - 1 are refused. A successful attach answers 0 as well,
    // so the tests look at the slot instead of the return value.
    EXPECT_EQ(character->AttachWeapon(12, GetHeap(kHeapGameResource), 0, 8), 0);
    EXPECT_EQ(character->AttachWeapon(12, GetHeap(kHeapGameResource), 0, -1), 0);
    EXPECT_EQ(character->AttachWeapon(13, GetHeap(kHeapGameResource), 0, 0), 0);  // not cached
    for (int32_t slot = 0; slot < CCharacterModel::kAttachmentSlots; ++slot)
        EXPECT_EQ(character->GetAttachment(slot), nullptr);
    EXPECT_EQ(character->GetAttachmentDummy(), 255);
    EXPECT_EQ(weapon->refs, 0);

    // Both settings are made while the slot is still empty and have to be taken over by the weapon
    // attached later.
    character->SetAttachmentEnabled(2, 1);
    character->SetLayerMask(4);
    EXPECT_EQ(character->AttachWeapon(12, GetHeap(kHeapGameResource), 1, 2), 0);  // answers 0 all the same
    auto* attachment = static_cast<CAttachmentModel*>(character->GetAttachment(2));
    ASSERT_NE(attachment, nullptr);
    // The third argument picks the dummy: 1 gives 23, while 0 leads to dummy 22, as the second
    // character shows further down.
    EXPECT_EQ(character->GetAttachmentDummy(), 23);
    EXPECT_TRUE(attachment->IsVisible());
    EXPECT_EQ(attachment->GetModel()->GetInstance()->GetRenderBucket(), 2);
    EXPECT_EQ(attachment->GetModel()->GetLayerMask(), 4);
    // A job tool keeps an effect to start (304 at its dummy 43: below).
    EXPECT_EQ(attachment->GetEffects().GetCount(), 1);
    EXPECT_EQ(attachment->GetEffects().GetState(0), CModelEffectSet::kToStart);
    EXPECT_EQ(weapon->refs, 2);  // the slot and the attachment's model
    // An occupied slot is kept.
    EXPECT_EQ(character->AttachWeapon(12, GetHeap(kHeapGameResource), 0, 2), 0);
    // The earlier attachment stays, and so does its dummy, although this call asked for the other
    // one.
    EXPECT_EQ(character->GetAttachment(2), attachment);
    EXPECT_EQ(character->GetAttachmentDummy(), 23);

    // The character has no dummy 23 (only the sword does): the attachment
    // sits at the character's matrix.
    character->GetWorldMatrix()(3, 1) = 4;
    character->Update(0);
    EXPECT_EQ(attachment->GetModel()->GetWorldMatrix()(3, 1), 4);
    // At dummy 22 (on the head bone, 2 up) with unit axes.
    CCharacterModel other;
    ASSERT_EQ(other.SetupFromResource(m_self, GetHeap(kHeapGameResource)), 1);
    // With the hold flag set, the same job tool gets no effect, unlike the one attached to the
    // first character.
    other.SetHoldFlag(true);
    other.SetAttachmentEnabled(0, 1);
    other.AttachWeapon(12, GetHeap(kHeapGameResource), 0, 0);
    auto* held = static_cast<CAttachmentModel*>(other.GetAttachment(0));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetEffects().GetCount(), 0);  // option bit 0 set
    other.Update(0);
    const Matrix44& at = held->GetModel()->GetWorldMatrix();
    // The dummy's own 0.5 in x, with the head bone's 2 in y below. The character itself stands at
    // the origin.
    EXPECT_FLOAT_EQ(at(3, 0), 0.5f);
    EXPECT_FLOAT_EQ(at(3, 1), 2.0f);
    // The dummy's up has length 2 and its forward length 3, so a 1 on both axes shows that they
    // were normalised.
    EXPECT_FLOAT_EQ(at(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(at(2, 2), 1.0f);
    Matrix44 found;
    ASSERT_EQ(other.GetDummyWorldMatrix(22, &found), 1);
    EXPECT_FLOAT_EQ(found(3, 1), 2.0f);

    character->DisableAllAttachments();
    // Disabling hides the weapon but leaves it in its slot. The pointer may not be used after the
    // reset below, which destroys the attachment.
    EXPECT_FALSE(attachment->IsVisible());
    character.reset();
    EXPECT_EQ(weapon->refs, 2);  // other's slot and model
}

// The attachment drives its model effect set: enabled while it was drawn
// since its last update, so the effect starts at the sword's dummy, stops
// when a frame does not draw it, and stops with the attachment.
TEST_F(CharacterModelTest, AnAttachmentKeepsItsModelEffectOnlyWhileItIsDrawn)
{
    FlverModelDesc sword = MakeFlverCube({});
    FlverDummy tip;
    tip.reference = 23;
    tip.position = {9, 9, 9};
    sword.dummies = {tip};
    Cache("wp0012", sword, true);
    auto character = MakeCharacter();
    character->SetAttachmentEnabled(2, 1);
    character->AttachWeapon(12, GetHeap(kHeapGameResource), 1, 2);
    auto* attachment = static_cast<CAttachmentModel*>(character->GetAttachment(2));
    ASSERT_NE(attachment, nullptr);
    ASSERT_TRUE(CreateSfxManager());
    AddLastingEffect(GetSfxManager()->GetBinder(), 304);
    CModelEffectSet& effects = attachment->GetEffects();
    // Weapon 12 is no job tool in this test, so the set starts empty and the new effect gets index
    // 0.
    ASSERT_EQ(effects.AddEffect(304, 23), 0);
    const CSfxPlayer& player = *GetSfxManager()->GetPlayer(0);

    attachment->Update(0);  // not drawn yet
    EXPECT_FALSE(effects.IsEnabled());
    EXPECT_EQ(effects.GetHandle(0), kSfxHandleEmpty);
    attachment->Draw(0);
    attachment->Update(0);
    const SfxHandle handle = effects.GetHandle(0);
    ASSERT_TRUE(player.IsAlive(handle));
    EXPECT_EQ(player.Find(handle)->GetLocalPosition().x, 9.0f);
    attachment->Update(0);  // a frame without a draw stops it
    EXPECT_FALSE(effects.IsEnabled());
    EXPECT_EQ(effects.GetHandle(0), kSfxHandleEmpty);
    attachment->Draw(0);
    attachment->Update(0);
    const SfxHandle again = effects.GetHandle(0);
    // The handle is kept in a local because the effect set goes away with the character;
    // afterwards the player is the only place to look the effect up.
    ASSERT_NE(again, kSfxHandleEmpty);
    ASSERT_NE(player.Find(again), nullptr);
    character.reset();  // the attachment goes: its effect is asked to stop
    EXPECT_NE(player.Find(again)->GetFlags() & CSfxInstance::kFlagStop, 0);
    // Last, because the player reference above belongs to the manager.
    DestroySfxManager();
}

TEST_F(CharacterModelTest, PartResourcesCanBeKeptAndRestored)
{
    TestModelResource* head = Cache("hp0003", CharacterDesc("hp0003"));
    TestModelResource* body = Cache("bp0004", CharacterDesc("bp0004"));
    auto character = MakeCharacter();
    ASSERT_EQ(character->LoadHeadBody(3, 4, -1, -1, GetHeap(kHeapGameResource)), 1);
    // Takes one more reference on each part's resource, from 2 to 3. A second call adds nothing,
    // so one restore is enough to give it back.
    character->KeepPartResources();
    EXPECT_EQ(head->refs, 3);
    character->KeepPartResources();
    EXPECT_EQ(head->refs, 3);
    character->RestorePartResources();
    EXPECT_EQ(head->refs, 2);
    EXPECT_EQ(body->refs, 2);
    // The last pointer starts as a real resource, so finding null in it later proves that it was
    // written.
    CModelResource *h = nullptr, *b = nullptr, *m = nullptr, *a = this->m_self;
    character->GetResources(&h, &b, &m, &a);
    EXPECT_EQ(h, head);
    EXPECT_EQ(b, body);
    EXPECT_EQ(m, m_self);
    EXPECT_EQ(a, nullptr);
    ASSERT_EQ(character->ReloadHeadBody(3, 4, -1, -1, GetHeap(kHeapGameResource)), 1);
    // A reloaded character has no expression table until one is installed again.
    EXPECT_EQ(m_table.refs, 0);  // the reload gives the table back
    // The count is 2 and not 4, so the old parts' references were given up in the reload.
    EXPECT_EQ(head->refs, 2);
}

// A job tool's effect 304 starts at its dummy 43 once the attachment was
// drawn, stops when it is hidden and starts anew when it is shown and drawn.
TEST_F(CharacterModelTest, AToolsEffectRunsAtItsDummyWhileItIsShownAndDrawn)
{
    ASSERT_TRUE(CreateSfxManager());
    AddLastingEffect(GetSfxManager()->GetBinder(), 304);
    FlverModelDesc tool = MakeFlverCube({});
    FlverDummy tip;
    tip.reference = 43;
    tip.position = {0, 3, 0};
    tool.dummies = {tip};
    Cache("wp0012", tool, true);
    s_services.jobTools.insert(12);
    auto character = MakeCharacter();
    character->SetAttachmentEnabled(0, 1);
    character->AttachWeapon(12, GetHeap(kHeapGameResource), 0, 0);
    auto* attachment = static_cast<CAttachmentModel*>(character->GetAttachment(0));
    ASSERT_NE(attachment, nullptr);
    const CModelEffectSet& effects = attachment->GetEffects();
    const CSfxPlayer& player = *GetSfxManager()->GetPlayer(0);
    // A binder without motions: a static attachment; one effect only.
    EXPECT_FALSE(attachment->IsAnimated());
    attachment->PlayMotion(1, true);
    EXPECT_EQ(attachment->AddNodeEffect(5, 1), -1);
    // The effect starts once the attachment was drawn.
    character->Update(0);
    EXPECT_EQ(effects.GetState(0), CModelEffectSet::kToStart);
    attachment->Draw(0);
    // Draw sets this mark and the next update uses it up, so an update without a draw since the
    // last one sees the tool as not drawn.
    EXPECT_EQ(attachment->GetDrawn(), 1);
    character->Update(0);
    EXPECT_EQ(attachment->GetDrawn(), 0);
    ASSERT_EQ(effects.GetState(0), CModelEffectSet::kPlaying);
    // Kept because hiding the tool empties the handle in the set at once, without waiting for an
    // update.
    const SfxHandle first = effects.GetHandle(0);
    ASSERT_TRUE(player.IsAlive(first));
    // The tool's dummy, 3 up, on the character's dummy 22, 2 up.
    EXPECT_EQ(player.Find(first)->GetLocalPosition().y, 5.0f);
    // Hidden: the effect stops, and nothing is placed, updated or drawn.
    character->SetAttachmentEnabled(0, 0);
    EXPECT_EQ(effects.GetHandle(0), kSfxHandleEmpty);
    EXPECT_NE(player.Find(first)->GetFlags() & CSfxInstance::kFlagStop, 0);
    // The character is then moved by 7, and the matrix is also set directly. An unchanged x proves
    // that a hidden attachment ignores both ways.
    const float x = attachment->GetModel()->GetWorldMatrix()(3, 0);
    character->GetWorldMatrix()(3, 0) = x + 7.0f;
    attachment->SetMatrix(character->GetWorldMatrix());
    character->Update(0);
    EXPECT_EQ(attachment->GetModel()->GetWorldMatrix()(3, 0), x);
    EXPECT_EQ(attachment->Draw(0), 0);
    EXPECT_EQ(attachment->Submit(0), 0);
    EXPECT_EQ(attachment->GetDrawn(), 0);
    // Shown again: the effect starts anew.
    character->SetAttachmentEnabled(0, 1);
    EXPECT_EQ(effects.GetState(0), CModelEffectSet::kToStart);
    // Submit marks the attachment as drawn just as Draw does, so the next update starts the
    // effect.
    attachment->Submit(0);
    character->Update(0);
    EXPECT_EQ(effects.GetState(0), CModelEffectSet::kPlaying);
    EXPECT_NE(effects.GetHandle(0), first);
    character.reset();
    DestroySfxManager();
}

}  // namespace
