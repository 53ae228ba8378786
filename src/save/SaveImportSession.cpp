#include "save/SaveImportSession.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"

namespace {

CSaveImportSession* g_session = nullptr;

}  // namespace

CSaveImportSession::~CSaveImportSession()
{
    FreeToOwnerHeap(m_bufferA);
    FreeToOwnerHeap(m_bufferB);
}

bool CSaveImportSession::IsValid() const { return false; }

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
