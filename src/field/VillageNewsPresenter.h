#pragma once

#include "village/VillageClock.h"

#include <cstdint>

// Plays the village news when a day begins (and, for cats from imported
// saves, on a return to the village): the cats that arrived today, those
// that came over from imported saves and those whose work group changed,
// each a scripted scene and a talk under a black fade while the village
// clock is held. One instance (g_villageNewsPresenter) while the village is
// open; the game master creates and destroys it, the map-area scene updates
// it after the talk manager.
class CVillageNewsPresenter
{
public:
    static constexpr int32_t kRingCapacity = 64;
    static constexpr int32_t kNewsMap = 100;
    static constexpr int32_t kNewsEntry = 100076;
    static constexpr int32_t kDayRouteMap = 200;
    static constexpr int32_t kDayRouteEntry0 = 200072;
    static constexpr int32_t kDayRouteEntry1 = 200306;
    static constexpr float kBlackTime = 1.8f;
    static constexpr int32_t kArrivalTalk = 90001810;
    static constexpr int32_t kJobChangeTalk = 90000700;
    static constexpr int32_t kClosingMusic = 35;

    enum State : int32_t {
        kIdle = 0,
        kOpening = 1,
        kBlack = 2,
        kChooseNext = 3,
        kArrivalScene = 4,
        kJobScene = 5,
        kNewsTalk = 6,
        kClosing = 7,
    };

    class Ring
    {
    public:
        // A push to a full ring is dropped.
        void Push(int32_t id);
        void Pop();
        int32_t Front() const { return m_ids[m_head]; }
        int32_t Count() const { return m_count; }
        bool IsEmpty() const { return m_count == 0; }
        void Clear() { m_head = m_tail = m_count = 0; }

    private:
        int32_t m_head = 0;
        int32_t m_tail = 0;
        int32_t m_count = 0;
        int32_t m_ids[kRingCapacity] = {};
    };

    CVillageNewsPresenter() { Reset(); }
    ~CVillageNewsPresenter();
    CVillageNewsPresenter(const CVillageNewsPresenter&) = delete;
    CVillageNewsPresenter& operator=(const CVillageNewsPresenter&) = delete;

    // The presenter takes the roster's arrived cats while it exists.
    static void Create();
    static void Destroy();

    void PushArrival(int32_t id) { m_arrivals.Push(id); }
    void PushImportedArrival(int32_t id) { m_importedArrivals.Push(id); }
    void PushJobChange(int32_t id) { m_jobChanges.Push(id); }
    // A new day: the news under the black screen on the news map.
    void StartMorning();
    // A return to the village: the imported arrivals alone.
    void StartImported();
    // A day of the story's ending: the map and entry by the days since its
    // stamp (0 or 1; others do nothing).
    void StartDayRoute(int32_t daysSince);
    void Reset();
    void Update(float dt);

    int32_t GetState() const { return m_state; }
    bool IsPresenting() const { return m_state != kIdle; }
    bool HasStarted() const { return m_started != 0; }
    int32_t GetCurrentId() const { return m_currentId; }
    const Ring& GetArrivals() const { return m_arrivals; }
    const Ring& GetImportedArrivals() const { return m_importedArrivals; }
    const Ring& GetJobChanges() const { return m_jobChanges; }
    void ClearImportedArrivals() { m_importedArrivals.Clear(); }

    // Set by the start-of-day step of a new day; a day start clears it.
    void SetStartOfDayPending(uint32_t word) { m_startOfDayPending = word; }
    uint32_t GetStartOfDayPending() const { return m_startOfDayPending; }

private:
    void Next();
    void PresentArrival(Ring& ring);
    void PresentJobChange();
    void Close();
    void CloseImported();
    // The morning's breakfast served and its event started.
    void ServeBreakfast();

    Ring m_arrivals;
    Ring m_importedArrivals;
    Ring m_jobChanges;
    int32_t m_state = kIdle;
    int32_t m_currentId = -1;
    float m_timer = 0.0f;
    uint8_t m_started = 0;
    uint8_t m_importedMode = 0;
    uint8_t m_playedImported = 0;
    CClockHold m_clockHold;
    uint32_t m_startOfDayPending = 0;
};

extern CVillageNewsPresenter* g_villageNewsPresenter;
