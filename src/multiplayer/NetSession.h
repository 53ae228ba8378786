#pragma once

// Stands in for the multiplayer session until multiplayer is built: the
// singleton that start-up creates, with the two per-frame operations that
// ad-hoc play runs. It never enters ad-hoc mode by itself.
class CNetSession
{
public:
    void Update(float dt);
    void PostUpdate(float dt);

    // Test hook standing in for an ad-hoc connection.
    void SetAdhocMode(bool adhoc) { m_adhoc = adhoc; }
    bool IsAdhocMode() const { return m_adhoc; }

private:
    bool m_adhoc = false;
};

// Makes the singleton on the network heap (g_netSession; null when the heap
// has no room). Nothing when one exists.
void NetSessionCreate();
void NetSessionDestroy();
// True while the session plays ad hoc; false without a session.
bool NetIsAdhocMode();

extern CNetSession* g_netSession;
