/*
 * Opens a binder image through one reader and hands out two entry sources that share it. Each Open
 * closes the previous image first, so a failed Open leaves no sources from it.
 */
#include "resource/BinderView.h"

#include "foundation/memory/HeapAlloc.h"
#include "resource/BinderEntrySource.h"
#include "resource/FileDataResource.h"

bool CBinderView::Open(const void* image, uint32_t size)
{
    Close();
    if (!m_reader.Attach(image, size))
        return false;
    for (CBinderEntrySource*& source : m_sources) {
        // The source keeps the address of m_reader, a member of this view, so it must not be used
        // after the view is gone.
        source = NewInHeap<CBinderEntrySource>(kHeapTemporary, &m_reader);
        if (source == nullptr) {
            Close();
            return false;
        }
    }
    return true;
}

bool CBinderView::Open(const CFileDataResource& file)
{
    if (file.GetData() == nullptr || file.GetSize() <= 0) {
        Close();
        return false;
    }
    return Open(file.GetData(), static_cast<uint32_t>(file.GetSize()));
}

void CBinderView::Close()
{
    // The sources go before the reader they point to is released.
    for (CBinderEntrySource*& source : m_sources) {
        DeleteInHeap(source);
        source = nullptr;
    }
    m_reader.Release();
}

CBinderEntrySource* CBinderView::GetSource(int32_t index) const
{
    if (index < 0 || index > 1)
        return nullptr;
    return m_sources[index];
}
