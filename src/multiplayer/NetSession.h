#pragma once

#include <cstdint>
#include <span>

// The multiplayer session in its least form: the singleton that start-up
// creates, with the two per-frame operations that
// ad-hoc play runs. It never enters ad-hoc mode by itself.
class CNetSession
{
public:
    void Update(float dt);
    void PostUpdate(float dt);

    // Test seams: an ad-hoc connection and its requests.
    void SetAdhocMode(bool adhoc) { m_adhoc = adhoc; }
    bool IsAdhocMode() const { return m_adhoc; }
    void SetPlayStarted(bool started) { m_playStarted = started; }
    void SetLeaveRequested(bool requested) { m_leaveRequested = requested; }
    void SetLobbyRequested(bool requested) { m_lobbyRequested = requested; }
    bool IsPlayStarted() const { return m_playStarted; }
    bool IsLeaveRequested() const { return m_leaveRequested; }
    bool IsLobbyRequested() const { return m_lobbyRequested; }

    // The session's shared data block: the four members' 912-byte village
    // cards in slot order; empty until the session has one (a session on
    // this host never does). Test seam: SetSessionData (the bytes must
    // outlive their use).
    std::span<const uint8_t> GetSessionData() const { return m_sessionData; }
    void SetSessionData(std::span<const uint8_t> data) { m_sessionData = data; }

    // Set by the map area scene's teardown during ad hoc play.
    void SetMapLeft(uint8_t left) { m_mapLeft = left; }
    uint8_t GetMapLeft() const { return m_mapLeft; }

private:
    bool m_adhoc = false;
    bool m_playStarted = false;
    bool m_leaveRequested = false;
    bool m_lobbyRequested = false;
    uint8_t m_mapLeft = 0;
    std::span<const uint8_t> m_sessionData;
};

// Makes the singleton on the network heap (g_netSession; null when the heap
// has no room). Nothing when one exists.
void NetSessionCreate();
void NetSessionDestroy();
// True while the session plays ad hoc; false without a session.
bool NetIsAdhocMode();

// Shared play has started (the host started it, or a guest saw the start);
// the leave-session and lobby requests. False without a session.
bool IsMultiplayerPlayStarted();
bool IsAdhocLeaveRequested();
bool IsAdhocLobbyRequested();
// True while shared play runs (the session's play-started state); false
// without a session.
bool IsMultiplayerActive();

// The running field scene as the multiplayer manager keeps it: 0 none, 1 map
// area, 2 quest field.
void NetSetFieldScene(int32_t scene);
int32_t NetGetFieldScene();
// Arm and disarm the network leave timer (traced; the session keeps only
// whether it is armed).
void NetStartLeaveTimer();
void NetStopLeaveTimer();
bool IsNetLeaveTimerArmed();

extern CNetSession* g_netSession;
