#include "app/flow/SceneRequests.h"
#include "chr/items/ItemNoticeFlow.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventScriptTasks.h"
#include "event/EventServices.h"
#include "event/EventWorld.h"
#include "field/GameTalkSources.h"
#include "field/TalkManager.h"
#include "field/TalkSelector.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/MedalRecord.h"
#include "graphics/FadeSet.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "resource/QuestRow.h"
#include "save/PlayerProfile.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"
#include "village/CultureRules.h"

namespace {

constexpr int32_t kVolume = 127;
constexpr int32_t kDeskPartner = 1010;
constexpr int32_t kMedalKey = 87;

void NoOp(const EvdStepRecord*, const EvdArgs&, CEventInstance*) {}

CCatRecord* FindCat(int32_t id)
{
    CCatRoster* roster = CurrentCatRoster();
    return roster != nullptr && id >= 0 ? roster->FindById(id) : nullptr;
}

CActorRef* CatRef(int32_t id)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr || id < 0)
        return nullptr;
    const CActor* actor = manager->Resolve(static_cast<EntityHandle>(manager->FindHandleByCharacterId(id)));
    return actor != nullptr ? actor->GetRef() : nullptr;
}

int32_t Origin(const CEventInstance* event) { return event != nullptr ? event->GetOriginValue() : -1; }

// Every cat talk started here leaves its partner met.
void MarkMet(int32_t catId)
{
    if (CCatRecord* record = FindCat(catId))
        record->SetUnmet(false);
}

// The manager's partner-talk start without camera mode flags of its own:
// the value is the camera mode, emotions are not kept.
void StartCatTalk(int32_t talkId, int32_t catId, int32_t value)
{
    if (g_talkManager == nullptr)
        return;
    g_talkManager->StartTalkWithPartner(talkId, catId, value, 0);
    MarkMet(catId);
}

void StartEventById(CEventInstance* self, int32_t eventId)
{
    if (self == nullptr || g_villageEventPlayer == nullptr)
        return;
    CEventInstance* target = g_villageEventPlayer->FindEvent(0, eventId / 100000, eventId % 100000);
    if (target == nullptr)
        return;
    target->SetTrigger(1, self->GetNumber(), -1);
    target->SetOrigin(self->GetTriggerKind(), self->GetTriggerSource(), self->GetOriginValue());
}

// Group 26: talks by id with their sounds.
enum class Se : uint8_t { None, Before, After };

template <int32_t Sound, Se When, bool OwnOrigin, bool SignTested>
void TalkWithSe(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    if (!in.Ok() || (SignTested && id < 0))
        return;
    if (When == Se::Before)
        PlaySe(Sound, kVolume);
    if (g_talkManager != nullptr)
        g_talkManager->StartTalk(id, 0, OwnOrigin ? Origin(event) : -1);
    if (When == Se::After)
        PlaySe(Sound, kVolume);
}

void TalkCountedSe(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    if (!in.Ok() || g_talkManager == nullptr)
        return;
    g_talkManager->PlayTalkSound();
    g_talkManager->StartTalk(id, 0, -1);
}

// The notice flow keeps its own talk states; a notice after an item that
// did not fit is the storage-full talk, once.
// The item-notice commands: the list form (id 5) starts the flow's second
// start; an item that did not fit is told once instead.
template <bool List>
void ItemNotice(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (g_villageEventPlayer == nullptr)
        return;
    if (g_villageEventPlayer->IsItemFit()) {
        if (CItemNoticeFlow* flow = GetItemNoticeFlow()) {
            if (List)
                flow->StartList();
            else
                flow->Start();
        }
        return;
    }
    if (g_talkManager != nullptr) {
        g_talkManager->StartTalk(90002200, 0, -1);
        g_villageEventPlayer->SetItemFit(true);
    }
    PlaySe(16, kVolume);
}

void TalkSetProfileValue(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const int32_t value = in.S32();
    if (!in.Ok() || id < 0)
        return;
    if (g_talkManager != nullptr) {
        // The number the talk's message tag shows is the profile's quest id.
        if (CPlayerProfile* profile = GameDataPlayer())
            profile->SetCurrentQuestId(value);
        g_talkManager->StartTalk(id, 0, -1);
    }
    PlaySe(16, kVolume);
}

// Group 96: the talk id from a parameter word.
template <int32_t Sound, bool NeedsData>
void TalkVarSe(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* id = in.Parameter();
    if (!in.Ok() || (NeedsData && GetGameData() == nullptr))
        return;
    if (g_talkManager != nullptr)
        g_talkManager->StartTalk(*id, 0, -1);
    PlaySe(Sound, kVolume);
}

// Group 25: conversations with cats.
template <int32_t Value, int32_t Sound>
void CatTalk(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const int32_t cat = EventSubjectCatId(event);
    if (!in.Ok() || id < 0 || cat < 0)
        return;
    StartCatTalk(id, cat, Value);
    if (Sound >= 0)
        PlaySe(Sound, kVolume);
}

template <int32_t Value, int32_t Sound>
void CatTalkWith(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const int32_t cat = in.S32();
    if (!in.Ok() || id < 0 || cat < 0)
        return;
    StartCatTalk(id, cat, Value);
    if (Sound >= 0)
        PlaySe(Sound, kVolume);
}

// The subject cat's own conversation, chosen from its talk memory with its
// talk file loaded: file 0 for a file outside 700..899, -1 without a row.
void CatOwnTalk(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    const int32_t cat = EventSubjectCatId(event);
    CCatRecord* record = FindCat(cat);
    if (record == nullptr || g_talkManager == nullptr)
        return;
    const CCharacterRow row(static_cast<uint32_t>(cat));
    int32_t file = -1;
    if (row.IsValid()) {
        const int32_t rowFile = row.GetTalkFile();
        file = rowFile >= CTalkManager::kFirstCatTalkFile && rowFile <= CTalkManager::kLastCatTalkFile ? rowFile : 0;
    }
    g_talkManager->AcquireScript(file);
    CMessageBank* bank = GetMessageBank();
    const bool slotted = bank != nullptr && file >= CTalkManager::kFirstCatTalkFile;
    if (slotted)
        bank->Resume(TalkFileToMessageSlot(file));
    CGameTalkSources sources;
    CTalkSelector selector(sources);
    const int32_t talk = selector.SelectConversation(record->GetTalkMemory());
    if (talk >= 0)
        StartCatTalk(talk, cat, 0);
    g_talkManager->ReleaseScript(file);
    if (slotted)
        bank->Suspend(TalkFileToMessageSlot(file));
}

void EndSubjectCatTalk(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    if (g_talkManager != nullptr)
        g_talkManager->EndTalkWithCat(EventSubjectCatId(event));
}

template <bool ResetEmotion>
void EndCatTalk(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    if (!in.Ok() || cat < 0 || g_talkManager == nullptr)
        return;
    if (ResetEmotion)
        g_talkManager->EndTalkResetEmotion(cat);
    else
        g_talkManager->EndTalkWithCat(cat);
}

template <int32_t Value>
void RankedCatFileTalk(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t entry = in.S32();
    const int32_t criterion = in.S32();
    const int32_t rank = in.S32();
    CCatRoster* roster = CurrentCatRoster();
    if (!in.Ok() || roster == nullptr)
        return;
    const int32_t cat = RankedCatId(*roster, criterion, rank);
    if (cat < 0)
        return;
    const CCharacterRow row(static_cast<uint32_t>(cat));
    if (!row.IsValid())
        return;
    StartCatTalk(RankedFileTalkId(entry, row.GetTalkFile()), cat, Value);
}

// Group 95: group 25's first two with parameter words.
void CatTalkIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* id = in.Parameter();
    const int32_t cat = EventSubjectCatId(event);
    if (in.Ok() && cat >= 0)
        StartCatTalk(*id, cat, 0);
}

void CatTalkWithIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* id = in.Parameter();
    const int32_t* cat = in.Parameter();
    if (in.Ok())
        StartCatTalk(*id, *cat, 0);
}

// Group 1: fades and the newcomer offer.
template <bool Out>
void FadeScreen(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const float seconds = in.F32();
    if (!in.Ok())
        return;
    if (Out)
        FadeOut(0, seconds);
    else
        FadeIn(0, seconds);
}

void OfferNewcomersCommand(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t fullTalk = in.S32();
    const int32_t noneTalk = in.S32();
    const int32_t value = in.S32();
    CCatRoster* roster = CurrentCatRoster();
    if (!in.Ok() || roster == nullptr || g_talkManager == nullptr)
        return;
    OfferNewcomers(*roster, *g_talkManager, Origin(event), fullTalk, noneTalk, value);
}

// The chosen candidate; -1 for a choice outside the list's five entries.
// The accepted newcomer's mood waits in the game data's event-held cat mood.
int32_t ChosenNewcomer()
{
    const CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr || g_talkManager == nullptr)
        return -1;
    return roster->GetApplicantId(g_talkManager->GetChoiceResult());
}

void AcceptChosenNewcomer(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    CCatRecord* record = FindCat(ChosenNewcomer());
    if (data == nullptr || record == nullptr)
        return;
    record->SetState(kCatResident);
    data->SetEventHeldCatMood(record->GetMood());
    if (CActorRef* ref = CatRef(record->GetId()))
        ref->SetActive(true);
}

void TalkToChosenNewcomer(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t talk = in.S32();
    if (in.Ok() && g_talkManager != nullptr)
        g_talkManager->StartTalkWithPartner(talk, ChosenNewcomer(), 0, 0);
}

void DismissChosenNewcomer(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    CActorRef* ref = CatRef(ChosenNewcomer());
    if (data == nullptr || ref == nullptr)
        return;
    ref->SetEmotion(-1);
    ref->SetMood(data->GetEventHeldCatMood());
    ref->SetActive(false);
    data->SetEventHeldCatMood(-1);
}

void SetChosenNewcomerEmotion(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t emotion = in.S32();
    CActorRef* ref = CatRef(ChosenNewcomer());
    if (in.Ok() && ref != nullptr)
        ref->SetEmotion(emotion);
}

// Group 5: music and sounds.
void PlayVillageMusic(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t number = in.U16();
    if (!in.Ok())
        return;
    const int32_t culture = GetCultureMusic();
    PlayBgmWhenPrepared(culture >= 0 ? culture : number, kVolume, 0);
}

void PlayMusic(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t number = in.U16();
    if (in.Ok())
        PlayBgmWhenPrepared(number, kVolume, 0);
}

void StopMusic(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CancelPreparedBgm();
    StopBgmAndWait(1);
}

void PlaySoundEffect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t id = in.U16();
    if (in.Ok())
        PlaySe(id, kVolume);
}

// Group 139.
void AnnounceNotice(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (g_talkManager != nullptr)
        g_talkManager->StartTalk(95090000, 0, -1);
    PlaySe(16, kVolume);
}

// Group 9: the deferred emote-and-talk scene.
template <bool WithScene>
void QueueFadeEmotionTalk(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CEmoteTalkTask::Args task;
    task.soundId = in.S32();
    task.wait = in.F32();
    task.emotion = in.S32();
    task.fadeIn = in.F32();
    task.talkId = in.S32();
    task.partnerId = in.S32();
    task.extra = in.S32();
    const int32_t scene = WithScene ? in.S32() : -1;
    const int32_t sceneArg = WithScene ? in.S32() : -1;
    if (!in.Ok() || IsMultiplayerPlayStarted())
        return;
    QueueEmoteTalkTask(task, scene, sceneArg, WithScene);
}

void GrantMedalReward(CMedalEntry* entry)
{
    CGameData* data = GetGameData();
    if (data == nullptr || entry == nullptr)
        return;
    const CParamRowView row = LookUpRecordRow(kMedalKey, entry->id);
    if (!row)
        return;
    const int32_t item = row.Read<int16_t>(2, 0);
    const int32_t count = row.Read<int16_t>(6, 0);
    if (count > 0)
        ItemStorageAdd(data->GetItemStorage(), CItemId(item), static_cast<uint32_t>(count), 2, true);
    entry->marked = 1;
}

template <int32_t Kind>
void GrantMedalRewardOfKind(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    CMedalRecord& medals = data->GetMedalRecord();
    GrantMedalReward(Kind == 0 ? medals.FindTopPendingKind0() : medals.FindTopPendingKind1());
}

void SetBreakfastEntryEnabled(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t row = in.S32();
    const uint8_t enabled = in.U8();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr)
        return;
    if (auto entry = data->GetBreakfastRecord().FindById(row))
        entry->SetAvailable(enabled != 0);
}

// The host side asks the multiplayer layer; a guest does nothing.
bool IsHostSide() { return !NetIsMultiplayerGuest(); }

// Group 12: the quest desk.
void QueueDeskTalk(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    QueueQuestOfferTask();
    // Forced, so that the desk starts over once the dialogue is done; not
    // while its step runner is in state 1.
    if (event != nullptr && event->GetRunnerState() != 1)
        event->SetForced(1);
}

void OpenPartyScreen(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    data->GetPartyRecord().GetStock().ClearPartyEntries();
    UiFlagSet(46, 1);
}

void FillFixedPartyCommand(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    CCatRoster* roster = CurrentCatRoster();
    if (data == nullptr || roster == nullptr || g_talkManager == nullptr)
        return;
    FillFixedParty(*roster, data->GetPartyRecord().GetStock(), g_talkManager->GetChoiceResult(), IsMultiplayerActive());
    StartCatTalk(90004870, kDeskPartner, 0);
}

void DepartForQuest(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (g_overlayManager != nullptr)
        g_overlayManager->HoldFileErrors(2);
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    const int32_t quest = data->GetPartyRecord().GetStock().GetQuestId();
    if (quest < 0)
        return;
    const CQuestRow row(static_cast<uint32_t>(quest));
    if (!row.IsValid())
        return;
    const int32_t field = row.GetRow().S32(8);
    if (IsMultiplayerActive()) {
        if (IsHostSide())
            SetAdhocExchangeRequest(1, field, quest);
        return;
    }
    g_sceneRequests.questFieldRequest = field;
}

void RequestPigRace(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    constexpr int32_t kPigRace = 9777;
    if (IsMultiplayerActive()) {
        if (IsHostSide())
            SetAdhocTransferRequest(1, kPigRace);
        return;
    }
    g_sceneRequests.pigRaceRequest = kPigRace;
}

void StartDepartureEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (args.data == nullptr || GetGameData() == nullptr || g_talkManager == nullptr)
        return;
    int32_t id = 205000007;
    if (UiValueGet(52) == 1)
        id = IsMultiplayerActive() ? 205000009 : 205000008;
    StartEventById(event, id);
}

void TalkOnceThenRepeat(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t flag = in.S32();
    const int32_t first = in.S32();
    const int32_t later = in.S32();
    CVillageData* village = GetGameData() != nullptr ? GetGameData()->GetCurrentVillage() : nullptr;
    if (!in.Ok() || village == nullptr || g_talkManager == nullptr)
        return;
    CFlagBits& flags = village->GetProgress().GetFlags();
    // A flag outside the record is never set: the first talk every time.
    const bool seen = flag >= 0 && flags.Test(static_cast<uint32_t>(flag));
    if (!seen && flag >= 0)
        flags.Set(static_cast<uint32_t>(flag), true);
    StartCatTalk(seen ? later : first, kDeskPartner, 0);
}

void StartEventByAnswer(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t other = in.S32();
    const int32_t yes = in.S32();
    if (in.Ok())
        StartEventById(event, UiValueGet(50) == 1 ? yes : other);
}

// Group 50: the lobby.
template <int32_t Host>
void OpenLobby(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    SetAdhocLobbyRequest(1, Host);
}

void LeaveParty(const EvdStepRecord*, const EvdArgs&, CEventInstance*) { SetAdhocLeaveRequest(1); }

// Group 59: branches.
void BranchOnItemCount(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (event != nullptr)
        event->SetForced(1);
    CEventArgReader in(args, event);
    const int32_t enough = in.S32();
    const int32_t shortEvent = in.S32();
    const int16_t item = in.S16();
    const int16_t threshold = in.S16();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr || g_villageEventPlayer == nullptr)
        return;
    const uint32_t held = ItemStorageCount(data->GetItemStorage(), CItemId(int32_t{item}), 6);
    StartEventById(event, ItemCountBranch(held, threshold) ? shortEvent : enough);
}

void BranchOnHandedItem(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t expected = in.S32();
    const int32_t same = in.S32();
    const int32_t sameClass = in.S32();
    const int32_t other = in.S32();
    const int32_t nothing = in.S32();
    if (!in.Ok() || g_villageEventPlayer == nullptr)
        return;
    const int32_t handed = UiValueGet(55);
    if (handed == -1) {
        StartEventById(event, nothing);
        return;
    }
    const CParamRowView expectedRow = ItemParamRow(expected);
    const CParamRowView handedRow = ItemParamRow(handed);
    if (!expectedRow || !handedRow)
        return;
    if (handed == expected)
        StartEventById(event, same);
    else
        StartEventById(event, expectedRow.U8(121) == handedRow.U8(121) ? sameClass : other);
}

}  // namespace

PartyEntry FixedPartyEntry(CCatRoster& roster, int32_t catId)
{
    PartyEntry entry;
    entry.catId = static_cast<int16_t>(catId);
    const CCatRecord* record = roster.FindById(catId);
    if (record == nullptr)
        return entry;
    const int32_t group = record->GetWorkplace();
    uint32_t bits = static_cast<uint32_t>(record->GetJobPoints(group)) & 0x3FFF;
    if (record->GetInteractFlagA())
        bits |= 0x4000;
    if (record->GetInteractFlagB())
        bits |= 0x8000;
    entry.pointBits = static_cast<uint16_t>(bits);
    entry.level = static_cast<uint8_t>(record->GetLevel());
    entry.workplace = static_cast<uint8_t>(group);
    return entry;
}

void FillFixedParty(CCatRoster& roster, CPartyStock& stock, int32_t choice, bool sharedPlay)
{
    static constexpr int32_t kFixed[12] = {5370, 5310, 5290, 170, 5360, 1090, 5160, 1170, 180, 5350, 5500, 5470};
    int32_t rotation = 0;
    if (sharedPlay)
        rotation = choice >= 0 && choice <= 3 ? 3 * choice : 0;
    else if (choice != 0 && choice != 1)
        return;
    for (int32_t i = 0; i < 12; ++i)
        stock.SetPartyEntry(i, FixedPartyEntry(roster, kFixed[(i + rotation) % 12]));
}

int32_t RankedFileTalkId(int32_t entry, int32_t talkFile)
{
    if (talkFile == 0 || (talkFile >= 700 && talkFile <= 899))
        return entry + talkFile * 100000;
    return entry;
}

bool ItemCountBranch(uint32_t held, int32_t threshold) { return held < static_cast<uint32_t>(threshold); }

int32_t RankedCatId(CCatRoster& roster, int32_t criterion, int32_t rank)
{
    return roster.GetRankedCatId(criterion, rank, false);
}

void OfferNewcomers(CCatRoster& roster, CTalkManager& talk, int32_t partner, int32_t fullTalk, int32_t noneTalk,
                    int32_t value)
{
    if (roster.CountResidents(false) >= 100) {
        talk.StartTalkWithPartner(fullTalk, partner, 0, 0);
        return;
    }
    roster.ListApplicants();
    uint32_t lines = 0;
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t cat = roster.GetApplicantId(i);
        if (cat < 0)
            break;
        if (talk.AddExtraChoice(90000 + cat, -1, value))
            ++lines;
    }
    talk.StartTalkWithPartner(lines > 0 ? 97999 : noneTalk, partner, 0, 0);
}

void FillTalkActions(CEventCommandTable& table)
{
    table.Set(1, TalkWithSe<0, Se::None, true, true>);
    table.Set(2, TalkWithSe<16, Se::After, true, true>);
    table.Set(3, ItemNotice<false>);
    table.Set(4, TalkWithSe<12, Se::After, false, true>);
    table.Set(5, ItemNotice<true>);
    table.Set(6, TalkSetProfileValue);
    table.Set(7, TalkWithSe<18, Se::After, false, false>);
    for (uint32_t id : {10u, 12u, 17u, 20u, 21u})
        table.Set(id, TalkWithSe<16, Se::Before, false, false>);
    for (uint32_t id : {13u, 18u})
        table.Set(id, TalkWithSe<11, Se::Before, false, false>);
    table.Set(14, TalkWithSe<0, Se::None, false, false>);
    table.Set(19, TalkCountedSe);
    table.Set(30, TalkWithSe<313, Se::After, true, true>);
    table.Set(31, TalkWithSe<314, Se::After, true, true>);
    table.Set(32, TalkWithSe<315, Se::After, true, true>);
}

void FillIndirectTalkActions(CEventCommandTable& table)
{
    table.Set(2, TalkVarSe<16, false>);
    table.Set(3, ItemNotice<false>);
    table.Set(4, TalkVarSe<12, true>);
    table.Set(5, TalkVarSe<11, true>);
}

void FillCatTalkActions(CEventCommandTable& table)
{
    table.Set(1, CatTalk<0, -1>);
    table.Set(2, CatTalkWith<0, -1>);
    table.Set(3, CatOwnTalk);
    table.Set(4, CatTalk<-1, -1>);
    table.Set(5, CatTalkWith<-1, -1>);
    table.Set(11, CatTalk<0, 20>);
    table.Set(12, CatTalkWith<0, 20>);
    table.Set(13, CatTalk<0, 21>);
    table.Set(14, CatTalkWith<0, 21>);
    table.Set(50, EndSubjectCatTalk);
    table.Set(51, EndCatTalk<false>);
    table.Set(52, RankedCatFileTalk<0>);
    table.Set(53, RankedCatFileTalk<-1>);
    table.Set(55, EndCatTalk<true>);
}

void FillIndirectCatTalkActions(CEventCommandTable& table)
{
    table.Set(1, CatTalkIndirect);
    table.Set(2, CatTalkWithIndirect);
}

void FillFadeAndNewcomerActions(CEventCommandTable& table)
{
    for (uint32_t id : {1u, 2u, 5u, 14u})
        table.Set(id, NoOp);
    table.Set(11, FadeScreen<false>);
    table.Set(12, FadeScreen<true>);
    table.Set(100, OfferNewcomersCommand);
    table.Set(101, AcceptChosenNewcomer);
    table.Set(102, TalkToChosenNewcomer);
    table.Set(103, DismissChosenNewcomer);
    table.Set(104, SetChosenNewcomerEmotion);
}

void FillMusicActions(CEventCommandTable& table)
{
    table.Set(1, PlayVillageMusic);
    table.Set(2, StopMusic);
    table.Set(3, PlayMusic);
    table.Set(5, PlaySoundEffect);
    table.Set(6, NoOp);
}

void FillReservedActions16(CEventCommandTable& table)
{
    table.Set(1, NoOp);
    table.Set(2, NoOp);
}

void FillNoticeAndMedalActions(CEventCommandTable& table)
{
    table.Set(1, AnnounceNotice);
    table.Set(2, GrantMedalRewardOfKind<0>);
    table.Set(3, GrantMedalRewardOfKind<1>);
}

void FillDeferredSceneActions(CEventCommandTable& table)
{
    table.Set(1, QueueFadeEmotionTalk<false>);
    table.Set(2, QueueFadeEmotionTalk<true>);
    table.Set(3, SetBreakfastEntryEnabled);
}

void FillQuestDeskActions(CEventCommandTable& table)
{
    table.Set(1, QueueDeskTalk);
    table.Set(2, OpenPartyScreen);
    table.Set(3, StartDepartureEvent);
    table.Set(5, DepartForQuest);
    table.Set(6, FillFixedPartyCommand);
    table.Set(4, TalkOnceThenRepeat);
    table.Set(7, StartEventByAnswer);
    table.Set(20, RequestPigRace);
}

void FillLobbyActions(CEventCommandTable& table)
{
    table.Set(1, OpenLobby<0>);
    table.Set(2, OpenLobby<1>);
    table.Set(3, LeaveParty);
}

void FillBranchActions(CEventCommandTable& table)
{
    table.Set(1, BranchOnItemCount);
    table.Set(2, NoOp);
    table.Set(3, NoOp);
    table.Set(4, BranchOnHandedItem);
}
