/*
 * Checks the member and found-party queries against a local ad hoc state filled in by hand. The
 * state is shared by all tests, so the fixture clears it before and after each one, which also
 * drops its pointers to members on a finished test's stack. Both counts read 0 until hasParty is
 * set.
 */
#include "multiplayer/AdhocRequests.h"

#include <gtest/gtest.h>

namespace {

class AdhocPartyTest : public ::testing::Test
{
protected:
    void SetUp() override { AdhocLocal() = {}; }
    void TearDown() override { AdhocLocal() = {}; }
};

TEST_F(AdhocPartyTest, MembersCountOnceAndOnlyInAParty)
{
    CNetMember host, self, other;
    host.slot = 0;
    self.slot = 2;
    other.slot = 3;
    AdhocLocal().host = &host;
    AdhocLocal().self = &self;
    AdhocLocal().members[0] = &self;  // the local member listed again
    AdhocLocal().members[1] = &other;
    EXPECT_EQ(NetGetMemberCount(), 0);
    AdhocLocal().hasParty = true;
    // Host, self and other make 3; the second listing of self adds nothing.
    EXPECT_EQ(NetGetMemberCount(), 3);
    EXPECT_EQ(NetGetMemberBySlot(3), &other);
    EXPECT_EQ(NetGetMemberBySlot(1), nullptr);
    EXPECT_EQ(NetGetTradeRecord(), nullptr);
}

TEST_F(AdhocPartyTest, FoundPartiesAreReadWithinTheSearchAndTheirOptions)
{
    CNetPartyInfo info;
    info.Init(0);
    for (int32_t i = 0; i < CNetPartyInfo::kMaxOptions; ++i)
        EXPECT_TRUE(info.SetOption(100 + i, i));
    // The loop above used up the room, so a new key is refused, while an existing key can still be
    // rewritten.
    EXPECT_FALSE(info.SetOption(999, 1));
    EXPECT_TRUE(info.SetOption(100, 7));  // an option already held is replaced
    EXPECT_EQ(info.GetOption(100), 7);
    EXPECT_EQ(info.GetOption(999), 0);
    EXPECT_EQ(info.GetMemberCount(), 0);

    AdhocLocal().foundParties[1].SetOption(CNetPartyInfo::kMemberCountOption, 3);
    AdhocLocal().foundPartyCount = 2;
    CNetPartyInfo read;
    EXPECT_EQ(NetGetFoundPartyCount(), 0);  // no party object
    AdhocLocal().hasParty = true;
    EXPECT_EQ(NetGetFoundPartyCount(), 2);
    EXPECT_EQ(NetGetFoundParty(&read, 1), 1);
    EXPECT_EQ(read.GetMemberCount(), 3);
    // With two parties found the valid indexes are 0 and 1, so 2 is already past the end.
    EXPECT_EQ(NetGetFoundParty(&read, 2), 0);
    EXPECT_EQ(NetGetFoundParty(&read, -1), 0);
    EXPECT_EQ(NetGetFoundParty(nullptr, 0), 0);
    AdhocLocal().foundPartyCount = 1000;
    // A count above the capacity is cut down to it, which keeps indexes inside the array.
    EXPECT_EQ(NetGetFoundPartyCount(), AdhocLocalState::kMaxFoundParties);
}

}  // namespace
