#include "ai/AiMessageBoard.h"

#include "foundation/memory/HeapAlloc.h"

namespace {

CAiMessageBoard* s_board = nullptr;

}  // namespace

bool CAiMessageBoard::Create()
{
    if (s_board == nullptr)
        s_board = NewInHeap<CAiMessageBoard>(kHeapGameResource);
    return s_board != nullptr;
}

void CAiMessageBoard::Destroy()
{
    DeleteInHeap(s_board);
    s_board = nullptr;
}

CAiMessageBoard* CAiMessageBoard::Get() { return s_board; }

void CAiMessageBoard::Update(float)
{
    // Messages live until the next update.
    m_inbox.Clear();
}
