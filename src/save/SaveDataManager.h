#pragma once

#include <cstdint>
#include <span>
#include <string>

// The game's side of the platform's save-data utility: one operation at a
// time (list save, list load, automatic load), its follow-up (after a list
// save, the system slot records the slot saved), and what the callers read
// afterwards: a result code and an end state.
//
// Result codes (GetResult), which the callers branch on:
//   0      success
//   6      cancelled by the player (the game data is kept)
//   −8600  no memory stick, or it was removed during the operation
//   −9300  no space left on the stick
//   −8500  the write failed, or the operation could not start (no buffer)
//   −9200  no save data
//   −9500  broken save data (size, metadata, SHA-1, or the image's own
//          magic and size word refused); the files are kept
// End state (GetMessageId): 0 none, 2 after a completed follow-up, 3 when the
// utility's own screen already told the player about the failure.
//
// While the utility runs the manager lends the volatile memory to it
// (CVolatileMemoryLock::Release, then Reacquire when it has shut down).
class CSaveDataManager
{
public:
    static constexpr int32_t kResultSuccess = 0;
    static constexpr int32_t kResultCancelled = 6;
    static constexpr int32_t kResultNoMemoryStick = -8600;
    static constexpr int32_t kResultNoSpace = -9300;
    static constexpr int32_t kResultWriteFailed = -8500;
    static constexpr int32_t kResultNoData = -9200;
    static constexpr int32_t kResultBrokenData = -9500;

    static constexpr int32_t kEndNone = 0;
    static constexpr int32_t kEndFollowUpDone = 2;
    static constexpr int32_t kEndOwnError = 3;

    // Save kinds of StartListLoad.
    static constexpr int32_t kKindOwn = 6;
    static constexpr int32_t kKindSiblingSystem = 5;
    static constexpr int32_t kKindSiblingFirst = 3;
    static constexpr int32_t kKindSiblingSecond = 4;

    // Notice of the automatic load (message slot 5).
    static constexpr int32_t kAutoLoadNotice = 5105;

    CSaveDataManager() = default;
    ~CSaveDataManager();
    CSaveDataManager(const CSaveDataManager&) = delete;
    CSaveDataManager& operator=(const CSaveDataManager&) = delete;

    // Opens and closes the manager's dialog; End also stops an operation
    // still running and gives the volatile memory back to the game.
    void Begin();
    void End();

    // Each starts one operation and returns true; false (and the operation
    // finished at once with −8500) for a null buffer or size 0, or while
    // another operation runs (then nothing changes). A load fills the buffer
    // only on success.
    bool StartListSave(uint8_t* buffer, uint32_t size);
    bool StartListLoad(uint8_t* buffer, uint32_t size, int32_t kind);
    // Posts notice 5105, then loads the system slot's last slot.
    bool StartAutoLoad(uint8_t* buffer, uint32_t size);

    // Runs the utility and the follow-up one frame.
    void Update(float dt);

    // 0 while an operation or its follow-up is pending, 1 once finished.
    int32_t GetFinishState() const { return m_finished ? 1 : 0; }
    // True while the platform's dialog is running.
    bool IsBusy() const { return m_phase == Phase::Utility || m_phase == Phase::FollowUp; }
    // 1 when the last operation succeeded.
    int32_t IsSuccess() const { return m_finished && m_result == kResultSuccess ? 1 : 0; }
    int32_t GetResult() const { return m_result; }
    int32_t GetMessageId() const { return m_endState; }
    // True when the last automatic load got past the system slot to the game
    // save it names (its second stage), so a failure lies in that save.
    bool HasReachedGameSave() const { return m_reachedGameSave; }
    // The slot saved or loaded by the last successful operation (−1 none).
    int32_t GetSlot() const { return m_slot; }
    // The failing platform call's code of the last operation (0 none).
    int32_t GetErrorCode() const { return m_errorCode; }

    // What the manager reaches above itself; installed at start-up.
    struct Hooks
    {
        // Posts a notice of message slot 5 (the automatic load's 5105).
        void (*postNotice)(int32_t slot, int32_t messageId) = nullptr;
        // The list's title of the save being written (UTF-8).
        std::string (*saveTitle)() = nullptr;
        // True when an own save image is one the game can read (its size,
        // magic and size word): the utility lists a save it refuses as
        // damaged and says so when it is picked, and the automatic load
        // fails on it. Without a hook every image passes.
        bool (*acceptImage)(std::span<const uint8_t> image) = nullptr;
    };
    static void SetHooks(const Hooks& hooks);
    static const Hooks& GetHooks();

private:
    enum class Phase : uint8_t { Idle, Utility, FollowUp };
    enum class Operation : uint8_t { None, ListSave, ListLoad, AutoLoad };

    bool StartUtility(Operation operation, int32_t mode, int32_t kind, uint8_t* buffer, uint32_t size);
    void FinishWith(int32_t result, int32_t endState);
    void OnUtilityDone();

    Phase m_phase = Phase::Idle;
    Operation m_operation = Operation::None;
    bool m_begun = false;
    bool m_finished = false;
    bool m_lent = false;
    int32_t m_result = kResultSuccess;
    int32_t m_endState = kEndNone;
    int32_t m_slot = -1;
    int32_t m_errorCode = 0;
    bool m_reachedGameSave = false;
};

// The one manager (game-resource heap): Create makes it when there is none
// and returns it; Destroy ends and deletes it and clears the pointer.
CSaveDataManager* CreateSaveDataManager();
void DestroySaveDataManager();
CSaveDataManager* GetSaveDataManager();

// The save-data error record the message tags print: true and the platform's
// error code of the manager's last failed operation while a manager exists
// and that operation failed on a file call; false otherwise.
bool GetSaveDataErrorCode(int32_t& out);
