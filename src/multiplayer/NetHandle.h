#pragma once

// Stands in for the network framework's weak handle to a session object
// until the network framework is built: it never has a target, so every
// handle resolves to nothing.
class CNetHandle
{
public:
    void Set(const void*) {}
    void Reset() {}
    const void* GetTarget() const { return nullptr; }
};

class CNetMember;

// Stands in for the multiplayer layer: no session, member or sync.
// IsMultiplayerActive is the session's (NetSession.cpp): false without one.
bool IsMultiplayerActive();
bool IsSessionRunning();
