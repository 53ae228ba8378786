#include "save/SaveImportSession.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"

namespace {

CSaveImportSession* g_session = nullptr;
CSaveImportSession::Reader g_readers[2] = {};

}  // namespace

CSaveImportSession::~CSaveImportSession()
{
    FreeToOwnerHeap(m_bufferA);
    FreeToOwnerHeap(m_bufferB);
}

void CSaveImportSession::SetReader(int32_t kind, Reader reader)
{
    if (kind == kKindFirst || kind == kKindSecond)
        g_readers[kind] = reader;
}

bool CSaveImportSession::IsValid() const
{
    if (m_kind == kKindFirst && g_readers[0] != nullptr)
        return g_readers[0](m_bufferA, kBufferASize);
    if (m_kind == kKindSecond && g_readers[1] != nullptr)
        return g_readers[1](m_bufferB, kBufferBSize);
    return false;
}

bool CSaveImportSession::GetHunterInfo(HunterInfo&, int32_t) const { return false; }

int32_t CSaveImportSession::GetCatCount(int32_t) const { return 0; }

bool CSaveImportSession::GetCatInfo(CatInfo&, int32_t, int32_t) const { return false; }

CSaveImportSession* CreateSaveImportSession()
{
    if (g_session != nullptr)
        return g_session;
    uint8_t* bufferA = static_cast<uint8_t*>(AllocFromHeap(CSaveImportSession::kBufferASize, kHeapGameResource));
    uint8_t* bufferB = static_cast<uint8_t*>(AllocFromHeap(CSaveImportSession::kBufferBSize, kHeapGameResource));
    if (bufferA != nullptr && bufferB != nullptr)
        g_session = NewInHeap<CSaveImportSession>(kHeapGameResource, bufferA, bufferB);
    if (g_session == nullptr) {
        FreeToOwnerHeap(bufferA);
        FreeToOwnerHeap(bufferB);
    }
    return g_session;
}

void DestroySaveImportSession()
{
    DeleteInHeap(g_session);
    g_session = nullptr;
}

CSaveImportSession* GetSaveImportSession() { return g_session; }
