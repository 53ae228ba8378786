/*
 * Manages the lifetime of the codec's two tables and offers checked entry points for the
 * conversions. SetTables drops the previous tables, then borrows or copies the new ones and hands
 * the pointers to the codec; ReleaseTables undoes this. The Convert functions work on whatever the
 * codec has installed, so SetTables must come before them.
 */
#include "foundation/text/TextConverter.h"

#include <cstring>

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/text/TextCodec.h"

namespace {

CTextConverter g_textConverter;

const uint8_t* CopyToSystemHeap(const void* table, uint32_t size)
{
    CHeap* heap = GetHeap(kHeapSystem);
    if (heap == nullptr)
        return nullptr;
    void* block = heap->AllocAligned(size, 16);
    if (block == nullptr)
        return nullptr;
    memcpy(block, table, size);
    return static_cast<const uint8_t*>(block);
}

}  // namespace

CTextConverter::~CTextConverter() { ReleaseTables(); }

bool CTextConverter::SetTables(const void* jis2ucs, uint32_t jis2ucsSize, const void* ucs2jis, uint32_t ucs2jisSize,
                               bool copy)
{
    // Must run before m_owns changes, since that flag decides whether the old pointers are freed.
    // The arguments must therefore not point into copies this converter holds.
    ReleaseTables();
    if (jis2ucsSize != kJis2UcsTableBytes)
        jis2ucs = nullptr;
    if (ucs2jisSize != kUcs2JisTableBytes)
        ucs2jis = nullptr;
    m_owns = copy;

    bool result = true;
    if (copy) {
        // Judged by what was passed, not by the copying: a failed allocation still gives true,
        // with a null pointer installed.
        result = jis2ucs != nullptr || ucs2jis != nullptr;
        if (jis2ucs != nullptr)
            m_jis2ucs = CopyToSystemHeap(jis2ucs, kJis2UcsTableBytes);
        if (ucs2jis != nullptr)
            m_ucs2jis = CopyToSystemHeap(ucs2jis, kUcs2JisTableBytes);
    } else {
        m_jis2ucs = static_cast<const uint8_t*>(jis2ucs);
        m_ucs2jis = static_cast<const uint8_t*>(ucs2jis);
    }
    if (result)
        InstallCodecTables(m_jis2ucs, m_ucs2jis);
    return result;
}

int32_t CTextConverter::ReleaseTables()
{
    if (m_owns) {
        FreeToOwnerHeap(const_cast<uint8_t*>(m_jis2ucs));
        FreeToOwnerHeap(const_cast<uint8_t*>(m_ucs2jis));
    }
    // The codec is emptied even when this converter holds nothing, so a release also removes
    // tables another converter installed.
    InstallCodecTables(nullptr, nullptr);
    m_jis2ucs = nullptr;
    m_ucs2jis = nullptr;
    m_owns = false;
    return 0;
}

CTextConverter& GetTextConverter() { return g_textConverter; }

bool ConvertSjisToUtf8(CTextConverter*, char* destination, uint32_t size, const char* source)
{
    if (destination == nullptr || source == nullptr)
        return false;
    // The count is dropped, so a text cut short for lack of room still gives true.
    SjisToUtf8(destination, size, source);
    return HasJis2UcsTable();
}

bool ConvertSjisToUtf16(CTextConverter*, char16_t* destination, uint32_t size, const char* source)
{
    if (destination == nullptr || source == nullptr)
        return false;
    SjisToUtf16(destination, size, source);
    return HasJis2UcsTable();
}

bool ConvertUtf16ToSjis(CTextConverter*, char* destination, uint32_t size, const char16_t* source)
{
    if (destination == nullptr || source == nullptr)
        return false;
    Utf16ToSjis(destination, size, source);
    return HasUcs2JisTable();
}
