// The race scene's entry selection and the session exchange around it.
#include "minigame/race/PigRaceScene.h"
#include "minigame/race/RaceEntrySelection.h"

#include "foundation/util/PadFocus.h"
#include "foundation/util/RandomGenerator.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceNetEvents.h"
#include "minigame/race/RaceProgress.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetMessageChannel.h"
#include "multiplayer/NetSession.h"
#include "multiplayer/RaceSetupChannel.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "save/PlayerProfile.h"
#include "sound/GameSound.h"
#include "village/Lottery.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kCourseKey = 59;
constexpr int32_t kFlagRaceMenu = 3, kFlagLoading = 17, kFlagBackdrop = 82;
constexpr int32_t kFlagRacerSelect = 28, kFlagFoodSelect = 29, kFlagCourseSelect = 30, kFlagWait = 35;
constexpr int32_t kValueRacer = 22, kValueFood = 23, kValueCourse = 24, kValueWaitKind = 28;
constexpr int32_t kAnswerBack = -2;
constexpr int32_t kMusicSelect = 39;
constexpr int32_t kMaxVariants = 6;

// Frames left to choose: positive while time runs, 0 on the last frame, -1 once the time is over.
int32_t s_selectionFrames = kRaceSelectionFrames;

CGameData* Data() { return GetGameData(); }

bool IsLayoutOpen(const char* name) { return g_menuManager != nullptr && g_menuManager->FindLayout(name) != nullptr; }

// The course of a challenge race: 6-9 course 4 at distance 2; 2, 4, 5 and
// 10 course 0 at distance 2; others course 0 at distance 1.
void ChallengeCourse(int32_t challenge, int32_t* course, int32_t* distance)
{
    const bool far = challenge == 2 || challenge == 4 || challenge == 5 || challenge == 10;
    *course = challenge >= 6 && challenge <= 9 ? 4 : 0;
    *distance = *course == 4 || far ? 2 : 1;
}

// Without game data this is 0, and the tests that compare a count of members against it hold at
// once.
int32_t SessionMemberCount() { return Data() != nullptr ? Data()->GetSessionMemberCount() : 0; }

// Variant bytes of a course row for its sets: with fewer than two variants
// every set takes the first (255 or no row: -1); otherwise consecutive sets
// never share an index.
void DrawSetVariants(const CParamRowView& row, int32_t sets, int16_t* out)
{
    const int32_t count = row.IsValid() ? std::min<int32_t>(row.U8(3), kMaxVariants) : 0;
    if (count < 2) {
        // A first byte of 255 stands for no variant and is stored as -1, the same as when the row
        // is missing.
        const int32_t first = row.IsValid() ? row.U8(8) : 255;
        for (int32_t s = 0; s < sets; ++s)
            out[s] = int16_t(first == 255 ? -1 : first);
        return;
    }
    CRandomGenerator& random = GetRandomGenerator(kRandomRaceFishing);
    // No index equals -1, so the first set takes its draw unchanged.
    int32_t last = -1;
    for (int32_t s = 0; s < sets; ++s) {
        int32_t n = RandomSourceRange(random, 0, count - 1);
        // A repeated index moves to a neighbour, up or down by a second draw, wrapping at the
        // ends. With three variants and index 2 drawn twice, the second set gets 0 or 1. Since
        // there are at least two variants here, the neighbour differs from the last index.
        if (n == last) {
            if (RandomSourceRange(random, 0, 1) != 0)
                n = n + 1 >= count ? 0 : n + 1;
            else
                n = n - 1 < 0 ? count - 1 : n - 1;
        }
        last = n;
        out[s] = int16_t(row.U8(8 + uint32_t(n)));
    }
}

// The race's side of the race channel: entries and the course land in the
// race progress.
void SinkEntry(void*, const RaceSetupMessage& message, int32_t slot, int16_t riderId, int16_t catId, bool computer,
               const char* name)
{
    // The slot comes out of a session message, so it is checked before anything is stored.
    if (g_raceProgress == nullptr || slot < 0 || slot >= CRaceProgress::kRacerCount)
        return;
    RaceEntry entry;
    entry.catId = catId;
    entry.riderId = riderId;
    // A computer racer brings only its ids; its other fields keep the defaults of a new entry.
    if (!computer) {
        entry.variant = message.variant;
        entry.food = message.food;
        entry.coat = message.coat;
        std::strncpy(entry.name, name != nullptr ? name : "", RaceEntry::kNameBytes - 1);
    }
    g_raceProgress->SetEntry(slot, entry);
}

// Stores the course a session message announces. The number of sets is not taken from the message
// but from this console's own row for the course, limited to between 1 and the record's size, and
// is 1 without the row. A variant byte of 255 turns back into the -1 that SendEntries narrowed to
// a byte.
void SinkCourse(void*, const RaceSetupMessage& message)
{
    if (g_raceProgress == nullptr)
        return;
    RaceCourseRecord course;
    course.courseId = message.courseId;
    const CParamRowView row = LookUpParamRow(kCourseKey, uint32_t(uint16_t(message.courseId)));
    course.setCount = int16_t(row.IsValid() ? std::clamp<int32_t>(row.U8(2), 1, RaceCourseRecord::kMaxSets) : 1);
    for (int32_t s = 0; s < course.setCount; ++s)
        course.setVariants[s] = int16_t(message.setVariants[s] == 255 ? -1 : message.setVariants[s]);
    course.sharedSeed = message.sharedSeed;
    g_raceProgress->SetCourse(course);
}

RaceSetupMessage AddressedMessage()
{
    RaceSetupMessage message;
    // Without an own member the address keeps its default value.
    if (const CNetMember* self = NetGetSelfMember())
        std::memcpy(message.address, self->address, sizeof message.address);
    return message;
}

int32_t CountFlagged(uint16_t flag)
{
    // The walk ends at the first index without a member. Members that have no sync record are
    // passed over and do not count.
    int32_t n = 0;
    for (int32_t i = 0; CNetMember* member = NetGetMemberAt(i); ++i)
        if (const CNetRaceSync* sync = NetGetRaceSync(member); sync != nullptr && (sync->flags & flag) != 0)
            ++n;
    return n;
}

}  // namespace

void ResetRaceSelectionTime() { s_selectionFrames = kRaceSelectionFrames; }

// Runs the selection clock by one frame. It stands still while the message layer is set. Reaching
// 0 is not yet the end: the next call sets -1, so from 1 frame left it takes two calls until the
// time is over.
void DecrementRaceSelectionTime()
{
    if (s_selectionFrames > 0) {
        if (!GetPadFocus().IsMessageLayerSet())
            --s_selectionFrames;
    } else {
        s_selectionFrames = -1;
    }
}

// Rounds up at 30 frames to the second: 31 frames show 2, 30 frames show 1 and a single frame
// still shows 1, so 0 appears only when no frames are left.
int32_t GetRaceSelectionSeconds() { return s_selectionFrames > 0 ? (s_selectionFrames + 29) / 30 : 0; }

// Offline the clock never ends the selection, and a count of exactly 0 is not over yet.
bool IsRaceSelectionTimeOver() { return IsMultiplayerActive() && s_selectionFrames < 0; }

// Hands the message to the channel's decoder together with the two sinks, through which a received
// entry or course reaches the race progress.
bool RaceReceiveSetupMessage(int32_t type, const uint8_t* data, uint32_t size)
{
    RaceSetupSink sink;
    sink.setEntry = &SinkEntry;
    sink.setCourse = &SinkCourse;
    return NetReceiveRaceSetup(type, data, size, sink);
}

// Returns true when the scene has been sent to the abort step. The caller must then leave at once,
// or a later step change of its own would replace the abort.
bool CPigRaceScene::WatchOrAbort()
{
    UpdateSessionWatch();
    if (m_quitState == 0)
        return false;
    Go(kStepAbort);
    return true;
}

// Tells the session this console is ready, once, and goes on to the next
// step once every member is.
void CPigRaceScene::WaitAllReady(int8_t next)
{
    Mark();
    SetLoadingMode(false);
    // The sub-step makes the send happen once, although this runs on every frame of the wait.
    if (m_subStep == 0) {
        SendReady();
        m_subStep = 1;
    }
    if (WatchOrAbort())
        return;
    if (AllReady()) {
        NetStopLeaveTimer();
        Go(next);
        // The wait before the selection and the wait after loading test the same ready flag. Left
        // set, the flags of the first wait would let the second one pass at once.
        ClearMemberSync();
    }
}

void CPigRaceScene::StepWaitReady(float) { WaitAllReady(kStepSelectCat); }

void CPigRaceScene::StepSelectCat(float)
{
    Mark();
    if (m_subStep == 0) {
        // Only a race without progress yet is set up here. When the player comes back from the
        // food menu, the progress exists, so the clock, the course, the entries and the music
        // carry on.
        if (g_raceProgress == nullptr && CRaceProgress::Create()) {
            ResetRaceSelectionTime();
            g_raceProgress->SetMode(m_firstRace != 0, IsMultiplayerActive(), m_specialItemKnown != 0);
            g_raceProgress->SetReturnMap(m_map);
            g_raceProgress->ResetCourse();
            g_raceProgress->ResetEntries();
            UiFlagSet(kFlagRaceMenu, 1);
            UiFlagSet(kFlagBackdrop, 1);
            UiFlagSet(kFlagLoading, 0);
            StopBgmAndWait(0);
            PlayBgmNow(kMusicSelect, 127);
        }
        if (g_raceNetEvents == nullptr)
            CreateRaceNetEvents();
        m_courseMade = 1;
        UiFlagSet(kFlagRacerSelect, 1);
        // A value of -1 means no answer yet; the step waits until the value is 0 or more.
        UiValueSet(kValueRacer, -1);
        m_subStep = 1;
    }
    if (WatchOrAbort())
        return;
    UpdatePreRaceWindow(IsLayoutOpen("Porv_select"), 0.0f);
    // The step is compared again because the calls above can move the scene on, and an answer must
    // not be taken after that.
    if (m_preRaceWindowOpen != 0 || m_step != kStepSelectCat)
        return;
    const int32_t racer = UiValueGet(kValueRacer);
    if (racer < 0)
        return;
    UiFlagSet(kFlagRacerSelect, 0);
    // Offline the player is in slot 0. In a session the slot is the place in the member list, and
    // a failed search, -1, is clamped to 0.
    m_localSlot = 0;
    if (IsMultiplayerActive()) {
        const CNetMember* self = NetGetSelfMember();
        const int32_t found = Data() != nullptr && self != nullptr ? Data()->FindSessionMember(self->slot) : -1;
        m_localSlot = std::clamp(found, 0, CRaceProgress::kRacerCount - 1);
    }
    RaceEntry entry;
    entry.catId = int16_t(racer);
    entry.riderId = 0;
    const CPlayerProfile* profile = GameDataPlayer();
    entry.coat = int16_t(profile != nullptr ? profile->GetCoatId() : 0);
    std::strncpy(entry.name, profile != nullptr ? profile->GetName() : "", RaceEntry::kNameBytes - 1);
    // One of three variants, 0 to 2, is drawn anew each time a cat is chosen.
    entry.variant = int16_t(RandomSourceRange(GetRandomGenerator(kRandomRaceCharacters), 0, 2));
    entry.food = 0;
    if (g_raceProgress != nullptr)
        g_raceProgress->SetEntry(m_localSlot, entry);
    Go(kStepSelectFood);
}

// Gives a computer racer to each slot but the local one. Each entry is stored before the next is
// made, because MakeComputerEntry looks through the stored entries to avoid picking a row twice.
void CPigRaceScene::MakeComputerEntries()
{
    if (g_raceProgress == nullptr)
        return;
    for (int32_t slot = 0; slot < CRaceProgress::kRacerCount; ++slot) {
        if (slot == m_localSlot)
            continue;
        RaceEntry entry;
        g_raceProgress->MakeComputerEntry(slot, &entry);
        g_raceProgress->SetEntry(slot, entry);
    }
}

// The course record of a PigRaceCourse row; false without the row.
bool CPigRaceScene::TakeCourseRow(int32_t id)
{
    const CParamRowView row = LookUpParamRow(kCourseKey, uint32_t(id));
    RaceCourseRecord course;
    course.courseId = int16_t(row.IsValid() ? id : 0);
    course.setCount = int16_t(row.IsValid() ? std::clamp<int32_t>(row.U8(2), 1, RaceCourseRecord::kMaxSets) : 1);
    // The set count must be known by now, as it decides how many variants are drawn.
    DrawSetVariants(row, course.setCount, course.setVariants);
    // The seed is drawn for every course, but only SendEntries and AllEntriesReceived make use of
    // it here, and only for a first race.
    course.sharedSeed = int32_t(GetRandomGenerator(kRandomRaceCharacters).Next());
    if (g_raceProgress != nullptr)
        g_raceProgress->SetCourse(course);
    m_mapId = row.IsValid() ? row.S32(4) : 0;
    return row.IsValid();
}

// Takes the food and decides where the scene goes next. In a session the host goes on to choose
// the course while a guest goes straight to the exchange. Offline the player chooses a course too,
// unless a challenge is set, which fixes the course and starts loading.
void CPigRaceScene::StepSelectFood(float)
{
    Mark();
    if (m_subStep == 0) {
        UiFlagSet(kFlagFoodSelect, 1);
        UiValueSet(kValueFood, -1);
        m_subStep = 1;
    }
    if (WatchOrAbort())
        return;
    UpdatePreRaceWindow(false, 0.0f);
    if (m_step != kStepSelectFood)
        return;
    const int32_t food = UiValueGet(kValueFood);
    // Back is -2 and must be tested before the check for negative values, which would take it for
    // no answer yet.
    if (food == kAnswerBack) {
        UiFlagSet(kFlagFoodSelect, 0);
        Go(kStepSelectCat);
        return;
    }
    if (food < 0)
        return;
    UiFlagSet(kFlagFoodSelect, 0);
    if (g_raceProgress != nullptr)
        if (RaceEntry* entry = g_raceProgress->GetEntry(m_localSlot))
            entry->food = int16_t(food);
    // A guest skips the course menu because the course comes with the host's entry message.
    if (IsMultiplayerActive()) {
        Go(NetIsMultiplayerGuest() ? kStepExchangeEntries : kStepSelectCourse);
        return;
    }
    const int32_t challenge = g_raceProgress != nullptr ? g_raceProgress->GetChallenge() : 0;
    if (challenge == 0) {
        Go(kStepSelectCourse);
        return;
    }
    // A challenge race has its course given: the first row of one set at the
    // challenge's course and distance.
    MakeComputerEntries();
    // Stays -1 when no row fits, and TakeCourseRow is then asked for that id.
    int32_t rowId = -1;
    if (const CParamManager* params = GetParamManager()) {
        int32_t course = 0, distance = 0;
        ChallengeCourse(challenge, &course, &distance);
        // The loop stops at the first row that fits. Challenge 7, for example, looks for a row
        // whose first three bytes are 4, 2 and 1.
        for (int32_t i = 0; i < params->GetRowCount(kCourseKey) && rowId < 0; ++i) {
            const int32_t id = int32_t(params->GetRowId(kCourseKey, i));
            const CParamRowView row = LookUpParamRow(kCourseKey, uint32_t(id));
            if (row.U8(0) == course && row.U8(1) == distance && row.U8(2) == 1)
                rowId = id;
        }
    }
    TakeCourseRow(rowId);
    UiFlagSet(kFlagLoading, 1);
    Go(kStepLoadCourse);
}

void CPigRaceScene::StepSelectCourse(float)
{
    Mark();
    if (m_subStep == 0) {
        UiFlagSet(kFlagCourseSelect, 1);
        UiValueSet(kValueCourse, -1);
        m_subStep = 1;
    }
    if (WatchOrAbort())
        return;
    const int32_t id = UiValueGet(kValueCourse);
    // As in the food menu, back is itself negative and has to be caught before the test for no
    // answer.
    if (id == kAnswerBack) {
        UiFlagSet(kFlagCourseSelect, 0);
        Go(kStepSelectFood);
        return;
    }
    if (id < 0)
        return;
    UiFlagSet(kFlagCourseSelect, 0);
    // A missing row gives course 0 of one set on map 0: the race goes on.
    TakeCourseRow(id);
    // In a session the computer racers are not made here, since the host fills the open slots in
    // SendEntries.
    if (IsMultiplayerActive()) {
        Go(kStepExchangeEntries);
        return;
    }
    MakeComputerEntries();
    UiFlagSet(kFlagLoading, 1);
    Go(kStepLoadCourse);
}

// Sends this console's entry once, shows the waiting notice and holds until the entries of the
// whole session are in. Loading starts only if the agreed course has a row on this console.
void CPigRaceScene::StepExchangeEntries(float)
{
    Mark();
    if (m_subStep == 0) {
        SendEntries();
        UiValueSet(kValueWaitKind, 1);
        UiFlagSet(kFlagWait, 1);
        m_subStep = 1;
    }
    if (WatchOrAbort())
        return;
    UpdatePreRaceWindow(false, 0.0f);
    // The step test comes first because AllEntriesReceived may also seed the race's random
    // generator, which should happen only while this step is current.
    if (m_step != kStepExchangeEntries || !AllEntriesReceived())
        return;
    // Without the course's row the entries go out again next frame.
    m_subStep = 0;
    const int32_t id = g_raceProgress != nullptr ? g_raceProgress->GetCourse().courseId : -1;
    const CParamRowView row = LookUpParamRow(kCourseKey, uint32_t(id));
    if (id < 0 || !row.IsValid())
        return;
    // A guest never ran TakeCourseRow, so it learns the map from its own row for the course it
    // received.
    m_mapId = row.S32(4);
    UiFlagSet(kFlagLoading, 1);
    UiFlagSet(kFlagWait, 0);
    Go(kStepLoadCourse);
}

void CPigRaceScene::StepWaitLoaded(float) { WaitAllReady(kStepStartRace); }

// Shares the player's wish to race again and waits for the others. The answer that all agree on
// then replaces the player's own choice in m_retry.
void CPigRaceScene::StepAgreeRetry(float)
{
    Mark();
    if (m_subStep == 0) {
        UiValueSet(kValueWaitKind, 1);
        UiFlagSet(kFlagWait, 1);
        UiFlagSet(kFlagBackdrop, 1);
        SendRetryChoice(m_retry != 0);
        m_subStep = 1;
    }
    if (WatchOrAbort())
        return;
    bool retry = false;
    if (AllRetryChosen(&retry)) {
        m_retry = retry ? 1 : 0;
        UiFlagSet(kFlagWait, 0);
        Go(kStepFinish);
        // Clears the choices just counted, so that they cannot answer a later question.
        ClearMemberSync();
    }
}

// Tells the session that this console is ready. The host sends only to its guests, so it sets its
// own flag directly; a guest reports to the host. Without a host nothing is sent.
void CPigRaceScene::SendReady()
{
    if (NetGetHostMember() == nullptr)
        return;
    const RaceSetupMessage message = AddressedMessage();
    if (NetIsMultiplayerHost()) {
        if (CNetRaceSync* own = NetGetRaceSync(NetGetSelfMember()))
            own->flags |= CNetRaceSync::kReady;
        NetSendRaceSetupToGuests(kRaceMsgReady, message);
    } else {
        NetSendRaceSetup(NetGetHostMember(), kRaceMsgGuestReady, message);
    }
}

// Compares with at least, so extra flagged members do not hold up the wait.
bool CPigRaceScene::AllReady() const { return CountFlagged(CNetRaceSync::kReady) >= SessionMemberCount(); }

void CPigRaceScene::SendRetryChoice(bool retry)
{
    if (NetGetHostMember() == nullptr)
        return;
    RaceSetupMessage message = AddressedMessage();
    message.retry = retry ? 1 : 0;
    if (NetIsMultiplayerHost()) {
        // The wanted bit is cleared before it is set again, so a choice of no also removes a yes
        // left from before.
        if (CNetRaceSync* own = NetGetRaceSync(NetGetSelfMember()))
            own->flags = uint16_t((own->flags | CNetRaceSync::kRetryChosen) & ~CNetRaceSync::kRetryWanted) |
                         (retry ? CNetRaceSync::kRetryWanted : 0);
        NetSendRaceSetupToGuests(kRaceMsgRetry, message);
    } else {
        NetSendRaceSetup(NetGetHostMember(), kRaceMsgGuestRetry, message);
    }
}

// Counts the members that have chosen and combines their wishes: a single no makes the answer no.
// Members that have not chosen are left out, so the combined answer is final only when this
// returns true.
bool CPigRaceScene::AllRetryChosen(bool* retryForAll) const
{
    bool all = true;
    int32_t chosen = 0;
    for (int32_t i = 0; CNetMember* member = NetGetMemberAt(i); ++i) {
        const CNetRaceSync* sync = NetGetRaceSync(member);
        if (sync == nullptr || (sync->flags & CNetRaceSync::kRetryChosen) == 0)
            continue;
        all = all && (sync->flags & CNetRaceSync::kRetryWanted) != 0;
        ++chosen;
    }
    if (retryForAll != nullptr)
        *retryForAll = all;
    return chosen >= SessionMemberCount();
}

// Sends what the others need to know about this console. A guest sends only its own entry to the
// host. The host fills the open slots with computer racers, counts itself as received, and sends
// its entry, the course and the computer racers to the guests in one message.
void CPigRaceScene::SendEntries()
{
    if (g_raceProgress == nullptr || NetGetHostMember() == nullptr)
        return;
    RaceSetupMessage message = AddressedMessage();
    const RaceEntry* own = g_raceProgress->GetEntry(m_localSlot);
    message.slot = uint8_t(m_localSlot);
    message.variant = uint8_t(own->variant);
    message.food = own->food;
    const CPlayerProfile* profile = GameDataPlayer();
    message.coat = int16_t(profile != nullptr ? profile->GetCoatId() : 0);
    message.riderId = own->riderId;
    message.catId = own->catId;
    if (!NetIsMultiplayerHost()) {
        NetSendRaceSetup(NetGetHostMember(), kRaceMsgGuestEntry, message);
        return;
    }
    for (int32_t slot = 0; slot < CRaceProgress::kRacerCount; ++slot) {
        if (slot == m_localSlot)
            continue;
        const int32_t id = Data() != nullptr ? Data()->GetSessionMemberId(slot) : -1;
        // A slot is held when a connected member has the id the session list gives for it;
        // otherwise a computer racer takes it.
        bool held = false;
        for (int32_t i = 0; const CNetMember* member = NetGetMemberAt(i); ++i)
            held = held || member->slot == id;
        if (held)
            continue;
        RaceEntry entry;
        g_raceProgress->MakeComputerEntry(slot, &entry);
        g_raceProgress->SetEntry(slot, entry);
    }
    // The host's own entry counts as one received, because AllEntriesReceived compares the counter
    // with the number of all members.
    if (CNetRaceSync* sync = NetGetRaceSync(NetGetSelfMember()))
        ++sync->entriesReceived;
    const RaceCourseRecord& course = g_raceProgress->GetCourse();
    message.courseId = course.courseId;
    // A variant of -1 becomes 255 in the byte, which SinkCourse reads back as -1.
    for (int32_t s = 0; s < course.setCount && s < RaceSetupMessage::kMaxSets; ++s)
        message.setVariants[s] = uint8_t(course.setVariants[s]);
    // The message has room for two computer racers, listed in slot order. A row of 0 marks an
    // entry that is not one.
    for (int32_t slot = 0; slot < CRaceProgress::kRacerCount && message.computerCount < 2; ++slot) {
        const RaceEntry* entry = g_raceProgress->GetEntry(slot);
        if (entry->computerRow == 0)
            continue;
        message.computerSlots[message.computerCount] = uint8_t(slot);
        message.computerRiders[message.computerCount] = entry->riderId;
        message.computerCats[message.computerCount] = entry->catId;
        ++message.computerCount;
    }
    // The seed goes out only for a first race, the same condition under which AllEntriesReceived
    // applies it.
    if (m_firstRace != 0)
        message.sharedSeed = course.sharedSeed;
    NetSendRaceSetupToGuests(kRaceMsgHostEntry, message);
}

// Besides answering, this seeds the race's random generator in a first race once the entries are
// complete. It can only do so then, since a guest has the host's seed only after the course has
// arrived. The same seed gives each console the same sequence of draws.
bool CPigRaceScene::AllEntriesReceived() const
{
    const CNetRaceSync* sync = NetGetRaceSync(NetGetSelfMember());
    if (sync == nullptr || sync->entriesReceived < SessionMemberCount())
        return false;
    if (m_firstRace != 0 && g_raceProgress != nullptr)
        GetRandomGenerator(kRandomRace).SetSeed(uint32_t(g_raceProgress->GetCourse().sharedSeed));
    return true;
}

void CPigRaceScene::ClearMemberSync()
{
    // The sync records belong to a session, so offline there is nothing to clear.
    if (IsMultiplayerActive())
        NetClearRaceSync();
}
