#pragma once

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileManager.h"
#include "fs/FsTestSupport.h"
#include "fs/IoDevice.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"

#include <vector>

namespace paramtest {

// The file system with "game:" over the host folder, and the parameter
// database made and destroyed around each test.
class ParamTest : public fstest::FileSystemTest
{
protected:
    void SetUp() override
    {
        fstest::FileSystemTest::SetUp();
        ASSERT_TRUE(GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0));
        ASSERT_TRUE(CParamManager::Create());
    }

    void TearDown() override
    {
        CParamManager::Destroy();
        fstest::FileSystemTest::TearDown();
    }

    static CHeap* GameHeap() { return GetHeap(kHeapGameResource); }
    static CParamManager& Params() { return *GetParamManager(); }

    // A table file under the host folder, read as "game:/<relative>".
    void WriteTable(const std::string& relative, const CParamWriter& writer)
    {
        WriteFile("host/" + relative, writer.Build());
    }
};

// A table whose rows are 4-byte ids-as-values, for lookups.
inline CParamWriter TableOfIds(std::initializer_list<uint32_t> ids)
{
    CParamWriter writer;
    for (uint32_t id : ids)
        writer.AddRow(id, CParamRowBuilder().U32(0, id).Bytes());
    return writer;
}

}  // namespace paramtest
