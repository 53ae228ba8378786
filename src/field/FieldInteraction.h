#pragma once

#include "foundation/text/FixedVector.h"
#include "village/VillageServices.h"

#include <cstdint>

// Stands in for the field interaction of the village scenes until it is
// built: the list of cats with a new workplace, the start-of-day pending
// word, the interaction controller's activity count and the talk manager's
// busy state, and, each frame, the part it plays around the village clock:
// a day start sets phase 0, and once the day may end it requests the
// day-end event and, standing in for that event, asks the game flow's day
// end once.
class CFieldInteraction
{
public:
    // Job-change notices kept for the controller to announce; later ones are
    // dropped (a day's assignment moves few cats).
    static constexpr uint32_t kJobChangeCapacity = 64;
    static constexpr int32_t kMorningMap = 100;
    static constexpr int32_t kMorningEntry = 100076;
    static constexpr int32_t kSpecialMorningMap = 200;
    static constexpr int32_t kSpecialMorningEntry0 = 200072;
    static constexpr int32_t kSpecialMorningEntry1 = 200306;

    // Called once when the day-end event would run; installed by the game flow.
    using DayEndRequest = void (*)();
    static void SetDayEndRequest(DayEndRequest request);

    void NoticeJobChange(int32_t catId) { m_jobChanges.PushBack(catId); }
    uint32_t GetJobChangeCount() const { return m_jobChanges.Count(); }
    // Index below GetJobChangeCount.
    int32_t GetJobChange(uint32_t index) const { return m_jobChanges[index]; }
    void ClearJobChanges() { m_jobChanges.Clear(); }

    // Set by the start-of-day step of a new day; the day start clears it.
    void SetStartOfDayPending(uint32_t word) { m_startOfDayPending = word; }
    uint32_t GetStartOfDayPending() const { return m_startOfDayPending; }
    // The start of a day: phase 0, the pending word and the day-end ask cleared.
    void StartDay();
    // The first map of a day: the day start with the clock's idle timer off,
    // and map area 100 with parameter 100076.
    void StartMorning();
    // A morning of the story's ending days by the days since its stamp: 0
    // map area 200 with 200072, 1 with 200306; other values do nothing.
    void StartSpecialMorning(int32_t daysSince);
    // A resumed day on the first village map: map area 100 with 100076.
    void StartResume();
    // The evening's clear: the pending word, the day-end ask and the
    // job-change list.
    void ClearEveningWords();

    int32_t GetActivityCount() const { return m_activityCount; }
    void SetActivityCount(int8_t count) { m_activityCount = count; }
    bool IsTalkBusy() const { return m_talkBusy != 0; }
    void SetTalkBusy(bool busy) { m_talkBusy = busy ? 1 : 0; }

    // Once a frame while the village shows (outside multiplayer, with the
    // field layer on).
    void Update(bool fieldLayerEnabled);
    bool HasAskedDayEnd() const { return m_dayEndAsked != 0; }

private:
    CInlineFixedVector<int32_t, kJobChangeCapacity> m_jobChanges;
    uint32_t m_startOfDayPending = 0;
    int8_t m_activityCount = 0;
    uint8_t m_talkBusy = 0;
    uint8_t m_dayEndAsked = 0;
};

// The singleton on the game-resource heap (g_fieldInteraction; null outside
// the village scenes or when the heap has no room).
void CreateFieldInteraction();
void DestroyFieldInteraction();
extern CFieldInteraction* g_fieldInteraction;

// The village services' field part answered by the stand-in; the layers
// that own the rest (pad, scenes, menus) derive from this.
class CFieldVillageServices : public CVillageServices
{
public:
    uint32_t GetStartOfDayPending() const override;
    void NoticeJobChange(int32_t catId) const override;
    bool HasTalkManager() const override { return g_fieldInteraction != nullptr; }
    bool IsTalkBusy() const override;
    bool HasInteractionController() const override { return g_fieldInteraction != nullptr; }
    int32_t GetActivityCount() const override;
};
