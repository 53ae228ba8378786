/*
 * Turns the numbered program entries of one pack file into reference-counted programs keyed by
 * logic index. Load acquires the file data, walks its entries and hands the accepted ones to Add,
 * which shares a cached program or builds, checks and inserts a new one; Adopt enters Add with
 * bytes from memory. The programs refer to bytes in the held file data, so Unload is for when no
 * program is in use.
 */
#include "ai/AiLogicBinder.h"

#include "ai/AiLogicCommands.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/PackReader.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/KeyedDataResource.h"

#include <cstdio>
#include <cstring>

CAiLogicBinder::CAiLogicBinder() : m_cache(::GetHeap(kHeapGameResource), CKeyedResourceManager::kDefaultBucketCount) {}

CAiLogicBinder::~CAiLogicBinder() { Unload(); }

void CAiLogicBinder::Unload()
{
    // Without a manager the pointer is just forgotten. Clearing it lets the destructor run Unload
    // again after an explicit call.
    if (m_fileData != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_fileData);
    m_fileData = nullptr;
    m_cache.FreeBuckets();
}

CStmDataResource* CAiLogicBinder::Find(int32_t logicIndex) const
{
    if (logicIndex < 0)
        return nullptr;
    return static_cast<CStmDataResource*>(m_cache.Find(static_cast<ResourceKey>(logicIndex)));
}

void CAiLogicBinder::Release(CStmDataResource* program) { m_cache.Release(program); }

int32_t CAiLogicBinder::Load(CStmDataResource** area, const char* path, CHeap* heap)
{
    if (area == nullptr || path == nullptr || g_fileDataManager == nullptr)
        return 0;
    // The file is acquired once: while it is held, a later Load reads the same data again.
    if (m_fileData == nullptr)
        m_fileData = g_fileDataManager->Acquire(path, heap, false);
    if (m_fileData == nullptr || m_fileData->GetData() == nullptr || m_fileData->GetSize() <= 0)
        return 0;
    CPackReader pack;
    if (!pack.Attach(m_fileData->GetData(), static_cast<uint32_t>(m_fileData->GetSize())))
        return 0;
    int32_t count = 0;
    // The count grows for accepted entries alone, so area fills without gaps.
    for (int32_t i = 0; i < pack.GetEntryCount() && count < kAreaCapacity; ++i) {
        const int32_t size = pack.GetEntrySize(i);
        const char* name = pack.GetEntryName(i);
        const uint8_t* data = pack.GetEntryData(i);
        int number = -1;
        // sscanf answers 1 once the number is read, whatever follows it, hence the separate suffix
        // test. "com0123.stm" gives 123.
        if (size <= 0 || name == nullptr || data == nullptr || std::strstr(name, ".stm") == nullptr ||
            std::sscanf(name, "com%04d.stm", &number) != 1 || number < 0)
            continue;
        CStmDataResource* program = Add(data, static_cast<uint32_t>(size), number, path, name);
        if (program == nullptr)
            continue;
        area[count++] = program;
    }
    return count;
}

CStmDataResource* CAiLogicBinder::Add(const uint8_t* data, uint32_t size, int32_t number, const char* path,
                                      const char* name)
{
    if (data == nullptr || number < 0)
        return nullptr;
    CStmDataResource* program = Find(number);
    if (program != nullptr) {
        // A reference per call, so each filled area slot is matched by one Release.
        program->AddRef();
        return program;
    }
    program = NewInHeap<CStmDataResource>(kHeapGameResource);
    if (program == nullptr)
        return nullptr;
    if (!program->Load(data, size, nullptr, false)) {
        // Validate runs again here just to choose the message.
        const bool version = program->Validate(data, size);
        std::fprintf(stderr, "ai logic: %s: %s refused: %s\n", path, name,
                     version ? "a table or record lies past the program" : "its version is not 1");
        DeleteInHeap(program);
        return nullptr;
    }
    // Short blocks are reported but do not refuse the program.
    if (const int32_t shortBlocks = AiCountShortBlocks(*program))
        std::fprintf(stderr, "ai logic: %s: %s: %d argument blocks shorter than their command reads\n", path, name,
                     shortBlocks);
    return static_cast<CStmDataResource*>(m_cache.InsertAndAddRef(program, static_cast<ResourceKey>(number)));
}

CStmDataResource* CAiLogicBinder::Adopt(const uint8_t* data, uint32_t size, int32_t logicIndex)
{
    return Add(data, size, logicIndex, "(memory)", "program");
}
