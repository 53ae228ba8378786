#pragma once

#include "field/TalkScript.h"
#include "foundation/text/String.h"

#include <cstdint>

// A page's text shown character by character: Shift-JIS pairs and the two
// colour tags ("#CFF2800" on, "#c" off) come out whole. Texts are cut to 255
// bytes; nothing is ever revealed or read past the full text, even when the
// cut splits a pair.
class CTalkTextReveal
{
public:
    static constexpr float kTimePerCharacter = 0.05f;

    void SetText(const char* text);
    // One step, then the timer runs while the text is incomplete.
    void Update(float dt);
    void RevealAll();
    // Full text := page text + suffix; a complete text shows it at once.
    void AppendChoices(const char* suffix);

    bool IsComplete() const { return m_complete != 0; }
    const CString& GetShownText() const { return m_shown; }
    const CString& GetFullText() const { return m_full; }
    int32_t GetLength() const { return m_length; }

    // The length of the colour tag at text, 0 for anything else.
    static int32_t TagLength(const char* text);

private:
    void Step();
    void ShowPrefix();

    float m_timePerCharacter = kTimePerCharacter;
    CString256 m_shown;
    CString256 m_full;
    CString256 m_base;
    uint8_t m_complete = 1;
    int32_t m_length = 0;
    uint8_t m_nextByte = 0;
    float m_timer = 0.0f;
};

// What a choice list reads: the page's script rows, the rows an event gave
// the talk manager, and the texts of a talk file's messages.
class CTalkChoiceSource
{
public:
    struct CallerRow
    {
        const char* text;
        int32_t talkFile;
        int32_t nextEntry;
        int32_t actionId;
    };

    virtual ~CTalkChoiceSource() = default;
    virtual int32_t GetEntryChoiceCount(int32_t talkFile, int32_t entry) = 0;
    virtual const CTalkChoiceRow* GetEntryChoice(int32_t talkFile, int32_t entry, int32_t row) = 0;
    virtual int32_t GetExtraChoiceCount() = 0;
    virtual CallerRow GetExtraChoice(int32_t index) = 0;
    virtual void ClearExtraChoices() = 0;
    // The text of message textId of the talk file's messages; null without.
    virtual const char* GetMessage(int32_t talkFile, int32_t textId) = 0;
};

// Up to five rows of a page, a cursor wrapping at both ends after a half
// second's input delay, and the row the player decided on.
class CTalkChoiceList
{
public:
    static constexpr int32_t kMaxRows = 5;
    static constexpr int32_t kCallerRowsTextId = 99999;
    static constexpr float kInputDelay = 0.5f;

    struct Row
    {
        const char* text = nullptr;
        int32_t talkFile = -1;
        int32_t nextEntry = -1;
        int32_t actionId = -1;
    };

    enum class InputResult {
        kNone,
        kMoved,    // play the page sound
        kDecided,  // play the decide sound; the cursor is the result
    };

    virtual ~CTalkChoiceList() = default;

    void Clear();
    // The page's rows; text id 99999 takes the caller's rows (and empties
    // them). A list of more than five rows shows five.
    void Setup(CTalkChoiceSource& source, int32_t talkFile, int32_t entry);
    // pressed: the pad bits newly pressed on the window layer.
    InputResult Input(float dt, uint32_t pressed);
    // "\n", two full-width spaces and the text of every row, tags expanded.
    void BuildText(CString& out);

    bool IsOpen() const { return m_count != 0; }
    bool IsConfirmed() const { return m_confirmed != 0; }
    bool IsDelayed() const { return m_inputDelay > 0.0f; }
    int32_t GetCount() const { return m_count; }
    int32_t GetCursor() const { return m_cursor; }
    const Row& GetRow(int32_t i) const { return m_rows[i >= 0 && i < kMaxRows ? i : 0]; }
    const Row& GetCursorRow() const { return GetRow(m_cursor); }
    const CString& GetChoiceText() const { return m_choiceText; }

private:
    Row m_rows[kMaxRows];
    int32_t m_count = 0;
    int32_t m_cursor = 0;
    float m_inputDelay = kInputDelay;
    uint8_t m_confirmed = 0;
    CString256 m_choiceText;
};
