#pragma once

#include <cstdint>

class CItemHolder;
class CLotteryTable;
class CMsbMap;
class CVillageSnapshot;

// The village's pickup flow: the map's collection points bound to the
// village item holders, and the flows the field interaction starts on them
// (an item taken from a holder, one put into an empty holder, a gather, a
// rare find, a facility harvest). Each flow sets the player's emotion, which
// plays the pick-up or put motion, and then waits for the motion, the
// obtained-item notice or conversation, the facility's event and the notice
// queue before it returns to idle. The game sequence makes the singleton;
// the map area binds it to its map and updates it every frame.
//
// A collection point is a map point of type 3 whose type data holds the
// collection kind (u8 at 0, grouped by CollectPointTypeGroup), a second
// kind byte (u8 at 1), a placement byte (u8 at 2: 2 and 3 are never bound,
// only 0 clears the holder's pending value), the holder's index (s32 at 4)
// and the map part its object stands at (s32 at 8); a point whose type data
// is shorter is passed over.
class CVillagePickupSequence
{
public:
    enum State : int32_t {
        kIdle = 0,
        kPutRequested = 1,
        kPutting = 2,
        kObtained = 3,
        kRareFind = 4,
        kRareFindTalk = 5,
        kFacilityEvent = 6,
        kNoticeShown = 7,
        kWaiting = 8,
        kClosing = 9,
    };

    static constexpr int32_t kPointType = 3;
    static constexpr uint32_t kPointDataSize = 12;
    static constexpr int32_t kDefaultPickEmotion = 1065;
    static constexpr int32_t kNotFitTalk = 90002200;
    static constexpr int32_t kChimeSound = 16;
    static constexpr int32_t kItemSelectionFlag = 44;
    static constexpr int32_t kChosenItemValue = 55;

    CVillagePickupSequence() = default;
    CVillagePickupSequence(const CVillagePickupSequence&) = delete;
    CVillagePickupSequence& operator=(const CVillagePickupSequence&) = delete;
    virtual ~CVillagePickupSequence() = default;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing sequence is kept.
    static bool Create();
    static void Destroy();

    // Copies each bound point's kind bytes and map part into its holder and
    // lists the objects of the holders that show one (a full list takes no
    // more). The spawn list may be null.
    void BindToMap(const CMsbMap* map, CVillageSnapshot* spawnList);
    // The holders forget their objects; the flow is reset.
    void Unbind();
    void Update(float dt);
    // The holders' day change: the event boxes count down, the collection
    // points of VillageCollectPoint rows refill. Needs no sequence.
    static void DayChangeTick();

    // Entry operations; each is refused unless the flow is idle (a flow
    // overwritten half-way would keep the player held and the clock
    // stopped), and does nothing for a missing holder, row or item.
    void RequestPut(int32_t group, int32_t index);
    void TakeFromHolder(int32_t group, int32_t index);
    void GiveItemByKey(int32_t key, int32_t emotion);
    void GiveItemFromLottery(const CLotteryTable& lottery, int32_t emotion);
    void HarvestFacility(const CLotteryTable& lottery, int32_t facility);
    // The pick-up motion's moment the item leaves the holder: its object
    // goes.
    void RemovePickedObject();

    // The game sequence's scene-change hooks.
    void OnSceneEnter() {}
    void OnSceneLeave() {}

    bool IsBusy() const { return m_state != kIdle; }
    int32_t GetState() const { return m_state; }
    const CMsbMap* GetMap() const { return m_map; }
    int32_t GetPutGroup() const { return m_putGroup; }
    int32_t GetPutIndex() const { return m_putIndex; }
    int32_t GetKeyItem() const { return m_keyItem; }
    bool IsAdded() const { return m_added != 0; }
    const CItemHolder* GetPickedHolder() const { return m_pickedHolder; }
    int32_t GetFacilityEventGroup() const { return m_eventGroup; }
    int32_t GetFacilityEventNumber() const { return m_eventNumber; }

private:
    void PutIntoHolder(int32_t group, int32_t index, int32_t item);
    void ClearPendingValues();
    void UpdateFacilityEvent();

    const CMsbMap* m_map = nullptr;
    int32_t m_state = kIdle;
    int32_t m_putGroup = -1;
    int32_t m_putIndex = -1;
    CItemHolder* m_pickedHolder = nullptr;
    int32_t m_keyItem = -1;
    uint8_t m_added = 1;
    int32_t m_eventGroup = -1;
    int32_t m_eventNumber = -1;
};

// Null outside the in-game scene.
CVillagePickupSequence* GetVillagePickupSequence();
