/*
 * Stores the plain entry first, so it stands when no self member is found; entry 5 in slot 2
 * becomes 20005.
 */
#include "world/MapEntryPoint.h"

#include "app/flow/SceneRequests.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"

void SetMapAreaEntryPoint(int32_t entry)
{
    g_sceneRequests.entryPoint = entry;
    if (!IsMultiplayerActive() || entry == 0)
        return;
    if (const CNetMember* self = NetGetSelfMember())
        g_sceneRequests.entryPoint = entry + self->slot * 10000;
}
