#pragma once

#include "foundation/text/String.h"
#include "save/DayNumber.h"
#include "save/ImportedCat.h"

#include <cstdint>
#include <span>

class CImportedCatTable;

// One player's profile: name, look, the last obtained item, quest counts and
// the five imported companion cats (two of the first kind, three of the
// second). Slot 0 of the game data holds the local player's; slots 1-3 exist
// during shared play.
//
// Save form (9,600 bytes, little-endian): a 128-byte record, then the five
// imported cats at 128 + 1,888 k, then 32 zero bytes.
//   record:  0 name (17 bytes, terminated, zero-padded to 20)
//           20 s32 last obtained item   24 s32 last obtained count
//           28 s32 model variant        32 s32 character row id
//           36 s32 body and voice type  40 s32 current quest id
//           44..46 zero                 47 u8 member screens' last sort kind
//           48 u32 time stamp (seconds) 52 s32 quest count
//           56 s16 last quest day       58 s16 daily value
//           60 u8 own cat made (0 or 1) 61..63 zero
//           64 s32 coat id (Coat.param row, -1 none)
//           68 s32 the player's birthday   72 s32 the partner's birthday
//              (day numbers, 0 unset)   76 s16 last work day
//           78..119 zero
//          120 s32 mode word           124 u8 record form (1)
//          125..127 zero
//   A record of form 0 (written before the sort kind had its byte) keeps the
//   mode word in 44..47 and no sort kind: it is read from there once, and
//   the next save writes form 1.
//   cat:     0 u8 holds data, 3 zero bytes; 4 the nine values (s32, in the
//            cat's value order); 40 the 16 stats (s32); 104 name (64 bytes);
//           168 the 20 text fields (64 bytes each); 1,448 the six formula
//           inputs (s32); 1,472 s16 coat id; 1,474..1,887 zero.
class CPlayerProfile
{
public:
    static constexpr uint32_t kSaveSize = 9600;
    static constexpr uint32_t kRecordSize = 128;
    static constexpr uint32_t kImportedCatSaveSize = 1888;
    static constexpr int32_t kImportedCatCount = 5;
    static constexpr int32_t kNameSize = 17;
    static constexpr int32_t kQuestCountMax = 999999999;
    static_assert(kRecordSize + kImportedCatCount * kImportedCatSaveSize <= kSaveSize);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    // The default state with an empty name and a time stamp of 0; the
    // imported cats hold nothing.
    CPlayerProfile();

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }

    // Boot hook: the imported cats have nothing to set up yet.
    void BootInit() {}
    // Shutdown hook: removes the five imported cats from table (null: none).
    void Shutdown(CImportedCatTable* table);
    // The default state: defaultName (null or empty: an empty name), last
    // obtained item -1, current quest -1, counts 0, time stamp = now. The
    // imported cats are left alone (ResetImportedCats).
    void Reset(const char* defaultName);
    void ResetImportedCats();

    // Writes the whole save form (unused bytes zero).
    void WriteSave(SaveDest destination) const;
    // Restores the profile and its imported cats from a save form; texts are
    // cut at their capacity, so an unterminated name cannot run on.
    void ReadSave(SaveSource source);
    // The older system form's place: its fields are not laid out anywhere
    // we know, so nothing is taken from it (the reader only steps over it).
    static constexpr uint32_t kSystemSize = 3296;
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    void ReadSystem(std::span<const uint8_t, kSystemSize>) {}
    // Range checks of a save form: the name is terminated within its 17
    // bytes, each cat's holds-data byte is 0 or 1 and its texts are
    // terminated.
    static bool IsValidSaved(SaveSource source);

    // Imported cat k (0..4), null beyond.
    CImportedCat* GetImportedCat(int32_t k);
    const CImportedCat* GetImportedCat(int32_t k) const;

    const char* GetName() const { return m_name.Data(); }
    void SetName(const char* name) { m_name.Assign(name); }
    int32_t GetModelVariant() const { return m_modelVariant; }
    void SetModelVariant(int32_t value) { m_modelVariant = value; }
    int32_t GetCharacterRowId() const { return m_characterRowId; }
    void SetCharacterRowId(int32_t value) { m_characterRowId = value; }
    // The costume the player wears is the Character row the player is shown
    // as: the same word.
    int32_t GetCostume() const { return m_characterRowId; }
    int32_t GetVoiceType() const { return m_voiceType; }
    void SetVoiceType(int32_t value) { m_voiceType = value; }
    int32_t GetCurrentQuestId() const { return m_currentQuestId; }
    void SetCurrentQuestId(int32_t value) { m_currentQuestId = value; }
    int32_t GetMode() const { return m_mode; }
    void SetMode(int32_t value) { m_mode = value; }
    // The sort kind the member screens closed with (only its low byte is
    // kept); their lists still open on kind 0.
    int32_t GetMemberSortKind() const { return m_memberSortKind; }
    void SetMemberSortKind(int32_t kind) { m_memberSortKind = static_cast<uint8_t>(kind); }
    uint32_t GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(uint32_t seconds) { m_timeStamp = seconds; }
    // Where an event put the player aside (position x, y, z, then rotation
    // x angle, heading, z angle); run time only, never saved.
    const float* GetSavedPlacement() const { return m_savedPlacement; }
    void SetSavedPlacement(const float placement[6])
    {
        for (int i = 0; i < 6; ++i)
            m_savedPlacement[i] = placement[i];
    }
    int32_t GetQuestCount() const { return m_questCount; }
    // Adds one quest, capped at kQuestCountMax.
    void AddQuestCount();
    int16_t GetLastQuestDay() const { return m_lastQuestDay; }
    void SetLastQuestDay(int16_t day) { m_lastQuestDay = day; }
    // The village day of the player's last work at a facility's spot or
    // counter (0 before any).
    int16_t GetLastWorkDay() const { return m_lastWorkDay; }
    void SetLastWorkDay(int16_t day) { m_lastWorkDay = day; }
    // The player's own cat was made on the new-game screen; a save without
    // it opens that screen again on continue.
    bool HasOwnCat() const { return m_ownCat != 0; }
    void SetOwnCat(bool made) { m_ownCat = made ? 1 : 0; }
    int32_t GetCoatId() const { return m_coatId; }
    void SetCoatId(int32_t id) { m_coatId = id; }
    int16_t GetDaily() const { return m_daily; }
    void SetDaily(int16_t value) { m_daily = value; }
    // Birthday 0 (the player's) and 1 (a partner's, for compatibility); an
    // unset one, and any other index, reads day 0. Other indexes write
    // nothing.
    static constexpr int32_t kBirthdayCount = 2;
    CDayNumber GetBirthday(int32_t index) const
    {
        return index >= 0 && index < kBirthdayCount ? CDayNumber(m_birthdays[index]) : CDayNumber();
    }
    void SetBirthday(int32_t index, CDayNumber day)
    {
        if (index >= 0 && index < kBirthdayCount)
            m_birthdays[index] = day.Get();
    }
    void ClearDaily() { m_daily = 0; }

    // What the last completed village quest paid, which the list notice
    // reads back: five entries {item number, count}; run time only, never
    // saved. The clear sets every item to -1 and count to 0; entries beyond
    // the five are ignored (an entry outside them reads as empty).
    static constexpr int32_t kRewardEntryCount = 5;
    struct RewardEntry
    {
        int16_t item = -1;
        uint8_t count = 0;
    };
    void ClearRewardRecord();
    void SetRewardEntry(int32_t k, int32_t item, int32_t count);
    RewardEntry GetRewardEntry(int32_t k) const
    {
        return k >= 0 && k < kRewardEntryCount ? m_rewards[k] : RewardEntry{};
    }

    // The last obtained item and its count, set together.
    void SetLastObtained(int32_t item, int32_t count);
    int32_t GetValue20() const { return m_lastObtainedItem; }
    int32_t GetLastObtainedCount() const { return m_lastObtainedCount; }

    // The clock of the time stamp: the real-time clock in whole seconds since
    // 1970-01-01 (pinnable with the platform's clock).
    static uint32_t CurrentTimeSeconds();

private:
    CSizedString<kNameSize> m_name;
    int32_t m_lastObtainedItem = -1;
    int32_t m_lastObtainedCount = 0;
    int32_t m_modelVariant = 0;
    int32_t m_characterRowId = 0;
    int32_t m_voiceType = 0;
    int32_t m_currentQuestId = -1;
    int32_t m_mode = 0;
    uint8_t m_memberSortKind = 0;
    uint32_t m_timeStamp = 0;
    float m_savedPlacement[6] = {};
    int32_t m_questCount = 0;
    int16_t m_lastQuestDay = 0;
    int16_t m_lastWorkDay = 0;
    int16_t m_daily = 0;
    uint8_t m_ownCat = 0;
    int32_t m_coatId = -1;
    int32_t m_birthdays[kBirthdayCount] = {};
    RewardEntry m_rewards[kRewardEntryCount] = {};
    CImportedCat m_importedCats[kImportedCatCount];
};
