/*
 * Runs conversations: a start opens a free window or joins the queue, Update moves the windows
 * along and takes the next request once none is active, and the ending methods give camera and
 * partner back. The active slots borrow windows owned by the balloon and message arrays, so a slot
 * may still name a finished window until DropFinishedWindows runs. Opening a page acquires its
 * script and message slot before reading the entry, and gives both back when the entry is missing.
 * The windows must exist before a start can show anything.
 */
#include "field/TalkManager.h"

#include "field/TalkLock.h"
#include "field/TalkStaging.h"
#include "field/TalkWindow.h"
#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/text/String.h"
#include "gamedata/cats/CatRoster.h"
#include "menu/MenuPad.h"
#include "platform/host/CallTrace.h"
#include "menu/UiSystem.h"
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "sound/SePlayer.h"

#include <algorithm>
#include <cstdio>

CTalkManager* g_talkManager = nullptr;

namespace {

constexpr int32_t kNoticeSound = 13;
constexpr int32_t kFirstTalkSound = 16;
constexpr int32_t kNextTalkSound = 5;
constexpr int32_t kSoundVolume = 127;

// A talk id packs file and entry into one number: 70000120 is file 700, entry 120. Division
// truncates toward zero, so an id of -1 splits into file 0 and entry -1.
int32_t FileOf(int32_t talkId) { return talkId / CTalkManager::kTalkIdFactor; }
int32_t EntryOf(int32_t talkId) { return talkId % CTalkManager::kTalkIdFactor; }

bool IsCatTalkFile(int32_t file)
{
    return file >= CTalkManager::kFirstCatTalkFile && file <= CTalkManager::kLastCatTalkFile;
}

// Counterpart of SuspendMessages. ReadOpeningEntry calls the two as a pair when an entry turns out
// to be missing.
void ResumeMessages(int32_t file)
{
    if (CMessageBank* bank = GetMessageBank(); bank != nullptr)
        bank->Resume(TalkFileToMessageSlot(file));
}

void SuspendMessages(int32_t file)
{
    if (CMessageBank* bank = GetMessageBank(); bank != nullptr)
        bank->Suspend(TalkFileToMessageSlot(file));
}

// The first window of the list that no talk holds.
template <typename Window, size_t N>
Window* FirstFree(Window* const (&windows)[N])
{
    // A slot is null until CreateWindows has filled it, so before that the search finds nothing
    // and the opening is refused.
    for (Window* window : windows) {
        if (window != nullptr && window->IsFree())
            return window;
    }
    return nullptr;
}

}  // namespace

int32_t GreetingEntryForDay(int32_t day)
{
    // The remainder takes the sign of the day: day 5 leaves 2 and gives 90120, day -3 leaves 0 and
    // gives 90100, day -1 leaves -1 and gives no entry.
    const int32_t remainder = day % 3;
    if (remainder < 0)
        return -1;
    return 90100 + 10 * remainder;
}

CTalkManager::CTalkManager()
{
    for (ExtraChoice& row : m_extra)
        row = {nullptr, -1, -1, -1};
}

CTalkManager::~CTalkManager()
{
    DeleteWindows();
    for (uint32_t i = 0; i < m_scriptCount; ++i)
        DeleteInHeap(m_scripts[i].script);
    m_scriptCount = 0;
}

void CTalkManager::Create() { CreateTalkManager(); }

void CTalkManager::Destroy() { DestroyTalkManager(); }

void CTalkManager::CreateWindows()
{
    plat::TraceCall("CTalkManager::CreateWindows");
    // The slots are emptied even when the windows already exist. Those windows are kept, and just
    // the missing ones are allocated.
    for (CTalkWindow*& window : m_active)
        window = nullptr;
    for (CTalkBalloonWindow*& window : m_balloons) {
        if (window == nullptr)
            window = NewInHeap<CTalkBalloonWindow>(kHeapGameResource);
    }
    for (CTalkMessageWindow*& window : m_messages) {
        if (window == nullptr)
            window = NewInHeap<CTalkMessageWindow>(kHeapGameResource);
    }
}

void CTalkManager::DestroyWindows()
{
    plat::TraceCall("CTalkManager::DestroyWindows");
    DeleteWindows();
}

void CTalkManager::DeleteWindows()
{
    // The slots go first because they point at the windows deleted below and would otherwise
    // dangle.
    for (CTalkWindow*& window : m_active)
        window = nullptr;
    for (CTalkBalloonWindow*& window : m_balloons) {
        DeleteInHeap(window);
        window = nullptr;
    }
    for (CTalkMessageWindow*& window : m_messages) {
        DeleteInHeap(window);
        window = nullptr;
    }
}

int32_t CTalkManager::FindScriptRow(int32_t talkFile) const
{
    for (uint32_t i = 0; i < m_scriptCount; ++i) {
        if (m_scripts[i].talkFile == talkFile)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CTalkScript* CTalkManager::FindScript(int32_t talkFile) const
{
    const int32_t row = FindScriptRow(talkFile);
    return row >= 0 ? m_scripts[row].script : nullptr;
}

bool CTalkManager::LoadScript(CHeap* heap, int32_t talkFile, const char* path, bool compressed)
{
    plat::TraceCall("CTalkManager::LoadScript");
    // A file loaded twice keeps its first script (the table files one per file).
    if (FindScript(talkFile) != nullptr)
        return true;
    CTalkScript* script = NewScript(heap);
    // The script loads before FileScript is entered, as its result is an argument of that call.
    // FileScript then either files the script or deletes it, so nothing is left to free here.
    return script != nullptr &&
           FileScript(talkFile, script, compressed ? script->LoadCompressed(path) : script->LoadPlain(path));
}

// Unlike LoadScript, this returns false for a file number already in the table: the script on file
// would not be reading the caller's image.
bool CTalkManager::AttachScript(CHeap* heap, int32_t talkFile, const void* image, uint32_t size)
{
    if (FindScript(talkFile) != nullptr)
        return false;
    CTalkScript* script = NewScript(heap);
    return script != nullptr && FileScript(talkFile, script, script->Attach(image, size));
}

CTalkScript* CTalkManager::NewScript(CHeap* heap) const
{
    // This capacity check is what keeps the append in FileScript inside the table, so a script
    // must come from here before it is filed.
    if (m_scriptCount >= kScriptCapacity || heap == nullptr)
        return nullptr;
    // The first heap holds the script object, the second is handed to its constructor for the data
    // buffer.
    return NewInHeap<CTalkScript>(heap, heap);
}

bool CTalkManager::FileScript(int32_t talkFile, CTalkScript* script, bool filled)
{
    if (!filled) {
        DeleteInHeap(script);
        return false;
    }
    m_scripts[m_scriptCount++] = {talkFile, script};
    return true;
}

void CTalkManager::NoteOpened(int32_t talkFile, int32_t entry)
{
    ++m_openCount;
    // The reverse of FileOf and EntryOf: file 700 and entry 120 give 70000120.
    m_lastOpened = talkFile * kTalkIdFactor + entry;
}

void CTalkManager::UnloadScript(int32_t talkFile)
{
    plat::TraceCall("CTalkManager::UnloadScript");
    const int32_t row = FindScriptRow(talkFile);
    if (row < 0)
        return;
    DeleteInHeap(m_scripts[row].script);
    // The last row fills the gap, so the table stays dense but loses its order: with three rows,
    // removing row 0 moves row 2 there. Row numbers must not be kept across an unload. If the last
    // row itself goes, it is copied onto itself and then cleared.
    m_scripts[row] = m_scripts[--m_scriptCount];
    m_scripts[m_scriptCount] = {};
}

// Works in two passes: first the distinct talk files of the matching cats are collected, then
// script and messages are loaded once per file. Cats that share a file therefore cost a single
// load.
bool CTalkManager::LoadTalkFilesForResidents(CHeap* heap, int32_t area)
{
    const CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr)
        return false;
    int32_t files[kResidentFileCapacity];
    uint32_t fileCount = 0;
    for (uint32_t i = 0; i < roster->GetUsedCount(); ++i) {
        const CCatRecord* cat = roster->GetByIndexConst(static_cast<int32_t>(i));
        if (cat == nullptr || (area >= 0 && cat->GetMapId() != area))
            continue;
        const CCharacterRow row(static_cast<uint32_t>(cat->GetId()));
        if (!row.IsValid())
            continue;
        // An imported cat brings its own talk id, which takes the place of the row's talk file.
        const int32_t file = row.GetImportedCat() != nullptr ? row.GetImportedTalkId() : row.GetTalkFile();
        // Files outside 700 to 899 are left out because UnloadTalkFiles covers just that range and
        // would never drop them. Files past the hundredth distinct one are skipped.
        if (!IsCatTalkFile(file) || fileCount >= kResidentFileCapacity)
            continue;
        if (std::find(files, files + fileCount, file) == files + fileCount)
            files[fileCount++] = file;
    }
    // Sorting makes the load order depend on the file numbers and not on the order of the roster.
    std::sort(files, files + fileCount);
    bool any = false;
    CMessageBank* bank = GetMessageBank();
    for (uint32_t i = 0; i < fileCount; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "game:/talk/tc%03d.ziptks", files[i]);
        const bool script = LoadScript(heap, files[i], path, true);
        std::snprintf(path, sizeof(path), "game:/msg/tc%03d.zipfmg", files[i]);
        // The messages are tried even when the script failed, but the result counts a file only if
        // both came in for it.
        const bool messages = bank != nullptr && bank->Load(heap, TalkFileToMessageSlot(files[i]), path, true, true);
        any = any || (script && messages);
    }
    return any;
}

void CTalkManager::UnloadTalkFiles()
{
    CMessageBank* bank = GetMessageBank();
    // Walks the whole range instead of a list of what was loaded, so it also drops files loaded
    // one by one through LoadScript. UnloadScript does nothing for a number that is not on file.
    for (int32_t file = kFirstCatTalkFile; file <= kLastCatTalkFile; ++file) {
        UnloadScript(file);
        if (bank != nullptr && bank->IsLoaded(TalkFileToMessageSlot(file)))
            bank->Unload(TalkFileToMessageSlot(file));
    }
}

bool CTalkManager::ReadEntry(CTalkEntryRecord* out, int32_t talkFile, int32_t entry)
{
    CTalkScript* script = FindScript(talkFile);
    return script != nullptr && script->ReadEntry(out, entry);
}

int32_t CTalkManager::GetEntryChoiceCount(int32_t talkFile, int32_t entry)
{
    CTalkScript* script = FindScript(talkFile);
    return script != nullptr ? script->GetChoiceCount(entry) : 0;
}

const CTalkChoiceRow* CTalkManager::GetEntryChoice(int32_t talkFile, int32_t entry, int32_t row)
{
    CTalkScript* script = FindScript(talkFile);
    return script != nullptr ? script->GetChoice(entry, row) : nullptr;
}

// A compressed script has no readable data until it is acquired, so this must come before
// ReadEntry or the choice queries. An unknown file is ignored.
void CTalkManager::AcquireScript(int32_t talkFile)
{
    if (CTalkScript* script = FindScript(talkFile); script != nullptr)
        script->Acquire();
}

void CTalkManager::ReleaseScript(int32_t talkFile)
{
    if (CTalkScript* script = FindScript(talkFile); script != nullptr)
        script->Release();
}

// Empties the slots of free windows without deleting or moving anything. The windows stay in their
// own arrays for reuse, and the remaining slots keep their places, so gaps can appear between
// them.
void CTalkManager::DropFinishedWindows()
{
    for (CTalkWindow*& window : m_active) {
        if (window != nullptr && window->IsFree())
            window = nullptr;
    }
}

int32_t CTalkManager::FirstEmptyActiveSlot() const
{
    for (uint32_t i = 0; i < kActiveCapacity; ++i) {
        if (m_active[i] == nullptr)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CTalkWindow* CTalkManager::FirstActiveWindow() const
{
    for (CTalkWindow* window : m_active) {
        if (window != nullptr)
            return window;
    }
    return nullptr;
}

bool CTalkManager::Enqueue(const Request& request)
{
    // A full queue refuses the request and leaves the four waiting ones as they are.
    if (m_requestCount >= static_cast<int32_t>(kRequestCapacity))
        return false;
    m_requests[m_requestTail] = request;
    // The tail wraps from 3 back to 0. Head and tail are equal both when the queue is empty and
    // when it is full, which is why the count is kept separately.
    m_requestTail = (m_requestTail + 1) % static_cast<int32_t>(kRequestCapacity);
    ++m_requestCount;
    return true;
}

void CTalkManager::StartTalkWithPartner(int32_t talkId, int32_t partner, int32_t cameraMode, uint8_t keepEmotion)
{
    // The clock is held from the request on, not from the opening, so it is also held for a talk
    // that has to wait its turn.
    m_clockHold.Acquire();
    DropFinishedWindows();
    // Checking the queue as well as the windows keeps the order: a new start cannot overtake one
    // that is already waiting.
    if (m_requestCount == 0 && FirstActiveWindow() == nullptr)
        OpenBalloonWindow(talkId, partner, 1, cameraMode, keepEmotion);
    else
        Enqueue({talkId, partner, 1, cameraMode, 0, 0, keepEmotion});
    // Names the partner of the latest start, even while that start is still queued.
    m_partnerId = partner;
}

// Differs from StartTalkWithPartner in that the page does not wait at its end, no emotion is kept,
// and the talk is marked as a character talk until FinishTalk or ClearCharacterTalk.
void CTalkManager::StartCharacterTalk(int32_t talkId, int32_t partner, int32_t cameraMode)
{
    m_clockHold.Acquire();
    DropFinishedWindows();
    if (m_requestCount == 0 && FirstActiveWindow() == nullptr)
        OpenBalloonWindow(talkId, partner, 0, cameraMode, 0);
    else
        Enqueue({talkId, partner, 0, cameraMode, 0, 0, 0});
    m_characterTalk = 1;
    m_partnerId = partner;
}

void CTalkManager::StartTalk(int32_t talkId, uint8_t skippable, int32_t partner)
{
    m_clockHold.Acquire();
    // Active windows do not send this start to the queue, so a message window can open beside a
    // running conversation. Requests already waiting do, which keeps their order.
    if (m_requestCount == 0)
        OpenMessageWindow(talkId, skippable, partner);
    else
        Enqueue({talkId, partner, 0, -1, 1, skippable, 0});
}

void CTalkManager::StartNoticeTalk(int32_t talkId)
{
    PlaySe(kNoticeSound, kSoundVolume);
    StartTalk(talkId, 1, -1);
}

bool CTalkManager::ReadOpeningEntry(CTalkEntryRecord* out, int32_t talkFile, int32_t entry)
{
    // Acquiring comes before reading because a packed script is unpacked here. On success the
    // script use and the message slot stay held for the window, on failure both are given back
    // below.
    AcquireScript(talkFile);
    ResumeMessages(talkFile);
    if (ReadEntry(out, talkFile, entry))
        return true;
    ReleaseScript(talkFile);
    SuspendMessages(talkFile);
    return false;
}

bool CTalkManager::OpenWindow(CTalkWindow* window, const CTalkContinuation& at)
{
    DropFinishedWindows();
    // The slot and the window are checked before anything is acquired, so this early return has
    // nothing to give back. A null window means that both windows of the wanted kind are taken.
    const int32_t slot = FirstEmptyActiveSlot();
    if (slot < 0 || window == nullptr)
        return false;
    CTalkEntryRecord entry;
    if (!ReadOpeningEntry(&entry, at.talkFile, at.entry))
        return false;
    // A page without its speaker has no way on: the window gives everything
    // back at once instead of staying busy for ever.
    if (!window->Open(at.firstState, entry, at.partner, at.waitAtEnd, at.cameraMode, at.turned)) {
        window->Abandon();
        return false;
    }
    // The slot is filled only after Open succeeded, so a page that failed never shows up as active
    // or in the open count.
    m_active[slot] = window;
    NoteOpened(at.talkFile, at.entry);
    return true;
}

CTalkContinuation CTalkManager::OpeningAt(int32_t talkId, int32_t partner, uint8_t waitAtEnd, int32_t cameraMode)
{
    // A start begins in state 0, while a CTalkContinuation left at its defaults begins in state 2.
    CTalkContinuation at{0, FileOf(talkId), EntryOf(talkId), partner, waitAtEnd, cameraMode, 0};
    // A page opened while others show keeps their camera and facing.
    DropFinishedWindows();
    if (const CTalkWindow* first = FirstActiveWindow(); first != nullptr) {
        at.cameraMode = first->GetCameraMode();
        at.turned = first->GetTurnedFlag();
    }
    return at;
}

void CTalkManager::OpenBalloonWindow(int32_t talkId, int32_t partner, uint8_t waitAtEnd, int32_t cameraMode,
                                     uint8_t keepEmotion)
{
    // May be null when both balloons are in use. OpenWindow refuses null, so the window is valid
    // past the check below.
    CTalkBalloonWindow* window = FirstFree(m_balloons);
    if (!OpenWindow(window, OpeningAt(talkId, partner, waitAtEnd, cameraMode)))
        return;
    // The partner's AI stops only once a window holds the talk: a start that
    // opens nothing must not leave the cat frozen.
    GetTalkWorld().SuspendAi(partner);
    window->SetKeepEmotion(keepEmotion);
}

void CTalkManager::OpenMessageWindow(int32_t talkId, uint8_t skippable, int32_t partner)
{
    CTalkContinuation at = OpeningAt(talkId, partner, 0, -1);
    // A message that joins a running conversation takes the partner of its first window in place
    // of the one passed in. OpeningAt has just dropped the finished windows, so that window still
    // belongs to the talk.
    if (const CTalkWindow* first = FirstActiveWindow(); first != nullptr)
        at.partner = first->GetPartnerId();
    CTalkMessageWindow* window = FirstFree(m_messages);
    if (OpenWindow(window, at))
        window->SetSkippable(skippable);
}

// Goes past the queue, since the next page belongs to the running conversation and must come
// before any waiting start. Camera and facing come from the continuation itself, not from the
// first active window.
void CTalkManager::ContinueTalk(const CTalkContinuation& next) { OpenWindow(FirstFree(m_balloons), next); }

bool CTalkManager::HasUnfinishedMessageWindow() const
{
    // Looks at the owned message windows and not at the active slots, so a balloon never counts
    // here.
    for (const CTalkMessageWindow* window : m_messages) {
        if (window != nullptr && !window->IsFree())
            return true;
    }
    return false;
}

void CTalkManager::Update(float dt)
{
    DropFinishedWindows();
    // A page opened during this loop takes the first empty slot, and is updated in the same pass
    // only if that slot lies ahead of the current one.
    for (CTalkWindow* window : m_active) {
        if (window != nullptr)
            window->Update(dt);
    }
    // The second drop lets a queued talk open in the same update in which the last window
    // finished.
    DropFinishedWindows();
    if (m_requestCount > 0 && FirstActiveWindow() == nullptr) {
        // The request is copied and taken off the queue before it opens, so the queue is already
        // consistent while the window is set up. At most one request starts per update.
        const Request request = m_requests[m_requestHead];
        m_requestHead = (m_requestHead + 1) % static_cast<int32_t>(kRequestCapacity);
        --m_requestCount;
        if (request.messageWindow != 0)
            OpenMessageWindow(request.talkId, request.skippable, request.partner);
        else
            OpenBalloonWindow(request.talkId, request.partner, request.waitAtEnd, request.cameraMode,
                              request.keepEmotion);
    }
    // Both timers count up and stop once past their limit. After a reset, steps of 0.25 give 0.25,
    // 0.5 and 0.75, so IsReady can hold from the third update on.
    if (m_readyTimer < kReadyTime)
        m_readyTimer += dt;
    if (m_holdTimer < kHoldTime)
        m_holdTimer += dt;
    // An unfinished message window or a recently reset hold timer keeps the clock held. An open
    // balloon alone does not.
    if (!HasUnfinishedMessageWindow() && m_holdTimer >= kHoldTime)
        m_clockHold.Release();
}

// A queued request counts as busy although nothing shows yet. A window in state 6 or above no
// longer counts, even if it still occupies a slot because it is not free.
bool CTalkManager::IsBusy()
{
    DropFinishedWindows();
    if (m_requestCount > 0)
        return true;
    for (const CTalkWindow* window : m_active) {
        if (window != nullptr && window->GetState() < 6)
            return true;
    }
    return false;
}

// Does not look at windows or queue, so it answers a different question than IsBusy: a lock held
// anywhere in the program, or a recent FinishTalk, makes it false.
bool CTalkManager::IsReady() const { return CTalkLock::GetHeldCount() == 0 && m_readyTimer >= kReadyTime; }

uint32_t CTalkManager::GetActiveWindowCount()
{
    DropFinishedWindows();
    uint32_t count = 0;
    for (const CTalkWindow* window : m_active)
        count += window != nullptr ? 1 : 0;
    return count;
}

// True while a second window is active or a request waits, so the page now showing is not the
// last.
bool CTalkManager::IsTalkFollowing() { return GetActiveWindowCount() > 1 || m_requestCount > 0; }

CTalkWindow* CTalkManager::FindBusyWindow()
{
    DropFinishedWindows();
    // The lowest slot wins, which need not be the window opened first, because new windows fill
    // gaps.
    for (CTalkWindow* window : m_active) {
        if (window != nullptr && window->GetState() < 6)
            return window;
    }
    return nullptr;
}

const char* CTalkManager::GetCurrentText()
{
    const CTalkWindow* window = FindBusyWindow();
    // Gives an empty string, not null, when no window is busy, so callers can use the result
    // directly.
    return window != nullptr ? window->GetFullText() : "";
}

const char* CTalkManager::GetShownText()
{
    const CTalkWindow* window = FindBusyWindow();
    return window != nullptr ? window->GetShownText() : "";
}

const char* CTalkManager::GetSpeakerName()
{
    const CTalkWindow* window = FindBusyWindow();
    if (window == nullptr)
        return "";
    return window->GetSpeakerName();
}

bool CTalkManager::IsChoiceOpen()
{
    const CTalkWindow* window = FindBusyWindow();
    return window != nullptr && window->IsChoiceOpen();
}

bool CTalkManager::IsWaitingForInput()
{
    const CTalkWindow* window = FindBusyWindow();
    return window != nullptr && window->GetState() == 4;
}

// Passes over active windows without an open list, so a list in slot 1 is found while slot 0 shows
// plain text. IsChoiceOpen in contrast asks just the first busy window.
CTalkWindow* CTalkManager::FirstOpenChoiceWindow()
{
    DropFinishedWindows();
    for (CTalkWindow* window : m_active) {
        if (window != nullptr && window->IsChoiceOpen())
            return window;
    }
    return nullptr;
}

int32_t CTalkManager::GetOpenChoiceCount()
{
    const CTalkWindow* window = FirstOpenChoiceWindow();
    return window != nullptr ? window->GetChoiceCount() : 0;
}

int32_t CTalkManager::GetChoiceCursor()
{
    const CTalkWindow* window = FirstOpenChoiceWindow();
    // 0 is also the answer when no list is open. GetOpenChoiceCount tells the two cases apart.
    return window != nullptr ? window->GetChoiceCursor() : 0;
}

bool CTalkManager::IsChoiceInputDelayed()
{
    const CTalkWindow* window = FirstOpenChoiceWindow();
    return window != nullptr && window->IsChoiceInputDelayed();
}

const char* CTalkManager::GetChoiceText()
{
    const CTalkWindow* window = FirstOpenChoiceWindow();
    return window != nullptr ? window->GetChoiceText() : "";
}

bool CTalkManager::AddExtraChoice(int32_t textTalkId, int32_t jumpTalkId, int32_t actionId)
{
    if (m_extraCount >= kExtraChoiceCapacity)
        return false;
    // The row keeps the bank's pointer and not a copy, so the text has to stay loaded until the
    // rows are cleared. Without a bank the row is still added, with null text.
    const CMessageBank* bank = GetMessageBank();
    const char* text =
        bank != nullptr ? bank->GetMessage(TalkTextMessageSlot(FileOf(textTalkId)), EntryOf(textTalkId)) : nullptr;
    // A jump id of -1 gives entry -1, the same value an empty row has, while its file becomes 0.
    m_extra[m_extraCount++] = {text, FileOf(jumpTalkId), jumpTalkId == -1 ? -1 : EntryOf(jumpTalkId), actionId};
    return true;
}

void CTalkManager::ClearExtraChoices()
{
    for (ExtraChoice& row : m_extra)
        row = {nullptr, -1, -1, -1};
    m_extraCount = 0;
}

void CTalkManager::PlayTalkSound()
{
    // The first sound after ResetTalkSoundCount differs from those that follow it.
    PlaySe(m_talkSoundCount == 0 ? kFirstTalkSound : kNextTalkSound, kSoundVolume);
    ++m_talkSoundCount;
}

void CTalkManager::FinishTalk(int32_t partner)
{
    // The flag makes the pop match the push: a talk that pushed no camera pops none, and a second
    // call does not pop again.
    if (m_cameraPushed != 0) {
        GetTalkWorld().PopCamera();
        m_cameraPushed = 0;
    }
    menupad::DisableLayer(menupad::kWindowLayer);
    UiFlagSet(9, 0);
    // Ends the suspension that OpenBalloonWindow began for this partner.
    GetTalkWorld().ResumeAi(partner);
    m_characterTalk = 0;
    // Restarts the wait for IsReady, so the next talk cannot follow at once.
    ResetReadyTimer();
}

void CTalkManager::EndTalkWithCat(int32_t partner)
{
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* cat = roster != nullptr ? roster->FindById(partner) : nullptr;
    if (cat != nullptr)
        ApplyCatFieldAction(*cat);
    // A partner not found in the roster is turned back like any other. Just a cat for which
    // CultureKeepsTurn holds keeps its facing and emotion.
    if (cat == nullptr || !CultureKeepsTurn(*cat)) {
        TurnPartnerBack(partner);
        ClearPartnerEmotion(partner);
    }
    FinishTalk(partner);
}

void CTalkManager::EndTalkResetEmotion(int32_t partner)
{
    GetTalkWorld().ResetEmotion(partner);
    TurnPartnerBack(partner);
    ClearPartnerEmotion(partner);
    FinishTalk(partner);
}

int32_t CTalkManager::ChoiceSource::GetEntryChoiceCount(int32_t talkFile, int32_t entry)
{
    return m_owner.GetEntryChoiceCount(talkFile, entry);
}

const CTalkChoiceRow* CTalkManager::ChoiceSource::GetEntryChoice(int32_t talkFile, int32_t entry, int32_t row)
{
    return m_owner.GetEntryChoice(talkFile, entry, row);
}

int32_t CTalkManager::ChoiceSource::GetExtraChoiceCount() { return static_cast<int32_t>(m_owner.m_extraCount); }

CTalkChoiceSource::CallerRow CTalkManager::ChoiceSource::GetExtraChoice(int32_t index)
{
    // The index is not checked here: it must be below GetExtraChoiceCount, or the row read is
    // stale or outside the array.
    const ExtraChoice& row = m_owner.m_extra[index];
    return {row.text, row.talkFile, row.entry, row.actionId};
}

void CTalkManager::ChoiceSource::ClearExtraChoices() { m_owner.ClearExtraChoices(); }

const char* CTalkManager::ChoiceSource::GetMessage(int32_t talkFile, int32_t textId)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(TalkTextMessageSlot(talkFile), textId) : nullptr;
}

CTalkManager* CreateTalkManager()
{
    // A second call returns the existing manager, so creating twice neither leaks nor resets it.
    if (g_talkManager == nullptr)
        g_talkManager = NewInHeap<CTalkManager>(kHeapGameResource);
    return g_talkManager;
}

void DestroyTalkManager()
{
    CTalkManager* manager = g_talkManager;
    // The global is cleared before the delete, so code that runs during destruction finds no
    // manager instead of a half-destroyed one.
    g_talkManager = nullptr;
    DeleteInHeap(manager);
}
