// PARAM tables: adopted from memory (as a binder entry) and loaded from a
// file, with every lookup the game makes: rows by index and by id, each row
// read through its view.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapManager.h"
#include "resource/ParamFile.h"

namespace {

void WalkRows(CParamFile& table)
{
    const int32_t count = table.GetRowCount();
    for (int32_t i = 0; i < count; ++i) {
        const CParamRowView row = table.GetRowViewByIndex(i);
        fuzzenv::Touch(row.data, row.size > 256 ? 256 : row.size);
        row.U32(0);
        row.F32(row.size >= 4 ? row.size - 4 : 0);
        const uint32_t id = table.GetRowId(i);
        const CParamRowView byId = table.FindRowView(id);
        fuzzenv::Touch(byId.data, byId.size > 256 ? 256 : byId.size);
        table.FindRow(id + 1);
    }
    table.GetRowByIndex(count);
    table.GetRowByIndex(-1, true);
    table.GetRowId(count);
    table.FindRow(0xFFFFFFFFu);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    const uint64_t before = fuzzenv::HeapsUsed();
    {
        CParamFile table(GetHeap(kHeapGameResource));
        if (table.Attach(data, static_cast<uint32_t>(size)))
            WalkRows(table);
        table.Release();
    }
    {
        const std::string path = fuzzenv::WriteHostFile("Param/fuzz.param", data, size);
        CParamFile table(GetHeap(kHeapGameResource));
        if (table.LoadFromPath(path.c_str()))
            WalkRows(table);
    }
    fuzzenv::CheckHeapsBack(before, "a parameter table");
    return 0;
}
