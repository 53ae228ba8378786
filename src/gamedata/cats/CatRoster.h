#pragma once

#include "foundation/memory/FixedVector.h"
#include "gamedata/cats/CatRecord.h"

#include <cstdint>
#include <span>

// The 300 cat records of one village in ascending Character id order (a cat
// keeps its index for the whole game), with the arrival list of hired cats,
// the five applicant ids and a mood snapshot. Finds and counts look at the
// used records only: the first GetUsedCount, which only FillForNewGame sets.
//
// Full form (57,856 bytes): records 0..299 (192 bytes each), then 64 arrival
// entries {i16 cat id, i16 days left}, {-1, 0} past the list's count.
// Compact form (21,856 bytes, read only): 150 compact records (144 bytes
// each), then 64 arrival entries.
class CCatRoster
{
public:
    static constexpr int32_t kRecordCount = 300;
    static constexpr uint32_t kArrivalCapacity = 64;
    static constexpr int32_t kApplicantCount = 5;
    static constexpr int32_t kCompactRecordCount = 150;
    static constexpr int32_t kOrderedPoolNodes = 10;
    static constexpr uint32_t kArrivalsOffset = kRecordCount * CCatRecord::kSaveSize;
    static constexpr uint32_t kSaveSize = kArrivalsOffset + kArrivalCapacity * 4;
    static constexpr uint32_t kCompactArrivalsOffset = kCompactRecordCount * CCatRecord::kCompactSize;
    static constexpr uint32_t kCompactSize = kCompactArrivalsOffset + kArrivalCapacity * 4;
    static_assert(kArrivalsOffset == 57600 && kSaveSize == 57856 && kCompactSize == 21856);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using CompactSource = std::span<const uint8_t, kCompactSize>;

    struct Arrival
    {
        int16_t catId = -1;
        int16_t daysLeft = 0;
    };

    // Runs after a fill or a compact read: the work assignment, without
    // announcements, installed by the village rules (null: none).
    using AssignHook = void (*)(CCatRoster& roster);
    static void SetAssignHook(AssignHook hook);
    // Null when none is installed.
    static AssignHook GetAssignHook();
    // Takes each cat whose arrival countdown reached 0 outside multiplayer:
    // the field interaction's notice list of arrived cats, installed while
    // that list exists (null: none).
    using ArrivalHook = void (*)(int32_t catId);
    static void SetArrivalHook(ArrivalHook hook);

    // Takes each imported cat the day change rebuilt as a new arrival: the
    // field interaction's imported-arrival queue (null: none).
    static void SetImportedArrivalHook(ArrivalHook hook);
    static ArrivalHook GetImportedArrivalHook();

    CCatRoster() { Clear(); }
    CCatRoster(const CCatRoster&) = delete;
    CCatRoster& operator=(const CCatRoster&) = delete;

    // Every record cleared, the arrival list and mood snapshot emptied, the
    // applicant ids 0. The used count stays.
    void Clear();
    // Clear, then one record per Character row of kind other than 7 in file
    // order, at most 300; then the assignment hook.
    void FillForNewGame();

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetCompactSize() { return kCompactSize; }
    void Write(SaveDest destination) const;
    // The 300 records, then the arrivals up to the first negative cat id.
    void Read(SaveSource source);
    // Each compact record of an existing cat other than kind 7 that the
    // roster holds, every arrival with a cat id of 0 or more, then the
    // assignment hook.
    void ReadCompact(CompactSource source);
    // Every record passes CCatRecord::IsValidSaved, and every arrival up to
    // the first negative cat id names a Character row with days left >= 0.
    static bool IsValidSaved(SaveSource source);

    uint32_t GetUsedCount() const { return m_usedCount; }
    // The first used record with id; null for ids outside 0..9,999.
    CCatRecord* FindById(int32_t id);
    const CCatRecord* FindByIdConst(int32_t id) const;
    // Record 0..299 whatever the used count; null outside.
    CCatRecord* GetByIndex(int32_t index);
    const CCatRecord* GetByIndexConst(int32_t index) const;
    // Index of a record of this roster; -1 for any other pointer.
    int32_t IndexOf(const CCatRecord* record) const;

    // Residents of kind 0 or 1; cats with an import link only when asked.
    uint16_t CountResidents(bool includeImported) const;
    // kind -1: CountResidents(false); else residents without an import link
    // of that kind.
    uint16_t CountResidentsOfKind(int32_t kind) const;
    // Used records with the work-assigned byte whose Character row exists,
    // is not imported and is of kind 0.
    uint16_t CountAssignedNative() const;
    uint16_t CountCastToday() const;
    // Used records whose Character row exists with kind 0, 1 or 6 and whose
    // secondary state is clear; no record keeps that state, so it is 0
    // for every one.
    uint16_t CountFreeCats() const;
    uint16_t CountMet() const;
    int32_t SumResidentExperience() const;
    // 0..9: the first GameRule row 0..8 whose first int the experience sum
    // is below; 9 when none.
    int32_t GetVillageRank() const;
    // Every Character row but id 0 without an import link and of kind 0 or
    // 1 has a record of level 9 or more.
    bool AreAllCatsMaxLevel() const;
    // Some resident with a join order of 0 or more is above job level 1 in
    // one of the 15 jobs.
    bool HasSkilledResident() const;
    uint16_t CountMastersInWorkplace(int32_t workplace) const;
    uint16_t CountMasters() const;
    // Id of the first resident chief of the workplace; -1.
    int32_t FindChiefOfWorkplace(int32_t workplace) const;

    // Ordered lists into a caller's list of capacity entries; ties keep
    // roster order. A candidate that sorts before the last entry of a full
    // list takes its place and the last one is dropped, so the list keeps the
    // best entries; one that sorts after them all is dropped.
    uint32_t ListGroupAscending(int32_t workplace, CCatRecord** list, uint32_t capacity);
    uint32_t ListGroupDescending(int32_t workplace, CCatRecord** list, uint32_t capacity);
    uint32_t ListWorkplace(int32_t workplace, CCatRecord** list, uint32_t capacity, bool residentsOnly);
    int32_t GetRankedCatId(int32_t workplace, int32_t n, bool residentsOnly);
    // These two see at most the first ten candidates in roster order.
    int32_t GetResidentByJoinOrder(int32_t workplace, int32_t n);
    int32_t FindFirstFreeInWorkplace(int32_t workplace, bool mastersOnly, bool busyAllowed);
    // The ids of the first five applicants (state 1); -1 in the rest.
    void ListApplicants();
    // i 0..4; -1 outside.
    int32_t GetApplicantId(int32_t i) const;

    // False for a missing Character row or record, or a full list; else the
    // cat is arriving (state 4) with one day left.
    bool AddArrival(int32_t id);
    // Counts arrivals down; outside multiplayer the arrived cats go to the
    // arrival hook, become residents and leave the list.
    void TickArrivals();
    uint32_t GetArrivalCount() const { return m_arrivals.Count(); }
    // Index below GetArrivalCount.
    const Arrival& GetArrival(uint32_t index) const { return m_arrivals[index]; }
    // The day-change treatment of every record on a new day / on a day start
    // that is not a new day.
    void BeginDay();
    void ResumeDay();
    // Imported cats move into the local player's seat of a session (their
    // twin records take their data) and back; the member selection follows.
    void MoveImportedCatsToSeat();
    void MoveImportedCatsBack();
    // The local player's five companion ids hold id.
    static bool IsLocalImportedCatId(int32_t id);
    // Character rows that can belong to the village: without a card link
    // of kind 0 or 1, and the local seat's imported rows of kind 0.
    int32_t CountVillageCatalogue() const;
    // The mood of every used record, kept and put back.
    void SaveMoods();
    void RestoreMoods();

private:
    void ResetDailyFields(CCatRecord& record);

    CCatRecord m_records[kRecordCount];
    uint32_t m_usedCount = 0;
    CInlineFixedVector<Arrival, kArrivalCapacity> m_arrivals;
    CInlineFixedVector<int32_t, kRecordCount> m_moods;
    int32_t m_applicants[kApplicantCount] = {};
};

// The roster of the game data's current village; null without one.
CCatRoster* CurrentCatRoster();
