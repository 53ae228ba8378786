/*
 * Keeps one program-wide count of held locks, which each lock raises once and lowers at most once.
 */
#include "field/TalkLock.h"

uint32_t& CTalkLock::Count()
{
    static uint32_t count = 0;
    return count;
}

CTalkLock::CTalkLock() : m_held(1) { ++Count(); }

CTalkLock::~CTalkLock() { Release(); }

void CTalkLock::Release()
{
    if (m_held == 0)
        return;
    --Count();
    m_held = 0;
}

uint32_t CTalkLock::GetHeldCount() { return Count(); }
