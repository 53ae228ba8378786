#pragma once

#include "app/task/StepSequence.h"
#include "graphics/AnimatedObject.h"

#include <cstdint>

class CFileDataResource;
class CLayoutControl;
class CLayoutDialog;
class CTaeData;

// The roll itself: credit text rising over fading background pictures,
// driven by the timed events of the roll's animation.
class CStaffRoll : public CAnimatedObject
{
public:
    static constexpr uint32_t kTextCapacity = 262144;
    static constexpr int32_t kMaxPages = 256;
    static constexpr int32_t kPageCapacity = 1024;
    static constexpr int32_t kMessagesPerPage = 15;
    static constexpr int32_t kGroupItems = 13;
    // Texture keys of the background layers in the roll's layout set.
    static constexpr int32_t kBg0Key = 1, kBg1Key = 2, kBg2Key = 3, kScrollKey = 4;

    CStaffRoll(int32_t type, int32_t coat);
    ~CStaffRoll() override;

    void OnEvent(const AnimEventInfo& event) override;
    // Once a frame while not finished.
    void Tick();

    bool IsFinished() const { return m_finished != 0; }
    int32_t GetPageCount() const { return m_pageCount; }
    int32_t GetCurrentPage() const { return m_currentPage; }
    // Page k's text (the whole page, cut at the page buffer).
    void GetPage(int32_t page, char (&out)[kPageCapacity]) const;
    bool IsScrolling() const { return m_scrolling != 0; }
    int32_t GetLayerAlpha(int32_t layer) const { return m_alpha[layer]; }
    int32_t GetLayerNumber(int32_t layer) const { return m_number[layer]; }
    // The texture name a layer of number shows (the coat for the coat's number).
    void PictureName(int32_t number, char (&out)[32]) const;
    uint32_t GetTextLength() const { return m_textLength; }

private:
    struct EventParams
    {
        float p[4] = {};
    };
    void BuildText();
    void SetPage(CLayoutControl* text, CLayoutControl* shadow, int32_t page);
    void ShowBackground(const EventParams& params);
    void FadeBackground(const EventParams& params);
    void WriteAlpha(CLayoutControl* control, int32_t alpha);
    int32_t FadeLayer(int32_t layer, CLayoutControl* control);

    int32_t m_type;
    uint8_t m_finished = 0;
    // BG0, BG1, BG2.
    int32_t m_alpha[3] = {};
    CLayoutDialog* m_dialog = nullptr;
    CLayoutControl* m_scroll = nullptr;
    CLayoutControl* m_bg[3] = {};
    CLayoutControl* m_white = nullptr;
    CLayoutControl* m_text[2] = {};
    CLayoutControl* m_shadow[2] = {};
    char* m_buffer = nullptr;
    uint32_t m_textLength = 0;
    uint8_t m_scrolling = 0;
    float m_fade[3] = {};
    int32_t m_number[3] = {};
    float m_textFade = 0;
    float m_speed = 0;
    float m_fraction = 0;
    float m_previousFraction = 0;
    uint32_t m_pages[kMaxPages + 1] = {};
    int32_t m_pageCount = 0;
    int32_t m_currentPage = 0;
    float m_whiteIn = 0;
    float m_whiteOut = 0;
    int32_t m_whiteAlpha = 0;
    int32_t m_textAlpha = 0;
    int32_t m_groupAlpha = 0;
    uint8_t m_scrollMoving = 0;
    const char* m_backgroundFormat;
    const char* m_setName;
    int32_t m_coat;
};

// Loads a roll's files, plays it until its end event or START (when
// skippable) and unloads them. Type 0 the staff roll, 1 and 2 the cat rolls
// that also show the player's coat.
class CStaffRollSequence : public CStepSequence<CStaffRollSequence>
{
public:
    static constexpr int32_t kMessageSlot = 110;
    static constexpr int32_t kSkipFrames = 90;

    CStaffRollSequence(int32_t type, int32_t skippable);
    ~CStaffRollSequence() override;

    int32_t GetKind() const { return m_type; }
    int32_t GetType() const { return m_type; }
    bool IsSkippable() const { return m_skippable != 0; }
    CStaffRoll* GetRoll() const { return m_roll; }
    float GetFrame() const { return m_frame; }
    bool IsPlaying() const { return m_step == kStepPlay; }

private:
    enum : int8_t { kStepAdvance = 0, kStepLoad, kStepWait, kStepPause, kStepPlay, kStepSkip, kStepUnload };

    void StepAdvance(float dt);
    void StepLoad(float dt);
    void StepWait(float dt);
    void StepPause(float dt);
    void StepPlay(float dt);
    void StepSkip(float dt);
    void StepUnload(float dt);
    void DrawRoll();
    void ReleaseFiles();

    static const StepFn kSteps[7];
    static const DrawFn kDraws[1];

    CFileDataResource* m_events = nullptr;
    CTaeData* m_tae = nullptr;
    CStaffRoll* m_roll = nullptr;
    float m_frame = 0;
    uint8_t m_skippable;
    int32_t m_type;
    int32_t m_animationId = -1;
    int32_t m_coat = 0;
    int32_t m_countdown = 0;
    uint8_t m_loaded = 0;
};
