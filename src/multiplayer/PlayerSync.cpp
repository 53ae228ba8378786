#include "multiplayer/PlayerSync.h"

#include <cstring>

namespace {

CPlayerSync* g_playerSync = nullptr;

}  // namespace

void CPlayerSync::Send(uint8_t kind, const void* data, uint32_t size)
{
    if (kind >= kKinds)
        return;
    ++m_counts[kind];
    std::memset(m_last[kind], 0, sizeof m_last[kind]);
    if (data != nullptr)
        std::memcpy(m_last[kind], data, size < sizeof m_last[kind] ? size : sizeof m_last[kind]);
}

uint32_t CPlayerSync::GetTotalSendCount() const
{
    uint32_t total = 0;
    for (uint32_t count : m_counts)
        total += count;
    return total;
}

CPlayerSync* NetGetPlayerSync() { return g_playerSync; }

void NetSetPlayerSync(CPlayerSync* sync) { g_playerSync = sync; }
