#pragma once

#include <cstdint>

class CCatTalkMemory;

// What topic selection reads of the game: the cat's talk file and records,
// the talk-condition rows, the village values the conditions compare and
// the random draws. Every answer defaults to "none" or 0 (the empty village
// the selection tests start from).
class CTalkSelectorSources
{
public:
    // What a talk condition compares.
    enum class Value : int32_t {
        kDaysSinceStamp54,  // -1 while the stamp is clear
        kResetMarker,       // of the cat
        kFacilityListSum,   // list counts of facility kinds 0..4
        kFacilityLevel,     // argument: the facility kind
        kEventRaisedCounter,
        kWorkingCats,
        kResidents,
        kResidentExperience,     // summed over the residents
        kFacilitiesAtLevel6,     // of kinds 11, 8, 10, 9 and 12
        kFacilitiesAbove0,       // of the same kinds
        kDaysSincePlayerStampA,  // -1 while the stamp is clear
        kDaysSincePlayerStampB,
        kMoney,
    };

    struct ConditionRow
    {
        uint8_t chance = 0;  // percent
        int32_t value = 0;   // topic value
        bool appliesToTalkFile = false;
    };

    // A used card of the album as the card topics see it.
    struct AlbumCard
    {
        bool shown = false;
        int32_t receiveCount = 0;
        int32_t daysBefore = 0;  // today's day number - the day received
    };

    virtual ~CTalkSelectorSources() = default;

    // The cat's talk file (700..899, its messages loaded) or -1.
    virtual int32_t GetTalkFile(int32_t catId) { return (void)catId, -1; }
    virtual bool HasCharacterRow(int32_t catId) { return (void)catId, false; }
    virtual bool HasMessage(int32_t talkFile, int32_t entry) { return (void)talkFile, (void)entry, false; }
    virtual int32_t RandomNext() { return 0; }
    virtual int32_t GetVillageDay() { return 0; }
    virtual int32_t GetCatLevel(int32_t catId) { return (void)catId, 0; }
    // The cat's group (its workplace) now and before the last assignment;
    // -1 without a cat.
    virtual int32_t GetCatGroup(int32_t catId) { return (void)catId, -1; }
    virtual int32_t GetPreviousCatGroup(int32_t catId) { return (void)catId, -1; }
    // The cat record keeps no greeting flag and nothing sets one: no cat
    // greets.
    virtual bool HasGreetingFlag(int32_t catId) { return (void)catId, false; }
    virtual bool IsGuest() { return false; }
    virtual bool IsHost() { return false; }
    virtual bool IsSharedPlayStarted() { return false; }
    // The entry word of the top pending celebration's row; -1 without one.
    virtual int32_t GetPendingCelebrationEntry() { return -1; }
    // The top pending medal of kind (0, 1): the entry word of its row and
    // the row's talk file; false without one.
    virtual bool GetPendingMedal(int32_t kind, int32_t* entry, int32_t* talkFile)
    {
        return (void)kind, (void)entry, (void)talkFile, false;
    }
    // False without the row. The mask test is against talkFile.
    virtual bool GetConditionRow(int32_t rowId, int32_t talkFile, ConditionRow* out)
    {
        return (void)rowId, (void)talkFile, (void)out, false;
    }
    virtual int64_t GetValue(Value value, int32_t catId, int32_t argument)
    {
        return (void)value, (void)catId, (void)argument, 0;
    }
    // The cat's acquaintances: bit i of *filled for each filled slot i
    // (0..9) of its acquaintance group, and its own slot; false when its
    // group is none the village keeps.
    virtual bool GetAcquaintances(int32_t catId, uint32_t* filled, int32_t* ownSlot)
    {
        return (void)catId, (void)filled, (void)ownSlot, false;
    }
    // Album card index 0..99; false when the card is not in use.
    virtual bool GetAlbumCard(int32_t index, AlbumCard* out) { return (void)index, (void)out, false; }
    // The imported cat the cat is linked to; false without one. Nothing gives
    // the entries an imported cat answers, so no cat walks its facts (a
    // linked cat drawing them would only use up its fact bits).
    virtual bool HasImportedCat(int32_t catId) { return (void)catId, false; }
    // The special-resident link of the cat's Character row (1 or more:
    // linked), and the visitor's gift and topic entries (-1 none).
    virtual int32_t GetSpecialResidentLink(int32_t catId) { return (void)catId, 0; }
    virtual int32_t GetVisitorGiftEntry(int32_t catId) { return (void)catId, -1; }
    virtual int32_t GetVisitorTopicEntry(int32_t catId) { return (void)catId, -1; }
    // The entry the imported cat gives for fact 0..29, or -1: nothing gives
    // one, so none is told.
    virtual int32_t GetImportedFactEntry(int32_t catId, int32_t fact) { return (void)catId, (void)fact, -1; }
};

// Chooses what a cat says: announcements, greeting, a free topic (imported
// facts, village news that became true), else its staged small talk, which
// moves on line by line and day by day. The state lives in the cat's talk
// memory: topic byte 0 the topic, 1 the line, 2 the free-topic flag, 3 the
// stage; the flags word the one-time condition bits; value 1 the extra bits,
// value 2 the imported-fact bits. Game thread only.
class CTalkSelector
{
public:
    static constexpr int32_t kLineLimit = 126;

    explicit CTalkSelector(CTalkSelectorSources& sources) : m_sources(sources) {}

    // A talk id (talk file x 100000 + entry) or -1.
    int32_t SelectConversation(CCatTalkMemory& memory);
    // The start of a village day.
    void DailyUpdate(CCatTalkMemory& memory);
    // The entry of the first condition topic that holds, passes its chance,
    // belongs to the cat's file and has its text; -1 when none does.
    int32_t WalkConditions(CCatTalkMemory& memory);
    // Conditions holding now are used up without being told.
    void MarkDailyConditions(CCatTalkMemory& memory);

    // |RandomNext| mod 100 <= chance, taken unsigned (INT32_MIN included).
    bool PassesChance(uint8_t chance);

    static int32_t StagedEntryNumber(int32_t stage, int32_t levelClass, int32_t topic, int32_t line);
    static int32_t ConditionEntryNumber(int32_t value, int32_t digit);
    // 10000 + 10 value + 10 index + digit; -1 for a value outside 0..999 or
    // a digit outside 0..9.
    static int32_t AcquaintanceEntryNumber(int32_t value, int32_t index, int32_t digit);
    // The row of a cat's new group (0..6, 10, 12..14); -1 for other groups.
    static int32_t GroupChangeRow(int32_t group);
    static constexpr int32_t kCardListSize = 5;
    // The used, shown cards received less than 3 days ago (recent) or 10 to
    // 20 days ago with a receive count above 2 (older), the most received
    // first, at most five: their album indexes; the count.
    int32_t RecentCards(int32_t (&out)[kCardListSize]);
    int32_t OlderCards(int32_t (&out)[kCardListSize]);
    static int32_t GreetingEntryForDay(int32_t day);

    int32_t CountTopics(int32_t talkFile, int32_t stage, int32_t levelClass);
    int32_t CountLines(int32_t talkFile, int32_t stage, int32_t levelClass, int32_t topic);
    int32_t HighestGroupStage(int32_t talkFile, int32_t levelClass, int32_t topic);
    void AdvanceStaged(CCatTalkMemory& memory, int32_t talkFile);
    int32_t PickImportedFact(CCatTalkMemory& memory);

private:
    int32_t ImportedFactEntry(CCatTalkMemory& memory);
    // The acquaintance topic of row 16100: an unmarked filled slot drawn and
    // marked told when the talk file holds its entry; -1 when there is none
    // to tell.
    int32_t AcquaintanceEntry(CCatTalkMemory& memory, int32_t talkFile);
    // The first card of the list whose row yields (a chance drawn for each);
    // it becomes the topic's card.
    int32_t CardEntry(int32_t rowId, int32_t talkFile, bool older);
    int32_t ListCards(bool older, int32_t (&out)[kCardListSize]);
    int32_t GroupTopic(int32_t catId);
    // The entry of a row without a bit that yields (it exists, passes its
    // chance, applies to the file unless testMask is off, holds and has its
    // text), or -1.
    int32_t RowYields(int32_t rowId, int32_t talkFile, bool holds, bool testMask);

    CTalkSelectorSources& m_sources;
};

// The album card of the last card topic told (message tags name its
// player); 0 until one is.
int32_t GetTalkTopicCardIndex();
// Back to 0 (tests).
void ResetTalkTopicCardIndex();
