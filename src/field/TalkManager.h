#pragma once

#include "field/TalkScript.h"
#include "field/TalkTextReveal.h"
#include "village/VillageClock.h"

#include <cstdint>

class CHeap;
class CTalkWindow;
class CTalkBalloonWindow;
class CTalkMessageWindow;

// What a window hands over when its page moves on: the next page always
// runs in a balloon window.
struct CTalkContinuation
{
    int32_t firstState = 2;
    int32_t talkFile = -1;
    int32_t entry = -1;
    int32_t partner = -1;
    uint8_t waitAtEnd = 0;
    int32_t cameraMode = -1;
    uint8_t turned = 0;
};

// Plays conversations: chains of talk-script pages, each shown in one of four
// windows, with the starts that come while a conversation runs queued (four
// at most). Owns the loaded talk scripts, the choice rows an event supplies,
// the last confirmed choice, and the timers others poll to know whether a new
// talk may start. One instance (g_talkManager) for the in-game scene. The
// windows draw nothing: the screens that watch their UI flags read texts and
// choices back through the queries here. Game thread only.
class CTalkManager
{
public:
    static constexpr uint32_t kScriptCapacity = 256;
    static constexpr uint32_t kActiveCapacity = 5;
    static constexpr uint32_t kRequestCapacity = 4;
    static constexpr uint32_t kExtraChoiceCapacity = 5;
    static constexpr uint32_t kResidentFileCapacity = 100;
    static constexpr int32_t kFirstCatTalkFile = 700;
    static constexpr int32_t kLastCatTalkFile = 899;
    static constexpr float kReadyTime = 0.7f;
    static constexpr float kHoldTime = 0.1f;
    static constexpr int32_t kTalkIdFactor = 100000;

    struct ExtraChoice
    {
        const char* text;
        int32_t talkFile;
        int32_t entry;
        int32_t actionId;
    };

    CTalkManager();
    CTalkManager(const CTalkManager&) = delete;
    CTalkManager& operator=(const CTalkManager&) = delete;
    ~CTalkManager();

    // The singleton on the game-resource heap (g_talkManager); nothing when
    // one exists. Destroy also deletes the windows and scripts.
    static void Create();
    static void Destroy();
    // The two balloon and two message windows, after Create / before Destroy.
    void CreateWindows();
    void DestroyWindows();
    bool HasWindows() const { return m_balloons[0] != nullptr; }

    // Scripts by talk file. LoadScript refuses a 257th script and a file
    // that does not load; a packed file is unpacked on use.
    bool LoadScript(CHeap* heap, int32_t talkFile, const char* path, bool compressed);
    void UnloadScript(int32_t talkFile);
    // A plain script image in caller memory, kept by the caller while filed
    // (built-in scripts, tests, benchmarks); checked as a loaded one is.
    bool AttachScript(CHeap* heap, int32_t talkFile, const void* image, uint32_t size);
    // The packed talk files of the residents of an area (every area when
    // negative), with their pinned message slots; true when one file came in
    // with its messages.
    bool LoadTalkFilesForResidents(CHeap* heap, int32_t area);
    // Drops the cats' talk files and their message slots.
    void UnloadTalkFiles();
    bool HasScript(int32_t talkFile) const { return FindScript(talkFile) != nullptr; }
    uint32_t GetScriptCount() const { return m_scriptCount; }

    bool ReadEntry(CTalkEntryRecord* out, int32_t talkFile, int32_t entry);
    int32_t GetEntryChoiceCount(int32_t talkFile, int32_t entry);
    const CTalkChoiceRow* GetEntryChoice(int32_t talkFile, int32_t entry, int32_t row);
    void AcquireScript(int32_t talkFile);
    void ReleaseScript(int32_t talkFile);

    // Starts; each takes the clock hold.
    void StartTalkWithPartner(int32_t talkId, int32_t partner, int32_t cameraMode, uint8_t keepEmotion);
    void StartCharacterTalk(int32_t talkId, int32_t partner, int32_t cameraMode);
    void StartTalk(int32_t talkId, uint8_t skippable, int32_t partner);
    void StartNoticeTalk(int32_t talkId);
    void ContinueTalk(const CTalkContinuation& next);

    void Update(float dt);

    bool IsBusy();
    bool IsReady() const;
    bool IsHoldNeeded() const { return m_clockHold.IsHeld(); }
    uint32_t GetActiveWindowCount();
    bool IsTalkFollowing();
    CTalkWindow* FindBusyWindow();
    // The window in an active slot (0..4), null when empty.
    CTalkWindow* GetActiveWindow(uint32_t slot) const { return slot < kActiveCapacity ? m_active[slot] : nullptr; }
    const char* GetCurrentText();
    const char* GetShownText();
    const char* GetSpeakerName();
    bool IsChoiceOpen();
    bool IsWaitingForInput();
    int32_t GetOpenChoiceCount();
    int32_t GetChoiceCursor();
    bool IsChoiceInputDelayed();
    const char* GetChoiceText();

    // The row confirmed last; kept until the next confirmed choice.
    int32_t GetChoiceResult() const { return m_choiceResult; }
    void SetChoiceResult(int32_t row) { m_choiceResult = row; }
    int32_t GetPartnerId() const { return m_partnerId; }
    bool IsCharacterTalk() const { return m_characterTalk != 0; }
    void ClearCharacterTalk() { m_characterTalk = 0; }
    bool IsCameraPushed() const { return m_cameraPushed != 0; }
    void SetCameraPushed() { m_cameraPushed = 1; }
    void ResetReadyTimer() { m_readyTimer = 0.0f; }
    void ResetHoldTimer() { m_holdTimer = 0.0f; }

    // A row of the next script list whose text id is 99999; false when the
    // five are taken.
    bool AddExtraChoice(int32_t textTalkId, int32_t jumpTalkId, int32_t actionId);
    uint32_t GetExtraChoiceCount() const { return m_extraCount; }
    // Index below GetExtraChoiceCount.
    const ExtraChoice& GetExtraChoice(uint32_t index) const { return m_extra[index]; }
    void ClearExtraChoices();

    void PlayTalkSound();
    void ResetTalkSoundCount() { m_talkSoundCount = 0; }

    // Ending a conversation an event started.
    void FinishTalk(int32_t partner);
    void EndTalkWithCat(int32_t partner);
    void EndTalkResetEmotion(int32_t partner);

    // Windows opened so far and the talk id of the last (-1 before any).
    uint32_t GetOpenCount() const { return m_openCount; }
    int32_t GetLastOpenedTalkId() const { return m_lastOpened; }

    // What the windows' choice lists read.
    CTalkChoiceSource& GetChoiceSource() { return m_choiceSource; }

private:
    struct ScriptSlot
    {
        int32_t talkFile;
        CTalkScript* script;
    };
    struct Request
    {
        int32_t talkId;
        int32_t partner;
        uint8_t waitAtEnd;
        int32_t cameraMode;
        uint8_t messageWindow;
        uint8_t skippable;
        uint8_t keepEmotion;
    };
    class ChoiceSource : public CTalkChoiceSource
    {
    public:
        explicit ChoiceSource(CTalkManager& owner) : m_owner(owner) {}
        int32_t GetEntryChoiceCount(int32_t talkFile, int32_t entry) override;
        const CTalkChoiceRow* GetEntryChoice(int32_t talkFile, int32_t entry, int32_t row) override;
        int32_t GetExtraChoiceCount() override;
        CallerRow GetExtraChoice(int32_t index) override;
        void ClearExtraChoices() override;
        const char* GetMessage(int32_t talkFile, int32_t textId) override;

    private:
        CTalkManager& m_owner;
    };

    CTalkScript* FindScript(int32_t talkFile) const;
    int32_t FindScriptRow(int32_t talkFile) const;
    void DeleteWindows();
    void DropFinishedWindows();
    int32_t FirstEmptyActiveSlot() const;
    CTalkWindow* FirstActiveWindow() const;
    bool HasUnfinishedMessageWindow() const;
    CTalkWindow* FirstOpenChoiceWindow();
    bool Enqueue(const Request& request);
    void OpenBalloonWindow(int32_t talkId, int32_t partner, uint8_t waitAtEnd, int32_t cameraMode, uint8_t keepEmotion);
    void OpenMessageWindow(int32_t talkId, uint8_t skippable, int32_t partner);
    // Where a start opens: the first page of the talk id, with the camera
    // and facing of a page still showing.
    CTalkContinuation OpeningAt(int32_t talkId, int32_t partner, uint8_t waitAtEnd, int32_t cameraMode);
    // Opens the window on the page in a free active slot; false when nothing
    // opened (the window took nothing or gave it back).
    bool OpenWindow(CTalkWindow* window, const CTalkContinuation& at);
    // Reads the entry for a window about to open; gives the script and
    // message slot back when it is missing.
    bool ReadOpeningEntry(CTalkEntryRecord* out, int32_t talkFile, int32_t entry);
    // A script for a free table row (null when the table is full).
    CTalkScript* NewScript(CHeap* heap) const;
    // Files a script that loaded; deletes one that did not.
    bool FileScript(int32_t talkFile, CTalkScript* script, bool filled);
    void NoteOpened(int32_t talkFile, int32_t entry);

    ScriptSlot m_scripts[kScriptCapacity] = {};
    uint32_t m_scriptCount = 0;
    CTalkWindow* m_active[kActiveCapacity] = {};
    CTalkBalloonWindow* m_balloons[2] = {};
    CTalkMessageWindow* m_messages[2] = {};
    ExtraChoice m_extra[kExtraChoiceCapacity] = {};
    uint32_t m_extraCount = 0;
    int32_t m_choiceResult = -1;
    float m_readyTimer = kReadyTime;
    int32_t m_requestHead = 0;
    int32_t m_requestTail = 0;
    int32_t m_requestCount = 0;
    Request m_requests[kRequestCapacity] = {};
    int32_t m_partnerId = 0;
    uint8_t m_cameraPushed = 0;
    uint8_t m_characterTalk = 0;
    CClockHold m_clockHold;
    float m_holdTimer = kHoldTime;
    int32_t m_talkSoundCount = 0;
    uint32_t m_openCount = 0;
    int32_t m_lastOpened = -1;
    ChoiceSource m_choiceSource{*this};
};

// The entry of the day's greeting: by the day number's remainder of 3
// (signed) 90100, 90110, 90120; -1 for a negative remainder.
int32_t GreetingEntryForDay(int32_t day);

// The singleton in the game-resource heap (null while absent or when the
// heap has no room).
CTalkManager* CreateTalkManager();
void DestroyTalkManager();
extern CTalkManager* g_talkManager;
