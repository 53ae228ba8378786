#pragma once

#include "village/VillageServices.h"

#include <cstdint>

class CMsbMap;
struct CFieldCharacterView;

// Decides each frame, while the player walks a village map area, what the
// player can do with what lies in front: shows the button prompts of the
// action key guide, drives the interaction marks, and starts the talk, the
// village menu or the day end on the buttons. One instance (g_fieldInteraction)
// while a village map area runs; the map-area scene creates it, gives it the
// map, updates it after the request queue and before the talk manager, and
// resets and destroys it at the end.
class CFieldInteraction
{
public:
    static constexpr uint32_t kTalkCandidateCapacity = 10;
    static constexpr int32_t kShelfFocusBase = 9999;
    static constexpr float kCameraReach = 16.0f;
    static constexpr int32_t kCheckAreaTable = 10;
    static constexpr int32_t kCheckAreaRow = 1;
    static constexpr int32_t kRestrictedActionState = 620;
    static constexpr uint32_t kStatusOwnedByRequest = 0x100;
    static constexpr uint32_t kStatusTalkable = 0x10;
    static constexpr uint32_t kStatusUntalkable = 0x2;
    static constexpr uint32_t kStatusRemotePlayer = 0x8;
    static constexpr uint32_t kPadCircle = 0x10;
    static constexpr uint32_t kPadSquare = 0x80;
    static constexpr uint32_t kPadTriangle = 0x40;
    static constexpr uint32_t kPadL = 0x100;
    static constexpr uint32_t kPadStart = 0x800;
    // Circle prompt of a talk (message 9900).
    static constexpr int32_t kPromptTalk = 1;
    // Square prompts of the lift (9913) and the put-down (9914); circle
    // prompts of the carry (9904) and its put-down (9905).
    static constexpr int32_t kPromptLift = 4;
    static constexpr int32_t kPromptPutDown = 5;
    static constexpr int32_t kPromptCarry = 5;
    static constexpr int32_t kPromptPutDownCarried = 6;
    // Lifting, carrying and putting down reach a cat within 1.0.
    static constexpr float kTakeReachSquared = 1.0f;
    // Triangle prompt of a cat's menu (message 9920).
    static constexpr int32_t kPromptCatMenu = 1;
    // Square prompt of the feeding.
    static constexpr int32_t kPromptFeed = 6;

    // Asks the game flow for the day end once when no day-end event runs
    // (no event player or no script), so the day cannot hang; installed by
    // the game flow.
    using DayEndRequest = void (*)();
    static void SetDayEndRequest(DayEndRequest request);
    // Null when none is installed.
    static DayEndRequest GetDayEndRequest();
    // The day end of a frame in which the day may end: requests the day-end
    // event and, standing in for it, the game flow's day end once per day.
    static void AskDayEnd();
    // A new day (or the evening): the day end may be asked for again.
    static void ResetDayEndAsk();
    static bool HasAskedDayEnd();

    static void Create();
    static void Destroy();

    // The map's event regions; at map set-up.
    void SetRegions(const CMsbMap* map);
    const CMsbMap* GetRegions() const { return m_regions; }
    // Which presence regions the local player stands in (before the village
    // event player's update).
    void UpdatePresenceFlags();
    // At map-area end.
    void Reset();
    void Update(float dt);
    void OnHeldReleased();
    void OnCarriedReleased();
    // The next update shows the focus mark anew.
    void RefreshTarget() { m_shownFocusId = -1; }

    // The marks pass of each update.
    void UpdateMarks(float dt);
    bool IsNearCamera(const CFieldCharacterView& character) const;

    // Other field activities hold the controller while they run.
    void AddSuspend() { ++m_suspendCount; }
    void RemoveSuspend() { --m_suspendCount; }
    int32_t GetSuspendCount() const { return m_suspendCount; }
    // The focus a prompt names: a character id, or 9999 + a shelf slot.
    int32_t GetFocusId() const { return m_focusId; }
    // A display shelf's slot (1-based) names the focus when nothing else does.
    void OfferShelfFocus(int32_t slot)
    {
        if (m_focusId <= 0)
            m_focusId = static_cast<int16_t>(kShelfFocusBase + slot);
    }
    int32_t GetPreferredId() const { return m_preferredId; }
    int32_t GetLiftStartedNow() const { return m_liftStartedNow; }
    int32_t GetCarryStartedNow() const { return m_carryStartedNow; }

    // The character an item object of the player's holds becomes the one
    // whose new place is written back (when none is noted yet).
    void AdoptReleasedTarget(int32_t itemHandle);
    void AdoptReleasingCarrier(int32_t characterHandle);
    int32_t GetReleasedHandle() const { return m_releasedHandle; }
    int32_t GetHeldDownId() const { return m_heldDownId; }
    int32_t GetCarriedDownId() const { return m_carriedDownId; }
    int32_t GetShownFocusId() const { return m_shownFocusId; }

    // The carry scan: the first cat in front that may be carried; on circle
    // it is taken up. True when taken; *found gets the id offered (or -1).
    bool ScanCarryTargets(uint32_t pressed, const CFieldCharacterView& player, int32_t* found);
    // The lift scan (only the preferred cat when one is given); on square it
    // is lifted. True when lifted.
    // found: the first character candidate's id; object: the map object
    // candidate's handle when no character qualified (-1 none).
    bool ScanLiftTargets(uint32_t pressed, const CFieldCharacterView& player, int32_t preferredId, int32_t* found,
                         int32_t* object);
    // The put-down of the held cat on square, refused with a sound when the
    // space in front is not free.
    void TryPutDown(uint32_t pressed);

    // The talk choice: the cat in front nearest the player's facing, a
    // preferred id first. True when something started.
    bool ChooseTalkTarget(int32_t preferredId, uint32_t pressed, const CFieldCharacterView& player);
    // Offers the circle prompt; on circle the cat's next scheduled village
    // event starts, or else its conversation.
    bool TryTalk(int32_t catId, uint32_t pressed);
    // Offers the triangle prompt of a cat with a menu and opens the NPC talk
    // menu on its choices on triangle (true then, and while a gift request is
    // pending).
    bool TryOpenCatMenu(int32_t catId, uint32_t pressed);
    // Offers the square prompt of a cat that may be fed and starts the
    // feeding on square (true when it was submitted).
    bool TryFeed(int32_t catId, uint32_t pressed);

private:
    // A put-down completed: the count regions recounted, the noted
    // characters' places kept in their records.
    void WriteBackReleasedPlaces();
    bool GatesHold() const;
    void SwitchFieldMarks(bool on);
    void UpdateSteps(float dt);
    // Shows the focus mark on the cat this update wants it on, once, and
    // hides it where it no longer belongs.
    void SyncFocusMark();
    bool IsTakeCandidate(const CFieldCharacterView& c, const CFieldCharacterView& player) const;
    // Within the take reach of the player and inside its cone.
    bool IsInTakeReach(const CFieldCharacterView& player, const float position[3]) const;

    const CMsbMap* m_regions = nullptr;
    int32_t m_releasedHandle = -1;
    int32_t m_eventReleasedHandle = -1;
    int16_t m_liftStartedNow = -1;
    int16_t m_heldDownDelay = -1;
    int16_t m_carryStartedNow = -1;
    int16_t m_carriedDownDelay = -1;
    int16_t m_liftedId = -1;
    int16_t m_heldDownId = -1;
    int16_t m_carryTakenId = -1;
    int16_t m_carriedDownId = -1;
    float m_cameraReach = kCameraReach;
    int32_t m_preferredObject = -1;
    int16_t m_preferredId = -1;
    int8_t m_suspendCount = 0;
    int16_t m_focusId = -1;
    // The character the focus mark was last shown on; kept while it stays
    // the target, so the mark is not spawned anew every frame.
    int32_t m_shownFocusId = -1;
    int32_t m_focusMarkWanted = -1;
};

// Null outside the village map area or when the heap had no room.
extern CFieldInteraction* g_fieldInteraction;

// A lifted or a carried character is free again: the controller chooses its
// target anew (its focus mark is shown again). Nothing without a controller.
void RefreshInteractionTarget();

// The village services' field part: the talk manager, the interaction
// controller and the news presenter; the layers that own the rest (pad,
// scenes, menus) derive from this.
class CFieldVillageServices : public CVillageServices
{
public:
    uint32_t GetStartOfDayPending() const override;
    void NoticeJobChange(int32_t catId) const override;
    bool HasTalkManager() const override;
    bool IsTalkBusy() const override;
    bool HasInteractionController() const override;
    int32_t GetActivityCount() const override;
    int32_t GetFieldTargetBusyCount() const override;
};
