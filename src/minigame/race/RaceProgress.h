#pragma once

#include "foundation/memory/FixedVector.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CActor;
class CMsbMap;
class CRacerResource;

// One racer slot's entry: the racing cat (a PigRacePlayer row, which is
// also the pig's character id), a computer racer's rider and PigRaceNpc
// row, the coat, the food, a player's variant, the display name and the
// challenge value of a forced challenge racer (the racer's kind).
struct RaceEntry
{
    static constexpr uint32_t kNameBytes = 32;

    int16_t catId = 2030;
    int16_t riderId = 0;
    int16_t coat = 0;
    int16_t computerRow = 0;
    int16_t food = 0;
    int16_t variant = 0;
    char name[kNameBytes] = {};
    int32_t challenge = 0;
};

// The chosen course: its PigRaceCourse row, its sets with their map group
// filters (-1 none) and the seed the host shares with a session.
struct RaceCourseRecord
{
    static constexpr int32_t kMaxSets = 3;

    int16_t courseId = -1;
    int16_t setCount = 1;
    int16_t setVariants[kMaxSets] = {-1, -1, -1};
    int32_t sharedSeed = 0;
};

// What the progress holds of one racer: the pig character and its record,
// and the rider it carries (its mount: the character of its held
// item). Null members are skipped everywhere.
struct RaceRacerSlot
{
    CActor* actor = nullptr;
    CRacerResource* racer = nullptr;
    CActor* riderActor = nullptr;
    CRacerResource* rider = nullptr;
};

// One race from the first SET sign to the rewards and the retry question:
// the phase machine, the four entries and the course, the placement of the
// racers, their ranks, points and standings. A singleton in the
// game-resource heap, made by the race scene and destroyed at its teardown.
class CRaceProgress
{
public:
    static constexpr int32_t kRacerCount = 4;
    static constexpr int32_t kStateRunning = 8;
    static constexpr int32_t kPhaseNextSetMap = 16;
    static constexpr int32_t kPhaseLeave = 27;
    static constexpr int32_t kPhaseRetry = 28;
    static constexpr float kRaceTimeCap = 4096.0f;
    static constexpr float kLineMargin = 8.0f;
    static constexpr int32_t kMaxComputerCandidates = 64;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing progress is kept.
    static bool Create();
    static void Destroy();

    // The first-race, session and special-item bytes; in single play of the
    // first race also the village's challenge request.
    void SetMode(bool firstRace, bool session, bool specialItemKnown);
    // False for a null map; otherwise the first set begins (phase 1): the
    // racers placed, the course frame set up on the map and the race camera
    // placed behind the local racer, then the other race pieces' set-ups.
    bool StartRace(CMsbMap* map);
    // False past the last set; otherwise the next set begins on the map, as
    // the first but keeping the first map's course points.
    bool StartNextSet(CMsbMap* map);
    // In phase 16 only: takes the next set's map and moves on.
    void BeginSetMap(CMsbMap* map);
    // The phase machine, once per frame of the race step.
    void Update(bool sessionQuit, bool quitting, bool windowOpen, float dt);

    // Player-channel messages of the race (4 zero bytes each).
    void OnSetReady() { ++m_startReadyCount; }
    void OnStartSignal();
    void OnNextSetReady() { ++m_nextSetReadyCount; }
    void OnNextSetSignal();
    // Finishing messages: {0, player} claim, {rank, player} rank, {on,
    // player} markers.
    void OnFinishClaim(int32_t playerNumber);
    void OnFinishRank(int32_t rank, int32_t playerNumber);
    void OnRacerEffects(bool on, int32_t playerNumber) { ShowRacers(on, playerNumber); }

    // Entries and the course.
    void ResetEntries();
    bool SetEntry(int32_t slot, const RaceEntry& entry);
    void ResetCourse() { m_course = RaceCourseRecord{}; }
    void SetCourse(const RaceCourseRecord& course);
    const RaceCourseRecord& GetCourse() const { return m_course; }
    // The variant of that set, or of set 0 for set 3 and above.
    int32_t GetSetVariant(int32_t set) const;
    // Fills a computer racer into the entry; false for a slot above 3.
    bool MakeComputerEntry(int32_t slot, RaceEntry* entry);
    RaceEntry* GetEntry(int32_t index) { return index >= 0 && index < kRacerCount ? &m_entries[index] : nullptr; }
    const RaceEntry* GetEntry(int32_t index) const
    {
        return index >= 0 && index < kRacerCount ? &m_entries[index] : nullptr;
    }

    // Placement, finish and standings.
    bool ReadCoursePoints(const CMsbMap* map);
    bool PlaceRacers(bool firstSet);
    void ApplyFood(bool firstSet);
    void ApplyFoodToOthers();
    void ShowRacers(bool on, int32_t playerNumber);
    int32_t NextFreeRank() const;
    static int32_t PointsForRank(int32_t rank) { return rank < 0 ? 0 : (rank >= 5 ? 0 : 100 - 20 * rank); }
    // The rank given, -1 when refused (no racer, rank 4 or more, or one
    // already held); a negative request takes the next free rank.
    int32_t AssignRank(CRacerResource* racer, int32_t rank);
    void CheckFinishers();
    void CheckGoalLine();
    bool AllRacersFinished() const;
    void ComputeStandings();
    void OnLocalRacerFinished();
    // Course zone effects on the racers, every frame below phase 20.
    void UpdateZones(float dt);

    // The racers of the current characters by player number (the game
    // binds them from the character manager at each set start and frame).
    void BindRacersFromCharacters();
    void BindRacer(int32_t playerNumber, const RaceRacerSlot& slot);
    const RaceRacerSlot& GetRacer(int32_t playerNumber) const { return m_racers[playerNumber & 3]; }
    // The racer of the local player (status flag 2); null without one.
    CRacerResource* GetLocalRacer() const;
    int32_t GetSetPoints(int32_t playerNumber) const { return m_setPoints[playerNumber & 3]; }
    int32_t GetTotalPoints(int32_t playerNumber) const { return m_totalPoints[playerNumber & 3]; }

    // Queries.
    int32_t GetPhase() const { return m_phase; }
    int32_t GetState() const { return m_phase; }
    // Tests and benches put the machine straight into a phase.
    void SetPhase(int32_t phase) { m_phase = phase; }
    int32_t GetSetIndex() const { return m_setIndex; }
    bool IsBeforeRace() const { return m_phase < kStateRunning; }
    bool IsRacing() const { return m_phase == kStateRunning; }
    bool IsLocalRacerDone() const;
    bool CanPause() const;
    bool IsOutsideScenePhases() const { return m_phase < 21 || m_phase > 23; }
    bool WantsNextSetMap() const { return m_phase == kPhaseNextSetMap; }
    bool HasEnded() const { return m_phase == kPhaseLeave || m_phase == kPhaseRetry; }
    bool WantsRetry() const { return m_phase == kPhaseRetry; }
    bool IsLastSet() const { return m_setIndex >= m_course.setCount - 1; }
    bool IsPaused() const { return m_paused != 0; }
    float GetRaceTime() const { return m_raceTime; }
    void SetRaceTime(float seconds) { m_raceTime = seconds; }
    float GetStartX() const { return m_startLine.x; }
    float GetStartZ() const { return m_startLine.z; }
    float GetGoalX() const { return m_goalLine.x; }
    void SetStartX(float x) { m_startLine.x = x; }
    void SetGoalX(float x) { m_goalLine.x = x; }
    const Vector4& GetLaneStart(int32_t lane) const { return m_laneStarts[lane & 3]; }
    float GetSearchRange() const { return m_searchRange; }
    float GetAimLead() const { return m_aimLead; }
    float GetShotLead() const { return m_shotLead; }
    const Vector4& GetShotOffset() const { return m_shotOffset; }
    float GetStartLimitX() const { return GetStartX() - kLineMargin; }
    float GetGoalLimitX() const { return GetGoalX() + kLineMargin; }
    float GetGoalApproachX() const;
    float GetStartRunX() const;
    int32_t GetChallenge() const { return m_challenge; }
    void SetChallenge(int32_t challenge) { m_challenge = challenge; }
    int32_t GetLocalPlace() const { return m_localPlace; }
    bool IsSpecialItemKnown() const { return m_specialItemKnown != 0; }
    int32_t GetReturnMap() const { return m_returnMap; }
    void SetReturnMap(int32_t map) { m_returnMap = map; }
    // The music the goal plays for the local racer's place.
    int32_t PlaceMusic() const;

    // The sound listener: identity without a camera.
    void GetListenerMatrix(Matrix44& out) const;

    static constexpr int32_t kMaxSpectatorCandidates = 300;
    // The village's resident cats of kind 0 or 1 that may watch the award
    // scene (no racer, no cat of the scene's own cast, no challenge rival),
    // in roster order, then shuffled; out holds kMaxSpectatorCandidates.
    int32_t CollectSpectators(int32_t* out) const;

private:
    void SetUpSet(CMsbMap* map, bool firstSet);
    // The active follow camera behind the local racer: its first placement
    // at the race start, its set reset at a later set.
    void ResetRaceCamera(bool firstSet);
    void RunningRace(bool sessionQuit, bool quitting, bool windowOpen, float dt);
    void SetUpAwardScene(bool sessionQuit);
    void GiveRewards();
    void LeaveOrAskRetry();
    CRacerResource* RacerOf(int32_t playerNumber) const { return m_racers[playerNumber & 3].racer; }
    int32_t PlayerNumberOf(const CRacerResource* racer) const;
    void SendToHost(int32_t type) const;
    void SendToAll(int32_t type, const uint8_t* data, uint32_t size) const;

    CMsbMap* m_map = nullptr;
    int32_t m_phase = 0;
    int32_t m_setIndex = 0;
    float m_setClock = 0.0f;
    float m_raceTime = 0.0f;
    float m_searchRange = 49.0f;
    float m_aimLead = 1.0f;
    float m_shotLead = 1.5f;
    Vector4 m_shotOffset{0.25f, 0.6f, 0.0f, 1.0f};
    Vector4 m_startLine{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 m_goalLine{128.0f, 0.0f, 0.0f, 0.0f};
    Vector4 m_listenerOffset{0.0f, 2.0f, 3.0f, 0.0f};
    Vector4 m_laneStarts[kRacerCount] = {};
    RaceEntry m_entries[kRacerCount];
    RaceCourseRecord m_course;
    int32_t m_returnMap = -1;
    uint8_t m_session = 0;
    uint8_t m_firstRace = 1;
    uint8_t m_specialItemKnown = 0;
    uint8_t m_paused = 0;
    int32_t m_challenge = 0;
    int32_t m_localPlace = -1;
    int32_t m_startReadyCount = 0;
    int32_t m_nextSetReadyCount = 0;
    CInlineFixedVector<int32_t, kMaxComputerCandidates> m_computerCandidates;

    RaceRacerSlot m_racers[kRacerCount];
    int16_t m_setPoints[kRacerCount] = {};
    int16_t m_totalPoints[kRacerCount] = {};
    // Zone timers of each racer's pig [0] and rider [1]: the kind-3 effect
    // (negative during its cool-down) and timer C of flag 8.
    float m_kind3Timers[kRacerCount][2] = {};
    float m_fatigueTimers[kRacerCount][2] = {};
};

// The race progress is running its heat; false without one.
inline bool IsRaceRunning(const CRaceProgress* progress)
{
    return progress != nullptr && progress->GetState() == CRaceProgress::kStateRunning;
}

// Null outside a race.
extern CRaceProgress* g_raceProgress;
