// The resident-table binder as the boot reads it: loaded whole from
// "game:/Param/ResidentParam.bnd", each resident table attached from it by
// key, the tables' rows read by index and by id and through the typed rows
// the boot's users read first, then every table unloaded and the binder freed.
#include "FuzzEnvironment.h"
#include "app/BootSequence.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/BinderFile.h"
#include "fs/FileManager.h"
#include "fs/IoDevice.h"
#include "fs/SmallFileCache.h"
#include "resource/AiLogicBank.h"
#include "resource/CharacterRow.h"
#include "resource/CultureRow.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

namespace {

// Runs once per process, through the static in the entry point. Init comes first because the
// device is then allocated from a heap. Mapping "game:" to "host0:" lets the boot's own binder
// path reach the host file written for each input.
void Setup()
{
    fuzzenv::Init();
    GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0);
    CParamManager::Create();
    CAiLogicBank::Create();
}

void ReadTables(CParamManager& params)
{
    for (int32_t key : CBootSequence::ResidentParamKeys) {
        const int32_t count = params.GetRowCount(key);
        // The count comes from the input, so the cap bounds the time one table can take: with 5000
        // rows, rows 0 to 2047 are read.
        for (int32_t i = 0; i < count && i < 2048; ++i) {
            const CParamRowView row = params.GetRowViewByIndex(key, i);
            fuzzenv::Touch(row.data, row.size > 512 ? 512 : row.size);
            const uint32_t id = params.GetRowId(key, i);
            // Looked up by id rather than index, so when ids repeat this can answer a different
            // row from row i.
            const CParamRowView byId = params.GetRowView(key, id);
            fuzzenv::Touch(byId.data, byId.size > 512 ? 512 : byId.size);
            if (key == CCharacterRow::kTableKey) {
                const CCharacterRow cat(id);
                // The results are dropped; the calls matter for the row bytes they read.
                for (int32_t kind = 0; kind < 16; ++kind)
                    cat.GetStat(kind);
                cat.GetPairValue(0);
                cat.GetPairValue(1);
                cat.GetKindIfImported();
                cat.GetModelId();
                cat.GetSubModelId();
            }
            TalkConditionAppliesTo(byId, 826);
        }
    }
    const uint16_t cultures = params.GetRowCount(CCultureRow::kTableKey);
    for (int32_t i = 0; i < cultures && i < 256; ++i) {
        const CCultureRow culture(static_cast<int32_t>(params.GetRowId(CCultureRow::kTableKey, i)));
        for (int32_t e = 0; e < culture.GetEntryCount(); ++e) {
            const CCultureEntry entry = culture.GetEntry(e);
            for (int32_t n = 0; n < entry.GetIdCount(); ++n)
                entry.GetId(n);
        }
    }
    // Has to run while the tables are still attached, as the caller unloads them right after this
    // returns.
    if (CAiLogicBank* logic = GetAiLogicBank())
        logic->FillSuggestEntries();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (2u << 20))
        return 0;
    static const bool ready = (Setup(), true);
    (void)ready;
    // Taken after Setup, so the managers and device that live for the whole process are part of
    // the baseline and don't count as left over.
    const uint64_t before = fuzzenv::HeapsUsed();
    fuzzenv::WriteHostFile("Param/ResidentParam.bnd", data, size);
    {
        CHeap* heap = GetHeap(kHeapGameResource);
        CBinderFile binder(heap);
        // The result isn't tested, so the attaches and reads below also run for an image that
        // fails to load.
        binder.Load(CBootSequence::kResidentBinderPath);
        CParamManager& params = *GetParamManager();
        for (int32_t key : CBootSequence::ResidentParamKeys)
            params.AttachTableFromBinder(heap, key, binder);
        ReadTables(params);
        // Unloaded before the binder goes out of scope, and by the same keys, so the next input
        // doesn't meet this one's tables.
        for (int32_t key : CBootSequence::ResidentParamKeys)
            params.UnloadTable(key);
    }
    if (CFileCache* cache = GetFileCache())
        cache->Clear();
    fuzzenv::CheckHeapsBack(before, "the resident binder");
    return 0;
}
