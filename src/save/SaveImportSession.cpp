/*
 * Keeps the save buffers of two products and answers questions about the one m_kind selects. A
 * query takes the kind's buffer from KindBuffer, checks slot and position, and hands the work to
 * the callback installed for that kind. The free import functions pick the target record and keep
 * the matching name file loaded while the callback runs. Callbacks and hooks live in file-level
 * state, so they outlast any single session.
 */
#include "save/SaveImportSession.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "save/ImportedCat.h"
#include "save/ImportedCatTable.h"

namespace {

CSaveImportSession* g_session = nullptr;
CSaveImportSession::Reader g_readers[2] = {};
CSaveImportSession::Contents g_contents[2] = {};
ImportHooks g_importHooks;

constexpr int32_t kFirstNameSlot = 114;
constexpr int32_t kSecondNameSlot = 115;
constexpr const char* kFirstNameFile = "game:/msg/Convert.fmg";
constexpr const char* kSecondNameFile = "game:/msg/TalvConvert.fmg";
constexpr int32_t kFirstRecord = 0;

bool InSlotRange(int32_t slot) { return slot >= 0 && slot < CSaveImportSession::kHunterSlots; }

bool Import(int32_t kind, CImportedCatTable* table, int32_t slot, int32_t cat, int32_t record)
{
    // The session must already be set to the kind asked for; buffers of the other kind are not
    // tried.
    CSaveImportSession* session = GetSaveImportSession();
    if (session == nullptr || session->m_kind != kind || table == nullptr)
        return false;
    // Without a hook the imports go to player row 0.
    const int32_t player = g_importHooks.localPlayer != nullptr ? g_importHooks.localPlayer() : 0;
    CImportedCat* target = table->Get(player, record);
    // The record is looked up before the name file is loaded, so this exit has nothing to unload.
    if (target == nullptr)
        return false;
    const int32_t nameSlot = kind == CSaveImportSession::kKindFirst ? kFirstNameSlot : kSecondNameSlot;
    if (g_importHooks.loadMessageFile != nullptr)
        g_importHooks.loadMessageFile(nameSlot,
                                      kind == CSaveImportSession::kKindFirst ? kFirstNameFile : kSecondNameFile);
    // The file is unloaded whether or not the import worked, so both outcomes leave the message
    // slot the same way.
    const bool imported = session->ImportCat(*target, slot, cat);
    if (g_importHooks.unloadMessageFile != nullptr)
        g_importHooks.unloadMessageFile(nameSlot);
    return imported;
}

}  // namespace

CSaveImportSession::~CSaveImportSession()
{
    // The session owns both buffers from construction on.
    FreeToOwnerHeap(m_bufferA);
    FreeToOwnerHeap(m_bufferB);
}

void CSaveImportSession::SetReader(int32_t kind, Reader reader)
{
    // The kind is also the array index, so any other value is ignored. A null reader takes the
    // installed one out again.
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

void CSaveImportSession::SetContents(int32_t kind, const Contents& contents)
{
    if (kind == kKindFirst || kind == kKindSecond)
        g_contents[kind] = contents;
}

const uint8_t* CSaveImportSession::KindBuffer(uint32_t& size) const
{
    // Without a valid kind the size is still that of buffer B, so callers must test the pointer
    // first. The null pointer also stops them from indexing g_contents with −1.
    size = m_kind == kKindFirst ? kBufferASize : kBufferBSize;
    return m_kind == kKindFirst ? m_bufferA : m_kind == kKindSecond ? m_bufferB : nullptr;
}

int32_t CSaveImportSession::GetPositionCount() const
{
    return m_kind == kKindFirst ? kPositionsFirst : m_kind == kKindSecond ? kPositionsSecond : 0;
}

bool CSaveImportSession::GetHunterInfo(HunterInfo& out, int32_t slot) const
{
    uint32_t size = 0;
    const uint8_t* buffer = KindBuffer(size);
    if (buffer == nullptr || !InSlotRange(slot) || g_contents[m_kind].hunterInfo == nullptr)
        return false;
    HunterInfo info;
    // The callback fills a local copy, so out keeps its old contents when the slot is refused.
    if (!g_contents[m_kind].hunterInfo(buffer, size, slot, info))
        return false;
    // Ends the name even if the callback filled all 33 bytes.
    info.name[sizeof info.name - 1] = 0;
    out = info;
    return true;
}

int32_t CSaveImportSession::GetCatCount(int32_t slot) const
{
    uint32_t size = 0;
    const uint8_t* buffer = KindBuffer(size);
    if (buffer == nullptr || !InSlotRange(slot) || g_contents[m_kind].catCount == nullptr)
        return 0;
    const int32_t count = g_contents[m_kind].catCount(buffer, size, slot);
    // A negative answer from the callback counts as an empty slot.
    return count > 0 ? count : 0;
}

bool CSaveImportSession::GetCatInfo(CatInfo& out, int32_t slot, int32_t cat) const
{
    uint32_t size = 0;
    const uint8_t* buffer = KindBuffer(size);
    // The position limit depends on the kind: position 13 is refused for the first product but
    // allowed for the second, which has 25.
    if (buffer == nullptr || !InSlotRange(slot) || cat < 0 || cat >= GetPositionCount() ||
        g_contents[m_kind].catInfo == nullptr)
        return false;
    CatInfo info;
    if (!g_contents[m_kind].catInfo(buffer, size, slot, cat, info))
        return false;
    info.name[sizeof info.name - 1] = 0;
    out = info;
    return true;
}

bool CSaveImportSession::ImportCat(CImportedCat& record, int32_t slot, int32_t cat) const
{
    uint32_t size = 0;
    const uint8_t* buffer = KindBuffer(size);
    if (buffer == nullptr || !InSlotRange(slot) || cat < 0 || cat >= GetPositionCount() ||
        g_contents[m_kind].importCat == nullptr)
        return false;
    // Never an import from a position that holds no cat.
    CatInfo info;
    if (!GetCatInfo(info, slot, cat))
        return false;
    return g_contents[m_kind].importCat(buffer, size, slot, cat, record);
}

bool ImportCatFromFirstSibling(CImportedCatTable* table, int32_t slot, int32_t cat)
{
    return Import(CSaveImportSession::kKindFirst, table, slot, cat, kFirstRecord);
}

bool ImportCatFromSecondSibling(CImportedCatTable* table, int32_t slot, int32_t cat, int32_t recordIndex)
{
    // Only these two records take a cat of the second product; record 0 belongs to the first
    // product's import.
    if (recordIndex != 2 && recordIndex != 3)
        return false;
    return Import(CSaveImportSession::kKindSecond, table, slot, cat, recordIndex);
}

void SetImportHooks(const ImportHooks& hooks) { g_importHooks = hooks; }

const ImportHooks& GetImportHooks() { return g_importHooks; }

CSaveImportSession* CreateSaveImportSession()
{
    if (g_session != nullptr)
        return g_session;
    uint8_t* bufferA = static_cast<uint8_t*>(AllocFromHeap(CSaveImportSession::kBufferASize, kHeapGameResource));
    uint8_t* bufferB = static_cast<uint8_t*>(AllocFromHeap(CSaveImportSession::kBufferBSize, kHeapGameResource));
    // The session is made only when both buffers exist, and it takes them over.
    if (bufferA != nullptr && bufferB != nullptr)
        g_session = NewInHeap<CSaveImportSession>(kHeapGameResource, bufferA, bufferB);
    // No session took the buffers over, so they are given back here; this also covers the case
    // where only one allocation worked.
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
