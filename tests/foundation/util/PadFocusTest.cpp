/*
 * Checks which input layer of CPadFocus gets to read the pad when layers are enabled, suspended or
 * held back for some frames. Input is injected into the platform pad, focus.Update takes it in as
 * one frame, and the layer getters then filter what each layer sees. Because the filtering happens
 * on reading, enabling a layer or suspending input changes the answers at once, without another
 * Update. The platform pad is shared by the tests, so the fixture resets it before and after each
 * one.
 */
#include "foundation/util/PadFocus.h"

#include <gtest/gtest.h>

namespace {

// A focus over its own pad manager, fed through the platform pad.
class PadFocusTest : public ::testing::Test
{
protected:
    void SetUp() override { focus.Init(); }
    void TearDown() override { plat::PadReset(); }

    // One frame with circle going down (or staying down).
    void FrameWithCircle() { FrameWithPress(plat::kPadButtonCircle); }
    // An injected button stays down until it is released or the pad is reset, so presses from
    // several calls add up. Only the newly injected one shows up as pressed.
    void FrameWithPress(uint32_t buttons)
    {
        plat::PadInjectPress(buttons);
        focus.Update();
    }

    // The pad is at rest before the manager puts it into analog mode.
    struct ResetPad
    {
        ResetPad() { plat::PadReset(); }
    } resetPad;
    CPadManager pads;
    // Declared after pads because it is constructed with it; members are built in declaration
    // order and destroyed in reverse.
    CPadFocus focus{pads};
};

TEST_F(PadFocusTest, InitSetsTheRunningValues)
{
    EXPECT_EQ(pads.GetParameters().repeatDelay, 8u);
    EXPECT_EQ(pads.GetParameters().repeatInterval, 4u);
    EXPECT_EQ(pads.GetParameters().directionThreshold, 80);
    EXPECT_EQ(pads.GetParameters().deadZoneRadius, 80);
    // Both start at 0, a value neither check accepts, so the expected numbers must come from the
    // call.
    int32_t reset = 0;
    int32_t back = 0;
    plat::PadGetIdleCancelThreshold(&reset, &back);
    EXPECT_EQ(reset, 80);
    EXPECT_EQ(back, -1);
}

TEST_F(PadFocusTest, BaseLayerOwnsThePadAtFirst)
{
    FrameWithCircle();
    EXPECT_EQ(focus.GetActiveLayer(), 0);
    EXPECT_EQ(focus.GetPressed(0), kPadCircle);
    for (int layer = 1; layer < CPadFocus::kLayerCount; ++layer)
        EXPECT_EQ(focus.GetPressed(layer), 0u) << layer;
}

TEST_F(PadFocusTest, WindowTakesThePadFromTheFieldAndGivesItBack)
{
    focus.EnableFieldLayer();
    focus.EnableWindowLayer();
    plat::PadInjectStick(255, 128);
    FrameWithCircle();
    EXPECT_EQ(focus.GetPressed(1), 0u);
    EXPECT_EQ(focus.GetAnalogX(1), 0);
    // The window displaces the field even though the field was enabled and not disabled; its
    // request is remembered and takes effect again below.
    EXPECT_FALSE(focus.IsFieldLayerEnabled());
    EXPECT_EQ(focus.GetPressed(2), kPadCircle | kPadStickRight);
    EXPECT_EQ(focus.GetAnalogX(2), 127);
    EXPECT_EQ(focus.GetPressed(0), kPadCircle | kPadStickRight);  // the base layer reads along

    focus.DisableWindowLayer();
    EXPECT_TRUE(focus.IsFieldLayerEnabled());
    // No Update lies between, so the field now reads the very press that the window has already
    // read in this frame.
    EXPECT_EQ(focus.GetPressed(1), kPadCircle | kPadStickRight);
    EXPECT_EQ(focus.GetPressed(2), 0u);
}

TEST_F(PadFocusTest, SceneOverWindowAndMessageOverScene)
{
    focus.EnableWindowLayer();
    focus.EnableSceneLayer();
    FrameWithCircle();
    EXPECT_EQ(focus.GetActiveLayer(), CPadFocus::kSceneLayer);
    EXPECT_EQ(focus.GetPressed(4), kPadCircle);
    EXPECT_EQ(focus.GetPressed(2), 0u);
    EXPECT_TRUE(focus.IsWindowLayerSet());

    focus.EnableMessageLayer();
    // Precedence does not follow the layer numbers: the message layer, 3, wins over the scene
    // layer, 4.
    EXPECT_EQ(focus.GetActiveLayer(), CPadFocus::kMessageLayer);
    EXPECT_EQ(focus.GetPressed(3), kPadCircle);
    EXPECT_EQ(focus.GetPressed(4), 0u);
    // The Is...LayerSet queries tell whether a layer was requested, not whether it owns the pad.
    EXPECT_TRUE(focus.IsSceneLayerSet());
    EXPECT_TRUE(focus.IsMessageLayerSet());
}

TEST_F(PadFocusTest, SystemLayerReadsItsOwnStateAndShutsOutTheBase)
{
    focus.EnableLayer(CPadFocus::kSystemLayer);
    FrameWithCircle();
    EXPECT_EQ(focus.GetActiveLayer(), CPadFocus::kSystemLayer);
    // Compares addresses: this layer reads a different state object of the manager, not just equal
    // values. Unlike with a window, the base layer does not read along here.
    EXPECT_EQ(&focus.GetState(5), &pads.GetState(1));
    EXPECT_EQ(focus.GetPressed(5), kPadCircle);
    EXPECT_EQ(focus.GetPressed(0), 0u);
}

TEST_F(PadFocusTest, OutOfRangeLayersAreIgnoredAndReadEmpty)
{
    focus.EnableLayer(0);
    focus.EnableLayer(6);
    focus.EnableLayer(-1);
    FrameWithCircle();
    EXPECT_EQ(focus.GetActiveLayer(), 0);
    const PadButtonState& empty = pads.GetState(CPadManager::kEmptyState);
    // An invalid layer yields the manager's shared empty state, so the returned reference can
    // still be read.
    EXPECT_EQ(&focus.GetState(6), &empty);
    EXPECT_EQ(&focus.GetState(-1), &empty);
    EXPECT_EQ(focus.GetPressed(0), kPadCircle);
}

TEST_F(PadFocusTest, ClearLayersKeepsTheOwnerUntilTheNextSwitch)
{
    focus.EnableWindowLayer();
    focus.ClearLayers();
    FrameWithCircle();
    EXPECT_FALSE(focus.IsWindowLayerSet());
    // Clearing drops the request but does not choose a new owner. Only the next Enable call does,
    // and by then the window has no request left to win with.
    EXPECT_EQ(focus.GetPressed(2), kPadCircle);
    focus.EnableFieldLayer();
    EXPECT_EQ(focus.GetPressed(2), 0u);
    EXPECT_EQ(focus.GetPressed(1), kPadCircle);
}

TEST_F(PadFocusTest, SuspendCountsNest)
{
    FrameWithCircle();
    focus.Suspend();
    focus.Suspend();
    EXPECT_EQ(focus.GetHeld(0), 0u);
    focus.Resume();
    EXPECT_EQ(focus.GetHeld(0), 0u);
    focus.Resume();
    EXPECT_EQ(focus.GetHeld(0), kPadCircle);
    // One Resume too many leaves the count at 0. If it fell to -1, the Suspend below would only
    // bring it back to 0 and input would stay open.
    focus.Resume();
    EXPECT_EQ(focus.GetSuspendCount(), 0);
    focus.Suspend();
    EXPECT_EQ(focus.GetHeld(0), 0u);
}

TEST_F(PadFocusTest, InputBlockHoldsOneCount)
{
    {
        CPadInputBlock block(focus);
        block.Block();
        block.Block();
        EXPECT_EQ(focus.GetSuspendCount(), 1);
        // A second count from elsewhere makes a double release visible: the count goes 1, 2, then
        // 1 after the first Unblock, and the second Unblock must not take this one away.
        focus.Suspend();
        block.Unblock();
        block.Unblock();
        EXPECT_EQ(focus.GetSuspendCount(), 1);
        focus.Resume();
        // Left blocked on purpose, so that the end of the scope has a count to give back.
        block.Block();
    }
    EXPECT_EQ(focus.GetSuspendCount(), 0);  // destruction unblocked it
}

TEST_F(PadFocusTest, WaitHoldsInputForTheRestOfThisFrameAndTheNext)
{
    focus.EnableWindowLayer();
    FrameWithCircle();
    ASSERT_EQ(focus.GetPressed(2), kPadCircle);
    focus.RaiseWaitFrames(2);  // a talk window closes
    // The larger request stands, so the count remains 2. Each Update takes one off: 1 in the next
    // frame, still closed, and 0 in the one after, when input opens.
    focus.RaiseWaitFrames(1);  // a shorter request does not shorten it
    for (int layer = 0; layer < CPadFocus::kLayerCount; ++layer)
        EXPECT_EQ(focus.GetPressed(layer), 0u);

    FrameWithPress(plat::kPadButtonCross);
    EXPECT_EQ(focus.GetWaitFrames(), 1);
    EXPECT_EQ(focus.GetPressed(2), 0u);

    FrameWithPress(plat::kPadButtonSquare);
    EXPECT_EQ(focus.GetWaitFrames(), 0);
    // Circle and cross are still down but no longer new, so the cross press made during the wait
    // is not delivered late.
    EXPECT_EQ(focus.GetPressed(2), kPadSquare);
}

TEST_F(PadFocusTest, ClearPressedForgetsThisFramesPresses)
{
    FrameWithCircle();
    focus.ClearPressed();
    EXPECT_EQ(focus.GetPressed(0), 0u);
    // Only the edge is forgotten; the button still counts as held.
    EXPECT_EQ(focus.GetHeld(0), kPadCircle);
}

}  // namespace
