/*
 * Runs the banks that sit on top of parameter tables against real table and binder images written
 * to the test file system. Cast slots are filled, refused and emptied by path, and a row's emotion
 * is read from such a slot through a replaceable service. Affordance tables from one binder are
 * packed into the logic bank's flag and value records. The banks are reached through global
 * accessors, so the fixture tears them down after its tests. Order matters for the logic bank:
 * affordance tables are loaded first, the records are built from them, and only then are the
 * tables dropped.
 */
#include "resource/AffordanceBank.h"
#include "resource/AiLogicBank.h"
#include "resource/ParamFileBank.h"
#include "resource/ParamRowServices.h"

#include "ParamTestSupport.h"
#include "binder/BinderWriter.h"

#include <string>

namespace {

using paramtest::ParamTest;
using paramtest::TableOfIds;

class ParamBankTest : public ParamTest
{
protected:
    void SetUp() override
    {
        ParamTest::SetUp();
        // A fatal failure here makes googletest skip the test body, so Bank() is not dereferenced
        // without a bank.
        ASSERT_TRUE(CParamFileBank::Create());
    }

    void TearDown() override
    {
        // Runs even for tests that never create this bank or have already destroyed it, so Destroy
        // has to accept a missing instance.
        CAffordanceBank::Destroy();
        CAiLogicBank::Destroy();
        CParamFileBank::Destroy();
        ParamTest::TearDown();
    }

    static CParamFileBank& Bank() { return *GetParamFileBank(); }
};

// An affordance row: entry i = {flag, value} at 4i.
CParamRowBuilder AffordanceRow(std::initializer_list<std::pair<int, int16_t>> setEntries, int entryCount)
{
    CParamRowBuilder row(static_cast<size_t>(4 * entryCount));
    // Every entry gets a value, flagged or not: entry 21 holds 121 at offset 86, with its flag at
    // offset 84. The number therefore reveals which source entry a packed value came from.
    for (int i = 0; i < entryCount; ++i)
        row.S16(static_cast<size_t>(4 * i + 2), static_cast<int16_t>(100 + i));
    for (const auto& [entry, flag] : setEntries)
        row.S16(static_cast<size_t>(4 * entry), flag);
    return row;
}

TEST_F(ParamBankTest, CastSlotsLoadOnceAndMissingFilesGiveEmptyTables)
{
    WriteTable("Param/Cast/Cast100.param", TableOfIds({100}));
    WriteTable("Param/Cast/Cast105.param", TableOfIds({105}));
    ASSERT_TRUE(Bank().LoadTable(GameHeap(), 0, "game:/Param/Cast/Cast100.param"));
    // A filled slot refuses a second load and keeps its table, hence row 100 is still found and
    // row 105 is not.
    EXPECT_FALSE(Bank().LoadTable(GameHeap(), 0, "game:/Param/Cast/Cast105.param"));
    EXPECT_NE(Bank().GetRow(0, 100), nullptr);
    EXPECT_EQ(Bank().GetRow(0, 105), nullptr);
    EXPECT_FALSE(Bank().LoadTable(nullptr, 2, "game:/Param/Cast/Cast105.param"));
    // Slots run from 0 to 10, so 11 and -1 are the nearest values outside.
    EXPECT_FALSE(Bank().LoadTable(GameHeap(), 11, "game:/Param/Cast/Cast105.param"));
    EXPECT_FALSE(Bank().LoadTable(GameHeap(), -1, "game:/Param/Cast/Cast105.param"));

    // A missing file still fills the slot.
    ASSERT_TRUE(Bank().LoadTable(GameHeap(), 10, "game:/Param/Cast/Test001.param"));
    ASSERT_NE(Bank().GetTable(10), nullptr);
    EXPECT_FALSE(Bank().GetTable(10)->HasImage());
    EXPECT_EQ(Bank().GetRow(10, 0), nullptr);

    EXPECT_EQ(Bank().GetRow(11, 100), nullptr);
    EXPECT_EQ(Bank().GetRow(-1, 100), nullptr);
    EXPECT_EQ(Bank().GetTable(11), nullptr);

    Bank().UnloadTable(0);
    EXPECT_EQ(Bank().GetTable(0), nullptr);
    ASSERT_TRUE(Bank().LoadTable(GameHeap(), 0, "game:/Param/Cast/Cast105.param"));
    EXPECT_NE(Bank().GetRow(0, 105), nullptr);
    Bank().UnloadAll();
    EXPECT_EQ(Bank().GetTable(0), nullptr);
    EXPECT_EQ(Bank().GetTable(10), nullptr);
}

class FixedEmotion : public CParamRowServices
{
public:
    // Negative ids pass through unchanged, so "no emotion" (-1) cannot turn into 999.
    int32_t PickEmotionVariant(int32_t id) const override { return id < 0 ? id : id + 1000; }
};

TEST_F(ParamBankTest, CastRowEmotionGoesThroughTheVariantPick)
{
    CParamWriter writer;
    writer.AddRow(1, CParamRowBuilder(84).S32(80, 42).Bytes());
    // The emotion is four bytes at offset 80 and needs 84 bytes; this row stops at 82, halfway
    // through the field.
    writer.AddRow(2, CParamRowBuilder(82).Bytes());
    WriteTable("Param/Cast/dinner001.param", writer);
    ASSERT_TRUE(Bank().LoadTable(GameHeap(), 7, "game:/Param/Cast/dinner001.param"));
    EXPECT_EQ(ResolveRowEmotion(Bank().GetRowView(7, 1)), 42);
    FixedEmotion services;
    SetParamRowServices(&services);
    EXPECT_EQ(ResolveRowEmotion(Bank().GetRowView(7, 1)), 1042);
    // A row too short for the field reads no emotion.
    EXPECT_EQ(ResolveRowEmotion(Bank().GetRowView(7, 2)), -1);
    // The registered pointer refers to a local object, so it must be cleared before the test
    // returns. The checks above are EXPECT rather than ASSERT, so a failure still reaches this
    // line.
    SetParamRowServices(nullptr);
}

TEST_F(ParamBankTest, LogicBankIsBuiltFromTheAffordanceBinder)
{
    // Table 0: kind 1080 sets entries 0, 21, 22..27 and 30; kind 19969 entry 28.
    CParamWriter points;
    // The flags 1, -1 and 5 show that a nonzero flag sets one bit, whatever its size or sign.
    points.AddRow(
        1080,
        AffordanceRow({{0, 1}, {21, -1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {30, 5}}, 31).Bytes());
    points.AddRow(19969, AffordanceRow({{28, 1}}, 31).Bytes());
    // Table 1: kind 1400 sets entries 0 and 12; table 2: kind 1080 cut after entry 3.
    CParamWriter first;
    first.AddRow(1400, AffordanceRow({{0, 1}, {12, 2}}, 13).Bytes());
    CParamWriter second;
    second.AddRow(1080, AffordanceRow({{1, 1}, {3, 1}}, 4).Bytes());
    CBinderWriter binder;
    binder.AddEntry(0, "Param/Affordance/Affordan_Point.param", points.Build());
    binder.AddEntry(1, "Param/Affordance/Affordan_o0005.param", first.Build());
    binder.AddEntry(2, "Param/Affordance/Affordan_c3000.param", second.Build());
    // Twenty bytes cannot even hold the 64-byte table header, so this entry is refused as a table.
    binder.AddEntry(3, "Param/Affordance/Affordan_c3500.param", std::vector<uint8_t>(20, 0xEE));
    WriteFile("host/Param/Affordance/Affordan.bnd", binder.Build());

    CParamWriter suggest;
    suggest.AddRow(1080, CParamRowBuilder(20).S16(0, 31).Bytes());
    suggest.AddRow(19969, CParamRowBuilder(20).S16(0, 7).Bytes());
    std::vector<uint8_t> suggestImage = suggest.Build();
    ASSERT_TRUE(Params().AttachTable(GameHeap(), 30, suggestImage.data(), static_cast<uint32_t>(suggestImage.size())));

    ASSERT_TRUE(CAffordanceBank::Create());
    CAffordanceBank& affordances = *GetAffordanceBank();
    affordances.Load();
    ASSERT_TRUE(affordances.IsLoaded());
    for (int32_t slot = 0; slot < kAffordanceTableCount; ++slot)
        ASSERT_NE(affordances.GetTable(slot), nullptr) << slot;
    EXPECT_EQ(affordances.GetTable(35), nullptr);
    EXPECT_TRUE(affordances.GetTable(0)->HasImage());
    // The damaged entry and the absent ones give tables without image.
    EXPECT_FALSE(affordances.GetTable(3)->HasImage());
    EXPECT_FALSE(affordances.GetTable(4)->HasImage());

    ASSERT_TRUE(CAiLogicBank::Create());
    CAiLogicBank& bank = *GetAiLogicBank();
    // The entry exists before filling, with -1 marking that no logic id has been assigned yet.
    EXPECT_EQ(bank.GetSuggestEntry(1080)->logicId, -1);
    bank.FillSuggestEntries();
    bank.Build(affordances);
    // The source tables go away before the records are checked, so the records must hold their own
    // flags and values.
    affordances.Unload();
    CAffordanceBank::Destroy();
    EXPECT_EQ(GetAffordanceBank(), nullptr);

    const AiPointRecord& point = bank.GetPointRecords()[AiLogicKindIndex(1080)];
    // Bits keep the entry's own number. Entries 22 to 27 are flagged in the row but leave no bit
    // behind.
    EXPECT_EQ(point.flags, (1u << 0) | (1u << 21) | (1u << 30));
    EXPECT_EQ(point.values[0], 100);
    EXPECT_EQ(point.values[21], 121);
    // Values close the gap that the flags keep: slots from 22 on take the entry six higher, so
    // slot 22 holds entry 28's 128 and slot 24 holds entry 30's 130. Entry 28 is not flagged in
    // this row, yet its value is still copied.
    EXPECT_EQ(point.values[22], 128);
    EXPECT_EQ(point.values[24], 130);
    EXPECT_EQ(bank.GetPointRecords()[38].flags, 1u << 28);
    // A kind with no row in the table gets an all-zero record.
    EXPECT_EQ(bank.GetPointRecords()[1].flags, 0u);
    EXPECT_EQ(bank.GetPointRecords()[1].values[0], 0);

    // Record set n comes from affordance table n + 1, because table 0 feeds the point records
    // instead.
    const AiTableRecord& table1 = bank.GetTableRecords(0)[AiLogicKindIndex(1400)];
    EXPECT_EQ(table1.flags, (1u << 0) | (1u << 12));
    EXPECT_EQ(table1.values[12], 112);
    const AiTableRecord& table2 = bank.GetTableRecords(1)[AiLogicKindIndex(1080)];
    EXPECT_EQ(table2.flags, (1u << 1) | (1u << 3));
    EXPECT_EQ(table2.values[3], 103);
    // The row has only entries 0 to 3, so the value past its end stays zero.
    EXPECT_EQ(table2.values[4], 0);
    EXPECT_NE(bank.GetTableRecords(28), nullptr);
    EXPECT_EQ(bank.GetTableRecords(29), nullptr);
    EXPECT_EQ(bank.GetTableRecords(-1), nullptr);

    const AiSuggestEntry* entry = bank.GetSuggestEntry(1080);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->logicId, 1080);
    EXPECT_EQ(entry->row.S16(0), 31);
    EXPECT_EQ(bank.GetSuggestEntry(19969)->row.S16(0), 7);
    ASSERT_NE(bank.GetSuggestEntry(1400), nullptr);
    // A listed kind without a row in table 30 still gets its logic id, but its row view is
    // invalid; callers must test the view before relying on its fields. An unlisted kind such as
    // 1500 gets no entry at all.
    EXPECT_FALSE(bank.GetSuggestEntry(1400)->row.IsValid());
    EXPECT_EQ(bank.GetSuggestEntry(1400)->logicId, 1400);
    EXPECT_EQ(bank.GetSuggestEntry(1500), nullptr);
}

TEST(AiLogicKindTest, KindsAreTheListedIdsInOrder)
{
    EXPECT_EQ(AiLogicKindIndex(1080), 0);
    EXPECT_EQ(AiLogicKindIndex(1670), 19);
    EXPECT_EQ(AiLogicKindIndex(9950), 20);
    EXPECT_EQ(AiLogicKindIndex(11080), 28);
    EXPECT_EQ(AiLogicKindIndex(19969), 38);
    EXPECT_EQ(AiLogicKindIndex(1500), -1);
    EXPECT_EQ(AiLogicKindIndex(-1), -1);
    // Mapping each listed id back to its own position also proves that no id is listed twice.
    for (int32_t kind = 0; kind < kAiLogicKindCount; ++kind)
        EXPECT_EQ(AiLogicKindIndex(AiLogicKindIds[kind]), kind);
}

TEST(AiLogicKindTest, PointRecordsKeepBits22To27Clear)
{
    std::vector<uint8_t> bytes =
        AffordanceRow({{22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {29, 3}}, 31).Bytes();
    // Packing is static and needs only a row view, so no bank is created. Entry 29 keeps bit 29,
    // while its value 129 lands in slot 23.
    const AiPointRecord record = CAiLogicBank::PackPointRecord({bytes.data(), static_cast<uint32_t>(bytes.size())});
    EXPECT_EQ(record.flags, 1u << 29);
    EXPECT_EQ(record.values[23], 129);
}

}  // namespace
