/*
 * Checks that SetMapAreaEntryPoint adds the local member's slot to a stored entry point during
 * shared play: slot 2 and entry 5 store 20005. Entry 0, slot 0, unshared play and a missing local
 * member leave the entry as given.
 */
#include "world/MapEntryPoint.h"

#include "app/flow/SceneRequests.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"

#include <gtest/gtest.h>

TEST(MapEntryPointTest, TheEntryPointIsOffsetByTheLocalMembersSlot)
{
    CNetMember self;
    struct Case
    {
        bool shared;
        int32_t slot;
        int32_t entry;
        int32_t stored;
    };
    const Case cases[] = {
        {true, 2, 5, 20005}, {true, 2, 0, 0}, {true, 0, 5, 5}, {false, 2, 5, 5}, {true, -1, 5, 5},
    };
    for (const Case& c : cases) {
        AdhocLocal() = {};
        AdhocLocal().multiplayerActive = c.shared;
        // Slot -1 means no local member: self keeps what the reset above left.
        if (c.slot >= 0) {
            self.slot = c.slot;
            AdhocLocal().self = &self;
        }
        SetMapAreaEntryPoint(c.entry);
        EXPECT_EQ(g_sceneRequests.entryPoint, c.stored) << c.slot << " " << c.entry;
    }
    AdhocLocal() = {};
    g_sceneRequests = SceneRequests{};
}
