#pragma once

#include "field/TalkScript.h"
#include "field/TalkTextReveal.h"
#include "foundation/text/String.h"

#include <cstdint>

// One page of a conversation: stages the partner, reveals the text, offers
// the choices, then opens the next page through the talk manager or ends the
// conversation. A window draws nothing: it raises the UI flags of the
// screens that draw it (9 balloon, 11 its choices, 10 page moved on, 14
// message window, 15 new message text). State 7 is finished: the window is
// free.
class CTalkWindow
{
public:
    static constexpr int32_t kStateFinished = 7;
    static constexpr int32_t kStateEnding = 5;
    static constexpr uint32_t kDecide = 0x10;
    static constexpr uint32_t kSkip = 0x80;

    CTalkWindow() = default;
    CTalkWindow(const CTalkWindow&) = delete;
    CTalkWindow& operator=(const CTalkWindow&) = delete;
    virtual ~CTalkWindow() = default;

    virtual bool Open(int32_t firstState, const CTalkEntryRecord& entry, int32_t partner, uint8_t waitAtEnd,
                      int32_t cameraMode, uint8_t turned) = 0;
    virtual void Update(float dt) = 0;

    bool IsChoiceOpen() const { return m_choices.IsOpen(); }
    int32_t GetChoiceCount() const { return m_choices.GetCount(); }
    int32_t GetChoiceCursor() const { return m_choices.IsOpen() ? m_choices.GetCursor() : 0; }
    bool IsChoiceInputDelayed() const { return m_choices.IsOpen() && m_choices.IsDelayed(); }
    int32_t GetState() const { return m_state; }
    int32_t GetPartnerId() const { return m_partner; }
    int32_t GetCameraMode() const { return m_cameraMode; }
    uint8_t GetTurnedFlag() const { return m_turned; }
    bool IsFree() const { return m_state == kStateFinished; }

    const char* GetFullText() const { return m_reveal.GetFullText().c_str(); }
    const char* GetShownText() const { return m_reveal.GetShownText().c_str(); }
    virtual const char* GetSpeakerName() const = 0;
    const char* GetChoiceText() const { return m_choices.GetChoiceText().c_str(); }
    virtual int32_t GetSpeakerId() const { return -1; }
    virtual bool IsMessageWindow() const = 0;

    const CTalkEntryRecord& GetEntry() const { return m_entry; }
    // An Open that failed: everything the window took goes back and it is
    // free again.
    void Abandon() { Finish(); }

protected:
    virtual void SetState(int32_t state);
    // Leaves the page: the row's (or entry's) action, then the next page in a
    // balloon window, or the end (state 5) when next is -1.
    void MoveOn(int32_t actionId, int32_t talkFile, int32_t next);
    // Gives back the script use and message slot; state 7.
    void Finish() { SetState(kStateFinished); }
    // The page text with its tags expanded, the partner as their subject.
    void StartText();
    // The choice list's input with its move and decide sounds.
    void RunChoiceInput(float dt, uint32_t pressed);
    virtual uint8_t WaitFlagForNextPage() const { return m_waitAtEnd; }
    // The script use and message slot of the page go back once.
    void ReleasePage();

    int32_t m_state = kStateFinished;
    CTalkEntryRecord m_entry;
    CTalkTextReveal m_reveal;
    CTalkChoiceList m_choices;
    int32_t m_partner = -1;
    uint8_t m_waitAtEnd = 0;
    int32_t m_cameraMode = -1;
    uint8_t m_turned = 0;
};

// The ordinary talk with a character: speaker name, the partner's culture
// motion, emotion, facing, voice and talk camera; choices in a list of
// their own.
class CTalkBalloonWindow : public CTalkWindow
{
public:
    // How long a page waits for a partner that never frees (seconds).
    static constexpr float kPartnerWaitLimit = 10.0f;

    bool Open(int32_t firstState, const CTalkEntryRecord& entry, int32_t partner, uint8_t waitAtEnd, int32_t cameraMode,
              uint8_t turned) override;
    void Update(float dt) override;
    const char* GetSpeakerName() const override { return m_speakerName; }
    int32_t GetSpeakerId() const override { return m_partner; }
    bool IsMessageWindow() const override { return false; }
    void SetKeepEmotion(uint8_t keep) { m_keepEmotion = keep; }

protected:
    void SetState(int32_t state) override;

private:
    void UpdateCultureCheck();
    void UpdateCultureMotion();
    void UpdateWaitForPartner(float dt);
    void UpdateReveal(float dt, uint32_t pressed);
    void UpdateWaiting(float dt, uint32_t pressed);
    void UpdateClosing();
    void UpdateEnding();
    void ApplyFieldAction() const;

    const char* m_speakerName = "";
    uint8_t m_keepEmotion = 0;
    float m_partnerWait = 0.0f;
};

// A plain message: no speaker, no staging, choices written into the text,
// optionally skipped with square.
class CTalkMessageWindow : public CTalkWindow
{
public:
    bool Open(int32_t firstState, const CTalkEntryRecord& entry, int32_t partner, uint8_t waitAtEnd, int32_t cameraMode,
              uint8_t turned) override;
    void Update(float dt) override;
    const char* GetSpeakerName() const override { return nullptr; }
    bool IsMessageWindow() const override { return true; }
    void SetSkippable(uint8_t skippable) { m_skippable = skippable; }

protected:
    uint8_t WaitFlagForNextPage() const override { return 0; }

private:
    void AppendChoiceText();
    uint32_t AdvanceMask() const { return kDecide | (m_skippable != 0 ? kSkip : 0u); }

    uint8_t m_skippable = 0;
};
