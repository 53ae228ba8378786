#include "field/TalkManager.h"

#include "foundation/memory/HeapAlloc.h"

CTalkManager* g_talkManager = nullptr;

bool CTalkManager::AddExtraChoice(int32_t messageId, int32_t followUpTalk, int32_t value)
{
    if (m_choiceCount >= kChoiceCapacity)
        return false;
    m_choices[m_choiceCount++] = {messageId, followUpTalk, value};
    return true;
}

void CTalkManager::StartTalk(int32_t talkId, int32_t argument, int32_t)
{
    m_lastTalk = talkId;
    m_lastArgument = argument;
    ++m_talkRequests;
}

CTalkManager* CreateTalkManager()
{
    if (g_talkManager == nullptr)
        g_talkManager = NewInHeap<CTalkManager>(kHeapGameResource);
    return g_talkManager;
}

void DestroyTalkManager()
{
    CTalkManager* manager = g_talkManager;
    g_talkManager = nullptr;
    DeleteInHeap(manager);
}

void CTalkManager::Create() { CreateTalkManager(); }

void CTalkManager::Destroy() { DestroyTalkManager(); }
