#pragma once

#include <cstdint>

class CHeap;
class CTalkScript;

// Stands in for the talk manager until the talk layer is built: the last
// confirmed choice, the conversation partner, the busy state, the extra
// choice lines of the next talk and the talks asked for, so the event
// commands that reach it have their answers. The talk layer replaces it in
// place.
class CTalkManager
{
public:
    static constexpr uint32_t kChoiceCapacity = 8;

    // The singleton on the game-resource heap (g_talkManager); nothing when
    // one exists.
    static void Create();
    static void Destroy();

    CTalkManager() = default;
    CTalkManager(const CTalkManager&) = delete;
    CTalkManager& operator=(const CTalkManager&) = delete;
    ~CTalkManager();

    struct ChoiceLine
    {
        int32_t messageId;
        int32_t followUpTalk;
        int32_t value;
    };

    // -1 before any choice was confirmed.
    int32_t GetChoiceResult() const { return m_choice; }
    void SetChoiceResult(int32_t choice) { m_choice = choice; }
    // The cat id of the conversation partner; -1 outside a conversation.
    int32_t GetPartnerId() const { return m_partnerId; }
    void SetPartnerId(int32_t id) { m_partnerId = id; }
    bool IsBusy() const { return m_busy != 0; }
    void SetBusy(bool busy) { m_busy = busy ? 1 : 0; }
    void SetBusyForStandIn(bool busy) { SetBusy(busy); }

    // A line of the next talk's choice list; false when the list is full.
    bool AddExtraChoice(int32_t messageId, int32_t followUpTalk, int32_t value);
    uint32_t GetExtraChoiceCount() const { return m_choiceCount; }
    // Index below GetExtraChoiceCount.
    const ChoiceLine& GetExtraChoice(uint32_t index) const { return m_choices[index]; }
    // Asks for a talk; the stand-in keeps the last request and how many came.
    void StartTalk(int32_t talkId, int32_t argument, int32_t originValue);
    int32_t GetLastTalkId() const { return m_lastTalk; }
    int32_t GetLastTalkArgument() const { return m_lastArgument; }
    uint32_t GetTalkRequestCount() const { return m_talkRequests; }
    // Lets the resident talk files go (the evening scenes); counted.
    void UnloadTalkFiles() { ++m_unloads; }
    uint32_t GetUnloadCount() const { return m_unloads; }

    // The two talk windows and two choice windows; the stand-in keeps a flag.
    void CreateWindows();
    void DestroyWindows();
    bool HasWindows() const { return m_windows != 0; }
    // A script of heap read from path and filed under talkFile. False when
    // kScriptCapacity scripts are held, the file is held already or the
    // script does not load (nothing kept).
    static constexpr uint32_t kScriptCapacity = 256;
    bool LoadScript(CHeap* heap, int32_t talkFile, const char* path, bool compressed);
    // Deletes the script of talkFile; nothing when none is held.
    void UnloadScript(int32_t talkFile);
    bool HasScript(int32_t talkFile) const;
    uint32_t GetScriptCount() const { return m_scriptCount; }

private:
    struct HeldScript
    {
        int32_t talkFile;
        CTalkScript* script;
    };
    HeldScript m_scripts[kScriptCapacity] = {};
    uint32_t m_scriptCount = 0;
    uint8_t m_windows = 0;
    ChoiceLine m_choices[kChoiceCapacity] = {};
    uint32_t m_choiceCount = 0;
    int32_t m_choice = -1;
    int32_t m_partnerId = -1;
    int32_t m_lastTalk = -1;
    int32_t m_lastArgument = 0;
    uint32_t m_talkRequests = 0;
    uint32_t m_unloads = 0;
    uint8_t m_busy = 0;
};

// The singleton in the game-resource heap (null while absent or when the
// heap has no room).
CTalkManager* CreateTalkManager();
void DestroyTalkManager();
extern CTalkManager* g_talkManager;
