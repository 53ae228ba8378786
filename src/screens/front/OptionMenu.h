#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

class CLayoutDialog;

inline constexpr const char* kOptionLayout = "Layout_Option";

// The options of UI flag 5, a child of the system screen: sound type,
// music and sound-effect levels (heard at once), the installed data and
// background loading. OK writes them; cancel asks before it throws changed
// levels or switches away, and puts the levels back. Opened from the title
// (UI value 113 non-zero) it plays menu music 24 while it lives.
class COptionMenu : public CStepSequence<COptionMenu>
{
public:
    static constexpr int32_t kFlag = 5, kFromTitleValue = 113;
    static constexpr int32_t kTitleMusic = 24;
    enum Row : int32_t { kRowSound = 0, kRowMusic, kRowSe, kRowMedia, kRowLoading, kRowOk, kRowCount, kRowNone = -1 };

    COptionMenu();
    ~COptionMenu() override;
    void OnRemove() override;

    int32_t GetSoundType() const { return m_soundType; }
    int32_t GetMusicLevel() const { return m_music; }
    int32_t GetSeLevel() const { return m_se; }
    bool GetMedia() const { return m_media != 0; }
    bool GetLoading() const { return m_loading != 0; }
    bool IsMediaAvailable() const { return m_mediaAvailable != 0; }
    bool IsAsking() const { return m_step == kStepQuestion; }
    bool IsShowingError() const { return m_step == kStepNotice; }
    // The row of the focused plate.
    Row FocusedRow() const;

private:
    enum : int8_t { kStepOpen = 0, kStepMain, kStepQuestion, kStepNotice, kStepDone };

    void StepOpen(float dt);
    void StepMain(float dt);
    void StepQuestion(float dt);
    void StepNotice(float dt);

    void RunRow(Row row);
    void StepLevel(Row row, int32_t& level, uint32_t repeat);
    void FlipRow(Row row, uint8_t& value, uint32_t repeat);
    void ShowMarker(Row row);
    void ShowLevels(Row row);
    void ShowSoundType();
    void ShowOnOff(const char* item, bool on);
    void ShowMediaState();
    void PollMemoryStick();
    void Decide();
    bool Changed() const;
    void RestoreLevels();
    void Close();

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    CLayoutDialog* m_layout = nullptr;
    int32_t m_soundType = 0;
    int32_t m_music = 6;
    int32_t m_se = 7;
    uint8_t m_media = 0;
    uint8_t m_loading = 0;
    int32_t m_savedMusic = 0, m_savedSe = 0, m_savedMedia = 0, m_savedLoading = 0;
    int32_t m_testSound = -1;
    uint8_t m_musicStarted = 0;
    CInfoWindow m_question;
    uint8_t m_stickInserted = 0;
    uint8_t m_mediaAvailable = 0;
    CNoticeHandle m_notice;
    uint32_t m_stickChanges = 0;
};
