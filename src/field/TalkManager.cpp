#include "field/TalkManager.h"

#include "field/TalkScript.h"
#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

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

CTalkManager::~CTalkManager()
{
    while (m_scriptCount > 0)
        UnloadScript(m_scripts[m_scriptCount - 1].talkFile);
}

void CTalkManager::CreateWindows()
{
    plat::TraceCall("CTalkManager::CreateWindows");
    m_windows = 1;
}

void CTalkManager::DestroyWindows()
{
    plat::TraceCall("CTalkManager::DestroyWindows");
    m_windows = 0;
}

bool CTalkManager::HasScript(int32_t talkFile) const
{
    for (uint32_t i = 0; i < m_scriptCount; ++i)
        if (m_scripts[i].talkFile == talkFile)
            return true;
    return false;
}

bool CTalkManager::LoadScript(CHeap* heap, int32_t talkFile, const char* path, bool compressed)
{
    plat::TraceCall("CTalkManager::LoadScript");
    if (heap == nullptr || m_scriptCount >= kScriptCapacity || HasScript(talkFile))
        return false;
    CTalkScript* script = NewInHeap<CTalkScript>(heap, heap);
    if (script == nullptr)
        return false;
    if (!(compressed ? script->LoadCompressed(path) : script->LoadPlain(path))) {
        DeleteInHeap(script);
        return false;
    }
    m_scripts[m_scriptCount++] = {talkFile, script};
    return true;
}

void CTalkManager::UnloadScript(int32_t talkFile)
{
    plat::TraceCall("CTalkManager::UnloadScript");
    for (uint32_t i = 0; i < m_scriptCount; ++i) {
        if (m_scripts[i].talkFile != talkFile)
            continue;
        DeleteInHeap(m_scripts[i].script);
        m_scripts[i] = m_scripts[--m_scriptCount];
        return;
    }
}
