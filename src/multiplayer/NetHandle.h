#pragma once

#include <cstdint>

// The session's object of a member as a remote character sees it: whether
// it is still alive and its member's player index.
struct CNetObject
{
    bool alive = true;
    int32_t playerIndex = -1;
};

// The network framework's weak handle to a session object: no session
// object exists on this host, so every handle resolves to nothing unless a
// test gives it an object.
class CNetHandle
{
public:
    void Set(const void*) {}
    void Reset() { m_object = nullptr; }
    const void* GetTarget() const { return nullptr; }
    void SetObject(CNetObject* object) { m_object = object; }
    CNetObject* GetObject() const { return m_object; }

private:
    CNetObject* m_object = nullptr;
};

// The object a handle names; null without one.
inline CNetObject* NetResolveHandle(const CNetHandle& handle) { return handle.GetObject(); }

class CNetMember;

// The multiplayer layer's queries: no session, member or sync on this host.
// IsMultiplayerActive is the session's (NetSession.cpp): false without one.
bool IsMultiplayerActive();
bool IsSessionRunning();
