/*
 * Packs the sample table sources into one binder, loads that through the "game:" device and
 * attaches a table for each resident key, then reads rows back through the typed helpers. The
 * fixture supplies the file system and the parameter manager, and the test body adds the AI logic
 * bank and the file bank on top. The steps depend on each other: the binder must be written before
 * it is loaded, and the tables must be attached before any row or suggest entry is read.
 */
#include "resource/AiLogicBank.h"
#include "resource/CharacterRow.h"
#include "resource/CultureRow.h"
#include "resource/ParamFileBank.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

#include "ParamTestSupport.h"
#include "binder/BinderWriter.h"
#include "fs/BinderFile.h"

#include <filesystem>
#include <string>

namespace {

// The 80 keys the boot sequence attaches, in its order.
constexpr int32_t kResidentKeys[80] = {
    2,  0,  1,  4,  3,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
    29, 30, 31, 32, 34, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 35, 36, 37, 54, 55, 56,
    66, 67, 68, 69, 70, 71, 73, 74, 75, 76, 77, 78, 79, 80, 82, 83, 84, 85, 86, 87, 88, 89, 28, 10, 90, 91,
};

const std::filesystem::path kParamSources = std::filesystem::path(LUMITARA_TEST_DATA_DIR) / "../data/disc/Param";

class ResidentParamDataTest : public paramtest::ParamTest
{
protected:
    // An ASSERT that fails in the test body returns early, so both Destroy calls can run before
    // their bank was ever made. They go first because the base teardown destroys the parameter
    // manager.
    void TearDown() override
    {
        CAiLogicBank::Destroy();
        CParamFileBank::Destroy();
        paramtest::ParamTest::TearDown();
    }
};

// The sample disc's sources, packed as the disc packs them, attach as the boot
// attaches them and read back at the offsets the typed rows use.
TEST_F(ResidentParamDataTest, SampleTablesAttachForEveryResidentKey)
{
    CBinderWriter writer;
    uint16_t id = 0;
    // Directory iteration has no specified order, so the entry ids follow none either and tie no
    // entry to a table key.
    for (const auto& entry : std::filesystem::directory_iterator(kParamSources / "Resident")) {
        std::string name = entry.path().filename().string();
        ASSERT_EQ(name.substr(name.size() - 4), ".txt");
        name.resize(name.size() - 4);
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(BuildParamFromFile(entry.path().string(), &image, &error)) << error;
        writer.AddEntry(id++, ("Param/" + name).c_str(), image);
    }
    // The id is raised once per packed file, so this is the file count, and it has to match the
    // length of kResidentKeys.
    EXPECT_EQ(id, 80);
    WriteFile("host/Param/ResidentParam.bnd", writer.Build());
    std::vector<uint8_t> cast;
    std::string error;
    ASSERT_TRUE(BuildParamFromFile((kParamSources / "Cast/Test001.param.txt").string(), &cast, &error)) << error;
    WriteFile("host/Param/Cast/Test001.param", cast);

    CBinderFile binder(GameHeap());
    ASSERT_EQ(binder.Load("game:/Param/ResidentParam.bnd"), 1);
    CParamManager& params = Params();
    for (int32_t key : kResidentKeys) {
        ASSERT_TRUE(params.AttachTableFromBinder(GameHeap(), key, binder)) << key;
        EXPECT_TRUE(params.GetTable(key)->HasImage()) << FindParamTableName(key).name;
    }
    // These twelve are the gaps that kResidentKeys leaves in 0 to 91: 92 numbers less 12 gives the
    // 80 keys. A key that was never attached has a null table.
    for (int32_t key : {33, 57, 58, 59, 60, 61, 62, 63, 64, 65, 72, 81})
        EXPECT_EQ(params.GetTable(key), nullptr) << key;

    const CCharacterRow cat(2130u);
    ASSERT_TRUE(cat.IsValid());
    EXPECT_EQ(cat.GetModelId(), 2130);
    EXPECT_EQ(cat.GetStat(0), 40);
    EXPECT_EQ(cat.GetPairValue(0), 2131);
    EXPECT_EQ(cat.GetKindIfImported(), 2);
    const CCultureEntry entry = CCultureRow(0).GetEntry(0);
    // The draw may land on either id of the entry, so both are accepted.
    const int32_t drawn = entry.GetRandomId();
    EXPECT_TRUE(drawn == 40 || drawn == 41) << drawn;
    EXPECT_TRUE(TalkConditionAppliesTo(params.GetRowView(85, 0), 826));
    EXPECT_FALSE(TalkConditionAppliesTo(params.GetRowView(85, 0), 706));

    ASSERT_TRUE(CAiLogicBank::Create());
    GetAiLogicBank()->FillSuggestEntries();
    for (int32_t logicId : AiLogicKindIds)
        EXPECT_TRUE(GetAiLogicBank()->GetSuggestEntry(logicId)->row.IsValid()) << logicId;

    ASSERT_TRUE(CParamFileBank::Create());
    // Key 10 is a resident key too, but this table goes into the file bank and is read back from
    // there, not from the parameter manager.
    ASSERT_TRUE(GetParamFileBank()->LoadTable(GameHeap(), 10, "game:/Param/Cast/Test001.param"));
    EXPECT_EQ(ResolveRowEmotion(GetParamFileBank()->GetRowView(10, 0)), 2);

    // Done while the local binder is still alive, since it goes out of scope before TearDown runs.
    for (int32_t key : kResidentKeys)
        params.UnloadTable(key);
}

}  // namespace
