#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// One character as the name plates see it.
struct NameplateCharacter
{
    uint16_t flags = 0;      // its status flags
    bool hasData = false;    // its status record exists
    bool active = false;     // present, updated and drawn
    bool linked = false;     // its network link is connected
    int32_t netSlot = -1;    // the member slot of the peer owning it, -1 none
    bool hasAnchor = false;  // its model has point 26
    float anchor[3] = {};    // that point raised by the character's plate height
};

// What the name plates read of the scene once a frame.
struct NameplateScene
{
    static constexpr int32_t kCapacity = 88;

    bool hasCharacters = false;  // a character manager exists
    bool talkBusy = false;       // the talk manager exists and is busy
    bool cameraMoving = false;   // the camera manager is in a transition
    bool sceneBusy = false;      // a scripted scene is requested or running
    bool hasPlayer = false;      // the local player's character exists
    NameplateCharacter player;
    int32_t count = 0;  // characters beyond kCapacity are not seen
    NameplateCharacter characters[kCapacity];
};
using NameplateSceneReader = void (*)(NameplateScene* out);

// The other players' panels and the name plates over the players'
// characters in shared play. The village screen makes it once shared play
// has started; it shows while UI flag 88 is set and play has started, and
// lives until the village screen deletes it.
class CMultiplayerPlayerHud : public CStepSequence<CMultiplayerPlayerHud>
{
public:
    static constexpr int32_t kShownFlag = 88, kTalkMenuFlag = 64;
    static constexpr int32_t kPlayerItems = 3, kPlates = 4;
    static constexpr uint8_t kHoldOffFrames = 5;
    static constexpr uint32_t kPlainColour = 0xffffffff, kTradingColour = 0xff0080ff;

    CMultiplayerPlayerHud();
    // Forgets the plates and closes the plates' and panels' layouts.
    void OnRemove() override;
    bool IsFinished() override { return false; }

    CLayoutDialog* GetPanels() const { return m_panels; }
    CLayoutControl* GetPlayerItem(int32_t i) const { return i >= 0 && i < kPlayerItems ? m_items[i].item : nullptr; }
    CLayoutControl* GetPlate(int32_t i) const { return i >= 0 && i < kPlates ? m_plates[i] : nullptr; }
    uint8_t GetHoldOff() const { return m_holdOff; }

    // Test seam: how the HUD reads the scene, the character, talk, camera and
    // scene managers unless a test or a benchmark hands another (null: back
    // to them).
    static void SetSceneReader(NameplateSceneReader reader);

private:
    struct PlayerItem
    {
        CLayoutControl* item = nullptr;
        CLayoutControl* flag = nullptr;
        CLayoutControl* trade = nullptr;
        CLayoutControl* race = nullptr;
    };

    void StepOpen(float dt);
    void StepMain(float dt);
    void UpdatePlayerItems();
    void UpdatePlates();
    // Counts the hold-off after a talk once a frame; false while it holds.
    bool TalkHoldOffPassed();
    bool ShowsNameplateFor(const NameplateCharacter& character) const;
    void PlacePlate(CLayoutControl* plate, const float (&anchor)[3], bool trading);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CLayoutDialog* m_panels = nullptr;
    PlayerItem m_items[kPlayerItems];
    CLayoutDialog* m_plateLayouts[kPlates] = {};
    CLayoutControl* m_plates[kPlates] = {};
    uint8_t m_holdOff = 0;
    NameplateScene m_scene;
};
