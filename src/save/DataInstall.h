#pragma once

#include <cstdint>

// The data install: copies the game's archive data from the disc to the
// memory stick through the platform's game-data install utility, as the
// installed copy that "game:" can read instead of the disc.
//
// It talks to the media install screen through UI values 100 to 103 only:
// 100 the player's stop request (the install asks message 3001 of slot 5 on
// its own yes/no window once the copy has begun, and clears the request when
// the answer is no), 101 the progress in percent (-1 once the install has
// ended with its closing notice), 102 := 1 when it starts (the screen
// restarts its time estimate), 103 = 1 while its yes/no window is open. The
// copy waits while the question is open. The end is told by a notice of
// slot 5 (kNotices); the install is running until the player has answered
// it. After a whole copy the game reads the installed data.
class CDataInstallScreen
{
public:
    static constexpr int32_t kCancelValue = 100, kPercentValue = 101, kRestartValue = 102, kQuestionValue = 103;
    static constexpr int32_t kDialogSlot = 5;
    static constexpr int32_t kStopQuestion = 3001;
    // The closing notices (message slot 5).
    static constexpr int32_t kDoneNotice = 3002, kStoppedNotice = 3003, kNoMemoryStickNotice = 3004,
                             kNoSpaceNotice = 3006, kReadFailedNotice = 3007, kWriteFailedNotice = 3008,
                             kWriteProtectedNotice = 3009;
    // The yes/no window's answers (the information window's).
    static constexpr int32_t kAnswerOpen = 0, kAnswerCancelled = 2, kAnswerYes = 3, kAnswerNo = 4;

    // What the install reaches above itself; installed at start-up.
    struct Hooks
    {
        int32_t (*getValue)(int32_t index) = nullptr;
        void (*setValue)(int32_t index, int32_t value) = nullptr;
        // The install's own yes/no window with a message of slot 5, the
        // cursor on "no"; its answer each frame (kAnswer...); closing it.
        void (*openQuestion)(int32_t messageId) = nullptr;
        int32_t (*answerQuestion)() = nullptr;
        void (*closeQuestion)() = nullptr;
        // Posts the closing notice (slot 5); done once the player has
        // answered it, or at once when it could not be posted.
        void (*postNotice)(int32_t messageId) = nullptr;
        bool (*isNoticeDone)() = nullptr;
        // Switches the game (the settings' installed-data switch and the
        // "game:" device) to the installed data or back to the disc; false
        // when the switch on fails.
        bool (*useInstalledData)(bool on) = nullptr;
    };
    static void SetHooks(const Hooks& hooks);
    static const Hooks& GetHooks();

    bool IsRunning() const { return m_running != 0; }
    // The notice the install ended with, 0 while none.
    int32_t GetClosingNotice() const { return m_notice; }

private:
    friend bool StartDataInstall();
    friend void UpdateDataInstall();
    friend void DestroyDataInstall();

    void Pump();
    void Finish();

    uint8_t m_running = 0;
    uint8_t m_asking = 0;
    int32_t m_notice = 0;
};

// The one install object (game-resource heap); Create returns the existing
// one. Destroy stops a copy still running (its part is removed).
CDataInstallScreen* CreateDataInstall();
void DestroyDataInstall();
CDataInstallScreen* GetDataInstall();
// Starts the utility over the "game:" device's data file and installed path
// with the program's key, the game first switched back to the disc: UI
// value 100 := 0 and 102 := 1. False (nothing started) without an install
// object, while it runs, without the device or its key, or when the utility
// refuses.
bool StartDataInstall();
// Once a frame while there is an install object.
void UpdateDataInstall();
